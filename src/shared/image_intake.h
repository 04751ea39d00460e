#pragma once
// Taking in the pictures that modules place or re-encode (JPEG, PNG, TIFF): their pixel size
// and resolution from the header alone, and the camera's orientation undone.
#include <QFileInfo>
#include <QSize>
#include <optional>

namespace Magick {
class Image;
}

struct jpeg_picture {
    QSize pixels;
    int x_res = 72;   // pixels per inch; a file that records none counts as 72
    int y_res = 72;
};

// Reads the file's header only; nullopt when it is not a readable image.
std::optional<jpeg_picture> measure_jpeg(const QFileInfo& file);

// Undoes the camera orientation (EXIF values 1 to 8) so that the pixels stand upright. The
// orientation tag itself is left as it is.
void undo_orientation(Magick::Image& image);

#pragma once
// Taking in the pictures that modules place or re-encode (JPEG, PNG, TIFF): their pixel size
// and resolution from the header alone, and the camera's orientation undone.
#include <QFileInfo>
#include <QSize>
#include <optional>
#include <string>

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
// The same, measured as the picture is shown: with its camera orientation undone, so a photo
// held turned has its sides and its two resolutions in their upright places.
std::optional<jpeg_picture> measure_upright(const QFileInfo& file);

// The camera orientation (EXIF values 1 to 8) of a picture whose header was read, 1 when none is
// recorded. A header read by ping may leave orientation() unset for a JPEG, whose EXIF tag is
// there all the same.
int camera_orientation(Magick::Image& header);

// Undoes the camera orientation (EXIF values 1 to 8) so that the pixels stand upright. The
// orientation tag itself is left as it is.
void undo_orientation(Magick::Image& image);

// Reads the picture at `path` into `image`, at the size set on it beforehand when the decoder can
// scale while reading, and throws the decoder's message when picture data was lost: the decoder
// hands out what it could read of a damaged file and tells the rest only as a warning, so a file
// cut short by an interrupted copy would come out whole-looking with a grey lower part. Bytes
// between two segments lose no pixel and are let pass.
void read_refusing_lost_data(Magick::Image& image, const std::string& path);

#include "shared/image_intake.h"

#include <Magick++.h>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "pdf/c_locale_scope.h"
#include "pdf/magick_start.h"

namespace {

// An EXIF rational as text, "300/1"; 0 when there is none.
double exif_rational(const std::string& text) {
    const QStringList parts = QString::fromStdString(text).split('/');
    const double denominator = parts.size() == 2 ? parts[1].toDouble() : 1;
    return denominator > 0 ? parts[0].toDouble() / denominator : 0;
}

// Resolution recorded in EXIF (unit 2 inches, the default, or 3 centimetres), for the many
// camera files that carry no JFIF density.
double exif_pixels_per_inch(Magick::Image& header, const char* tag) {
    const std::string unit = header.attribute("EXIF:ResolutionUnit");
    const double resolution = exif_rational(header.attribute(tag));
    if (unit == "3") return resolution * 2.54;
    return unit == "1" ? 0 : resolution;
}

int pixels_per_inch(Magick::Image& header, double resolution, const char* exif_tag) {
    const Magick::ResolutionType units = header.resolutionUnits();
    if (units == Magick::PixelsPerCentimeterResolution) resolution *= 2.54;
    else if (units != Magick::PixelsPerInchResolution) resolution = exif_pixels_per_inch(header, exif_tag);
    // An absurd recorded value must not overflow: it counts as none.
    const int whole = resolution < std::numeric_limits<int>::max() ? qRound(resolution) : 0;
    return whole > 0 ? whole : 72;
}

void refuse_lost_picture_data(const Magick::Warning& warning) {
    const bool decoder_gave_up = dynamic_cast<const Magick::WarningCoder*>(&warning) != nullptr;
    const bool data_corrupt = dynamic_cast<const Magick::WarningCorruptImage*>(&warning) != nullptr &&
                              std::string_view(warning.what()).find("extraneous bytes") == std::string_view::npos;
    if (decoder_gave_up || data_corrupt) throw std::runtime_error(warning.what());
}

// The picture as the file stores it, and the camera orientation it is to be shown in.
std::optional<std::pair<jpeg_picture, int>> measure_stored(const QFileInfo& file) {
    ensure_magick();
    const c_locale_scope c_numbers;
    try {
        Magick::Image header;
        header.quiet(true);
        header.ping(file.absoluteFilePath().toStdString());
        jpeg_picture picture;
        picture.pixels = QSize(static_cast<int>(header.columns()), static_cast<int>(header.rows()));
        picture.x_res = pixels_per_inch(header, header.xResolution(), "EXIF:XResolution");
        picture.y_res = pixels_per_inch(header, header.yResolution(), "EXIF:YResolution");
        if (picture.pixels.isEmpty()) return std::nullopt;
        return std::pair{picture, camera_orientation(header)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::optional<jpeg_picture> measure_jpeg(const QFileInfo& file) {
    const auto stored = measure_stored(file);
    if (!stored) return std::nullopt;
    return stored->first;
}

// Orientations 5 to 8 turn the picture a quarter: its width is shown along the stored rows.
std::optional<jpeg_picture> measure_upright(const QFileInfo& file) {
    const auto stored = measure_stored(file);
    if (!stored) return std::nullopt;
    jpeg_picture picture = stored->first;
    if (stored->second >= 5) {
        picture.pixels.transpose();
        std::swap(picture.x_res, picture.y_res);
    }
    return picture;
}

int camera_orientation(Magick::Image& header) {
    int orientation = static_cast<int>(header.orientation());
    if (orientation < 1 || orientation > 8) orientation = std::atoi(header.attribute("EXIF:Orientation").c_str());
    return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

// A flop does in one pass what a flip and a half turn do in two.
void undo_orientation(Magick::Image& image) {
    switch (image.orientation()) {
    case Magick::TopRightOrientation: image.flop(); break;
    case Magick::BottomRightOrientation: image.rotate(180); break;
    case Magick::BottomLeftOrientation: image.flip(); break;
    case Magick::LeftTopOrientation: image.flip(); image.rotate(90); break;
    case Magick::RightTopOrientation: image.rotate(90); break;
    case Magick::RightBottomOrientation: image.flip(); image.rotate(-90); break;
    case Magick::LeftBottomOrientation: image.rotate(-90); break;
    default: break;
    }
}

void read_refusing_lost_data(Magick::Image& image, const std::string& path) {
    image.quiet(false);
    try {
        image.read(path);
    } catch (const Magick::Warning& warning) {
        refuse_lost_picture_data(warning);
    }
    image.quiet(true);
}

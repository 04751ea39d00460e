/*
 * Reads the pixel size and resolution of a JPEG from its header and turns them into the texts of a
 * list row. Each axis takes its resolution from the recorded density, else from EXIF, else 72. It
 * is therefore at least 1, and jpeg_row_texts divides by it without a check. A file that cannot be
 * read, or has an empty side, gives nullopt instead of an exception.
 */
#include "jpegtools/jpeg_intake.h"

#include <Magick++.h>
#include <QDir>
#include <limits>

#include "jpegtools/jpeg_jpeg_job.h"
#include "pdf/c_locale_scope.h"
#include "pdf/magick_start.h"

namespace {

// An EXIF rational as text, "300/1"; 0 when there is none.
double exif_rational(const std::string& text) {
    // "300/1" gives 300 and "72" without a slash gives 72; "300/0" and an empty text give 0.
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
    // 118.11 per centimetre becomes 299.9994 and rounds to 300. Without a density unit the passed
    // value is dropped for the EXIF one.
    if (units == Magick::PixelsPerCentimeterResolution) resolution *= 2.54;
    else if (units != Magick::PixelsPerInchResolution) resolution = exif_pixels_per_inch(header, exif_tag);
    // An absurd recorded value must not overflow: it counts as none.
    const int whole = resolution < std::numeric_limits<int>::max() ? qRound(resolution) : 0;
    return whole > 0 ? whole : 72;
}

double inches_to_unit(const QString& unit) {
    const QString u = unit.toLower();
    if (u == "mm") return 25.4;
    if (u == "cm") return 2.54;
    return 1;
}

}  // namespace

std::optional<jpeg_picture> measure_jpeg(const QFileInfo& file) {
    ensure_magick();
    const c_locale_scope c_numbers;
    try {
        Magick::Image header;
        // Keeps mere warnings from being thrown, so a slightly irregular file is still measured.
        header.quiet(true);
        header.ping(file.absoluteFilePath().toStdString());
        jpeg_picture picture;
        picture.pixels = QSize(static_cast<int>(header.columns()), static_cast<int>(header.rows()));
        picture.x_res = pixels_per_inch(header, header.xResolution(), "EXIF:XResolution");
        picture.y_res = pixels_per_inch(header, header.yResolution(), "EXIF:YResolution");
        if (picture.pixels.isEmpty()) return std::nullopt;
        return picture;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QStringList jpeg_row_texts(const QFileInfo& file, const jpeg_picture& picture,
                           const QString& unit, const QString& split) {
    const double factor = inches_to_unit(unit);
    // The cast prevents integer division: 2480 pixels at 300 ppi give 209.97 mm, not 203.20.
    const QString width = QString::number(picture.pixels.width() / double(picture.x_res) * factor, 'f', 2);
    const QString height = QString::number(picture.pixels.height() / double(picture.y_res) * factor, 'f', 2);
    return {file.fileName(), width, height, QString::number(picture.x_res), split, "", "",
            width, height, QString::number(picture.y_res),
            QDir::toNativeSeparators(file.absoluteFilePath()), ""};
}

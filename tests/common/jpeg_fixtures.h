#pragma once
// Small JPEG files built in the tests: an upright picture with two coloured corner marks,
// stored as a camera would store it for each EXIF orientation, and files laden with EXIF, IPTC,
// XMP and an ICC profile; and the readers that judge written pictures.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <string>

#include "common/qt_print.h"  // readable test failures

namespace Magick {
class Image;
}

// Upright picture: red block top left, blue block top right, the rest white.
QColor upright_mark_at(QSize upright, int x, int y);

// JPEG bytes of the upright picture stored for `orientation` (1 to 8), with an EXIF segment
// that carries the orientation tag, at res pixels per inch.
QByteArray oriented_jpeg(QSize upright, int orientation, int res);

// The JPEG with an EXIF segment carrying the orientation tag spliced in after its start marker.
QByteArray with_orientation(const QByteArray& jpeg, int orientation);

// A plain grey JPEG at res ppi (0: no resolution recorded); with_metadata adds EXIF, IPTC, XMP and an ICC profile.
QByteArray plain_jpeg(QSize pixels, int res, bool with_metadata = false);

// A JPEG without a JFIF segment whose resolution, res ppi, is recorded in EXIF only, as
// many cameras write it.
QByteArray exif_resolution_jpeg(QSize pixels, int res);

void write_file(const QString& path, const QByteArray& bytes);

// The image encoded in `magick` format ("JPEG", "PNG", "TIFF").
std::string encoded_image(Magick::Image image, const std::string& magick);

// Read back by tools that are not the job's own code.
QImage read_with_qt(const QString& path);
QString gm_identify(const QString& path, const QString& format);
QStringList gm_profiles(const QString& path);
// 8-bit channel values at (x, y) of a picture GraphicsMagick read: R G B for RGB, C M Y K for
// CMYK, the grey level three times for grey.
std::array<int, 4> channels_at(Magick::Image& image, int x, int y);

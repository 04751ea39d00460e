#include "common/jpeg_fixtures.h"

#include <Magick++.h>
#include <QRegularExpression>

#include "common/pdf_test_support.h"
#include "pdf/magick_start.h"

namespace {

void put16(QByteArray& b, int v) {  // little endian, as the TIFF header says
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}
void put32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff));
}

struct ifd_entry {
    int tag;
    int type;        // 3 SHORT, 5 RATIONAL
    quint32 value;   // a SHORT's value, or a RATIONAL's numerator over 1
};

// APP1 "Exif" segment holding one IFD with the given entries, rationals stored after it.
QByteArray exif_segment(const QList<ifd_entry>& entries) {
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    put16(tiff, entries.size());
    quint32 rational_at = 8 + 2 + 12 * entries.size() + 4;
    QByteArray rationals;
    for (const ifd_entry& e : entries) {
        put16(tiff, e.tag);
        put16(tiff, e.type);
        put32(tiff, 1);
        if (e.type == 5) {
            put32(tiff, rational_at + rationals.size());
            put32(rationals, e.value);
            put32(rationals, 1);
        } else {
            put16(tiff, e.value);
            put16(tiff, 0);
        }
    }
    put32(tiff, 0);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff + rationals;
    QByteArray segment("\xff\xe1", 2);
    segment.append(char((payload.size() + 2) >> 8));
    segment.append(char((payload.size() + 2) & 0xff));
    return segment + payload;
}

QByteArray encode(Magick::Image& image, int res) {
    image.quality(95);
    if (res > 0) {
        image.resolutionUnits(Magick::PixelsPerInchResolution);
        image.density(Magick::Geometry(res, res));
    }
    return QByteArray::fromStdString(encoded_image(image, "JPEG"));
}

// Upright position of stored pixel (sx, sy), by the EXIF definition of each orientation.
QPoint upright_position(int orientation, QSize upright, int sx, int sy) {
    const int w = upright.width(), h = upright.height();
    switch (orientation) {
    case 2: return {w - 1 - sx, sy};
    case 3: return {w - 1 - sx, h - 1 - sy};
    case 4: return {sx, h - 1 - sy};
    case 5: return {sy, sx};
    case 6: return {w - 1 - sy, sx};
    case 7: return {w - 1 - sy, h - 1 - sx};
    case 8: return {sy, h - 1 - sx};
    default: return {sx, sy};
    }
}

// An ICC profile header alone: enough for a JPEG to carry and a reader to list.
QByteArray icc_header() {
    QByteArray icc(132, '\0');
    icc[3] = char(132);
    icc.replace(12, 4, "mntr");
    icc.replace(16, 4, "RGB ");
    icc.replace(20, 4, "XYZ ");
    icc.replace(36, 4, "acsp");
    return icc;
}

}  // namespace

QColor upright_mark_at(QSize upright, int x, int y) {
    const bool top = y < upright.height() / 2;
    if (top && x < upright.width() / 2) return Qt::red;
    if (top) return Qt::blue;
    return Qt::white;
}

QByteArray oriented_jpeg(QSize upright, int orientation, int res) {
    ensure_magick();
    const QSize stored = orientation >= 5 ? upright.transposed() : upright;
    QImage pixels(stored, QImage::Format_RGB32);
    for (int sy = 0; sy < stored.height(); ++sy)
        for (int sx = 0; sx < stored.width(); ++sx) {
            const QPoint u = upright_position(orientation, upright, sx, sy);
            pixels.setPixelColor(sx, sy, upright_mark_at(upright, u.x(), u.y()));
        }
    // Format_RGB32 rows are 4 bytes a pixel, never padded: blue, green, red, pad in memory.
    Magick::Image image(stored.width(), stored.height(), "BGRP", Magick::CharPixel, pixels.constBits());
    return with_orientation(encode(image, res), orientation);
}

QByteArray with_orientation(const QByteArray& jpeg, int orientation) {
    return jpeg.left(2) + exif_segment({{0x0112, 3, quint32(orientation)}}) + jpeg.mid(2);
}

QByteArray exif_resolution_jpeg(QSize pixels, int res) {
    const QByteArray jfif = plain_jpeg(pixels, 72);
    // GraphicsMagick writes its JFIF segment first, right after the start marker.
    const int jfif_length = (uchar(jfif[4]) << 8) | uchar(jfif[5]);
    const QByteArray exif = exif_segment({{0x011a, 5, quint32(res)}, {0x011b, 5, quint32(res)}, {0x0128, 3, 2}});
    return jfif.left(2) + exif + jfif.mid(4 + jfif_length);
}

QByteArray plain_jpeg(QSize pixels, int res, bool with_metadata) {
    ensure_magick();
    Magick::Image image(Magick::Geometry(pixels.width(), pixels.height()), Magick::Color("gray60"));
    if (!with_metadata) return encode(image, res);
    const QByteArray iptc("\x1c\x02\x05\x00\x05title", 10);
    const QByteArray xmp("<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF/></x:xmpmeta>");
    image.profile("IPTC", Magick::Blob(iptc.constData(), iptc.size()));
    image.profile("XMP", Magick::Blob(xmp.constData(), xmp.size()));
    const QByteArray icc = icc_header();
    image.profile("ICM", Magick::Blob(icc.constData(), icc.size()));
    return with_orientation(encode(image, res), 1);
}

void write_file(const QString& path, const QByteArray& bytes) {
    pdf_test::write_file(path.toStdString(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

std::string encoded_image(Magick::Image image, const std::string& magick) {
    ensure_magick();
    image.magick(magick);
    Magick::Blob blob;
    image.write(&blob);
    return {static_cast<const char*>(blob.data()), blob.length()};
}

QImage read_with_qt(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_RGB888);
}

QString gm_identify(const QString& path, const QString& format) {
    return pdf_test::run_tool("gm", {"identify", "-format", format, path});
}

QStringList gm_profiles(const QString& path) {
    QStringList names;
    const QString out = pdf_test::run_tool("gm", {"identify", "-verbose", path});
    static const QRegularExpression profile_line(R"(Profile-([A-Za-z0-9]+):)");
    for (auto m = profile_line.globalMatch(out); m.hasNext();) names << m.next().captured(1).toUpper();
    names.sort();
    return names;
}

std::array<int, 4> channels_at(Magick::Image& image, int x, int y) {
    const Magick::PixelPacket* p = image.getConstPixels(x, y, 1, 1);
    auto eight_bit = [](Magick::Quantum q) { return static_cast<int>(q * 255.0 / MaxRGB + 0.5); };
    return {eight_bit(p->red), eight_bit(p->green), eight_bit(p->blue), eight_bit(p->opacity)};
}

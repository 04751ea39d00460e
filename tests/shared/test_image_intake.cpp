// Measuring and standing upright the pictures that modules take in, read back by GraphicsMagick
// and Qt from files built in the test.
#include <Magick++.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/jpeg_fixtures.h"
#include "pdf/magick_start.h"
#include "shared/image_intake.h"

namespace {

// A grey picture in `magick` format; res 0 records no resolution at all.
QByteArray picture(const std::string& magick, QSize pixels, double res, Magick::ResolutionType unit) {
    // The library has to be started before the first Image is made, and this helper may be the
    // first in the run to use it.
    ensure_magick();
    Magick::Image image(Magick::Geometry(pixels.width(), pixels.height()), Magick::Color("gray60"));
    // With res 0 neither unit nor density is set, so the encoder has no resolution to write.
    // Otherwise the value is cut to a whole number and used for both directions.
    if (res > 0) {
        image.resolutionUnits(unit);
        image.density(Magick::Geometry(static_cast<unsigned>(res), static_cast<unsigned>(res)));
    }
    return QByteArray::fromStdString(encoded_image(image, magick));
}

struct measure_case {
    const char* name;
    QByteArray bytes;
    QSize pixels;
    // Dots per inch, expected alike across and down.
    int res;
};

// A file without a density counts as 72. Other units are converted and rounded: 100 per centimetre
// is 254 per inch, and 300 per inch is kept in a PNG as 11811 per metre, which comes back as
// 299.9994 and must still read 300.
TEST(measure_jpeg, reads_pixel_size_and_resolution_of_jpeg_png_and_tiff) {
    const measure_case cases[] = {
        {"JPEG, JFIF density", plain_jpeg({600, 400}, 300), {600, 400}, 300},
        {"JPEG, no density", plain_jpeg({60, 40}, 0), {60, 40}, 72},
        {"JPEG, EXIF resolution only", exif_resolution_jpeg({60, 40}, 240), {60, 40}, 240},
        {"PNG, pixels per metre", picture("PNG", {50, 30}, 300, Magick::PixelsPerInchResolution), {50, 30}, 300},
        {"PNG, no density", picture("PNG", {50, 30}, 0, Magick::UndefinedResolution), {50, 30}, 72},
        {"TIFF, per inch", picture("TIFF", {40, 20}, 150, Magick::PixelsPerInchResolution), {40, 20}, 150},
        {"TIFF, per centimetre", picture("TIFF", {40, 20}, 100, Magick::PixelsPerCentimeterResolution), {40, 20}, 254},
        {"TIFF, no density", picture("TIFF", {40, 20}, 0, Magick::UndefinedResolution), {40, 20}, 72},
    };
    QTemporaryDir dir;
    for (const measure_case& c : cases) {
        // The name has no extension, so the kind of picture can only be told from its bytes.
        const QString path = dir.filePath("picture");
        write_file(path, c.bytes);
        const std::optional<jpeg_picture> measured = measure_jpeg(QFileInfo(path));
        ASSERT_TRUE(measured) << c.name;
        EXPECT_EQ(measured->pixels, c.pixels) << c.name;
        EXPECT_EQ(measured->x_res, c.res) << c.name;
        EXPECT_EQ(measured->y_res, c.res) << c.name;
    }
}

// A name ending in .jpg does not help when the content is text; that and a missing file both give
// an empty optional.
TEST(measure_jpeg, what_is_no_image_gives_nothing) {
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.jpg");
    write_file(text, "not a picture");
    EXPECT_FALSE(measure_jpeg(QFileInfo(text)));
    EXPECT_FALSE(measure_jpeg(QFileInfo(dir.filePath("missing.jpg"))));
}

// Each of the eight EXIF orientations, read as stored, comes out with the upright picture's
// marks where they belong and its sides the right way round.
TEST(undo_orientation, every_camera_orientation_stands_upright) {
    // The sides differ so that a missed quarter turn shows in the size: orientations 5 to 8 are
    // stored as 32 by 48.
    const QSize upright(48, 32);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QByteArray jpeg = oriented_jpeg(upright, orientation, 72);
        Magick::Image image(Magick::Blob(jpeg.constData(), static_cast<std::size_t>(jpeg.size())));
        undo_orientation(image);
        ASSERT_EQ(QSize(static_cast<int>(image.columns()), static_cast<int>(image.rows())), upright) << orientation;
        // Two points near the top and one near the bottom tell turns and mirrorings apart. A
        // picture left upside down would show at (8, 8) what belongs at (39, 23), and a mirrored
        // one what belongs at (39, 8).
        for (const QPoint at : {QPoint(8, 8), QPoint(40, 8), QPoint(24, 26)}) {
            const Magick::ColorRGB seen = image.pixelColor(at.x(), at.y());
            const QColor wanted = upright_mark_at(upright, at.x(), at.y());
            // The tolerance of 0.2 on a scale from 0 to 1 leaves room for what JPEG compression
            // does to the colours.
            EXPECT_NEAR(seen.red(), wanted.redF(), 0.2) << "orientation " << orientation << " at " << at.x() << "," << at.y();
            EXPECT_NEAR(seen.green(), wanted.greenF(), 0.2) << "orientation " << orientation;
            EXPECT_NEAR(seen.blue(), wanted.blueF(), 0.2) << "orientation " << orientation;
        }
    }
}

}  // namespace

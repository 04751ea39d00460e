// Images placed through the engine as the album writers do, checked with qpdf and pdftoppm.
#include <Magick++.h>
#include <qpdf/QPDF.hh>

#include "common/jpeg_fixtures.h"
#include "common/pdf_test_support.h"
#include "pdf/magick_start.h"

namespace {

using pdf_test::pdf_files;
using pdf_test::rgb;

std::string halves_jpeg(const char* left, const char* right) {
    ensure_magick();
    Magick::Image image(Magick::Geometry(40, 20), Magick::Color(left));
    image.fillColor(Magick::Color(right));
    image.draw(Magick::DrawableRectangle(20, 0, 40, 20));
    return encoded_image(image, "JPEG");
}

bool is_red(rgb p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool is_blue(rgb p) { return p.r < 60 && p.g < 60 && p.b > 200; }
bool is_white(rgb p) { return p.r > 240 && p.g > 240 && p.b > 240; }

class engine_images : public pdf_files {
protected:
    // A 200 x 100 page set up like an album group.
    void start(pdf_engine& e) {
        ASSERT_TRUE(e.create_new_pdf(file("album.pdf")));
        ASSERT_TRUE(e.set_save_new_image_format(true));
        ASSERT_TRUE(e.set_jpeg_quality(80));
        ASSERT_TRUE(e.set_resolution(300));
        ASSERT_TRUE(e.set_gstate_flags(8, true));
        ASSERT_TRUE(e.set_use_transparency(false));
        ASSERT_TRUE(e.append());
        e.set_page_width(200);
        e.set_page_height(100);
    }
    pdf_test::image finish(pdf_engine& e) {
        EXPECT_TRUE(e.close_file()) << e.last_error();
        EXPECT_TRUE(pdf_test::qpdf_check_clean(file("album.pdf")));
        EXPECT_EQ(pdf_test::content_problems(file("album.pdf")), std::vector<std::string>{});
        return pdf_test::render_page(file("album.pdf"));
    }
};

TEST_F(engine_images, buffer_and_file_images_fill_their_boxes_and_mirror_with_negative_width) {
    const std::string picture = halves_jpeg("red", "blue");
    pdf_test::write_file(file("background.jpg"), picture);
    pdf_engine e;
    start(e);
    ASSERT_TRUE(e.insert_image_file(file("background.jpg"), 0, 0, 100, 50)) << e.last_error();
    ASSERT_TRUE(e.insert_image_from_buffer(200, 50, -100, 50, picture, 1)) << e.last_error();
    const auto page = finish(e);
    // Rows count from the top: the file image sits in the lower left, the mirrored one upper right.
    EXPECT_TRUE(is_red(page.at(10, 90)));
    EXPECT_TRUE(is_blue(page.at(90, 90)));
    EXPECT_TRUE(is_blue(page.at(110, 10)));
    EXPECT_TRUE(is_red(page.at(190, 10)));
    EXPECT_TRUE(is_white(page.at(150, 90)));
    EXPECT_TRUE(is_white(page.at(50, 10)));
    QPDF written;
    written.processFile(file("album.pdf").c_str());
    auto first = written.getAllPages().front();
    EXPECT_EQ(first.getKey("/Resources").getKey("/XObject").getKeys().size(), 1u)
        << "the same picture twice is stored once";
}

TEST_F(engine_images, failures_leave_the_page_and_the_document_usable) {
    pdf_engine e;
    EXPECT_FALSE(e.insert_image_from_buffer(0, 0, 10, 10, halves_jpeg("red", "blue"), 1));   // no document
    start(e);
    EXPECT_FALSE(e.insert_image_from_buffer(0, 0, 10, 10, "no image", 1));
    EXPECT_FALSE(e.last_error().empty());
    EXPECT_FALSE(e.insert_image_file(file("missing.jpg"), 0, 0, 10, 10));
    EXPECT_TRUE(e.insert_image_from_buffer(0, 0, 100, 50, halves_jpeg("red", "blue"), 1));
    EXPECT_TRUE(is_red(finish(e).at(10, 90)));
}

// A picture file is read again when the PDF is written; one changed in between must not reach
// the album under the description of the old one.
TEST_F(engine_images, a_picture_file_changed_before_the_pdf_is_written_fails_the_write) {
    ensure_magick();
    const std::string replacements[] = {
        encoded_image(Magick::Image(Magick::Geometry(80, 40), Magick::Color("green")), "JPEG"),
        std::string(halves_jpeg("red", "blue").size(), 'x'),  // same length, other bytes
    };
    for (const auto& replacement : replacements) {
        pdf_test::write_file(file("background.jpg"), halves_jpeg("red", "blue"));
        // Older than the rewrite below, however coarse the file system's clock.
        std::filesystem::last_write_time(file("background.jpg"),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::seconds(5));
        pdf_engine e;
        start(e);
        ASSERT_TRUE(e.insert_image_file(file("background.jpg"), 0, 0, 100, 50)) << e.last_error();
        pdf_test::write_file(file("background.jpg"), replacement);
        EXPECT_FALSE(e.close_file());
        EXPECT_NE(e.last_error().find("background.jpg"), std::string::npos) << e.last_error();
        EXPECT_FALSE(std::filesystem::exists(file("album.pdf")));
    }
}

}  // namespace

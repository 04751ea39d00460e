// The engine in a program that runs under a German user's locale, whose decimal mark is a comma:
// numbers written into pages and read from imported files keep their fractions.
#include <Magick++.h>

#include <algorithm>

#include "common/comma_locale.h"
#include "pdf/magick_start.h"
#include "pdf_test_support.h"

namespace {

using pdf_test::pdf_files;

constexpr int fill = 3, media_box = 4, crop_box = 2, pixel_rgb = 2, format_jpeg = 1;
constexpr std::uint32_t normal_style = 1280;
constexpr int unicode = 39;
// The height carries a fraction like the other numbers, and row_of subtracts from it to turn a
// height above the page's bottom edge into a pixel row.
constexpr double page_height_pt = 300.25;

// Compares whole written operators, so one operand with a comma or a lost fraction is enough to
// miss.
bool contains(const std::vector<std::string>& operators, const std::string& wanted) {
    return std::find(operators.begin(), operators.end(), wanted) != operators.end();
}

// Top-down pixel row of a height in points, at 72 dpi.
int row_of(double y_pt) { return static_cast<int>(page_height_pt - y_pt); }

// A rectangle, a placed template (100.5 x 50.25) and a line of text, each at fractional positions.
void draw_fractional_page(pdf_engine& e, const std::filesystem::path& template_pdf) {
    // A failed ASSERT only leaves this helper, so the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_TRUE(e.append());
    ASSERT_TRUE(e.set_page_width(300.5));
    ASSERT_TRUE(e.set_page_height(page_height_pt));
    ASSERT_TRUE(e.set_color_space(1));
    ASSERT_TRUE(e.set_fill_color({0.25, 0.5, 0, 0}));
    // Covers x 10.5 to 110.5 and y 20.25 to 70.75.
    ASSERT_TRUE(e.rectangle(10.5, 20.25, 100, 50.5, fill));
    ASSERT_GE(e.open_import_file(template_pdf, 0, ""), 0) << e.last_error();
    // Width and height 0 keep the template's own size, so it covers x 150.5 to 251 and y 150.25 to
    // 200.5, and its matrix has a scale of exactly 1.
    ASSERT_TRUE(e.place_template_ex(e.import_page(1), 150.5, 150.25, 0, 0)) << e.last_error();
    ASSERT_TRUE(e.set_font("DejaVu Sans", normal_style, 12.5, true, unicode)) << e.last_error();
    ASSERT_TRUE(e.write_text(20.5, 250.75, "Zaduv")) << e.last_error();
}

// Pixels inside the rectangle and the template, and one between them.
void expect_fractional_page_drawn(const std::string& renderer, const std::function<pdf_test::rgb(int, int)>& at) {
    // Height 45 is row 255 (300.25 - 45, cut to a whole number), well inside the rectangle; the
    // points stay clear of edges so that antialiasing cannot decide the result.
    EXPECT_TRUE(pdf_test::is_inked(at(60, row_of(45)))) << renderer << ": the rectangle";
    EXPECT_TRUE(pdf_test::is_inked(at(200, row_of(175)))) << renderer << ": the template";
    // Column 130 lies in the gap between the rectangle's right edge at 110.5 and the template's
    // left edge at 150.5.
    EXPECT_FALSE(pdf_test::is_inked(at(130, row_of(100)))) << renderer << ": between them";
}

using engine_under_comma_locale = pdf_files;

// The template is written before the locale object exists, so only the engine's own reading and
// writing is put to the test.
TEST_F(engine_under_comma_locale, a_page_keeps_the_fractions_of_its_drawing_text_and_placement) {
    pdf_test::write_fixture(file("template.pdf"), {{{0, 0, 100.5, 50.25}, {}, {}, 0}});
    {
        // Declared before the engine and so destroyed after it: the engine's whole life falls
        // within that of the locale object, and both are gone when the checks below run.
        const comma_decimal_locale german;
        // Without the locale the checks below would pass and prove nothing, so the test stops
        // here.
        ASSERT_TRUE(german.ready());
        pdf_engine e;
        ASSERT_TRUE(e.create_new_pdf(file("page.pdf")));
        ASSERT_NO_FATAL_FAILURE(draw_fractional_page(e, file("template.pdf")));
        // Rendered while the document is still open; 72 dpi makes one pixel of one point, which
        // row_of relies on.
        ASSERT_TRUE(e.render_page_to_image(1, file("page.jpg"), 72, 0, 0, 0, pixel_rgb, 0, format_jpeg))
            << e.last_error();
        ASSERT_TRUE(e.close_file()) << e.last_error();
    }
    EXPECT_TRUE(pdf_test::qpdf_check_clean(file("page.pdf")));
    EXPECT_EQ(pdf_test::content_problems(file("page.pdf")), std::vector<std::string>{});
    const auto operators = pdf_test::written(pdf_test::page_operators(file("page.pdf"), 1));
    for (const char* wanted : {"0.25 0.5 0 0 k", "10.5 20.25 100 50.5 re", "1 0 0 1 150.5 150.25 cm",
                               "/F1 12.5 Tf", "1 0 0 1 20.5 250.75 Tm"})
        EXPECT_TRUE(contains(operators, wanted)) << wanted;

    const pdf_test::image poppler = pdf_test::render_page(file("page.pdf"));
    expect_fractional_page_drawn("poppler", [&](int x, int y) { return poppler.at(x, y); });
    // Has to come before the first Magick::Image is made.
    ensure_magick();
    const Magick::Image ours(file("page.jpg").string());
    expect_fractional_page_drawn("the engine", [&](int x, int y) {
        const Magick::ColorRGB c = ours.pixelColor(x, y);
        // ColorRGB gives each channel as 0 to 1, while is_inked is handed channels of 0 to 255
        // here.
        return pdf_test::rgb{int(c.red() * 255), int(c.green() * 255), int(c.blue() * 255)};
    });
}

TEST_F(engine_under_comma_locale, page_boxes_of_an_import_file_keep_their_fractions) {
    pdf_test::write_fixture(file("a4.pdf"), {{{0, 0, 595.28, 841.89}, pdf_rect{10.5, 20.25, 500.75, 800.5}, {}, 0}});
    const comma_decimal_locale german;
    ASSERT_TRUE(german.ready());
    pdf_engine e;
    // No path is given, since this test only reads boxes and sizes and writes no output.
    ASSERT_TRUE(e.create_new_pdf());
    ASSERT_GE(e.open_import_file(file("a4.pdf"), 0, ""), 0) << e.last_error();
    const auto media = e.get_in_bbox(1, media_box);
    // An assertion rather than an expectation, because the result is dereferenced next.
    ASSERT_TRUE(media) << e.last_error();
    // Parsing that stopped at the dot would give 595 here.
    EXPECT_DOUBLE_EQ(media->right, 595.28);
    EXPECT_DOUBLE_EQ(media->top, 841.89);
    const auto crop = e.get_in_bbox(1, crop_box);
    ASSERT_TRUE(crop) << e.last_error();
    EXPECT_DOUBLE_EQ(crop->left, 10.5);
    EXPECT_DOUBLE_EQ(crop->bottom, 20.25);
    const int templ = e.import_page(1);
    // The template takes the crop box, not the media box: 500.75 - 10.5 = 490.25 wide and 800.5 -
    // 20.25 = 780.25 high.
    EXPECT_DOUBLE_EQ(e.get_templ_width(templ), 490.25);
    EXPECT_DOUBLE_EQ(e.get_templ_height(templ), 780.25);
}

}  // namespace

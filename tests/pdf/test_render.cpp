// Pages drawn to JPEG, checked with GraphicsMagick reading the files back.
#include <Magick++.h>
#include <gtest/gtest.h>

#include "common/pdf_test_support.h"
#include "pdf/magick_start.h"
#include "pdf/render_page.h"

namespace {

using pdf_test::fixture_page;
using pdf_test::sized_page;

// An A4 page that draws nothing.
const fixture_page a4 = sized_page(595.276, 841.89, "q Q");

struct jpeg_read_back {
    std::size_t width = 0, height = 0;
    Magick::Image image;
};

jpeg_read_back read_back(const std::filesystem::path& file) {
    ensure_magick();
    jpeg_read_back back;
    back.image.read(file.string());
    back.width = back.image.columns();
    back.height = back.image.rows();
    return back;
}

// 8-bit channel values at (x, y): R G B for RGB, C M Y K for CMYK images.
std::array<int, 4> channels_at(Magick::Image& image, int x, int y) {
    const Magick::PixelPacket* p = image.getConstPixels(x, y, 1, 1);
    auto eight_bit = [](Magick::Quantum q) { return static_cast<int>(q * 255.0 / MaxRGB + 0.5); };
    return {eight_bit(p->red), eight_bit(p->green), eight_bit(p->blue), eight_bit(p->opacity)};
}

bool near(const std::array<int, 4>& got, const std::array<int, 4>& want, int tolerance = 4) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(got[i] - want[i]) > tolerance) return false;
    return true;
}

class render_test : public ::testing::Test {
protected:
    bool render(const std::vector<fixture_page>& pages, int page, render_settings settings) {
        std::string error;
        auto document = renderer.open_memory(pdf_test::fixture_bytes(pages), error);
        if (!document) return false;
        return renderer.render_to_jpeg(*document, page, settings, out, error);
    }
    page_renderer renderer;
    pdf_test::scratch_folder folder;
    std::filesystem::path out = folder.path / "page_1.jpg";
};

struct size_case {
    const char* name;
    fixture_page page;
    int resolution;
    std::size_t width, height;
};

TEST_F(render_test, pixel_size_follows_the_crop_box_rotation_and_resolution) {
    const size_case cases[] = {
        {"A4 at 200 dpi", a4, 200, 1654, 2339},
        {"A4 at 72 dpi", a4, 72, 596, 842},
        {"landscape by /Rotate", {.media = {0, 0, 200, 100}, .rotate = 90}, 72, 100, 200},
        {"crop box, not media box", {.media = {0, 0, 400, 400}, .crop = pdf_rect{100, 100, 244, 172}}, 144, 288, 144},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(render({c.page}, 1, {c.resolution, render_colour::rgb, 90})) << c.name;
        const auto back = read_back(out);
        EXPECT_EQ(back.width, c.width) << c.name;
        EXPECT_EQ(back.height, c.height) << c.name;
    }
}

TEST_F(render_test, refusals_write_no_file) {
    const fixture_page huge = sized_page(14400, 14400, "q Q");   // 200 in square: 900 Mpx at 150 dpi
    struct refusal { const char* name; std::vector<fixture_page> pages; int page; int resolution; };
    const refusal cases[] = {
        {"resolution 0", {a4}, 1, 0},
        {"page 0", {a4}, 0, 72},
        {"page past the end", {a4}, 2, 72},
        {"over 400 Mpx", {huge}, 1, 150},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(render(c.pages, c.page, {c.resolution, render_colour::rgb, 90})) << c.name;
        EXPECT_TRUE(std::filesystem::is_empty(folder.path)) << c.name;
    }
}

TEST_F(render_test, cmyk_render_reads_back_with_the_page_cmyk_values) {
    // Left half a CMYK tint, right half RGB black: MuPDF must give K only for the black.
    const fixture_page page = sized_page(100, 100, "0.2 0.4 0.6 0.1 k 0 0 50 100 re f 0 0 0 rg 50 0 50 100 re f");
    ASSERT_TRUE(render({page}, 1, {72, render_colour::cmyk, 90}));
    auto back = read_back(out);
    EXPECT_EQ(back.image.colorSpace(), Magick::CMYKColorspace);
    EXPECT_PRED3(near, channels_at(back.image, 25, 50), (std::array<int, 4>{51, 102, 153, 26}), 4);
    EXPECT_PRED3(near, channels_at(back.image, 75, 50), (std::array<int, 4>{0, 0, 0, 255}), 2);
}

TEST_F(render_test, rgb_and_grey_renders_keep_colour_and_density) {
    const fixture_page page = sized_page(100, 100, "1 0 0 rg 0 0 50 100 re f 0.5 g 50 0 50 100 re f");
    ASSERT_TRUE(render({page}, 1, {150, render_colour::rgb, 90}));
    auto rgb = read_back(out);
    EXPECT_PRED3(near, channels_at(rgb.image, 50, 100), (std::array<int, 4>{255, 0, 0, 0}), 6);
    EXPECT_DOUBLE_EQ(rgb.image.xResolution(), 150);
    ASSERT_TRUE(render({page}, 1, {150, render_colour::grey, 90}));
    auto grey = read_back(out);
    EXPECT_EQ(pdf_test::run("gm identify -format '%[JPEG-Colorspace-Name]' " + pdf_test::quoted(out)), "GRAYSCALE\n");
    EXPECT_NEAR(channels_at(grey.image, 150, 100)[0], 128, 3);
}

TEST_F(render_test, file_path_render_replaces_an_existing_file_and_leaves_no_temporary) {
    const auto pdf = folder.path / "in.pdf";
    pdf_test::write_file(pdf, pdf_test::fixture_bytes({a4, sized_page(300, 200, "q Q")}));
    pdf_test::write_file(out, "old");
    std::string error;
    auto document = renderer.open_file(pdf, error);
    ASSERT_TRUE(document) << error;
    EXPECT_EQ(document->page_count(), 2);
    ASSERT_TRUE(renderer.render_to_jpeg(*document, 2, {72, render_colour::rgb, 90}, out, error)) << error;
    EXPECT_EQ(read_back(out).width, 300u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 2);
}

TEST_F(render_test, unreadable_input_and_unwritable_target_fail_cleanly) {
    std::string error;
    EXPECT_FALSE(renderer.open_file(folder.path / "missing.pdf", error));
    EXPECT_FALSE(renderer.open_memory("not a pdf", error));
    auto document = renderer.open_memory(pdf_test::fixture_bytes({a4}), error);
    ASSERT_TRUE(document);
    EXPECT_FALSE(renderer.render_to_jpeg(*document, 1, {72, render_colour::rgb, 90}, folder.path / "no/such/dir.jpg", error));
    EXPECT_FALSE(error.empty());
}

TEST(render_pixel_format, library_numbers_map_to_jpeg_models) {
    EXPECT_EQ(render_colour_from_pixel_format(1), render_colour::grey);
    EXPECT_EQ(render_colour_from_pixel_format(2), render_colour::rgb);
    EXPECT_EQ(render_colour_from_pixel_format(9), render_colour::cmyk);
    for (int unsupported : {0, 3, 4, 10, -1}) EXPECT_FALSE(render_colour_from_pixel_format(unsupported));
}

}  // namespace

// Pages drawn to JPEG, checked with GraphicsMagick reading the files back.
#include <Magick++.h>
#include <gtest/gtest.h>

#include <functional>

#include "common/jpeg_fixtures.h"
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
    const fixture_page huge = sized_page(14400, 14400, "q Q");   // 200 in square: 66 000 px a side at 330 dpi
    struct refusal { const char* name; std::vector<fixture_page> pages; int page; int resolution; };
    const refusal cases[] = {
        {"resolution 0", {a4}, 1, 0},
        {"page 0", {a4}, 0, 72},
        {"page past the end", {a4}, 2, 72},
        {"a side past what JPEG holds", {huge}, 1, 330},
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

TEST_F(render_test, every_colour_model_stores_its_resolution) {
    for (const render_colour colour : {render_colour::rgb, render_colour::grey, render_colour::cmyk}) {
        ASSERT_TRUE(render({sized_page(72, 72, "q Q")}, 1, {300, colour, 90}));
        EXPECT_EQ(pdf_test::run("gm identify -format '%x %y %U' " + pdf_test::quoted(out)), "300 300 PixelsPerInch\n")
            << static_cast<int>(colour);
    }
    // Where prepress programs look in a CMYK JPEG: EXIF and Photoshop's resolution record.
    EXPECT_EQ(pdf_test::run("exiftool -s3 -EXIF:XResolution -EXIF:YResolution -EXIF:ResolutionUnit "
                           "-Photoshop:XResolution -Photoshop:YResolution " + pdf_test::quoted(out)),
              "300\n300\ninches\n300\n300\n");
}

// The largest difference in any channel between two images of one size.
int largest_difference(Magick::Image& a, Magick::Image& b) {
    int largest = 0;
    for (int y = 0; y < static_cast<int>(a.rows()); ++y)
        for (int x = 0; x < static_cast<int>(a.columns()); ++x) {
            const auto one = channels_at(a, x, y), other = channels_at(b, x, y);
            for (int i = 0; i < 4; ++i) largest = std::max(largest, std::abs(one[i] - other[i]));
        }
    return largest;
}

// Shapes crossing every band edge, in each colour model: the bands join without a seam. MuPDF
// may round an edge pixel of a shape differently when it is cut by a band, so the two are
// compared as pictures, not bytes.
TEST_F(render_test, a_page_drawn_in_bands_matches_the_page_drawn_whole) {
    const fixture_page page = sized_page(200, 150, "0.2 0.4 0.6 0.1 k 10 10 m 190 140 l 100 5 l f "
                                         "0 0 1 RG 3 w 20 130 m 180 20 180 140 20 20 c S 1 0 0 rg 50 60 37 41 re f");
    for (const render_colour colour : {render_colour::rgb, render_colour::grey, render_colour::cmyk}) {
        ASSERT_TRUE(render({page}, 1, {144, colour, 90}));
        auto whole = read_back(out);
        render_settings banded{144, colour, 90};
        banded.band_bytes = 400 * 4 * 7;  // seven rows of a 400-pixel row, or a few more in grey
        ASSERT_TRUE(render({page}, 1, banded));
        auto in_bands = read_back(out);
        ASSERT_EQ(in_bands.height, whole.height);
        EXPECT_LE(largest_difference(whole.image, in_bands.image), 40) << static_cast<int>(colour);
    }
}

// Pages too big to draw whole come out the same from the drawing threads, which share one
// recording of each page, as from drawing them one after another.
TEST_F(render_test, pages_drawn_at_once_in_bands_equal_pages_drawn_one_by_one) {
    const fixture_page page = sized_page(200, 150, "0 0 1 RG 3 w 20 130 m 180 20 180 140 20 20 c S 1 0 0 rg 50 60 37 41 re f");
    std::string error;
    auto document = renderer.open_memory(pdf_test::fixture_bytes({page, page, page, page}), error);
    ASSERT_TRUE(document) << error;
    render_settings banded{144, render_colour::rgb, 90};
    banded.band_bytes = 400 * 3 * 7;
    auto at_once = [&](int n) { return folder.path / ("at_once_" + std::to_string(n) + ".jpg"); };
    int next = 1;
    renderer.render_pages(*document, banded, [&]() -> std::optional<page_to_render> {
        if (next > 4) return std::nullopt;
        const int n = next++;
        return page_to_render{n, at_once(n)};
    }, [&](const rendered_page& done) { EXPECT_TRUE(done.written) << done.error; });
    for (int n = 1; n <= 4; ++n) {
        ASSERT_TRUE(renderer.render_to_jpeg(*document, n, banded, out, error)) << error;
        EXPECT_EQ(pdf_test::read_file(at_once(n)), pdf_test::read_file(out)) << "page " << n;
    }
}

// Letter at 2400 dpi, the highest resolution offered: 538 Mpx, drawn in bands. Read back at an
// eighth of its size (libjpeg scales while decoding) and sampled.
TEST_F(render_test, letter_at_2400_dpi_renders_in_bands) {
    const fixture_page letter = sized_page(612, 792, "0 g 36 0 36 792 re f 0.5 g 306 396 144 144 re f");
    ASSERT_TRUE(render({letter}, 1, {2400, render_colour::grey, 90}));
    EXPECT_EQ(pdf_test::run("gm identify -format '%w %h %x' " + pdf_test::quoted(out)), "20400 26400 2400\n");
    const auto small = folder.path / "small.pgm";
    pdf_test::run("gm convert -size 2550x3300 " + pdf_test::quoted(out) + " -resize 2550x3300! " + pdf_test::quoted(small));
    ensure_magick();
    Magick::Image back(small.string());
    ASSERT_EQ(back.columns(), 2550u);
    auto grey_at = [&](int x, int y) { return channels_at(back, x, y)[0]; };
    for (int y = 10; y < 3300; y += 97) EXPECT_LT(grey_at(225, y), 8) << "the bar at row " << y;  // 36-72 pt
    EXPECT_GT(grey_at(1000, 2500), 247);  // paper
    EXPECT_NEAR(grey_at(1575, 1350), 128, 4);  // the grey square's middle
}

// A page is drawn as it prints, however it is drawn: whole, in bands from a recording, or on the
// drawing threads. Of its annotations only those marked for print, neither hidden nor invisible,
// show; at 72 dpi a pixel is a point, and each annotation is sampled at its middle.
TEST_F(render_test, a_page_shows_only_the_annotations_that_print) {
    const auto cases = pdf_test::annotation_cases();
    const fixture_page page = pdf_test::page_of(cases);
    std::string error;
    auto document = renderer.open_memory(pdf_test::fixture_bytes({page, page}), error);
    ASSERT_TRUE(document) << error;
    render_settings in_bands{72, render_colour::rgb, 90};
    in_bands.band_bytes = 470 * 3 * 7;  // seven rows at a time
    const auto at_once = folder.path / "at_once.jpg";
    struct way { const char* name; std::function<bool()> draw; std::filesystem::path jpeg; };
    const way ways[] = {
        {"whole", [&] { return renderer.render_to_jpeg(*document, 1, {72, render_colour::rgb, 90}, out, error); }, out},
        {"in bands", [&] { return renderer.render_to_jpeg(*document, 1, in_bands, out, error); }, out},
        {"on the drawing threads",
         [&] {
             int next = 1;
             bool written = true;
             renderer.render_pages(*document, {72, render_colour::rgb, 90}, [&]() -> std::optional<page_to_render> {
                 if (next > 2) return std::nullopt;
                 const int n = next++;
                 return page_to_render{n, folder.path / ("at_once_" + std::to_string(n) + ".jpg")};
             }, [&](const rendered_page& done) { written = written && done.written; });
             std::filesystem::rename(folder.path / "at_once_2.jpg", at_once);
             return written;
         },
         at_once},
    };
    for (const way& w : ways) {
        ASSERT_TRUE(w.draw()) << w.name << ": " << error;
        auto back = read_back(w.jpeg);
        for (const auto& c : cases) {
            const auto& r = c.annotation.rect;
            const int x = static_cast<int>((r.left + r.right) / 2), y = static_cast<int>(60 - (r.bottom + r.top) / 2);
            const int red = channels_at(back.image, x, y)[0];
            if (c.prints)
                EXPECT_LT(red, 60) << w.name << ", " << c.name << ": drawn";
            else
                EXPECT_GT(red, 200) << w.name << ", " << c.name << ": left out";
        }
    }
}

TEST(render_pixel_format, library_numbers_map_to_jpeg_models) {
    EXPECT_EQ(render_colour_from_pixel_format(1), render_colour::grey);
    EXPECT_EQ(render_colour_from_pixel_format(2), render_colour::rgb);
    EXPECT_EQ(render_colour_from_pixel_format(9), render_colour::cmyk);
    for (int unsupported : {0, 3, 4, 10, -1}) EXPECT_FALSE(render_colour_from_pixel_format(unsupported));
}

}  // namespace

// render_page_to_image on the engine, as the PDF-to-JPEG job calls it: one imported page at a time.
#include <malloc.h>

#include <Magick++.h>
#include <functional>

#include "common/jpeg_fixtures.h"
#include "common/pdf_test_support.h"
#include "pdf/magick_start.h"

namespace {

using pdf_test::pdf_files;

constexpr int pixel_rgb = 2, pixel_cmyk = 9, pixel_grey = 1, format_jpeg = 1;

class engine_render : public pdf_files {
protected:
    // The job's sequence for page n: import it as page 1, render, delete it again.
    bool render_imported(pdf_engine& e, int n, int resolution, int pixel_format, const std::filesystem::path& jpeg) {
        EXPECT_GE(e.import_pdf_page(n, 1.0, 1.0), 1) << e.last_error();
        const bool rendered = e.render_page_to_image(1, jpeg, resolution, 0, 0, 0, pixel_format, 0, format_jpeg);
        EXPECT_TRUE(e.delete_page(1));
        return rendered;
    }
    // An RGB JPEG as the shared checks read pages.
    pdf_test::image read_rgb_jpeg(const std::filesystem::path& jpeg) {
        ensure_magick();
        Magick::Image back(jpeg.string());
        pdf_test::image img{static_cast<int>(back.columns()), static_cast<int>(back.rows()), {}};
        img.pixels.resize(static_cast<std::size_t>(img.width) * img.height * 3);
        back.write(0, 0, img.width, img.height, "RGB", Magick::CharPixel, img.pixels.data());
        return img;
    }
    std::size_t jpeg_width(const std::filesystem::path& jpeg) {
        return std::stoul(pdf_test::run("gm identify -format %w " + pdf_test::quoted(jpeg)));
    }
    std::size_t jpeg_height(const std::filesystem::path& jpeg) {
        return std::stoul(pdf_test::run("gm identify -format %h " + pdf_test::quoted(jpeg)));
    }
};

TEST_F(engine_render, pages_of_an_import_file_render_one_by_one) {
    pdf_test::write_fixture(file("in.pdf"), {{{0, 0, 595.276, 841.89}, {}, {}, 0}, {{0, 0, 200, 300}, {}, {}, 90}});
    pdf_engine e;
    ASSERT_TRUE(e.create_new_pdf());
    ASSERT_GE(e.open_import_file(file("in.pdf"), 0, ""), 0);
    ASSERT_EQ(e.get_in_page_count(), 2);
    ASSERT_TRUE(render_imported(e, 1, 200, pixel_cmyk, file("in_1.jpg"))) << e.last_error();
    ASSERT_TRUE(render_imported(e, 2, 72, pixel_rgb, file("in_2.jpg"))) << e.last_error();
    EXPECT_TRUE(e.close_file());
    EXPECT_TRUE(e.free_pdf());
    EXPECT_EQ(jpeg_width(file("in_1.jpg")), 1654u);
    EXPECT_EQ(jpeg_height(file("in_1.jpg")), 2339u);
    EXPECT_EQ(pdf_test::run("gm identify -format %r " + pdf_test::quoted(file("in_1.jpg"))), "ColorSeparation\n");
    EXPECT_EQ(jpeg_width(file("in_2.jpg")), 300u);   // turned by /Rotate
    EXPECT_EQ(jpeg_height(file("in_2.jpg")), 200u);
    // The corner mark lands where poppler puts it on the turned page.
    const auto ours = read_rgb_jpeg(file("in_2.jpg"));
    const auto poppler = pdf_test::render_page(file("in.pdf"), 2);
    const pdf_test::pixel_box whole{0, 0, 299, 199};
    EXPECT_EQ(pdf_test::mark_quadrant(ours, whole), pdf_test::mark_quadrant(poppler, whole));
    EXPECT_NE(pdf_test::mark_quadrant(ours, whole), "");
}

TEST_F(engine_render, imports_mupdf_cannot_open_alone_render_through_the_document_copy) {
    struct source_case { const char* name; pdf_test::fixture_options options; const char* password; bool close_import; };
    const source_case cases[] = {
        {"user password", {pdf_test::protection::user_password, false}, "user", false},
        {"owner password only", {pdf_test::protection::owner_password, false}, "", false},
        {"import file closed", {}, "", true},
    };
    for (const auto& c : cases) {
        pdf_test::write_fixture(file("in.pdf"), {{{0, 0, 144, 72}, {}, {}, 0}}, c.options);
        pdf_engine e;
        ASSERT_TRUE(e.create_new_pdf()) << c.name;
        ASSERT_GE(e.open_import_file(file("in.pdf"), 0, c.password), 0) << c.name << ": " << e.last_error();
        ASSERT_EQ(e.import_pdf_page(1, 1.0, 1.0), 1) << c.name;
        if (c.close_import) {
            ASSERT_TRUE(e.close_import_file());
        }
        ASSERT_TRUE(e.render_page_to_image(1, file("out.jpg"), 144, 0, 0, 0, pixel_rgb, 0, format_jpeg))
            << c.name << ": " << e.last_error();
        EXPECT_EQ(jpeg_width(file("out.jpg")), 288u) << c.name;
        const auto ours = read_rgb_jpeg(file("out.jpg"));
        EXPECT_EQ(pdf_test::mark_quadrant(ours, {0, 0, 287, 143}), "top-left") << c.name;
    }
}

// Descriptors of this process that read `file`: MuPDF and qpdf each keep an import file open.
int descriptors_open_on(const std::filesystem::path& file) {
    const auto wanted = std::filesystem::canonical(file);
    int open = 0;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code unreadable;
        if (std::filesystem::read_symlink(fd.path(), unreadable) == wanted) ++open;
    }
    return open;
}

// The one engine of a run renders the pages of many files; each is let go when the job closes it.
TEST_F(engine_render, the_renderer_lets_go_of_an_import_file_when_it_is_closed) {
    pdf_test::write_fixture(file("in.pdf"), {{}});
    pdf_engine e;
    for (const bool closed_by_free_pdf : {false, true}) {
        ASSERT_TRUE(e.create_new_pdf());
        const int handle = e.open_import_file(file("in.pdf"), 0, "");
        ASSERT_GE(handle, 0);
        ASSERT_TRUE(render_imported(e, 1, 36, pixel_rgb, file("out.jpg"))) << e.last_error();
        if (closed_by_free_pdf) {
            EXPECT_TRUE(e.close_file());
            EXPECT_TRUE(e.free_pdf());
        } else {
            EXPECT_TRUE(e.close_import_file_ex(handle));
            EXPECT_TRUE(e.close_file());
        }
        EXPECT_EQ(descriptors_open_on(file("in.pdf")), 0) << (closed_by_free_pdf ? "free_pdf" : "closed by handle");
    }
}

// What the renderer keeps of a file's pictures to draw its next page is dropped with the file:
// a run that converts many files holds no more memory afterwards than after the first.
TEST_F(engine_render, pictures_cached_for_a_file_go_with_it) {
    ensure_magick();
    for (int n = 0; n < 4; ++n) {
        pdf_engine writer;
        const auto picture = file("picture.jpg");
        pdf_test::write_file(picture, encoded_image(Magick::Image(Magick::Geometry(1200, 900),
                                                                          Magick::Color(n % 2 ? "red" : "blue")), "JPEG"));
        ASSERT_TRUE(writer.create_new_pdf(file("in" + std::to_string(n) + ".pdf")));
        ASSERT_TRUE(writer.append());
        ASSERT_TRUE(writer.insert_image_file(picture, 0, 0, 595, 842)) << writer.last_error();
        ASSERT_TRUE(writer.close_file());
    }
    pdf_engine e;
    auto convert = [&](int n) {
        ASSERT_TRUE(e.create_new_pdf());
        ASSERT_GE(e.open_import_file(file("in" + std::to_string(n) + ".pdf"), 0, ""), 0);
        ASSERT_TRUE(render_imported(e, 1, 72, pixel_rgb, file("out.jpg"))) << e.last_error();
        EXPECT_TRUE(e.close_file());
        EXPECT_TRUE(e.free_pdf());
    };
    convert(0);
    const auto in_use_after_one = mallinfo2().uordblks;
    for (int n = 1; n < 4; ++n) convert(n);
    EXPECT_LT(mallinfo2().uordblks, in_use_after_one + 1024 * 1024);
}

TEST_F(engine_render, refused_renders_return_false_and_write_nothing) {
    pdf_test::write_fixture(file("in.pdf"), {{}});
    struct refusal { const char* name; int page, resolution, width, pixel_format, format; };
    const refusal cases[] = {
        {"resolution 0", 1, 0, 0, pixel_rgb, format_jpeg},
        {"no such page", 2, 72, 0, pixel_rgb, format_jpeg},
        {"TIFF output", 1, 72, 0, pixel_rgb, 0},
        {"RGBA pixels", 1, 72, 0, 4, format_jpeg},
        {"a given width", 1, 72, 100, pixel_grey, format_jpeg},
    };
    pdf_engine e;
    ASSERT_TRUE(e.create_new_pdf());
    ASSERT_GE(e.open_import_file(file("in.pdf"), 0, ""), 0);
    ASSERT_EQ(e.import_pdf_page(1, 1.0, 1.0), 1);
    for (const auto& c : cases) {
        EXPECT_FALSE(e.render_page_to_image(c.page, file("out.jpg"), c.resolution, c.width, 0, 0, c.pixel_format, 0, c.format))
            << c.name;
        EXPECT_FALSE(e.last_error().empty()) << c.name;
        EXPECT_FALSE(std::filesystem::exists(file("out.jpg"))) << c.name;
    }
    EXPECT_FALSE(pdf_engine().render_page_to_image(1, file("out.jpg"), 72, 0, 0, 0, pixel_rgb, 0, format_jpeg));
}

TEST_F(engine_render, a_page_being_drawn_renders_with_what_is_on_it_so_far) {
    pdf_engine e;
    ASSERT_TRUE(e.create_new_pdf());
    ASSERT_TRUE(e.append());
    e.set_page_width(100);
    e.set_page_height(100);
    e.set_color_space(1);
    e.set_fill_color({0, 1, 1, 0});
    e.save_graphic_state();   // left open: the render closes it in its copy only
    e.rectangle(0, 0, 50, 100, 3);
    ASSERT_TRUE(e.render_page_to_image(1, file("drawn.jpg"), 72, 0, 0, 0, pixel_cmyk, 0, format_jpeg)) << e.last_error();
    ensure_magick();
    Magick::Image back(file("drawn.jpg").string());
    auto eight = [](Magick::Quantum q) { return static_cast<int>(q * 255.0 / MaxRGB + 0.5); };
    const Magick::PixelPacket* inked = back.getConstPixels(25, 50, 1, 1);
    EXPECT_NEAR(eight(inked->red), 0, 3);
    EXPECT_NEAR(eight(inked->green), 255, 3);
    EXPECT_NEAR(eight(inked->blue), 255, 3);
    const Magick::PixelPacket* paper = back.getConstPixels(75, 50, 1, 1);
    EXPECT_NEAR(eight(paper->green) + eight(paper->opacity), 0, 3);
    EXPECT_TRUE(e.restore_graphic_state());
}

// A PDF edited by hand: its cross-reference table puts every object ten million bytes past
// where it is, and its page tree still counts one page. qpdf rebuilds the table and walks the
// tree; MuPDF, repairing the table, trusts the count and finds no page past the first.
std::string pdf_with_broken_xref(const std::vector<std::string>& contents) {
    const int pages = static_cast<int>(contents.size());
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (int i = 0; i < pages; ++i) kids += std::to_string(3 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count 1 >>");
    for (int i = 0; i < pages; ++i) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << >> /Contents " +
                          std::to_string(4 + 2 * i) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(contents[i].size()) + " >>\nstream\n" + contents[i] +
                          "\nendstream");
    }
    std::string pdf = "%PDF-1.4\n";
    std::string table = "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t n = 0; n < objects.size(); ++n) {
        const std::string offset = std::to_string(pdf.size() + 10'000'000);
        table += std::string(10 - offset.size(), '0') + offset + " 00000 n \n";
        pdf += std::to_string(n + 1) + " 0 obj\n" + objects[n] + "\nendobj\n";
    }
    const std::size_t table_at = pdf.size();
    return pdf + table + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(table_at) + "\n%%EOF\n";
}

// Pages of one size, each with a shape of its own, so that a page written in place of another shows.
std::vector<pdf_test::fixture_page> numbered_pages(int count) {
    std::vector<pdf_test::fixture_page> pages;
    for (int n = 1; n <= count; ++n)
        pages.push_back(pdf_test::sized_page(
            200, 200, "0.1 0.5 0.9 rg " + std::to_string(10 * n) + " 10 30 " + std::to_string(15 * n) + " re f"));
    return pages;
}

// Renders every page of the current import file through render_import_pages, page n to "name_n.jpg".
std::vector<rendered_page> render_all(pdf_engine& e, int pages, int resolution, int pixel_format,
                                      const std::function<std::filesystem::path(int)>& jpeg) {
    int next = 1;
    std::vector<rendered_page> reported;
    e.render_import_pages(resolution, pixel_format, [&]() -> std::optional<page_to_render> {
        if (next > pages) return std::nullopt;
        const int page = next++;
        return page_to_render{page, jpeg(page)};
    }, [&](const rendered_page& done) { reported.push_back(done); });
    return reported;
}

TEST_F(engine_render, a_file_qpdf_repairs_renders_from_the_repaired_copy) {
    std::vector<std::string> contents;
    for (const auto& page : numbered_pages(3)) contents.push_back(*page.content);
    pdf_test::write_file(file("broken.pdf"), pdf_with_broken_xref(contents));
    std::string error;
    page_renderer mupdf;
    const auto alone = mupdf.open_file(file("broken.pdf"), error);
    EXPECT_TRUE(!alone || alone->page_count() != 3) << "MuPDF reads the fixture alone";
    pdf_engine e;
    ASSERT_GE(e.open_import_file(file("broken.pdf"), 0, ""), 0) << e.last_error();
    ASSERT_EQ(e.get_in_page_count(), 3);
    const auto reported = render_all(e, 3, 72, pixel_rgb, [&](int n) { return file("page_" + std::to_string(n) + ".jpg"); });
    ASSERT_EQ(reported.size(), 3u);
    for (const auto& page : reported) EXPECT_TRUE(page.written) << page.request.page << ": " << page.error;
    // The page drawn is the page asked for: its bar is where poppler draws it from the file
    // qpdf repairs (JPEG's ringing may widen it by a few pixels).
    const auto ours = pdf_test::box_of(read_rgb_jpeg(file("page_3.jpg")), pdf_test::is_inked);
    int exit_code = 0;
    pdf_test::run("qpdf --empty --pages " + pdf_test::quoted(file("broken.pdf")) + " -- " + pdf_test::quoted(file("fixed.pdf")),
                  exit_code);
    const auto poppler = pdf_test::box_of(pdf_test::render_page(file("fixed.pdf"), 3), pdf_test::is_inked);
    EXPECT_NEAR(ours.right, poppler.right, 4);
    EXPECT_NEAR(ours.top, poppler.top, 4);
    // An imported page rendered through the output document draws too.
    ASSERT_TRUE(e.create_new_pdf());
    ASSERT_TRUE(render_imported(e, 3, 72, pixel_rgb, file("imported.jpg"))) << e.last_error();
}

// Pages drawn on several threads are the bytes of the same pages drawn one after another.
void expect_drawn_at_once_equal_drawn_one_by_one(const std::filesystem::path& pdf, int count,
                                                 const std::function<std::filesystem::path(const std::string&)>& file) {
    for (const int pixel_format : {pixel_rgb, pixel_cmyk}) {
        pdf_engine e;
        ASSERT_GE(e.open_import_file(pdf, 0, ""), 0);
        auto parallel = [&](int n) { return file("parallel_" + std::to_string(n) + ".jpg"); };
        const auto reported = render_all(e, count, 150, pixel_format, parallel);
        ASSERT_EQ(reported.size(), static_cast<std::size_t>(count));
        page_renderer serial;
        std::string error;
        auto document = serial.open_file(pdf, error);
        ASSERT_TRUE(document) << error;
        const render_settings settings{150, *render_colour_from_pixel_format(pixel_format), 90};
        for (int n = 1; n <= count; ++n) {
            EXPECT_EQ(reported[n - 1].request.page, n) << "reported in order";
            EXPECT_TRUE(reported[n - 1].written) << reported[n - 1].error;
            ASSERT_TRUE(serial.render_to_jpeg(*document, n, settings, file("serial.jpg"), error)) << error;
            EXPECT_EQ(pdf_test::read_file(parallel(n)), pdf_test::read_file(file("serial.jpg"))) << "page " << n;
        }
    }
}

TEST_F(engine_render, pages_drawn_at_once_equal_pages_drawn_one_by_one) {
    constexpr int count = 12;
    pdf_test::write_fixture(file("in.pdf"), numbered_pages(count));
    expect_drawn_at_once_equal_drawn_one_by_one(file("in.pdf"), count, [&](const std::string& name) { return file(name); });
}

// The threads share what they decode of a picture the pages share; each page still comes out as
// drawn alone, the picture scaled and placed anew on each.
TEST_F(engine_render, pages_sharing_a_picture_drawn_at_once_equal_pages_drawn_one_by_one) {
    ensure_magick();
    constexpr int count = 8;
    const auto picture = file("picture.jpg");
    Magick::Image gradient;
    gradient.size(Magick::Geometry(900, 600));
    gradient.read("gradient:red-blue");
    pdf_test::write_file(picture, encoded_image(gradient, "JPEG"));
    pdf_engine writer;
    ASSERT_TRUE(writer.create_new_pdf(file("in.pdf")));
    for (int n = 1; n <= count; ++n) {
        ASSERT_TRUE(writer.append());
        ASSERT_TRUE(writer.insert_image_file(picture, 10 * n, 20, 300 + 20 * n, 200)) << writer.last_error();
    }
    ASSERT_TRUE(writer.close_file());
    expect_drawn_at_once_equal_drawn_one_by_one(file("in.pdf"), count, [&](const std::string& name) { return file(name); });
}

}  // namespace

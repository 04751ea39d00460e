// Templates: their size, and where a placed page lands, checked on rendered sheets.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <malloc.h>

#include <functional>

#include "common/pdf_test_support.h"

namespace {

using pdf_test::fixture_page;
using pdf_test::pdf_files;

class templates : public pdf_files {
protected:
    // Renders a single page as a viewer shows it and tells where its mark is.
    std::string viewer_quadrant(const fixture_page& page) {
        // The renderer applies the page's own turn, so the answer is what a reader of the file
        // would see. The box passed on is the whole image, its last column and row included.
        auto shown = file("shown.pdf");
        pdf_test::write_fixture(shown, {page});
        auto img = pdf_test::render_page(shown);
        return pdf_test::mark_quadrant(img, {0, 0, img.width - 1, img.height - 1});
    }

    // Places page 1 of `in` on a w x h sheet through `place` and renders the sheet.
    pdf_test::image place_on_sheet(const std::filesystem::path& in, double w, double h,
                                   const std::function<void(pdf_engine&, int)>& place) {
        // The checks in this helper are EXPECTs because an ASSERT cannot be used in a function
        // that returns a value; after a failure it goes on and still renders what was written.
        auto out = file("sheet.pdf");
        pdf_engine e;
        EXPECT_TRUE(e.create_new_pdf(out));
        EXPECT_GE(e.open_import_file(in, 0, ""), 0);
        EXPECT_TRUE(e.append());
        e.set_page_width(w);
        e.set_page_height(h);
        auto t = e.import_page(1);
        EXPECT_GE(t, 0) << e.last_error();
        // The callback runs while the sheet is open and before close_file, so it may draw, turn
        // the template or change the graphic state, but it must leave any saved state restored.
        place(e, t);
        EXPECT_TRUE(e.close_file()) << e.last_error();
        // The file is checked twice before it is rendered: its structure by qpdf, then its page
        // content.
        EXPECT_TRUE(pdf_test::qpdf_check_clean(out));
        EXPECT_EQ(pdf_test::content_problems(out), std::vector<std::string>{});
        return pdf_test::render_page(out);
    }
};

// Pixel rows run top down: a cell at (x, y) of size w x h on a sheet of height H covers
// columns x .. x + w - 1 and rows H - y - h .. H - y - 1.
void expect_fills_exactly(const pdf_test::pixel_box& inked, int x, int y, int w, int h, int sheet_h,
                          const std::string& why) {
    // Boxes include their last pixel, hence the - 1. A 100 x 150 cell at (40, 30) on a sheet 300
    // high covers columns 40 to 139 and rows 120 to 269.
    EXPECT_EQ(inked.left, x) << why;
    EXPECT_EQ(inked.right, x + w - 1) << why;
    EXPECT_EQ(inked.top, sheet_h - y - h) << why;
    EXPECT_EQ(inked.bottom, sheet_h - y - 1) << why;
}

// One page and the size in points its template must report.
struct size_case {
    const char* name;
    fixture_page page;
    double w, h;
};

TEST_F(templates, the_size_is_the_visible_area_never_turned) {
    // The clipped crop box runs from 0 to 150 and from 20 to 300, which gives 150 x 280. On the
    // bleed page the crop box gives 200 x 300, where the trim box would give 182 x 282.
    const size_case cases[] = {
        {"media only", {{0, 0, 200, 300}, {}, {}, 0, false}, 200, 300},
        {"crop clipped to the media box", {{0, 0, 200, 300}, pdf_rect{-10, 20, 150, 400}, {}, 0, false}, 150, 280},
        {"crop under 1 point falls back to media", {{0, 0, 200, 300}, pdf_rect{0, 0, 0.5, 0.5}, {}, 0, false}, 200, 300},
        {"bleed page: crop, not trim", {{0, 0, 220, 320}, pdf_rect{10, 10, 210, 310}, pdf_rect{19, 19, 201, 301}, 0, false}, 200, 300},
        {"turned page keeps its stored size", {{0, 0, 200, 300}, {}, {}, 90, false}, 200, 300},
    };
    for (const auto& c : cases) {
        auto in = file("in.pdf");
        pdf_test::write_fixture(in, {c.page});
        pdf_engine e;
        ASSERT_TRUE(e.create_new_pdf());
        ASSERT_GE(e.open_import_file(in, 0, ""), 0);
        auto t = e.import_page(1);
        ASSERT_GE(t, 0) << c.name;
        EXPECT_DOUBLE_EQ(e.get_templ_width(t), c.w) << c.name;
        EXPECT_DOUBLE_EQ(e.get_templ_height(t), c.h) << c.name;
        // A quarter turn returns a template number of its own whose sides are swapped. The page's
        // stored turn does not do that: the 90 degree case above still reports 200 x 300 until it
        // is turned here.
        auto turned = e.rotate_template(t, 90, false);
        EXPECT_DOUBLE_EQ(e.get_templ_width(turned), c.h) << c.name;
        EXPECT_DOUBLE_EQ(e.get_templ_height(turned), c.w) << c.name;
    }
}

// The caller passes the cell in the shape a viewer shows, and place_template_ex applies the page's
// turn by itself. Compare the next test, where the caller turns the template first.
TEST_F(templates, a_placed_page_appears_as_a_viewer_shows_it_and_fills_its_cell) {
    for (int rotate : {0, 90, 180, 270, -90}) {
        fixture_page page{{0, 0, 100, 150}, {}, {}, rotate, false};
        auto in = file("in.pdf");
        pdf_test::write_fixture(in, {page});
        // The remainder of -90 is -90 in C++, so comparing with 0 counts it as a quarter turn like
        // 90 and 270.
        auto quarter = rotate % 180 != 0;
        int w = quarter ? 150 : 100, h = quarter ? 100 : 150;
        auto expected = viewer_quadrant(page);
        auto img = place_on_sheet(in, 300, 300, [&](pdf_engine& e, int t) {
            EXPECT_TRUE(e.place_template_ex(t, 40, 30, w, h));
        });
        auto inked = pdf_test::box_of(img, pdf_test::is_inked);
        expect_fills_exactly(inked, 40, 30, w, h, 300, "rotate " + std::to_string(rotate));
        // The quadrant is taken within the inked box, so the place of the cell on the sheet does
        // not affect it.
        EXPECT_EQ(pdf_test::mark_quadrant(img, inked), expected) << rotate;
    }
}

// The turn must be applied once. If placing added the page's own turn to a template already turned
// by it, the mark would end up in another quadrant than in the viewer.
TEST_F(templates, a_template_turned_by_the_page_turn_shows_the_page_as_a_viewer_does) {
    for (int rotate : {90, 180, 270}) {
        fixture_page page{{0, 0, 100, 150}, {}, {}, rotate, false};
        auto in = file("in.pdf");
        pdf_test::write_fixture(in, {page});
        auto expected = viewer_quadrant(page);
        int w = rotate == 180 ? 100 : 150, h = rotate == 180 ? 150 : 100;
        auto img = place_on_sheet(in, 300, 300, [&](pdf_engine& e, int t) {
            auto turned = e.rotate_template(t, rotate, false);
            // This leaves only the callback; the sheet is still closed and the checks after it
            // still run.
            ASSERT_GE(turned, 0);
            EXPECT_DOUBLE_EQ(e.get_templ_width(turned), w);
            e.save_graphic_state();
            // The template is placed at the origin, so only the moved coordinates can bring it to
            // (20, 10). This covers the way a cell is reached by translation, with the state
            // restored before the page ends.
            e.translate_coords(20, 10);
            EXPECT_TRUE(e.place_template_ex(turned, 0, 0, w, h));
            e.restore_graphic_state();
        });
        auto inked = pdf_test::box_of(img, pdf_test::is_inked);
        expect_fills_exactly(inked, 20, 10, w, h, 300, "rotate " + std::to_string(rotate));
        EXPECT_EQ(pdf_test::mark_quadrant(img, inked), expected) << rotate;
    }
}

// The cell has the crop box's own size, 200 x 300, so one point of the page is one pixel and edges
// can be compared exactly.
TEST_F(templates, a_bleed_page_fills_its_cell_with_the_crop_box_and_no_bleed_outside) {
    auto in = file("in.pdf");
    pdf_test::write_fixture(in, {{{0, 0, 220, 320}, pdf_rect{10, 10, 210, 310}, pdf_rect{19, 19, 201, 301}, 0, false}});
    auto img = place_on_sheet(in, 300, 400, [](pdf_engine& e, int t) { e.place_template_ex(t, 30, 40, 200, 300); });
    auto inked = pdf_test::box_of(img, pdf_test::is_inked);
    expect_fills_exactly(inked, 30, 40, 200, 300, 400, "bleed page");
    auto mark = pdf_test::box_of(img, pdf_test::is_mark);
    // The trim box starts 9 points inside the crop box, so a page cut to its trim box would show
    // its mark from column 39 at the earliest.
    EXPECT_EQ(mark.left, 30) << "the mark in the bleed beyond the trim box is kept";
    EXPECT_EQ(mark.top, 400 - 40 - 300);
}

// A requested size and the pixels it must cover; the expected edges include the last inked pixel.
struct size_rule_case {
    const char* name;
    double w, h;
    int left, top, right, bottom;  // inked pixels on a 300 x 300 sheet, placed at (100, 100)
};

// With the 100 x 150 page at (100, 100), height 75 is half the natural height, so the width
// becomes 50: columns 100 to 149 and rows 125 to 199. Width -1 draws to the left of the given
// point, so columns 0 to 99 are inked.
TEST_F(templates, width_and_height_stretch_keep_the_ratio_or_mirror) {
    auto in = file("in.pdf");
    pdf_test::write_fixture(in, {{{0, 0, 100, 150}, {}, {}, 0, false}});
    const size_rule_case cases[] = {
        {"stretched, proportions not kept", 150, 50, 100, 150, 249, 199},
        {"0 and 0 is the natural size", 0, 0, 100, 50, 199, 199},
        {"width 0 keeps the ratio", 0, 75, 100, 125, 149, 199},
        {"height 0 keeps the ratio", 50, 0, 100, 125, 149, 199},
        {"-1 is the natural size mirrored", -1, 0, 0, 50, 99, 199},
    };
    for (const auto& c : cases) {
        auto img = place_on_sheet(in, 300, 300, [&](pdf_engine& e, int t) { e.place_template_ex(t, 100, 100, c.w, c.h); });
        auto inked = pdf_test::box_of(img, pdf_test::is_inked);
        EXPECT_EQ(inked.left, c.left) << c.name;
        EXPECT_EQ(inked.top, c.top) << c.name;
        EXPECT_EQ(inked.right, c.right) << c.name;
        EXPECT_EQ(inked.bottom, c.bottom) << c.name;
    }
    // The box alone cannot tell a mirrored page from one merely moved to the left, so the mark's
    // corner is checked too.
    auto mirrored = place_on_sheet(in, 300, 300, [](pdf_engine& e, int t) { e.place_template_ex(t, 100, 100, -1, 0); });
    EXPECT_EQ(pdf_test::mark_quadrant(mirrored, pdf_test::box_of(mirrored, pdf_test::is_inked)), "top-right");
}

// Sheets repeat one page many times, so a copy for each cell would make the output grow with the
// number of cells.
TEST_F(templates, every_cell_shares_one_copy_of_the_page) {
    auto in = file("in.pdf");
    pdf_test::write_fixture(in, {{{0, 0, 100, 150}, {}, {}, 90, false}});
    auto out = file("sheet.pdf");
    pdf_engine e;
    ASSERT_TRUE(e.create_new_pdf(out));
    ASSERT_GE(e.open_import_file(in, 0, ""), 0);
    for (int side = 0; side < 2; ++side) {
        ASSERT_TRUE(e.append());
        for (int cell = 0; cell < 10; ++cell) {
            // Imports and turns afresh for each of the 20 cells, as a caller that remembers
            // nothing would; the engine has to recognise the repeats, across both sheets.
            auto t = e.rotate_template(e.import_page(1), 90, false);
            ASSERT_TRUE(e.place_template_ex(t, cell * 20, 0, 15, 10));
        }
    }
    ASSERT_TRUE(e.close_file());
    EXPECT_TRUE(pdf_test::qpdf_check_clean(out));
    EXPECT_EQ(pdf_test::content_problems(out), std::vector<std::string>{});
    QPDF pdf;
    pdf.processFile(out.string().c_str());
    int forms = 0;
    // Goes through the objects of the written file rather than asking the engine, so a duplicate
    // that no page uses would be counted as well.
    for (auto object : pdf.getAllObjects())
        if (object.isStream() && object.getDict().getKey("/Subtype").isNameAndEquals("/Form")) ++forms;
    EXPECT_EQ(forms, 2) << "the page's form and its turned wrapper, once each";
}

// Template numbers start at 0 in each document and mean nothing after close_file, even when the
// import file itself stays open.
TEST_F(templates, templates_belong_to_their_document) {
    auto in = file("in.pdf");
    pdf_test::write_fixture(in, {{{0, 0, 100, 150}, {}, {}, 0, false}});
    pdf_engine e;
    e.set_use_global_imp_files(true);
    ASSERT_TRUE(e.create_new_pdf());
    ASSERT_GE(e.open_import_file(in, 0, ""), 0);
    auto t = e.import_page(1);
    ASSERT_EQ(t, 0);
    // The file has a single page, and only an invalid page or angle gives -1 here; the template
    // made before stays valid.
    EXPECT_EQ(e.import_page(2), -1);
    EXPECT_EQ(e.rotate_template(t, 45, false), -1);
    // append has not been called, so there is nothing to draw on.
    EXPECT_FALSE(e.place_template_ex(t, 0, 0, 10, 10)) << "no page open";
    ASSERT_TRUE(e.close_file());
    ASSERT_TRUE(e.create_new_pdf());
    EXPECT_EQ(e.get_templ_width(t), 0);
    // The file is not opened again: with global import files set, it outlives the document it was
    // opened in.
    EXPECT_EQ(e.import_page(1), 0) << "the next document starts its own list";
}

// An empty array is a legal way to say that a page draws nothing, so the import must give a
// template with the page's size, not an error.
TEST_F(templates, a_page_with_an_empty_contents_array_imports_as_a_blank_template) {
    QPDF blank;
    blank.emptyPDF();
    blank.addPage(blank.makeIndirectObject(QPDFObjectHandle::parse(
                      "<< /Type /Page /Contents [] /MediaBox [0.0 0.0 595.28 841.89] >>")),
                  false);
    auto in = file("blank.pdf");
    {
        // The block ends the writer before the engine opens the file.
        QPDFWriter writer(blank, in.string().c_str());
        writer.write();
    }
    auto img = place_on_sheet(in, 100, 100, [](pdf_engine& e, int t) {
        EXPECT_DOUBLE_EQ(e.get_templ_width(t), 595.28);
        EXPECT_TRUE(e.place_template_ex(t, 0, 0, 50, 50));
    });
    EXPECT_TRUE(pdf_test::box_of(img, pdf_test::is_inked).empty());
}

// Joining writes one output per page file with the join page's file kept open for the whole
// job: the engine's memory must not grow with every output.
TEST_F(templates, a_file_kept_open_across_many_documents_does_not_grow_with_them) {
    auto in = file("in.pdf");
    pdf_test::write_fixture(in, {{}});
    pdf_engine e;
    e.set_use_global_imp_files(true);
    // Opened before any document exists; the number is used again for every output.
    const int join = e.open_import_file(in, 0, "");
    ASSERT_GE(join, 0);
    auto write_outputs = [&](int count) {
        for (int i = 0; i < count; ++i) {
            e.create_new_pdf(file("out.pdf"));
            // Each new document has to select the kept file again before it can import from it.
            e.re_open_import_file(join);
            e.append();
            EXPECT_TRUE(e.place_template_ex(e.import_page(1), 0, 0, 100, 100)) << e.last_error();
            EXPECT_TRUE(e.close_file());
        }
    };
    // The first outputs fill whatever is allocated once, so the count taken next holds only what
    // should stay constant.
    write_outputs(20);
    const auto in_use_before = mallinfo2().uordblks;
    write_outputs(200);
    // The allowance of 64 KiB over 200 outputs is about 327 bytes for each, so even a small
    // structure kept per document would exceed it.
    EXPECT_LT(mallinfo2().uordblks, in_use_before + 64 * 1024);
    EXPECT_TRUE(pdf_test::qpdf_check_clean(file("out.pdf")));
}

}  // namespace

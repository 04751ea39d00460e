// Import files: opening, surveying pages and copying them into the output.
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <fstream>
#include <set>

#include "common/pdf_test_support.h"

namespace {

using pdf_test::fixture_page;
using pdf_test::pdf_files;

class import_files : public pdf_files {};

// Returns the widths in page order. The tests give pages different widths, so the list shows which
// page ended up where.
std::vector<double> page_widths(const std::filesystem::path& file) {
    QPDF pdf;
    pdf.processFile(file.string().c_str());
    std::vector<double> widths;
    for (auto page : pdf.getAllPages()) {
        auto box = QPDFPageObjectHelper(page).getMediaBox().getArrayAsRectangle();
        widths.push_back(box.urx - box.llx);
    }
    return widths;
}

// A page 300 high with no crop or trim box, no turn and no annotations, recognisable by its width
// alone.
fixture_page page_of_width(double w) { return {{0, 0, w, 300}, {}, {}, 0, false}; }

// Boundary numbers are 0 art, 1 bleed, 2 crop, 3 trim and 4 media. An empty `expected` means that
// the query must return no rectangle.
struct box_case {
    const char* name;
    fixture_page page;
    int boundary;
    std::optional<pdf_rect> expected;
};

TEST_F(import_files, boxes_are_read_as_stored_without_fallbacks) {
    // The order is left, bottom, right, top. The three boxes share no edge value on the same side,
    // so falling back from one box to another would show up.
    const pdf_rect media{10, 20, 210, 320}, crop{20, 30, 200, 310}, trim{29, 39, 191, 301};
    const box_case cases[] = {
        {"media with a non-zero origin", {media, {}, {}, 0, false}, 4, media},
        {"no crop box is no rectangle", {media, {}, {}, 0, false}, 2, std::nullopt},
        {"crop box", {media, crop, trim, 0, false}, 2, crop},
        {"trim box", {media, crop, trim, 0, false}, 3, trim},
        {"no art box", {media, crop, trim, 0, false}, 0, std::nullopt},
        {"no bleed box", {media, crop, trim, 0, false}, 1, std::nullopt},
        {"unknown boundary", {media, crop, trim, 0, false}, 5, std::nullopt},
        {"corners given the other way round", {{210, 320, 10, 20}, {}, {}, 0, false}, 4, media},
    };
    for (const auto& c : cases) {
        auto in = file("in.pdf");
        pdf_test::write_fixture(in, {c.page});
        pdf_engine e;
        ASSERT_GE(e.open_import_file(in, 0, ""), 0);
        auto box = e.get_in_bbox(1, c.boundary);
        ASSERT_EQ(box.has_value(), c.expected.has_value()) << c.name;
        // Both are empty here, as the assertion above has just established, so there are no edges
        // to compare.
        if (!box) continue;
        EXPECT_EQ(box->left, c.expected->left) << c.name;
        EXPECT_EQ(box->bottom, c.expected->bottom) << c.name;
        EXPECT_EQ(box->right, c.expected->right) << c.name;
        EXPECT_EQ(box->top, c.expected->top) << c.name;
    }
}

TEST_F(import_files, inherited_media_box_and_turn_are_read) {
    auto in = file("in.pdf");
    pdf_test::write_fixture(in, {{{5, 5, 105, 205}, {}, {}, 90, false}}, {pdf_test::protection::none, true});
    pdf_engine e;
    ASSERT_GE(e.open_import_file(in, 0, ""), 0);
    auto box = e.get_in_bbox(1, 4);
    ASSERT_TRUE(box);
    // The right edge is a coordinate and not a width: the box starts at x 5 and is 100 wide.
    EXPECT_EQ(box->right, 105);
    EXPECT_EQ(e.get_in_orientation(1), 90);
}

TEST_F(import_files, turns_are_normalised_to_quarter_turns) {
    // The first number is the stored turn, the second the one reported. Full turns are added or
    // taken away until it lies in 0..270: -90 + 360 = 270 and 450 - 360 = 90. A turn of 45 is not
    // a quarter turn and reads as 0.
    const std::pair<int, int> cases[] = {{0, 0}, {90, 90}, {180, 180}, {270, 270}, {-90, 270},
                                         {-270, 90}, {450, 90}, {45, 0}};
    std::vector<fixture_page> pages(std::size(cases));
    // One file carries every case, a page for each; case i sits on page i + 1 because the engine
    // counts pages from 1.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pages[i].media = {0, 0, 100, 100};
        pages[i].rotate = cases[i].first;
    }
    auto in = file("in.pdf");
    pdf_test::write_fixture(in, pages);
    pdf_engine e;
    ASSERT_GE(e.open_import_file(in, 0, ""), 0);
    ASSERT_EQ(e.get_in_page_count(), static_cast<int>(pages.size()));
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(e.get_in_orientation(static_cast<int>(i) + 1), cases[i].second) << cases[i].first;
    // Page numbers outside the file give neutral answers: no turn for page 99 of 8, and no box for
    // page 0.
    EXPECT_EQ(e.get_in_orientation(99), 0);
    EXPECT_FALSE(e.get_in_bbox(0, 4));
}

TEST_F(import_files, protected_damaged_and_missing_files) {
    auto owner = file("owner.pdf"), user = file("user.pdf"), truncated = file("truncated.pdf");
    pdf_test::write_fixture(owner, {page_of_width(201), page_of_width(202)}, {pdf_test::protection::owner_password});
    pdf_test::write_fixture(user, {page_of_width(201)}, {pdf_test::protection::user_password});
    pdf_test::write_fixture(truncated, {page_of_width(201), page_of_width(202)});
    // Cutting the file in half removes its tail, where a PDF keeps the pointer to its
    // cross-reference table.
    std::filesystem::resize_file(truncated, std::filesystem::file_size(truncated) / 2);
    { std::ofstream(file("text.pdf")) << "not a pdf at all"; }

    pdf_engine e;
    EXPECT_GE(e.open_import_file(owner, 0, ""), 0) << "an owner password alone does not stop reading";
    EXPECT_EQ(e.get_in_page_count(), 2);
    // The empty password does not open a file that has a user password. The page count of 2
    // afterwards belongs to the owner-protected file, which is still current.
    EXPECT_EQ(e.open_import_file(user, 0, ""), -1);
    EXPECT_EQ(e.get_in_page_count(), 2) << "a failed open leaves the current file as it was";
    EXPECT_EQ(e.open_import_file(file("text.pdf"), 0, ""), -1);
    EXPECT_EQ(e.open_import_file(file("missing.pdf"), 0, ""), -1);
    EXPECT_FALSE(e.last_error().empty());

    auto out = file("out.pdf");
    ASSERT_TRUE(e.create_new_pdf(out));
    // The three failed opens left the owner-protected file current, so its two pages are the ones
    // copied.
    EXPECT_EQ(e.import_pdf_file(1, 1, 1), 2);
    ASSERT_TRUE(e.close_file());
    EXPECT_TRUE(pdf_test::qpdf_check_clean(out));
    QPDF copy;
    copy.processFile(out.string().c_str());
    EXPECT_EQ(copy.getPDFVersion(), "1.7") << "at least the version of the file copied from";
    // The protection of the source is not carried over to the output.
    EXPECT_FALSE(copy.isEncrypted());

    // A truncated file is either refused or recovered into a valid copy; it never stops the engine.
    if (e.open_import_file(truncated, 0, "") >= 0) {
        // How many pages can be recovered is not known, so the import result is left unchecked.
        // The append after it gives the document a page even if nothing was copied.
        ASSERT_TRUE(e.create_new_pdf(out));
        e.import_pdf_file(1, 1, 1);
        e.append();
        ASSERT_TRUE(e.close_file());
        EXPECT_TRUE(pdf_test::qpdf_check_clean(out));
    }
}

// qpdf rebuilds a cross-reference table that "startxref" misses, warning as it goes; the
// engine keeps those warnings with the import file.
TEST_F(import_files, warnings_of_a_repaired_file_are_kept_with_it) {
    auto sound = file("sound.pdf"), repaired = file("repaired.pdf");
    pdf_test::write_fixture(sound, {page_of_width(201)});
    pdf_test::write_repairable_pdf(repaired, {page_of_width(201), page_of_width(202)});

    pdf_engine e;
    // Asking without an import file gives an empty list.
    EXPECT_TRUE(e.get_in_warnings().empty()) << "no import file";
    // The handle is kept to switch back later and show that the warnings of the second file do not
    // appear under the first.
    const int sound_handle = e.open_import_file(sound, 0, "");
    ASSERT_GE(sound_handle, 0);
    EXPECT_TRUE(e.get_in_warnings().empty());
    ASSERT_GE(e.open_import_file(repaired, 0, ""), 0) << e.last_error();
    EXPECT_EQ(e.get_in_page_count(), 2);
    const std::vector<std::string> warnings = e.get_in_warnings();
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("reconstruct"), std::string::npos) << warnings.back();
    // Reading the warnings must not empty the list, so a caller may ask more than once.
    EXPECT_EQ(e.get_in_warnings(), warnings) << "asking again loses nothing";
    ASSERT_TRUE(e.re_open_import_file(sound_handle));
    EXPECT_TRUE(e.get_in_warnings().empty()) << "warnings belong to their file";
}

TEST_F(import_files, a_whole_file_goes_in_before_the_destination_page) {
    auto in = file("in.pdf");
    pdf_test::write_fixture(in, {page_of_width(201), page_of_width(202), page_of_width(203)});
    // The destination is the page that the copied pages go in front of. With 101 and 102 already
    // present, 2 puts the three pages between them. Values below 1 act as 1, and values past the
    // end append.
    const std::pair<int, std::vector<double>> cases[] = {
        {2, {101, 201, 202, 203, 102}},
        {1, {201, 202, 203, 101, 102}},
        {0, {201, 202, 203, 101, 102}},   // clamped to the first
        {3, {101, 102, 201, 202, 203}},   // page count + 1 appends
        {99, {101, 102, 201, 202, 203}},  // clamped to the end
    };
    for (const auto& [dest, widths] : cases) {
        // A new engine for every destination, so each case starts from the same two pages.
        pdf_engine e;
        auto out = file("out.pdf");
        ASSERT_TRUE(e.create_new_pdf(out));
        for (double w : {101, 102}) {
            e.append();
            // Applies to the page just appended, so the width has to be set before the next
            // append.
            e.set_page_width(w);
        }
        ASSERT_GE(e.open_import_file(in, 0, ""), 0);
        // The result is the number of pages copied, 3 for every destination, and not a page
        // number.
        EXPECT_EQ(e.import_pdf_file(dest, 1, 1), 3);
        ASSERT_TRUE(e.close_file());
        EXPECT_EQ(page_widths(out), widths) << dest;
        EXPECT_TRUE(pdf_test::qpdf_check_clean(out));
    }
}

TEST_F(import_files, copied_pages_keep_turn_boxes_and_inherited_attributes) {
    auto in = file("in.pdf");
    pdf_test::write_fixture(in, {{{5, 5, 105, 205}, pdf_rect{10, 10, 100, 200}, pdf_rect{15, 15, 95, 195}, 270, false}},
                            {pdf_test::protection::none, true});
    pdf_engine e;
    auto out = file("out.pdf");
    ASSERT_TRUE(e.create_new_pdf(out));
    ASSERT_GE(e.open_import_file(in, 0, ""), 0);
    // The result is the number of the new page in the output, which is why copying the same source
    // page again gives 2. The source has a single page, so asking for page 2 gives -1 and adds
    // nothing.
    EXPECT_EQ(e.import_pdf_page(1, 1, 1), 1);
    EXPECT_EQ(e.import_pdf_page(1, 1, 1), 2) << "the same page again is a page of its own";
    EXPECT_EQ(e.import_pdf_page(2, 1, 1), -1);
    ASSERT_TRUE(e.close_file());
    EXPECT_TRUE(pdf_test::qpdf_check_clean(out));

    // A second engine reads the written file back with the same queries that serve import files.
    // Both copies must show the turn and the boxes of the source.
    pdf_engine check;
    ASSERT_GE(check.open_import_file(out, 0, ""), 0);
    ASSERT_EQ(check.get_in_page_count(), 2);
    for (int p : {1, 2}) {
        EXPECT_EQ(check.get_in_orientation(p), 270);
        EXPECT_EQ(check.get_in_bbox(p, 4)->right, 105);
        EXPECT_EQ(check.get_in_bbox(p, 2)->right, 100);
        EXPECT_EQ(check.get_in_bbox(p, 3)->right, 95);
    }
}

TEST_F(import_files, annotations_and_form_fields_come_along_and_are_not_shared) {
    auto in = file("in.pdf");
    pdf_test::write_fixture(in, {{{0, 0, 200, 300}, {}, {}, 0, true}});
    pdf_engine e;
    auto out = file("out.pdf");
    ASSERT_TRUE(e.create_new_pdf(out));
    ASSERT_GE(e.open_import_file(in, 0, ""), 0);
    // The same source page is copied by both routes, first as a single page and then as a whole
    // file, so the output holds it twice.
    ASSERT_EQ(e.import_pdf_page(1, 1, 1), 1);
    ASSERT_EQ(e.import_pdf_file(2, 1, 1), 1);
    ASSERT_TRUE(e.close_file());
    EXPECT_TRUE(pdf_test::qpdf_check_clean(out));

    QPDF pdf;
    pdf.processFile(out.string().c_str());
    // Collects object identities. Two pages with two annotations apiece make 4 entries; copies
    // that shared an annotation object would make fewer.
    std::set<QPDFObjGen> annotations;
    for (auto page : pdf.getAllPages()) {
        auto annots = page.getKey("/Annots");
        ASSERT_TRUE(annots.isArray());
        ASSERT_EQ(annots.getArrayNItems(), 2);
        for (auto a : annots.aitems()) {
            annotations.insert(a.getObjGen());
            if (a.getKey("/Subtype").isNameAndEquals("/Widget")) {
                EXPECT_EQ(a.getKey("/P").getObjGen(), page.getObjGen()) << "a widget points to its own page";
            }
        }
    }
    EXPECT_EQ(annotations.size(), 4u);
    auto fields = pdf.getRoot().getKey("/AcroForm").getKey("/Fields");
    ASSERT_TRUE(fields.isArray());
    // One form field for each copy of the page, both listed in the form of the document.
    EXPECT_EQ(fields.getArrayNItems(), 2);
    EXPECT_FALSE(pdf.getRoot().hasKey("/Outlines")) << "document-level data stays behind";
}

TEST_F(import_files, global_import_files_survive_the_document_and_free_pdf_closes_them) {
    auto in = file("in.pdf");
    pdf_test::write_fixture(in, {page_of_width(201)});
    // The same steps run in both modes. Without the global setting, closing the document also
    // closes the import file, so its handle can no longer be reopened and the page count is 0;
    // with it, the handle stays valid.
    for (bool global : {false, true}) {
        pdf_engine e;
        EXPECT_TRUE(e.set_use_global_imp_files(global));
        auto handle = e.open_import_file(in, 0, "");
        ASSERT_TRUE(e.create_new_pdf(file("out.pdf")));
        ASSERT_TRUE(e.close_file());
        EXPECT_EQ(e.re_open_import_file(handle), global);
        EXPECT_EQ(e.get_in_page_count(), global ? 1 : 0);
        // free_pdf ends the import file in either mode, so the handle is refused from here on.
        ASSERT_TRUE(e.free_pdf());
        EXPECT_FALSE(e.re_open_import_file(handle));
        EXPECT_EQ(e.get_in_page_count(), 0);
    }
}

TEST_F(import_files, handles_switch_and_close_the_current_file) {
    auto a = file("a.pdf"), b = file("b.pdf");
    pdf_test::write_fixture(a, {page_of_width(201)});
    pdf_test::write_fixture(b, {page_of_width(202), page_of_width(203)});
    pdf_engine e;
    auto ha = e.open_import_file(a, 0, "");
    auto hb = e.open_import_file(b, 0, "");
    ASSERT_NE(ha, hb);
    // Opening a file makes it current, so the count is that of the second one. Reopening a handle
    // just switches back to it.
    EXPECT_EQ(e.get_in_page_count(), 2);
    ASSERT_TRUE(e.re_open_import_file(ha));
    EXPECT_EQ(e.get_in_page_count(), 1);
    ASSERT_TRUE(e.close_import_file());
    EXPECT_EQ(e.get_in_page_count(), 0) << "no file is current after closing the current one";
    // Closing does not fall back to the other open file. That one stays open all the same, and its
    // handle can be closed once.
    EXPECT_FALSE(e.close_import_file());
    EXPECT_FALSE(e.re_open_import_file(ha));
    EXPECT_TRUE(e.close_import_file_ex(hb));
    EXPECT_FALSE(e.close_import_file_ex(hb));
}

TEST_F(import_files, a_closed_file_stays_readable_until_the_output_is_written) {
    auto in = file("in.pdf");
    pdf_test::write_fixture(in, {page_of_width(201)});
    pdf_engine e;
    auto out = file("out.pdf");
    ASSERT_TRUE(e.create_new_pdf(out));
    auto handle = e.open_import_file(in, 0, "");
    ASSERT_EQ(e.import_pdf_page(1, 1, 1), 1);
    // The handle is closed between the copying and close_file, where the output is written. qpdf
    // may fetch the data of copied streams as late as the writing, so the source has to outlive
    // its handle.
    ASSERT_TRUE(e.close_import_file_ex(handle));
    ASSERT_TRUE(e.close_file());
    EXPECT_TRUE(pdf_test::qpdf_check_clean(out));
    auto img = pdf_test::render_page(out);
    EXPECT_FALSE(pdf_test::box_of(img, pdf_test::is_mark).empty()) << "the page content was copied";
}

TEST_F(import_files, an_input_can_be_rewritten_as_the_output_of_the_same_run) {
    auto in = file("in.pdf");
    pdf_test::write_fixture(in, {page_of_width(201), page_of_width(202)});
    pdf_engine e;
    ASSERT_GE(e.open_import_file(in, 0, ""), 0);
    // The output path is that of the open import file. The pages are copied after this call, so
    // creating the document must not destroy the input that is still to be read.
    ASSERT_TRUE(e.create_new_pdf(in));
    ASSERT_EQ(e.import_pdf_file(1, 1, 1), 2);
    ASSERT_EQ(e.import_pdf_page(1, 1, 1), 3);
    ASSERT_TRUE(e.close_file());
    EXPECT_TRUE(pdf_test::qpdf_check_clean(in));
    EXPECT_EQ(page_widths(in), (std::vector<double>{201, 202, 201}));
    // Page 3 is the second copy of source page 1. Rendering it shows that its content arrived,
    // which the widths alone would not.
    auto img = pdf_test::render_page(in, 3);
    EXPECT_FALSE(pdf_test::box_of(img, pdf_test::is_mark).empty());
}

}  // namespace

namespace {

TEST_F(import_files, whole_file_imports_bring_outlines_pointing_at_the_copied_pages) {
    auto first = file("first.pdf"), second = file("second.pdf"), out = file("out.pdf");
    pdf_test::write_fixture(first, {page_of_width(100), page_of_width(101)});
    pdf_test::add_outlines(first, {{"Cover", 1}, {"Back", 2}});
    pdf_test::write_fixture(second, {page_of_width(200), page_of_width(201), page_of_width(202)});
    pdf_test::add_outlines(second, {{"Chapter", 3}});
    pdf_engine e;
    // The second file goes in first and the first file is then put in front of it. "Chapter"
    // pointed at page 3 of its source and has to end at page 5, as two pages were inserted before
    // it.
    ASSERT_TRUE(e.create_new_pdf(out));
    ASSERT_GE(e.open_import_file(second, 0, ""), 0);
    ASSERT_EQ(e.import_pdf_file(1, 1, 1), 3);
    ASSERT_GE(e.open_import_file(first, 0, ""), 0);
    ASSERT_EQ(e.import_pdf_file(1, 1, 1), 2);  // before the second file's pages
    ASSERT_TRUE(e.close_file());
    EXPECT_TRUE(pdf_test::qpdf_check_clean(out));
    EXPECT_EQ(page_widths(out), (std::vector<double>{100, 101, 200, 201, 202}));
    // Bookmarks follow the order of the imports and not that of the pages, so "Chapter" stays
    // first although its page is the last.
    const std::vector<pdf_test::outline_entry> expected{{"Chapter", 5}, {"Cover", 1}, {"Back", 2}};
    EXPECT_EQ(pdf_test::outline_entries(out), expected);
}

// Interleaving, inserting and replacing copy page by page: the bookmarks of the pages copied come
// along, those of the pages left behind do not.
TEST_F(import_files, single_page_imports_bring_the_outlines_of_the_pages_copied) {
    auto in = file("in.pdf"), out = file("out.pdf");
    pdf_test::write_fixture(in, {page_of_width(100), page_of_width(101), page_of_width(102)});
    pdf_test::add_outlines(in, {{"Cover", 1}, {"Middle", 2}, {"Back", 3}});
    pdf_engine e;
    ASSERT_TRUE(e.create_new_pdf(out));
    ASSERT_GE(e.open_import_file(in, 0, ""), 0);
    // Source page 3 becomes output page 1 and source page 1 becomes output page 2. Page 2 is never
    // copied, so "Middle" has no target and is left out.
    ASSERT_GT(e.import_pdf_page(3, 1, 1), 0);
    ASSERT_GT(e.import_pdf_page(1, 1, 1), 0);
    ASSERT_TRUE(e.close_file());
    EXPECT_TRUE(pdf_test::qpdf_check_clean(out));
    // The bookmarks keep the order they had in the source, although their pages are now the other
    // way round.
    const std::vector<pdf_test::outline_entry> expected{{"Cover", 2}, {"Back", 1}};
    EXPECT_EQ(pdf_test::outline_entries(out), expected);
}

// A damaged file whose bookmarks and named destinations loop back on themselves still goes in
// whole, and the document is written: each bookmark is read once, the link and the bookmark that
// go by a name that cannot be found lose their way, the pages do not.
TEST_F(import_files, looping_bookmarks_and_named_destinations_leave_the_copy_written) {
    auto in = file("in.pdf"), out = file("out.pdf");
    pdf_test::write_fixture(in, {page_of_width(100), page_of_width(101)});
    {
        QPDF pdf;
        pdf.processFile(in.string().c_str());
        auto pages = pdf.getAllPages();
        // The limits (a) to (z) take in the name "back", so a lookup goes into this node. Its one
        // child is the node itself, so the search finds no entry and has to notice the loop in
        // order to end.
        auto branch = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Limits [(a) (z)] >>"));
        branch.replaceKey("/Kids", QPDFObjectHandle::newArray({branch}));
        auto names = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        names.replaceKey("/Kids", QPDFObjectHandle::newArray({branch}));
        pdf.getRoot().replaceKey("/Names", QPDFObjectHandle::parse("<< >>"));
        pdf.getRoot().getKey("/Names").replaceKey("/Dests", names);
        // Goes by the name (back), which the looping tree cannot resolve, so the copied link has
        // no destination.
        auto link = pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link /Rect [0 0 50 50] /Border [0 0 0] /Dest (back) >>"));
        pages[0].replaceKey("/Annots", QPDFObjectHandle::newArray({link}));
        auto top = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines /Count 1 >>"));
        auto item = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Title (Back) /Dest (back) >>"));
        item.replaceKey("/Parent", top);
        auto kid = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Title (Kid) >>"));
        // Points straight at the second page and needs no name lookup, which makes it the one
        // bookmark that can keep its target.
        kid.replaceKey("/Dest", QPDFObjectHandle::newArray({pages[1], QPDFObjectHandle::newName("/Fit")}));
        kid.replaceKey("/Parent", item);
        kid.replaceKey("/First", item);  // the bookmarks loop back on themselves
        kid.replaceKey("/Next", kid);
        item.replaceKey("/First", kid);
        item.replaceKey("/Last", kid);
        // Following /Next from this bookmark leads back to it, just as /First of its child does,
        // so a reader has to remember which ones it has visited.
        item.replaceKey("/Next", item);
        top.replaceKey("/First", item);
        top.replaceKey("/Last", item);
        pdf.getRoot().replaceKey("/Outlines", top);
        // Written under another name because qpdf still reads objects from the input while it
        // writes; the result then takes the place of the input.
        QPDFWriter writer(pdf, (in.string() + ".tmp").c_str());
        writer.write();
        std::filesystem::rename(in.string() + ".tmp", in);
    }
    pdf_engine e;
    ASSERT_TRUE(e.create_new_pdf(out));
    ASSERT_GE(e.open_import_file(in, 0, ""), 0);
    ASSERT_EQ(e.import_pdf_file(1, 1, 1), 2);
    ASSERT_TRUE(e.close_file()) << e.last_error();
    EXPECT_TRUE(pdf_test::qpdf_check_clean(out));
    EXPECT_EQ(page_widths(out), (std::vector<double>{100, 101}));
    QPDF written;
    written.processFile(out.string().c_str());
    // The page may have no annotation array at all or an empty one; both count as the link being
    // gone.
    auto annotations = QPDFObjectHandle(written.getAllPages().front()).getKey("/Annots");
    EXPECT_FALSE(annotations.isArray() && annotations.getArrayNItems() > 0)
        << "a link that goes nowhere is dropped";
    // "Back" is gone since its name leads nowhere, but its child is kept. "Kid" appears once in
    // spite of the loops.
    const std::vector<pdf_test::outline_entry> expected{{"Kid", 2}};
    EXPECT_EQ(pdf_test::outline_entries(out), expected);
}

}  // namespace

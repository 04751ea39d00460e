/*
 * Checks the small decisions around a writer run: what is asked before it, how the album is named,
 * how its pages are split into output groups, at which thread priority the worker runs, and what
 * is shown once it ends. Each function gets plain values or a filled struct and its return value
 * is compared, so no file is written here. The larger tests are tables walked by a loop, with the
 * case's text or inputs streamed into the failure message. The grouping tests start from
 * four_pages() and change a copy of their own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/qt_print.h"

#include "zaduv/writer/album_job_start.h"
#include "zaduv/writer/album_writer.h"

namespace {

// No warnings must give an empty string, so there is no question to put; one warning has its own
// singular wording, and the number appears from two upwards.
TEST(album_job_start, warning_question_by_count) {
    struct Case { int warnings; QString question; };
    const Case cases[] = {
        {0, ""},
        {1, "There is one warning. Proceed ?"},
        {2, "There are 2 warnings. Proceed ?"},
        {3, "There are 3 warnings. Proceed ?"},
    };
    for (const Case& c : cases) EXPECT_EQ(warning_question(c.warnings), c.question) << c.warnings;
}

// With a transparent sheet one page is taken out before pairing: 8 pages leave 7, which is odd, so
// the question is asked, while 7 leave 6 and it is not. An empty album has nothing to pair and
// does not ask.
TEST(album_job_start, blank_page_asked_for_an_unpaired_duplex_count) {
    struct Case { bool duplex, trans; qint64 pages; bool asks; };
    const Case cases[] = {
        {false, false, 7, false},  // single sided: any count
        {false, true, 8, false},
        {true, false, 7, true},
        {true, false, 8, false},
        {true, true, 8, true},     // the transparent sheet stands alone: an even count is unpaired
        {true, true, 7, false},
        {true, false, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(needs_blank_page(c.duplex, c.trans, c.pages), c.asks) << c.duplex << c.trans << c.pages;
}

// Only the last suffix is cut off, so a dot inside the name survives. Rows without a file are
// passed over, and with no file at all the name stays empty.
TEST(album_job_start, album_named_after_the_first_image) {
    EXPECT_EQ(first_image_album_name({QFileInfo("/p/Smith.wedding.jpg"), QFileInfo("/p/b.jpg")}), "Smith.wedding");
    EXPECT_EQ(first_image_album_name({QFileInfo(), QFileInfo("/p/second.tif")}), "second") << "a blank row first";
    EXPECT_EQ(first_image_album_name({QFileInfo()}), "");
}

// The three page lists run in parallel: entry i of each belongs to the page numbered in
// page_texts[i]. Page 3 spells its substrate in lower case and page 4 has none, which the cases
// below rely on. The row counts are separate from the name lists, so a case can make them
// disagree.
album_group_input four_pages() {
    album_group_input input;
    input.substrate_rows = 3;
    input.lamination_rows = 2;
    input.paper = {"Gloss", "Silk", "Transparent"};
    input.lamination = {"Matt", "Velvet"};
    input.page_texts = {"1", "2", "3", "4"};
    input.page_substrates = {"Gloss", "Silk", "gloss", ""};
    input.page_laminations = {"Velvet", "Matt", "Velvet", "Velvet"};
    return input;
}

TEST(album_job_start, output_groups_by_substrate_or_lamination) {
    struct Case {
        const char* what;
        // Edits the fresh input in place before the groups are formed.
        std::function<void(album_group_input&)> change;
        // One string per group, in list order. Each page number is followed by a space, the last
        // one too, and a group without pages keeps its place as an empty string.
        QStringList psel;
        // Pages whose name matched no group. They are not lost: they also stand in the first entry
        // of psel.
        QStringList unlisted;
    };
    // With both boxes ticked there are 3 + 2 = 5 groups. Pages 1 to 3 find their substrate; page 4
    // has none, so its lamination Velvet, index 1 in its own list, puts it in group 1 beside page
    // 2. That index is not shifted past the substrates, which leaves the last three groups empty.
    const Case cases[] = {
        {"one group", [](album_group_input&) {}, {"1 2 3 4 "}, {}},
        {"by substrate, case ignored; no substrate joins the first",
         [](album_group_input& i) { i.separate_substrate = true; }, {"1 3 4 ", "2 ", ""}, {"4"}},
        {"substrate list empty: one group",
         [](album_group_input& i) { i.separate_substrate = true; i.substrate_rows = 0; }, {"1 2 3 4 "}, {}},
        {"a row removed, names not yet saved: the name beyond the groups joins the first",
         [](album_group_input& i) { i.separate_substrate = true; i.substrate_rows = 1;
                                    // Pages 2 and 4 now both name Silk, still at index 1 of paper,
                                    // while a single row leaves only group 0.
                                    i.page_substrates[3] = "Silk"; }, {"1 2 3 4 "}, {"2", "4"}},
        {"by lamination", [](album_group_input& i) { i.separate_lamination = true; }, {"2 ", "1 3 4 "}, {}},
        {"unknown lamination",
         [](album_group_input& i) { i.separate_lamination = true; i.page_laminations[1] = "Gold"; },
         {"2 ", "1 3 4 "}, {"2"}},
        {"both ticked: the lamination decides where the substrate finds no group",
         [](album_group_input& i) { i.separate_substrate = i.separate_lamination = true; },
         {"1 3 ", "2 4 ", "", "", ""}, {}},
    };
    for (const Case& c : cases) {
        album_group_input input = four_pages();
        c.change(input);
        const album_groups groups = album_output_groups(input);
        EXPECT_EQ(groups.psel, c.psel) << c.what;
        EXPECT_EQ(groups.unlisted, c.unlisted) << c.what;
    }
}

// The wording follows the flags in the input and the page numbers come from the list passed in;
// the page data stays the same throughout. An empty list means no question.
TEST(album_job_start, pages_without_a_group_are_reported_by_number) {
    album_group_input input = four_pages();
    input.separate_substrate = true;
    EXPECT_EQ(unlisted_pages_question(input, {}), "");
    EXPECT_EQ(unlisted_pages_question(input, {"4"}),
              "Page 4 has a substrate that is not in the substrate list; saved with the first substrate. Proceed ?");
    input.separate_substrate = false;
    input.separate_lamination = true;
    EXPECT_EQ(unlisted_pages_question(input, {"2", "4"}),
              "Pages 2, 4 have a lamination that is not in the lamination list; saved with the first lamination. "
              "Proceed ?");
}

// The setting rates the window's updates, not the writer, so HIGH lowers the worker's priority.
// Its case does not matter.
TEST(album_job_start, high_updates_run_the_writer_below_the_window) {
    EXPECT_EQ(worker_priority("HIGH"), QThread::LowPriority);
    EXPECT_EQ(worker_priority("high"), QThread::LowPriority);
    EXPECT_EQ(worker_priority("LOW"), QThread::NormalPriority);
}

// The text changes only if it is "All" in whatever case and some, but not all, pages are saved: 3
// of 10 switches, 0 or 10 of 10 does not. Other selections come back as typed.
TEST(album_job_start, all_becomes_others_while_part_of_the_album_is_written) {
    struct Case { const char* selection; qsizetype saved; qint64 total; const char* shown; };
    const Case cases[] = {
        {"All", 0, 10, "All"},
        {"All", 3, 10, "Others"},
        {"all", 3, 10, "Others"},
        {"All", 10, 10, "All"},
        {"All", 12, 10, "All"},     // the album shrank after the pages were written
        {"Others", 3, 10, "Others"},
        {"1-4", 3, 10, "1-4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(switched_page_selection(c.selection, c.saved, c.total), c.shown) << c.selection << c.saved;
}

// The end message counts the files the job actually wrote.
TEST(album_job_start, end_message_by_output_and_pages_written) {
    struct Case {
        const char* what;
        album_end_settings job;
        QStringList files_written;
        QStringList pdf_pages;
        QString message;
    };
    // The other jobs are copies of this one with just the fields under test changed, so a
    // differing message comes from those fields.
    const album_end_settings combined{.combine_jpegs = true, .alb_wd = "200", .alb_ht = "150", .total_pages = 4,
                                      .zaduv = "Wedding"};
    album_end_settings per_face = combined;
    per_face.combine_jpegs = false;
    album_end_settings no_album_size = combined;
    no_album_size.alb_wd = no_album_size.alb_ht = "";
    album_end_settings by_substrate = combined;
    by_substrate.separate_substrate = true;
    album_end_settings by_lamination_unnamed = combined;
    by_lamination_unnamed.separate_lamination = true;
    by_lamination_unnamed.zaduv = "";
    const QStringList two = {"/out/a.pdf", "/out/b.pdf"};
    // In pdf_pages a "0" is a blank cell and is not counted: 2, 0, 3, 0 gives 2 of 4 pages.
    // Without an album size the list is ignored and total_pages is told instead.
    const Case cases[] = {
        {"per face: the files written, not the pages", per_face, {"/out/1.pdf", "/out/2.pdf", "/out/3.pdf"}, {},
         "3 PDFs created."},
        {"every page", combined, {"/out/Wedding.pdf"}, {"1", "2", "3", "4"}, "PDF Wedding.pdf created with 4 pages."},
        {"a selection", combined, {"/out/Wedding.pdf"}, {"2", "0", "3", "0"},
         "PDF Wedding.pdf created with 2 of 4 pages."},
        {"no album size: the whole count", no_album_size, {"/out/Wedding.pdf"}, {"2", "0"},
         "PDF Wedding.pdf created with 4 pages."},
        {"by substrate, two files", by_substrate, two, {"2", "0"}, "2 PDFs created for Wedding."},
        {"by substrate, one file", by_substrate, {"/out/a.pdf"}, {"2", "0"}, "1 PDF created for Wedding."},
        {"unnamed", by_lamination_unnamed, {"/out/a.pdf"}, {"2"}, "1 PDF created for ."},
        {"nothing written", combined, {}, {}, "No PDF created."},
    };
    for (const Case& c : cases) {
        album_writer_result result;
        result.status = "END";
        result.files_written = c.files_written;
        // last() must not be called on an empty list, which the final case has.
        result.pdf_out = c.files_written.isEmpty() ? QString() : c.files_written.last();
        result.pdf_pages = c.pdf_pages;
        EXPECT_EQ(album_end_message(result, c.job), c.message) << c.what;
    }
}

// A copy problem does not replace the sentence about the finished PDF; it follows on a line of its
// own.
TEST(album_job_start, a_failed_print_copy_is_told_with_the_end) {
    album_writer_result result;
    result.status = "END";
    result.files_written = {"/out/Wedding.pdf"};
    result.pdf_out = "/out/Wedding.pdf";
    result.pdf_pages = {"1"};
    result.print_copy_problem = "Unable to copy Wedding.pdf to /print";
    EXPECT_EQ(album_end_message(result, {.combine_jpegs = true, .total_pages = 1}),
              "PDF Wedding.pdf created with 1 pages.\nUnable to copy Wedding.pdf to /print");
}

}  // namespace

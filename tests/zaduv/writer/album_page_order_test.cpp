/*
 * Checks which pages of an album are printed and how they are laid out on the faces of the sheets.
 * Page numbers travel as strings, with "0" for a blank cell, until face_pages turns a face into
 * integers. Several functions change their arguments in place: sheet_page_order may fill or
 * shorten the page list, leave_out_printed removes pages from it, and record_printed adds to the
 * memory of printed pages. The tests therefore look at those lists as well as at the return
 * values.
 */
#include <gtest/gtest.h>

#include "common/qt_print.h"

#include "zaduv/writer/album_page_order.h"

namespace {

// Both ends are included.
QStringList pages_from(int first, int last) {
    QStringList pages;
    for (int p = first; p <= last; ++p) pages << QString::number(p);
    return pages;
}

// Faces written as in the worked examples: rows separated by " | ", "0" a blank cell.
QStringList shown(const QStringList& faces, int columns) {
    QStringList out;
    for (const QString& face : faces) {
        QStringList fields = face.split(' ');
        QStringList rows;
        // The step is the column count, so it must be at least 1 or the loop would not advance.
        // With two columns "1 2 3 4" becomes "1 2 | 3 4".
        for (qsizetype k = 0; k < fields.size(); k += columns) rows << fields.mid(k, columns).join(' ');
        out << rows.join(" | ");
    }
    return out;
}

struct order_case {
    const char* name;
    QStringList pages;
    sheet_order_options options;
    // In a double-sided case fronts and backs alternate, front first.
    QStringList faces;
    QStringList filled;  // empty: not checked
};

sheet_order_options grid(int rows, int columns, bool duplex, bool repeat = false, bool cut_stack = false,
                         bool combine = true) {
    // Filled by position, with combine before cut_stack, the reverse of the parameters above. Both
    // are bool, so a swap would compile unnoticed.
    return {rows, columns, duplex, repeat, combine, cut_stack};
}

// A back face mirrors each row so that pages meet through the paper: behind "1 3" lies "4 2", with
// 2 behind 1. Cut and stack keeps consecutive pages in one cell through the sheets: 10
// single-sided pages on 4 cells need 3 sheets, so the first cell holds 1, 2, 3 and the second
// starts at 4.
TEST(sheet_page_order, worked_examples) {
    // Repeating brings the list to exactly one sheet, 4 entries single-sided or 8 double-sided, by
    // starting over or by cutting off: 7 pages on 4 cells keep 1 to 4. Without a combined file the
    // first page fills the whole face and the list stays as it was.
    const order_case cases[] = {
        {"1: single-sided", pages_from(1, 7), grid(2, 2, false), {"1 2 | 3 4", "5 6 | 7 0"}, {}},
        {"2: double-sided", pages_from(1, 10), grid(2, 2, true),
         {"1 3 | 5 7", "4 2 | 8 6", "9 0 | 0 0", "0 10 | 0 0"}, {}},
        {"3: double-sided cut and stack", pages_from(1, 10), grid(2, 2, true, false, true),
         {"1 5 | 9 0", "6 2 | 0 10", "3 7 | 0 0", "8 4 | 0 0"}, {}},
        {"4: single-sided cut and stack", pages_from(1, 10), grid(2, 2, false, false, true),
         {"1 4 | 7 10", "2 5 | 8 0", "3 6 | 9 0"}, {}},
        {"5: repeating single-sided, fewer pages than cells", pages_from(1, 3), grid(2, 2, false, true),
         {"1 2 | 3 1"}, {"1", "2", "3", "1"}},
        {"5: repeating single-sided, more pages than cells", pages_from(1, 7), grid(2, 2, false, true),
         {"1 2 | 3 4"}, {"1", "2", "3", "4"}},
        {"6: repeating double-sided, two pages", pages_from(1, 2), grid(2, 2, true, true),
         {"1 1 | 1 1", "2 2 | 2 2"}, {"1", "2", "1", "2", "1", "2", "1", "2"}},
        {"6: repeating double-sided, three pages", pages_from(1, 3), grid(2, 2, true, true),
         {"1 3 | 2 1", "1 2 | 2 3"}, {"1", "2", "3", "1", "2", "3", "1", "2"}},
        {"7: repeating without a combined file", pages_from(4, 6), grid(2, 2, false, true, false, false),
         {"4 4 | 4 4"}, {"4", "5", "6"}},
        {"a double-sided sheet filled for four pages", pages_from(1, 4), grid(2, 2, true),
         {"1 3 | 0 0", "4 2 | 0 0"}, {}},
        {"one row of three, double-sided", pages_from(1, 7), grid(1, 3, true),
         {"1 3 5", "6 4 2", "7 0 0", "0 0 0"}, {}},
        {"one cell, double-sided", pages_from(1, 3), grid(1, 1, true), {"1", "2", "3", "0"}, {}},
        {"one cell, double-sided cut and stack", pages_from(1, 3), grid(1, 1, true, false, true),
         {"1", "2", "3", "0"}, {}},
        {"a list already whole", pages_from(1, 4), grid(2, 2, false), {"1 2 | 3 4"}, {"1", "2", "3", "4"}},
        {"an empty list", {}, grid(2, 2, true), {}, {}},
        {"an empty list while repeating", {}, grid(2, 2, false, true), {}, {}},
        {"zero columns", pages_from(1, 4), grid(2, 0, false), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the call may change the list and the case is const.
        QStringList pages = c.pages;
        const QStringList faces = sheet_page_order(pages, c.options);
        // Keeps the step in shown() above zero for the case with no columns, so that an unexpected
        // face there fails the test instead of hanging it.
        EXPECT_EQ(shown(faces, std::max(c.options.columns, 1)), c.faces);
        if (!c.filled.isEmpty()) EXPECT_EQ(pages, c.filled);
    }
}

// Double-sided needs the first flag set, the second clear and a group other than the transparent
// one, whose name is matched without regard to case.
TEST(double_sided_order, one_side_and_the_transparent_group_print_single_sided) {
    EXPECT_TRUE(double_sided_order(true, false, "Gloss"));
    EXPECT_FALSE(double_sided_order(true, true, "Gloss"));
    EXPECT_FALSE(double_sided_order(true, false, "TRANSPARENT"));
    EXPECT_FALSE(double_sided_order(false, false, "Gloss"));
}

// The outer commas yield empty fields, which are dropped like "x", 0 and numbers above the page
// count given as second argument.
TEST(group_page_list, drops_pages_outside_the_album_and_keeps_repeats) {
    EXPECT_EQ(group_page_list(",3,4,9,", 10), QStringList({"3", "4", "9"}));
    EXPECT_EQ(group_page_list(",2,2,12,0,x,", 10), QStringList({"2", "2"}));
    EXPECT_EQ(group_page_list("", 10), QStringList());
}

// A group saved by substrate or lamination prints the pages of the selection that lie in it.
TEST(selected_group_pages, the_selection_within_the_group_in_its_own_order) {
    struct Case {
        const char* why;
        const char* selection;
        const char* group;
        QStringList pages;
    };
    const Case cases[] = {
        {"the covers of the Glossy group", ",1,15,", "1 2 3 4 5 6 9 10 11 12 13 14 15 16 ", {"1", "15"}},
        {"none of them in the Matt group", ",1,15,", "7 8 ", {}},
        {"every page", ",1,2,3,4,", "3 4 ", {"3", "4"}},
        {"the selection's order and its repeats", ",8,7,8,", "7 8 ", {"8", "7", "8"}},
        {"pages beyond the album", ",7,99,", "7 99 ", {"7"}},
        {"an empty selection", "", "7 8 ", {}},
    };
    // The group only filters; order and repeats come from the selection. Page 99 is in both lists
    // and is still dropped, since the album has 16 pages.
    for (const Case& c : cases) EXPECT_EQ(selected_group_pages(c.selection, c.group, 16), c.pages) << c.why;
}

// The return value names the pages that were in the memory before the call, and recording them
// again does not double them.
TEST(printed_pages, first_job_records_and_a_second_asks_about_all) {
    QStringList memory;
    const QStringList five = pages_from(1, 5);
    EXPECT_EQ(record_printed(five, memory), "");
    EXPECT_EQ(memory, five);
    EXPECT_EQ(record_printed(five, memory), "1,2,3,4,5");
    EXPECT_EQ(memory, five);
    EXPECT_EQ(already_printed_question("3,4"), "3,4 already printed. Continue with the Job ?");
}

// Leaving out has to come before recording: once a job's pages are in the memory, the same call
// would empty its list, as the third list shows.
TEST(printed_pages, others_leaves_out_what_was_printed) {
    QStringList memory = pages_from(1, 3);
    QStringList pages = pages_from(1, 5);
    leave_out_printed(pages, memory);
    EXPECT_EQ(pages, QStringList({"4", "5"}));
    EXPECT_EQ(record_printed(pages, memory), "");
    EXPECT_EQ(memory, pages_from(1, 5));
    QStringList everything = pages_from(1, 5);
    leave_out_printed(everything, memory);
    EXPECT_TRUE(everything.isEmpty());
    // A page chosen twice is left out once for each time it was printed, its first time first.
    QStringList twice{"2", "3", "2"};
    leave_out_printed(twice, {"2"});
    EXPECT_EQ(twice, QStringList({"3", "2"}));
}

// Pages are compared with the memory as it was before the call, so a repeat within one job is not
// reported. A page printed earlier is named once, however often it is typed.
TEST(printed_pages, a_page_typed_twice_is_no_page_printed_before) {
    QStringList memory;
    EXPECT_EQ(record_printed({"1", "2", "2"}, memory), "");
    EXPECT_EQ(memory, QStringList({"1", "2"}));
    EXPECT_EQ(record_printed({"3", "1", "3", "1"}, memory), "1");
    EXPECT_EQ(memory, QStringList({"1", "2", "3"}));
}

// Zeros are kept, so an entry's index still tells its cell on the face.
TEST(face_pages, reads_every_field_in_placement_order) {
    EXPECT_EQ(face_pages("4 0 7"), (std::vector<int>{4, 0, 7}));
    EXPECT_EQ(face_pages("12"), (std::vector<int>{12}));
}

}  // namespace

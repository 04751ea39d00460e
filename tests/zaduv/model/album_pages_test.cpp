/*
 * Checks how the rows of the image list become numbered album pages, and how the values set on a
 * page survive renumbering. Numbering builds a fresh table of defaults; the old table is then
 * remembered under its page keys, and the new one takes back what the memory holds for its own
 * keys. Reports of pictures out of proportion add a "White" fill on top, which has to disappear
 * with the report. The memory outlives each table, so several tests run through a sequence of
 * edits in which the order of calls matters.
 */
#include <gtest/gtest.h>

#include "common/qt_print.h"

#include "zaduv/model/album_pages.h"

namespace {

// Collects one column over all pages, so that a test can compare it as a single list.
QStringList column_of(const QVector<page_info_row>& rows, int column) {
    QStringList texts;
    for (const page_info_row& row : rows) texts << row.value(column);
    return texts;
}

// Three rows that give 1, 2 and 1 pages, four in all; the middle one shows a picture split over
// two pages.
album_numbering_input three_rows(bool duplex, bool even_start, bool trans) {
    album_numbering_input input;
    input.names = {"a.jpg", "b.jpg", "c.jpg"};
    input.splits = {"1", "2", "1"};
    input.first_paper = "Gloss";
    input.first_lamination = "Matt";
    input.duplex = duplex;
    input.even_start = even_start;
    input.trans = trans;
    return input;
}

TEST(number_album_pages, rows_give_their_split_value_in_pages) {
    // Pages run on across rows: a.jpg takes 1, b.jpg takes 2 and 3, c.jpg takes 4.
    const album_numbering out = number_album_pages(three_rows(true, false, false));
    EXPECT_EQ(out.pages_texts, QStringList({"1", "2,3", "4"}));
    // The model's lists are indexed by page number from 1, so entry 0 is a placeholder. Here pages
    // 2 and 3 both point to row 1, counted from 0.
    EXPECT_EQ(out.model.pgi, QVector<qint64>({-1, 0, 1, 1, 2}));
    // The part of the picture that each page shows, counted from 1 within its row: pages 2 and 3
    // are parts 1 and 2 of b.jpg.
    EXPECT_EQ(out.model.pgs, QVector<qint64>({-1, 1, 1, 2, 1}));
    EXPECT_EQ(out.model.total_pages, 4);
    // The page table has no placeholder, so page 2 is found at index 1, unlike in the model's
    // lists.
    ASSERT_EQ(out.page_info.size(), 4);
    EXPECT_EQ(out.page_info[1], page_info_row({"b.jpg", "2", "Gloss", "Matt", "", "", "", "", ""}));
    EXPECT_EQ(out.page_info[2].value(0), "b.jpg");
}

TEST(number_album_pages, sides_follow_duplex_even_start_and_the_transparent_sheet) {
    struct Case { bool duplex, even_start, trans; QStringList pgo; };
    // Without duplex each page is "o", and neither the even start nor the transparent sheet
    // changes that. With duplex the sides alternate from the chosen start.
    const Case cases[] = {
        {true, false, false, {"", "o", "e", "o", "e"}},
        {true, true, false, {"", "e", "o", "e", "o"}},
        {true, false, true, {"", "o", "o", "e", "o"}},   // the sheet and page 2 share a side
        {false, true, true, {"", "o", "o", "o", "o"}},
        {false, false, false, {"", "o", "o", "o", "o"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(number_album_pages(three_rows(c.duplex, c.even_start, c.trans)).model.pgo, c.pgo)
            << c.duplex << c.even_start << c.trans;
}

TEST(number_album_pages, the_transparent_page_has_only_name_number_and_substrate) {
    album_numbering_input input = three_rows(true, false, true);
    // The zero split also shifts the sheet: it belongs to the first page that exists, not to the
    // first row.
    input.splits[0] = "0";   // the first row gives no page: the sheet comes from the next
    // Pictures listed here get a "White" fill on their pages, except on the transparent sheet,
    // which keeps its fill empty although it shows the same b.jpg.
    input.opf = {"b.jpg"};
    const album_numbering out = number_album_pages(input);
    EXPECT_EQ(out.pages_texts, QStringList({"", "1,2", "3"}));
    EXPECT_EQ(out.page_info[0], page_info_row({"b.jpg", "1", "Transparent", "", "", "", "", "", ""}));
    EXPECT_EQ(out.page_info[1].value(4), "White");   // the other half of the split image
    EXPECT_EQ(out.page_info[2].value(4), "");
}

TEST(number_album_pages, split_texts_give_their_whole_part_or_no_page) {
    struct Case { const char* split; QString pages; };
    const Case cases[] = {
        {"", ""}, {"abc", ""}, {"0", ""}, {"-2", ""}, {"2.9", "1,2"}, {"3x", "1,2,3"},
    };
    for (const Case& c : cases) {
        album_numbering_input input;
        input.names = {""};   // a blank row gives its pages an empty name
        input.splits = {c.split};
        const album_numbering out = number_album_pages(input);
        EXPECT_EQ(out.pages_texts.value(0), c.pages) << c.split;
        // The texts list pages separated by commas, so "1,2,3" has two commas and three pages; an
        // empty text means no page, not one.
        EXPECT_EQ(out.model.total_pages, c.pages.isEmpty() ? 0 : c.pages.count(',') + 1) << c.split;
        // One entry more than the pages, for the placeholder at index 0.
        EXPECT_EQ(out.model.pgi.size(), out.model.total_pages + 1) << c.split;
    }
}

TEST(number_album_pages, an_empty_list_keeps_only_the_placeholders) {
    // A default input has no rows and must still give lists that can be indexed by page number.
    const album_numbering out = number_album_pages({});
    EXPECT_EQ(out.model.pgi, QVector<qint64>({-1}));
    EXPECT_EQ(out.model.pgs, QVector<qint64>({-1}));
    EXPECT_EQ(out.model.pgo, QStringList({""}));
    EXPECT_TRUE(out.page_info.isEmpty());
    EXPECT_EQ(out.model.total_pages, 0);
}

TEST(number_album_pages, a_huge_split_stops_at_the_page_bound) {
    album_numbering_input input;
    input.names = {"a.jpg", "b.jpg"};
    // The first row alone uses up the bound, so the second gets no page and an empty text. Without
    // the bound, a mistyped split would build tables of almost a hundred million pages.
    input.splits = {"99999999", "1"};
    const album_numbering out = number_album_pages(input);
    EXPECT_EQ(out.model.total_pages, max_album_pages);
    EXPECT_EQ(out.pages_texts.value(1), "");
}

TEST(restart_sides, alternates_from_the_chosen_side_and_leaves_an_unnumbered_list) {
    // A list without even the placeholder stays empty; no entry is added to it.
    QStringList none;
    restart_sides(none, true);
    EXPECT_TRUE(none.isEmpty());
    QStringList sides = {"", "o", "o", "o"};
    restart_sides(sides, true);
    // Entry 0 is left as it is, and the old sides are overwritten instead of continued.
    EXPECT_EQ(sides, QStringList({"", "e", "o", "e"}));
}

// The table as it was kept in a fresh memory, then the renumbered pages given what it holds.
void renumber(QVector<page_info_row>& renumbered, const QVector<album_page_key>& keys,
              const QVector<page_info_row>& previous, const QVector<album_page_key>& previous_keys) {
    page_info_memory memory;
    remember_page_info(memory, previous, previous_keys);
    keep_page_info(renumbered, keys, memory);
}

TEST(keep_page_info, pages_that_still_show_their_image_keep_their_values) {
    const QVector<page_info_row> previous = {
        {"a.jpg", "1", "Silk", "Gloss", "Red", "", "note", "", ""},
        {"b.jpg", "2", "Silk", "", "", "", "", "", ""},
    };
    // A key holds the number of the image row, the part of the picture, and whether the page is
    // the transparent sheet.
    const QVector<album_page_key> previous_keys = {{1, 1, false}, {2, 1, false}};
    QVector<page_info_row> renumbered = {
        {"a.jpg", "1", "Gloss", "Matt", "", "", "", "", ""},
        {"a.jpg", "2", "Gloss", "Matt", "", "", "", "", ""},
        {"b.jpg", "3", "Gloss", "Matt", "", "", "", "", ""},
    };
    // Page 2 has a new key, {1, 2}, and borrows from the known part of the same row; page 3 has
    // the key that page 2 had. Names and page numbers stay those of the new numbering.
    renumber(renumbered, {{1, 1, false}, {1, 2, false}, {2, 1, false}}, previous, previous_keys);
    EXPECT_EQ(renumbered[0], previous[0]);
    EXPECT_EQ(renumbered[1], page_info_row({"a.jpg", "2", "Silk", "Gloss", "Red", "", "note", "", ""}))
        << "page 2 is a new part of a.jpg: it takes a.jpg's values, not the defaults";
    // The empty lamination is kept as well: a value the user left blank is not replaced by the
    // default "Matt".
    EXPECT_EQ(renumbered[2], page_info_row({"b.jpg", "3", "Silk", "", "", "", "", "", ""}))
        << "b.jpg's page moved to page 3 with its values";
}

// Each row names the edit: the pages' keys and remarks before and after; a remark shows whose
// values a page holds.
TEST(keep_page_info, values_follow_the_row_and_part_they_were_set_on) {
    struct Case {
        const char* edit;
        QVector<album_page_key> before, after;
        QStringList remarks_after;
    };
    // The row numbers in the keys name rows, not positions. They move along with their rows, which
    // is how a swap or a removal can be told from an edit in place; an inserted row gets a number
    // not used before, 4 in the cases below.
    const QVector<album_page_key> three = {{1, 1, false}, {2, 1, false}, {3, 1, false}};
    // Values do not pass between the transparent sheet and ordinary pages. When page 1 turns into
    // the sheet it starts empty, but its old values still reach new parts of the same row; a part
    // added beside the sheet starts empty in turn.
    const Case cases[] = {
        {"rows 1 and 2 swapped", three, {{2, 1, false}, {1, 1, false}, {3, 1, false}}, {"r2", "r1", "r3"}},
        {"row 1 removed", three, {{2, 1, false}, {3, 1, false}}, {"r2", "r3"}},
        {"a blank row inserted first", three, {{4, 1, false}, {1, 1, false}, {2, 1, false}, {3, 1, false}},
         {"", "r1", "r2", "r3"}},
        {"row 1 split in two", three, {{1, 1, false}, {1, 2, false}, {2, 1, false}, {3, 1, false}},
         {"r1", "r1", "r2", "r3"}},
        {"row 1 split in three, its first page now the transparent sheet", three,
         {{1, 1, true}, {1, 2, false}, {1, 3, false}, {2, 1, false}}, {"", "r1", "r1", "r2"}},
        {"page 1 became the transparent sheet", three, {{1, 1, true}, {2, 1, false}, {3, 1, false}},
         {"", "r2", "r3"}},
        {"the transparent sheet's row split in two", {{1, 1, true}, {2, 1, false}},
         {{1, 1, true}, {1, 2, false}, {2, 1, false}}, {"r1", "", "r2"}},
    };
    for (const Case& c : cases) {
        QVector<page_info_row> previous, renumbered;
        // Each old page gets the remark "r" plus its page number, a mark that can be traced to its
        // new place.
        for (qsizetype p = 0; p < c.before.size(); ++p)
            previous << page_info_row({"", QString::number(p + 1), "", "", "", "", "r" + QString::number(p + 1), "", ""});
        for (qsizetype p = 0; p < c.after.size(); ++p)
            renumbered << page_info_row({"", QString::number(p + 1), "", "", "", "", "", "", ""});
        renumber(renumbered, c.after, previous, c.before);
        QStringList remarks;
        for (qsizetype p = 0; p < renumbered.size(); ++p) {
            remarks << renumbered[p][remarks_column];
            // Remarks move with the pages, page numbers must not.
            EXPECT_EQ(renumbered[p][page_number_column], QString::number(p + 1)) << c.edit;
        }
        EXPECT_EQ(remarks, c.remarks_after) << c.edit;
    }
}

// A picture split in two, joined into one page and split again: its second page comes back with
// the values it had, not with those of its first page nor with the defaults.
TEST(keep_page_info, a_part_out_of_the_album_comes_back_with_its_values) {
    const QVector<album_page_key> split = {{1, 1, false}, {1, 2, false}}, joined = {{1, 1, false}};
    page_info_memory memory;
    QVector<page_info_row> pages = {{"a.jpg", "1", "Matt", "Gloss Film", "", "", "", "", ""},
                                    {"a.jpg", "2", "Silk", "Soft Touch", "", "", "note", "", ""}};
    const QVector<page_info_row> set_by_the_user = pages;
    remember_page_info(memory, pages, split);
    pages = {{"a.jpg", "1", "Gloss", "", "", "", "", "", ""}};
    keep_page_info(pages, joined, memory);
    EXPECT_EQ(pages, QVector<page_info_row>{set_by_the_user[0]});
    // Remembering the joined table adds to the memory and must not drop part 2, which has no page
    // at this moment.
    remember_page_info(memory, pages, joined);
    pages = {{"a.jpg", "1", "Gloss", "", "", "", "", "", ""}, {"a.jpg", "2", "Gloss", "", "", "", "", "", ""}};
    keep_page_info(pages, split, memory);
    // Part 2 has its own "Silk" and "note" back, although part 1, with "Matt", was there to borrow
    // from.
    EXPECT_EQ(pages, set_by_the_user);
}

// The "White" fill of a report belongs to the report: a new part of a reported picture gets it as
// the numbering gives it, and a re-measure that reports the picture no longer takes it back, from
// the pages out of the album too, while a fill the user chose stays.
TEST(follow_reports, the_white_fill_of_a_report_goes_with_the_report) {
    page_info_memory memory;
    const QVector<album_page_key> one_page_each = {{1, 1, false}, {2, 1, false}};
    QVector<page_info_row> pages = {{"a.jpg", "1", "Matt", "", "", "", "", "", ""},
                                    {"b.jpg", "2", "Matt", "", "Red", "", "", "", ""}};
    // Only an empty fill is turned into "White"; the user's "Red" on b.jpg stays although b.jpg is
    // reported too.
    follow_reports(pages, one_page_each, memory, {"a.jpg", "b.jpg"});
    EXPECT_EQ(column_of(pages, fill_colour_column), QStringList({"White", "Red"}));

    // Split in two, a.jpg still reported: its new half is filled by the numbering, b.jpg's takes Red.
    const QVector<album_page_key> split = {{1, 1, false}, {1, 2, false}, {2, 1, false}, {2, 2, false}};
    remember_page_info(memory, pages, one_page_each);
    // Stands for the fresh numbering of the split pictures, with defaults everywhere and "White"
    // where the numbering fills the pages of a reported picture.
    pages = {{"a.jpg", "1", "Gloss", "", "", "", "", "", ""}, {"a.jpg", "2", "Gloss", "", "White", "", "", "", ""},
             {"b.jpg", "3", "Gloss", "", "White", "", "", "", ""}, {"b.jpg", "4", "Gloss", "", "White", "", "", "", ""}};
    keep_page_info(pages, split, memory);
    EXPECT_EQ(column_of(pages, substrate_column), QStringList({"Matt", "Matt", "Matt", "Matt"}));
    // The user's "Red" passes to the new half of b.jpg and beats the "White" from the numbering,
    // while a.jpg has no user's colour to pass on.
    EXPECT_EQ(column_of(pages, fill_colour_column), QStringList({"White", "White", "Red", "Red"}));

    // Measured again: nothing reported any more.
    follow_reports(pages, split, memory, {});
    EXPECT_EQ(column_of(pages, fill_colour_column), QStringList({"", "", "Red", "Red"}));
}

// A report's fill taken back while its page was out of the album does not come back with it.
TEST(follow_reports, a_page_out_of_the_album_loses_its_report_fill_too) {
    page_info_memory memory;
    const QVector<album_page_key> split = {{1, 1, false}, {1, 2, false}}, joined = {{1, 1, false}};
    QVector<page_info_row> pages = {{"a.jpg", "1", "", "", "", "", "", "", ""}, {"a.jpg", "2", "", "", "", "", "", "", ""}};
    follow_reports(pages, split, memory, {"a.jpg"});
    // Puts part 2 into the memory with its "White" fill before the join takes that page out of the
    // album.
    remember_page_info(memory, pages, split);
    pages = {{"a.jpg", "1", "", "", "White", "", "", "", ""}};
    keep_page_info(pages, joined, memory);
    // The call gets the memory besides the pages because part 2 exists only there now; clearing
    // the visible page alone would let its "White" return at the next split.
    follow_reports(pages, joined, memory, {});
    EXPECT_EQ(column_of(pages, fill_colour_column), QStringList({""}));
    remember_page_info(memory, pages, joined);
    pages = {{"a.jpg", "1", "", "", "", "", "", "", ""}, {"a.jpg", "2", "", "", "", "", "", "", ""}};
    // Part 2 is filled from the memory again, which by now holds an empty fill for it.
    keep_page_info(pages, split, memory);
    EXPECT_EQ(column_of(pages, fill_colour_column), QStringList({"", ""}));
}

}  // namespace

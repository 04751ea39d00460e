/*
 * Checks how a click on a cell or a press on a column header writes a chosen value into the page
 * table, and how that table is built from the image list. Each call edits a vector of rows in
 * place, and the tests then compare whole columns, so a value that strays to a neighbouring page
 * is noticed as well as a missing one. Row 0 has a special part: it may hold the transparent
 * sheet, which a substrate does not overwrite, and its remark is the one copied to all pages.
 */
#include <gtest/gtest.h>

#include "common/qt_print.h"

#include "zaduv/model/page_info_edits.h"

namespace {

// n pages of a.jpg, their substrates given; every other cell empty.
QVector<page_info_row> pages_with_substrates(const QStringList& substrates) {
    QVector<page_info_row> rows;
    for (int r = 0; r < substrates.size(); ++r) {
        page_info_row row(page_info_columns);
        row[page_name_column] = "a.jpg";
        // Rows count from 0 and page numbers from 1, so row 0 is page 1.
        row[page_number_column] = QString::number(r + 1);
        row[substrate_column] = substrates[r];
        rows << row;
    }
    return rows;
}

QStringList column_of(const QVector<page_info_row>& rows, int column) {
    QStringList texts;
    for (const page_info_row& row : rows) texts << row.value(column);
    return texts;
}

// Holds a different word for each kind of column, so a click that took the wrong member would show
// it in the cell.
const page_info_choice silk{.substrate = "Silk", .lamination = "Matt", .colour = "White"};

// With trans on, row 0 stands alone and the pairs are 1-2, 3-4; with it off they are 0-1, 2-3. A
// missing partner is skipped. Transparent in row 0 is kept when its partner is clicked, and a
// click on it changes neither side. In a later row it has no such protection: G, G, Transparent
// clicked at row 1 with trans on becomes G, Silk, Silk.
TEST(click_page_info, a_substrate_goes_to_the_other_side_of_the_sheet) {
    struct Case { const char* name; QStringList before; int row; bool change_fb, trans; QStringList after; };
    const Case cases[] = {
        {"transparent sheet: row 1 pairs with row 2", {"Transparent", "G", "G", "G", "G"}, 1, true, true,
         {"Transparent", "Silk", "Silk", "G", "G"}},
        {"transparent sheet: row 2 pairs with row 1", {"Transparent", "G", "G", "G", "G"}, 2, true, true,
         {"Transparent", "Silk", "Silk", "G", "G"}},
        {"transparent sheet on: row 0 has no other side", {"G", "G", "G"}, 0, true, true, {"Silk", "G", "G"}},
        {"row 0 pairs with row 1", {"G", "G", "G"}, 0, true, false, {"Silk", "Silk", "G"}},
        {"the last row, even, has no partner", {"G", "G", "G"}, 2, true, false, {"G", "G", "Silk"}},
        {"the back of a transparent front stays apart", {"Transparent", "G", "G"}, 1, true, false,
         {"Transparent", "Silk", "G"}},
        {"a transparent page 1 keeps its substrate", {"Transparent", "G"}, 0, true, false, {"Transparent", "G"}},
        {"without Change Front & Back only the row", {"G", "G", "G"}, 0, false, false, {"Silk", "G", "G"}},
        {"a front may overwrite a transparent back", {"G", "G", "Transparent"}, 1, true, true,
         {"G", "Silk", "Silk"}},
    };
    for (const Case& c : cases) {
        QVector<page_info_row> rows = pages_with_substrates(c.before);
        EXPECT_FALSE(click_page_info(rows, c.row, substrate_column, silk, {.change_fb = c.change_fb, .trans = c.trans}));
        EXPECT_EQ(column_of(rows, substrate_column), c.after) << c.name;
    }
}

// Lamination ignores trans: rows 2 and 3 pair whether it is on or off, where a substrate would
// pair row 2 with row 1 when it is on. A transparent row 0 takes lamination too.
TEST(click_page_info, a_lamination_pairs_rows_0_and_1_whatever_the_transparent_sheet) {
    struct Case { int row; bool change_fb, trans; QStringList after; };
    const Case cases[] = {
        {1, true, true, {"Matt", "Matt", "", ""}},
        {2, true, true, {"", "", "Matt", "Matt"}},
        {3, true, false, {"", "", "Matt", "Matt"}},
        {2, false, false, {"", "", "Matt", ""}},
    };
    for (const Case& c : cases) {
        QVector<page_info_row> rows = pages_with_substrates({"Transparent", "G", "G", "G"});
        click_page_info(rows, c.row, lamination_column, silk, {.change_fb = c.change_fb, .trans = c.trans});
        EXPECT_EQ(column_of(rows, lamination_column), c.after) << "row " << c.row;
    }
}

TEST(click_page_info, colour_values_by_the_chosen_entry) {
    struct Case { const char* name; int column; page_info_choice choice; QString cell, fill_path, sheet_path; };
    const page_info_choice background{.colour = "Jpeg", .background_name = "sky.jpg", .background_path = "/bg/sky.jpg"};
    const Case cases[] = {
        {"a named colour as it is shown", fill_colour_column, {.colour = "Gray 20"}, "Gray 20", "", ""},
        {"custom: the CMYK text in brackets", sheet_colour_column, {.colour = "Custom", .custom_colour = "0 0 0 1"},
         "(0 0 0 1)", "", ""},
        {"background as fill: its path beside it", fill_colour_column, background, "sky.jpg", "/bg/sky.jpg", ""},
        {"background as sheet colour", sheet_colour_column, background, "sky.jpg", "", "/bg/sky.jpg"},
        {"no background chosen: the cell stays", fill_colour_column, {.colour = "Jpeg"}, "Red", "", ""},
        {"an empty pop-up text is written", fill_colour_column, {.colour = ""}, "", "", ""},
    };
    for (const Case& c : cases) {
        QVector<page_info_row> rows = pages_with_substrates({"G", "G"});
        // Red tells a cell left alone from one written empty: Jpeg with no background keeps Red,
        // while an empty colour replaces it.
        rows[1][fill_colour_column] = rows[1][sheet_colour_column] = "Red";
        click_page_info(rows, 1, c.column, c.choice, {.change_fb = true});
        EXPECT_EQ(rows[1][c.column], c.cell) << c.name;
        EXPECT_EQ(rows[1][fill_image_column], c.fill_path) << c.name;
        EXPECT_EQ(rows[1][sheet_image_column], c.sheet_path) << c.name;
        EXPECT_EQ(rows[0][c.column], "") << c.name << ": a colour never goes to the other side";
    }
}

// A named colour changes the colour cell only, so a filled path cell does not prove that a
// background is in use; the colour cell must be read with it.
TEST(click_page_info, a_later_colour_keeps_the_background_path) {
    QVector<page_info_row> rows = pages_with_substrates({"G"});
    click_page_info(rows, 0, fill_colour_column,
                    {.colour = "Jpeg", .background_name = "sky.jpg", .background_path = "/bg/sky.jpg"}, {});
    click_page_info(rows, 0, fill_colour_column, {.colour = "White"}, {});
    EXPECT_EQ(rows[0][fill_colour_column], "White");
    EXPECT_EQ(rows[0][fill_image_column], "/bg/sky.jpg");
}

// A true result means the cell has to be opened for typing. The click itself writes nothing, which
// the final comparison with before confirms.
TEST(click_page_info, a_remark_opens_for_typing_other_columns_change_nothing) {
    QVector<page_info_row> rows = pages_with_substrates({"G", "G"});
    const QVector<page_info_row> before = rows;
    EXPECT_TRUE(click_page_info(rows, 1, remarks_column, silk, {}));
    for (const int column : {int(page_name_column), int(page_number_column), int(fill_image_column), int(sheet_image_column)})
        EXPECT_FALSE(click_page_info(rows, 1, column, silk, {}));
    EXPECT_FALSE(click_page_info(rows, 5, substrate_column, silk, {}));   // no such page
    EXPECT_EQ(rows, before);
}

TEST(click_page_info, all_pages_gives_the_value_to_every_page) {
    QVector<page_info_row> rows = pages_with_substrates({"Transparent", "G", "G"});
    rows[0][remarks_column] = "gold foil";
    rows[2][fill_colour_column] = "Red";
    // all_pages overrides the pairing. The lamination click at row 1 shows it: pairing alone would
    // reach rows 0 and 1 and leave row 2 empty.
    const page_info_switches every{.all_pages = true, .change_fb = true, .trans = true};
    click_page_info(rows, 2, substrate_column, silk, every);
    EXPECT_EQ(column_of(rows, substrate_column), QStringList({"Transparent", "Silk", "Silk"}));
    click_page_info(rows, 1, lamination_column, silk, every);
    EXPECT_EQ(column_of(rows, lamination_column), QStringList({"Matt", "Matt", "Matt"}));
    // A click with all pages on fills empty cells as well as the Red one; a press on the header
    // skips pages without a fill.
    click_page_info(rows, 1, fill_colour_column, silk, every);
    EXPECT_EQ(column_of(rows, fill_colour_column), QStringList({"White", "White", "White"}));
    // The remark is taken from row 0, not from the clicked row 2, and copied at once.
    EXPECT_FALSE(click_page_info(rows, 2, remarks_column, silk, every));   // no typing
    EXPECT_EQ(column_of(rows, remarks_column), QStringList({"gold foil", "gold foil", "gold foil"}));
}

// The presses share one table, so each expectation builds on what the earlier ones left. The sheet
// colour has neither limit of the fill colour: it reaches empty cells and accepts a background,
// whose path goes into the image column of each row.
TEST(press_page_info_header, every_page_within_the_column_rules) {
    QVector<page_info_row> rows = pages_with_substrates({"Transparent", "G", "G"});
    rows[1][fill_colour_column] = "White";
    press_page_info_header(rows, fill_colour_column, {.colour = "Custom", .custom_colour = "0 0 0 .2"});
    EXPECT_EQ(column_of(rows, fill_colour_column), QStringList({"", "(0 0 0 .2)", ""})) << "only pages with a fill";
    press_page_info_header(rows, fill_colour_column,
                           {.colour = "Jpeg", .background_name = "sky.jpg", .background_path = "/bg/sky.jpg"});
    EXPECT_EQ(column_of(rows, fill_colour_column), QStringList({"", "(0 0 0 .2)", ""})) << "no background as fill";
    press_page_info_header(rows, sheet_colour_column,
                           {.colour = "Jpeg", .background_name = "sky.jpg", .background_path = "/bg/sky.jpg"});
    EXPECT_EQ(column_of(rows, sheet_colour_column), QStringList({"sky.jpg", "sky.jpg", "sky.jpg"}));
    EXPECT_EQ(column_of(rows, sheet_image_column), QStringList({"/bg/sky.jpg", "/bg/sky.jpg", "/bg/sky.jpg"}));
    press_page_info_header(rows, substrate_column, silk);
    EXPECT_EQ(column_of(rows, substrate_column), QStringList({"Transparent", "Silk", "Silk"}));
    press_page_info_header(rows, remarks_column, silk);   // row 0's empty remark empties them all
    EXPECT_EQ(column_of(rows, remarks_column), QStringList({"", "", ""}));
    const QVector<page_info_row> before = rows;
    press_page_info_header(rows, page_name_column, silk);
    press_page_info_header(rows, page_number_column, silk);
    EXPECT_EQ(rows, before);
    // An empty table is valid input: the press adds no row to it.
    QVector<page_info_row> none;
    press_page_info_header(none, substrate_column, silk);
    EXPECT_TRUE(none.isEmpty());
}

// An image gives one row for each number in its comma-separated page text: "2,3" gives b.jpg two
// rows and the empty entry none, so the total is 1 + 2 + 0 + 1 = 4.
TEST(cleared_page_info, one_row_per_page_number_of_the_image_list) {
    const QStringList names = {"a.jpg", "b.jpg", "", "c.jpg"};
    const QStringList pages = {"1", "2,3", "", "4"};
    const QVector<page_info_row> plain = cleared_page_info(names, pages, false);
    ASSERT_EQ(plain.size(), 4);
    EXPECT_EQ(plain[2], page_info_row({"b.jpg", "3", "", "", "", "", "", "", ""}));
    EXPECT_EQ(column_of(plain, page_name_column), QStringList({"a.jpg", "b.jpg", "b.jpg", "c.jpg"}));
    // The flag marks the first row only, and without images it adds no row to carry the mark.
    const QVector<page_info_row> sheet = cleared_page_info(names, pages, true);
    EXPECT_EQ(column_of(sheet, substrate_column), QStringList({"Transparent", "", "", ""}));
    EXPECT_TRUE(cleared_page_info({}, {}, true).isEmpty());
}

}  // namespace

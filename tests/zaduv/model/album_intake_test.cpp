/*
 * Pins the text cells that pictures, blank pages and default pages get in the image list, and the
 * small decisions made around them: an album size completed from a picture, a direction guessed
 * from a double-sized picture, the extra pages named by a list entry. Each function is called on
 * its own with literal input, so the tests share no state. Sizes are compared as text with two
 * decimals, which makes the rounding part of what is checked.
 */
#include <gtest/gtest.h>

#include "common/qt_print.h"

#include "zaduv/model/album_intake.h"

namespace {

TEST(image_row, sizes_follow_the_unit_and_each_resolution) {
    struct Case { jpeg_picture picture; const char* unit; const char* width; const char* height; };
    // Pixels over resolution give inches, then the unit: 3000 / 300 = 10 in = 254.00 mm = 25.40
    // cm, and 2000 / 300 x 25.4 = 169.33 mm.
    const Case cases[] = {
        {{{3000, 2000}, 300, 300}, "mm", "254.00", "169.33"},
        {{{720, 720}, 72, 72}, "mm", "254.00", "254.00"},
        {{{3000, 2000}, 300, 300}, "cm", "25.40", "16.93"},
        {{{3000, 2000}, 300, 200}, "in", "10.00", "10.00"},   // each side by its own resolution
    };
    for (const Case& c : cases) {
        const image_row_cells row = image_row(QFileInfo("/photos/a.jpg"), c.picture, c.unit, "1");
        // Stops the test here if the row has another length, since the checks below index into it.
        ASSERT_EQ(row.size(), image_list_columns);
        EXPECT_EQ(row[1], c.width) << c.unit;
        EXPECT_EQ(row[2], c.height) << c.unit;
        // Columns 6 and 7 start as copies of the listed width and height.
        EXPECT_EQ(row[6], row[1]);
        EXPECT_EQ(row[7], row[2]);
    }
    const image_row_cells row = image_row(QFileInfo("/photos/a.jpg"), {{3000, 2000}, 300, 200}, "mm", "2");
    EXPECT_EQ(row[0], "a.jpg");
    EXPECT_EQ(row[3], "300");   // horizontal
    EXPECT_EQ(row[8], "300");   // the horizontal one too, the one a size reset puts back
    EXPECT_EQ(row[4], "2");
    EXPECT_EQ(row[5], "");
    EXPECT_EQ(row[10], "");
}

TEST(blank_and_default_rows, hold_their_fixed_cells) {
    // With no picture to measure, the resolution is a fixed 72 in both of its columns, and 133.333
    // is cut to two decimals.
    EXPECT_EQ(blank_row(200, 133.333),
              image_row_cells({"", "200.00", "133.33", "72", "1", "", "200.00", "133.33", "72", "", ""}));
    const image_row_cells back = default_row(QFileInfo("/d/back.jpg"), {{600, 300}, 300, 150}, "in", "1", "Defaultb");
    EXPECT_EQ(back[3], "300");
    EXPECT_EQ(back[8], "300");
    EXPECT_EQ(back[10], "Defaultb");
}

TEST(blank_row_after, takes_the_recorded_album_size_or_the_row_above) {
    const image_row_cells above = {"a.jpg", "200.00", "300.00", "300", "2", "3 - 4", "200.00", "300.00", "300",
                                   "/x/a.jpg", ""};
    // A zero side means no recorded album size, so that side takes the text of the row above. The
    // rest of that row (resolution 300, split 2, pages, path) is not carried over.
    EXPECT_EQ(blank_row_after(210, 0, above),
              image_row_cells({"", "210.00", "300.00", "72", "1", "", "210.00", "300.00", "72", "", ""}));
    EXPECT_EQ(blank_row_after(0, 297.5, above),
              image_row_cells({"", "200.00", "297.50", "72", "1", "", "200.00", "297.50", "72", "", ""}));
    // With neither an album size nor a row above, the sizes stay empty rather than becoming 0.00.
    EXPECT_EQ(blank_row_after(0, 0, {}), image_row_cells({"", "", "", "72", "1", "", "", "", "72", "", ""}));
}

TEST(extra_page_of, reads_each_side_of_the_choice) {
    struct Case { int index; const char* text; extra_page front, back; };
    const Case cases[] = {
        {0, "Add Blank/Default", extra_page::none, extra_page::none},
        {1, "Blank+Nil", extra_page::blank, extra_page::none},
        {4, "Blank+Default", extra_page::blank, extra_page::default_page},
        {5, "Default+NIl", extra_page::default_page, extra_page::none},
        {8, "Default+Blank", extra_page::default_page, extra_page::blank},
    };
    for (const Case& c : cases) {
        // True asks for the side before the plus sign, false for the side after it; the spelling
        // "NIl" still means no page.
        EXPECT_EQ(extra_page_of(c.index, c.text, true), c.front) << c.text;
        EXPECT_EQ(extra_page_of(c.index, c.text, false), c.back) << c.text;
    }
}

TEST(completed_album_size, fills_only_the_one_empty_side) {
    const jpeg_picture first{{3000, 2000}, 300, 300};
    // The missing side follows the pixel proportion: 200 x 2000 / 3000 = 133.33.
    EXPECT_EQ(completed_album_size("200", "", first)->height, "133.33");
    EXPECT_EQ(completed_album_size("", "100", first)->width, "150.00");
    // Text that is no number still counts as a filled side and reads as zero.
    EXPECT_EQ(completed_album_size("abc", "", first)->height, "0.00");
    // With both sides filled, or neither, no value comes back at all, so a caller must test the
    // result before using it.
    EXPECT_FALSE(completed_album_size("200", "100", first));
    EXPECT_FALSE(completed_album_size("", "", first));
    EXPECT_EQ(completed_album_size("200", "", {{0, 0}, 72, 72})->height, "");   // nothing to measure by
}

TEST(guessed_direction, twice_as_wide_or_twice_as_high) {
    // The album size comes first, then the picture's: 400 is twice the width of 200 and gives 0,
    // 600 is twice the height of 300 and gives 1.
    EXPECT_EQ(guessed_direction("200.00", "300.00", "400.00", "300.00"), 0);
    EXPECT_EQ(guessed_direction("200.00", "300.00", "250.00", "600.00"), 1);
    EXPECT_EQ(guessed_direction("200.00", "300.00", "200.00", "300.00"), std::nullopt);
}

}  // namespace

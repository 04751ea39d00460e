/*
 * Checks the search that shrinks an album's pages until they fit on a wanted number of sheets,
 * together with the helpers for a row's size and the sheets caption. Each test builds a request
 * with album(), changes the fields it is about and compares the scale, the counts and the
 * rewritten sizes. Sizes go in and come out as text, so an empty size and a size of 0 are
 * different inputs. No result means there was no size to start from.
 */
#include <gtest/gtest.h>

#include "zaduv/model/fit_pages.h"

namespace {

fit_request album(double width, double height, int pages, const QString& sheets) {
    fit_request r;
    r.sheets = sheets;
    r.total_pages = pages;
    r.sheet_width = 330;
    r.sheet_height = 480;
    r.album_width = QString::number(width);
    r.album_height = QString::number(height);
    r.desc_loc = "At Bottom";
    return r;
}

// Marks a count the case leaves unchecked.
constexpr int any_count = -1;

struct fit_case {
    const char* name;
    fit_request request;
    int rows;
    int columns;
    double scale;
    const char* width;
    const char* height;
};

// 24 pages on 3 sheets need 8 a sheet. At 0.66, four rows take 4 x (99 + 10) + 3 x 5 = 451 of the
// 454.6 usable height; at 0.67 they take 457.
fit_request worked_example_2() {
    fit_request r = album(200, 150, 24, "3");
    r.gutter_x = r.gutter_y = 5;
    r.desc_margin = 10;
    return r;
}

// Two sheets printed on both sides give four sides, so 24 pages need 6 a side, met by 3 rows of 2.
fit_request duplex(fit_request r, const QString& sheets) {
    r.duplex = true;
    r.sheets = sheets;
    return r;
}

TEST(fit_in_pages, worked_examples_and_bounds) {
    const fit_case cases[] = {
        // Three across and four down fit at full size; the trim drops a column.
        {"small pages, trimmed", album(100, 100, 8, "2"), 4, 2, 0.99, "99.00", "99.00"},
        // Counts reach the target at 0.66, so 0.65 is applied; no trim.
        {"gutters and description", worked_example_2(), 4, 2, 0.65, "130.00", "97.50"},
        {"printed both sides", duplex(worked_example_2(), "2"), 3, 2, 0.73, "146.00", "109.50"},
        // "One Side" wins over "Duplex".
        {"duplex but one side", [] { auto r = duplex(worked_example_2(), "3"); r.one_side = true; return r; }(),
         4, 2, 0.65, "130.00", "97.50"},
        // Nothing to search: the sizes are only rewritten with two decimals.
        {"target of one sheet side", album(100, 100, 2, "2"), 1, 1, 1.0, "100.00", "100.00"},
        {"album without pages", album(100, 100, 0, "2"), 1, 1, 1.0, "100.00", "100.00"},
        // N of 0 can never be met: the search runs to its floor just under one hundredth.
        {"no sheets", album(100, 100, 8, "0"), any_count, any_count, 0.009999999999999247, "1.00", "1.00"},
        {"sheets typed as a word", album(100, 100, 8, "x"), any_count, any_count, 0.009999999999999247, "1.00", "1.00"},
    };
    for (const fit_case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = fit_in_pages(c.request);
        ASSERT_TRUE(result);
        if (c.rows != any_count) {
            EXPECT_EQ(result->rows, c.rows);
        }
        if (c.columns != any_count) {
            EXPECT_EQ(result->columns, c.columns);
        }
        // The scale is reached in steps of a hundredth and gathers rounding error, as the floor
        // value in the table shows, so it is compared with a tolerance.
        EXPECT_NEAR(result->scale, c.scale, 1e-12);
        EXPECT_EQ(result->album_width, c.width);
        EXPECT_EQ(result->album_height, c.height);
    }
}

TEST(fit_in_pages, binding_margin_and_extension_are_rescaled_only_when_set) {
    fit_request r = album(100, 100, 8, "2");
    r.extend_image = 10;
    auto result = fit_in_pages(r);
    ASSERT_TRUE(result);
    // A margin of zero gives no value at all, not "0.00".
    EXPECT_FALSE(result->bind_margin);
    EXPECT_EQ(result->extend_image, "9.90");

    // The description in the binding allowance widens each page: 3 x 101.6 > 304.6 leaves two across.
    r.desc_loc = "In Binding Margin";
    // The wider of the two counts: 1.6 for the description against a binding margin of 1.
    r.desc_margin = 1.6;
    r.bind_margin = 1;
    result = fit_in_pages(r);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->columns, 2);
    // The binding margin itself is scaled, 1 x 0.99, not the 1.6 that the description needed.
    EXPECT_EQ(result->bind_margin, "0.99");
}

TEST(fit_in_pages, empty_album_size_comes_from_the_first_row) {
    fit_request r = album(0, 0, 2, "2");
    // The sizes must be empty text; "0" would count as a size and the row would not be used.
    r.album_width.clear();
    r.album_height.clear();
    r.rows = {{"200", "150", 2}};
    auto result = fit_in_pages(r);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->album_width, "100.00");  // split across the width of a horizontal album
    EXPECT_EQ(result->album_height, "150.00");

    // The split now divides the height: 150 / 2 = 75.
    r.horizontal = false;
    result = fit_in_pages(r);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->album_width, "200.00");
    EXPECT_EQ(result->album_height, "75.00");
}

TEST(fit_in_pages, ends_without_a_size_to_start_from) {
    fit_request r = album(100, 100, 8, "2");
    r.album_width.clear();
    EXPECT_FALSE(fit_in_pages(r)) << "empty list";
    // A split of 0 gives no page size to divide out, so there is still no result.
    r.rows = {{"200", "150", 0}};
    EXPECT_FALSE(fit_in_pages(r)) << "split of 0";
}

TEST(fit_in_pages, ends_when_a_page_takes_no_room) {
    // Pages of no size would fit in any number, yet the call has to end and return a result.
    fit_request r = album(0, 0, 8, "2");
    const auto result = fit_in_pages(r);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->album_width, "0.00");
}

TEST(fit_in_pages, a_sheet_smaller_than_the_margin_holds_one_page) {
    fit_request r = album(100, 100, 8, "2");
    // Less than the 25.4 taken off the sheet width, so no usable width is left; the count still
    // stays at one.
    r.sheet_width = 20;
    const auto result = fit_in_pages(r);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->columns, 1);
}

TEST(row_size, split_runs_along_the_album_direction) {
    // Here the split multiplies, 99 x 2 = 198.00, and the side it does not touch keeps its text as
    // typed.
    const fit_row hor = row_size("99", "80.5", 2, true);
    EXPECT_EQ(hor.width, "198.00");
    EXPECT_EQ(hor.height, "80.5");
    const fit_row ver = row_size("99", "80.5", 3, false);
    EXPECT_EQ(ver.width, "99");
    EXPECT_EQ(ver.height, "241.50");
}

TEST(sheets_caption, only_exactly_one_is_singular) {
    EXPECT_EQ(sheets_caption("1"), "Page");
    for (const char* text : {"01", "1.0", "2", ""}) EXPECT_EQ(sheets_caption(text), "Pages") << text;
}

}  // namespace

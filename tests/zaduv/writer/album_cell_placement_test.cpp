/*
 * Checks the placing of cells on a sheet's front and back, the outline round them, the fill strips
 * and split parts of a horizontal page, and the reading of pop-up texts into fill, colour and
 * intent values. Grids are given in millimetres and their expected positions in points rounded to
 * two decimals, so the step at which a length is rounded can show in the last digit. The tests
 * share no state, but a walker keeps its cell between calls to next(), so the order of those calls
 * matters.
 */
#include <gtest/gtest.h>

#include "common/qt_print.h"

#include "shared/module1.h"
#include "zaduv/model/album_cell_placement.h"
#include "zaduv/writer/album_orientation.h"

namespace {

TEST(cell_walker, duplex_back_face_starts_its_rows_mirrored) {
    // Sheet 320 mm, grid 5 mm from the left, two columns of 150 with a 4 mm gutter.
    face_grid g{320, 5, 0, 150, 100, 4, 0, 2, 2, "mm"};
    cell_walker front(g, false, false);
    EXPECT_DOUBLE_EQ(front.x(), 14.17);
    cell_walker back(g, true, false);
    // The grid is 2 x 150 + 4 = 304 mm wide, so seen from behind its left edge lies at 320 - 5 -
    // 304 = 11 mm, or 31.18 points.
    EXPECT_NEAR(back.x(), 31.18, 1e-9);
    back.next();
    // One column on is a cell and a gutter, 425.20 + 11.34 points.
    EXPECT_NEAR(back.x(), 31.18 + 436.54, 1e-9);
    EXPECT_EQ(back.column(), 2);
    back.next();  // the next row starts mirrored again
    EXPECT_NEAR(back.x(), 31.18, 1e-9);
    EXPECT_EQ(back.row(), 2);
    EXPECT_DOUBLE_EQ(back.y(), 283.46);
}

TEST(cell_walker, a_wide_sheet_back_face_row_start) {
    face_grid g{340, 10, 0, 100, 100, 5, 0, 1, 3, "mm"};
    // Each length is rounded before the subtraction: 963.78 - 28.35 - 3 x 283.46 - 2 x 14.17 =
    // 56.71. Converting the resulting 20 mm in one go would give 56.69, which the tolerance
    // rejects.
    EXPECT_NEAR(cell_walker(g, true, false).x(), 56.71, 1e-9);
}

TEST(cell_walker, top_down_starts_at_the_top_row_and_steps_down) {
    face_grid g{445, 10, 10, 100, 150, 5, 5, 2, 2, "mm"};
    cell_walker up(g, false, false);
    EXPECT_DOUBLE_EQ(up.y(), 28.35);
    cell_walker down(g, false, true);
    EXPECT_DOUBLE_EQ(down.y(), 467.72);  // P(155 + 10), the sum converted as a whole
    // The first step only crosses to the top row's second column; the second drops a row and its
    // gap, 155 mm or 439.37 points, to the 28.35 where the upward walk starts.
    down.next();
    down.next();
    EXPECT_NEAR(down.y(), 467.72 - 439.37, 1e-9);
}

// The turn goes by parity: a cell turns when its column (or row) number plus `ip` is even, so the
// back turns exactly those the front leaves alone.
TEST(cell_turned, rotate_turns_alternate_columns_or_rows) {
    struct row {
        const char* name;
        const char* row_col;
        int ip;
        std::vector<int> turned_columns;  // of three, on row 1
    };
    const row rows[] = {
        {"front, columns: the middle one", "Column", 0, {2}},
        {"back, columns: first and third", "Column", 1, {1, 3}},
        {"front, rows: row 1 not turned", "Row", 0, {}},
        {"back, rows: row 1 turned", "Row", 1, {1, 2, 3}},
        {"any other text turns nothing", "Diagonal", 0, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<int> turned;
        for (int c = 1; c <= 3; ++c)
            if (cell_turned(true, r.row_col, r.ip, c, 1)) turned.push_back(c);
        EXPECT_EQ(turned, r.turned_columns);
    }
    // Column 2 on the front would turn if the first argument were true.
    EXPECT_FALSE(cell_turned(false, "Column", 0, 2, 1));
}

// A colour name is looked up in `names` and gives the text at the same index of `values`. Stretch
// and an empty fill both give an empty value, a picture's file name stays as it is, and an unknown
// name falls back to None.
TEST(page_fill_value, fill_texts) {
    const QStringList names{"Stretch", "Gray 20", "None", "Jpeg"};
    const QStringList values{"Stretch", "0 0 0 .2", "None", "Jpeg"};
    struct row {
        const char* fill;
        const char* value;
    };
    const row rows[] = {
        {"Stretch", ""},       {"", ""},           {"wood.JPG", "wood.JPG"}, {"(0 .5 0 0)", "0 .5 0 0"},
        {"Gray 20", "0 0 0 .2"}, {"None", "None"}, {"Mauve", "None"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.fill);
        EXPECT_EQ(page_fill_value(r.fill, names, values), r.value);
    }
    EXPECT_EQ(sheet_colour_value("Gray 20", names, values), QString("0 0 0 .2"));
    // An opening parenthesis is enough to have the first and last characters cut off, so without a
    // closing one the final 0 is lost and a space remains.
    EXPECT_EQ(sheet_colour_value("(0 0.5 0 0", names, values), QString("0 0.5 0 "));
    // Unlike page_fill_value, an unknown name gives no value here rather than None.
    EXPECT_FALSE(sheet_colour_value("Mauve", names, values));
}

TEST(cmyk_components, fields_read_one_by_one) {
    EXPECT_EQ(Module1::cmyk_components("0 0 0 .2"), (std::vector<double>{0, 0, 0, 0.2}));
    EXPECT_EQ(Module1::cmyk_components("None"), (std::vector<double>{0, 0, 0, 0}));
    // The second of two adjacent spaces ends an empty field, which reads as 0 and pushes the later
    // numbers along by one.
    EXPECT_EQ(Module1::cmyk_components(".1  .2 .3"), (std::vector<double>{0.1, 0, 0.2, 0.3}));
}

// No intent and an unknown one differ: the first gives no value at all, the second -1. The numbers
// are not those of the ICC profile format, where perceptual is 0.
TEST(rendering_intent, pop_up_texts) {
    EXPECT_FALSE(rendering_intent("Rendering Intent None"));
    EXPECT_EQ(rendering_intent("Perceptual"), 1);
    EXPECT_EQ(rendering_intent("Saturation"), 3);
    EXPECT_EQ(rendering_intent("Absolute Calorimetric"), 0);
    EXPECT_EQ(rendering_intent("Relative Calorimetric"), 2);
    EXPECT_EQ(rendering_intent("Other"), -1);
}

TEST(sheet_outline, lines_through_the_middle_of_every_gutter) {
    face_grid g{340, 10, 10, 100, 150, 5, 5, 2, 3, "mm"};
    const std::vector<QLineF> lines = sheet_outline(g, false);
    // Three columns need four vertical lines, which come first, and two rows need three horizontal
    // ones.
    ASSERT_EQ(lines.size(), 7u);
    // The outer line lies half a gutter outside the cells, at 10 - 2.5 = 7.5 mm or 21.26 points,
    // and each further one adds the rounded step of 105 mm, 297.64.
    const double xs[] = {21.26, 318.90, 616.54, 914.18};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(lines[k].x1(), xs[k], 1e-9);
        EXPECT_DOUBLE_EQ(lines[k].y1(), 21.26);
        EXPECT_DOUBLE_EQ(lines[k].y2(), 900.00);
    }
    const double ys[] = {21.26, 460.63, 900.00};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(lines[4 + k].y1(), ys[k], 1e-9);
        EXPECT_DOUBLE_EQ(lines[4 + k].x1(), 21.26);
        // The far end is 322.5 mm converted as a whole, hence 914.17 against the 914.18 that the
        // added steps reach above.
        EXPECT_DOUBLE_EQ(lines[4 + k].x2(), 914.17);
    }
}

TEST(sheet_outline, back_face_outline_frames_the_mirrored_grid) {
    // Grid 10 from the left on a 340 sheet, three columns of 100 and gutters of 5: 310 wide,
    // so on the back its left edge lies at 340 - 10 - 310 = 20.
    face_grid g{340, 10, 10, 100, 150, 5, 5, 1, 3, "mm"};
    const std::vector<QLineF> back = sheet_outline(g, true);
    // A single row gets no horizontal lines, which leaves the four vertical ones; a single cell,
    // below, gets none at all.
    ASSERT_EQ(back.size(), 4u);
    EXPECT_DOUBLE_EQ(back.front().x1(), 49.61);  // P(17.5)
    EXPECT_TRUE(sheet_outline({340, 10, 10, 100, 150, 5, 5, 1, 1, "mm"}, false).empty());
}

TEST(horizontal_album, colour_fill_strips_of_the_worked_example) {
    cell_page_input in;
    in.side_o = true;
    in.binding = 28.35;
    in.album = {566.93, 425.2};
    in.image = {500, 400};
    const cell_page_layout out = horizontal_album().layout_page(in);
    ASSERT_EQ(out.strips.size(), 4u);
    // The margins are (566.93 - 500) / 2 = 33.465 and (425.2 - 400) / 2 = 12.6, with the binding
    // added to every x. The side strips take the full height and the other two only the image's
    // width, so no corner is filled twice.
    const QRectF strips[] = {{28.35, 0, 33.465, 425.2}, {561.815, 0, 33.465, 425.2}, {61.815, 0, 500, 12.6},
                             {61.815, 412.6, 500, 12.6}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(out.strips[k].x(), strips[k].x(), 1e-9);
        EXPECT_NEAR(out.strips[k].y(), strips[k].y(), 1e-9);
        EXPECT_NEAR(out.strips[k].width(), strips[k].width(), 1e-9);
        EXPECT_NEAR(out.strips[k].height(), strips[k].height(), 1e-9);
    }
    EXPECT_NEAR(out.image.x(), 61.815, 1e-9);
    EXPECT_NEAR(out.image.y(), 12.6, 1e-9);
    EXPECT_DOUBLE_EQ(out.image.width(), 500);
    EXPECT_DOUBLE_EQ(out.image.height(), 400);
}

TEST(horizontal_album, split_parts_lie_against_the_spine) {
    cell_page_input in;
    in.binding = 20;
    in.album = {500, 400};
    in.image = {450, 400};
    in.parts = 2;
    in.overlap = 14.17;
    in.side_o = true;
    const cell_page_layout o = horizontal_album().layout_page(in);
    ASSERT_EQ(o.strips.size(), 1u);  // right of the image only
    EXPECT_DOUBLE_EQ(o.strips[0].x(), 470);
    EXPECT_DOUBLE_EQ(o.strips[0].width(), 50);
    // The overlap runs into the binding on the left, while the outer edge stays at 20 + 450 = 470,
    // where the strip begins.
    EXPECT_DOUBLE_EQ(o.image.x(), 20 - 14.17);
    EXPECT_DOUBLE_EQ(o.image.width(), 450 + 14.17);
    in.side_o = false;
    const cell_page_layout e = horizontal_album().layout_page(in);
    ASSERT_EQ(e.strips.size(), 1u);
    EXPECT_DOUBLE_EQ(e.strips[0].x(), 0);
    EXPECT_DOUBLE_EQ(e.strips[0].width(), 50);
    EXPECT_DOUBLE_EQ(e.image.x(), 50);
    // With the spine on the right, the overlap runs past the album's 500 instead.
    EXPECT_DOUBLE_EQ(e.image.right(), 500 + 14.17);
}

TEST(horizontal_album, split_rect_of_the_worked_examples) {
    const horizontal_album hor;
    // 5 mm at 300 pixels to the inch, about 59.06 pixels.
    const double aext = 300 * 5 / 25.4;
    EXPECT_EQ(hor.split_rect({6000, 4000}, 2, 1, aext), QRect(0, 0, 3059, 4000));
    // 3000 - 59.06 and 3000 + 59.06 both lose their fraction, so this part ends at 5999.
    EXPECT_EQ(hor.split_rect({6000, 4000}, 2, 2, aext), QRect(2940, 0, 3059, 4000));
    EXPECT_EQ(hor.split_rect({6000, 4000}, 2, 2, 0), QRect(3000, 0, 3000, 4000));
    // With three parts the overlap is not applied.
    EXPECT_EQ(hor.split_rect({6000, 4000}, 3, 2, aext), QRect(2000, 0, 2000, 4000));
    EXPECT_EQ(hor.split_rect({6000, 4000}, 3, 3, aext), QRect(4000, 0, 2000, 4000));
    // An overlap beyond half the image stays inside it.
    EXPECT_EQ(hor.split_rect({100, 50}, 2, 2, 80), QRect(0, 0, 100, 50));
}

TEST(horizontal_album, part_box_and_cell) {
    const horizontal_album hor;
    EXPECT_EQ(hor.part_box({300, 200}, 2), QSizeF(150, 200));
    // The 10 widens the cell, while 15 and 5 both add to its height.
    EXPECT_EQ(hor.cell_size({200, 300}, 10, 15, 5), QSizeF(210, 320));
}

}  // namespace

/*
 * Checks how compute_sheet_geometry turns an album snapshot into a page size, margins, gutters and
 * grid offsets. The call works in both directions: it returns the geometry and also writes the
 * sheet size, counts and derived album size back into the snapshot it was given. The tests
 * therefore look at both, and a snapshot passed in twice carries the first result into the second
 * call. empty_grid_problem then reads the counts in a snapshot and tells whether a grid has no
 * cell to lay.
 */
#include <gtest/gtest.h>

#include "common/qt_print.h"

#include "zaduv/writer/album_orientation.h"
#include "zaduv/writer/album_sheet_geometry.h"

namespace {

// Millimetres throughout; an album page 200 x 300 with a 10 binding margin and a 15 description
// strip below it gives a cell of 210 x 315 unless a row says otherwise.
album_job_snapshot album_200_by_300() {
    // Sheet size, counts and outer margins stay unset here, so a row that sets none of them shows
    // what the computation fills in by itself: a sheet of 210.00 x 315.00 with one cell.
    album_job_snapshot s;
    s.m_alb_wd = "200";
    s.m_alb_ht = "300";
    s.m_bind_margin = 10;
    s.m_desc_loc = "At Bottom";
    s.m_desc_margin = 15;
    return s;
}

// The numbers are expected in the returned geometry, the strings in the snapshot after the call.
// Rows fill the fields by position, so a new field needs a value at the same place in each row.
struct geometry_case {
    const char* name;
    std::function<void(album_job_snapshot&)> set;
    double ps_w, ps_h, bm, dm, tdm, grid_left, grid_bottom, g_x;
    const char *sh_wd, *sh_ht, *columns, *rows;
};

TEST(compute_sheet_geometry, worked_examples) {
    const geometry_case cases[] = {
        {"one-cell sheet", [](album_job_snapshot&) {}, 210, 315, 10, 15, 0, 0, 0, 0, "210.00", "315.00", "1", "1"},
        {"description in the binding margin", [](album_job_snapshot& s) { s.m_desc_loc = "In Binding Margin"; },
         215, 300, 15, 0, 0, 0, 0, 0, "215.00", "300.00", "1", "1"},
        {"descriptions at top and bottom", [](album_job_snapshot& s) { s.m_desc_loc = "At Top & Bottom"; },
         210, 330, 10, 15, 15, 0, 0, 0, "210.00", "330.00", "1", "1"},
        {"counts fitted to the sheet",
         [](album_job_snapshot& s) {
             // Three cells and two gutters take 630 + 10 = 640 of the 650, and a fourth would not
             // fit; 315 goes once into 450. The 10 and 135 left over are halved into offsets of 5
             // and 67.5.
             s.m_sh_wd = "650";
             s.m_sh_ht = "450";
             s.m_gutter_x = s.m_gutter_y = 5;
         },
         210, 315, 10, 15, 0, (650 - 630 - 10) / 2.0, (450 - 315) / 2.0, 5, "650", "450", "3", "1"},
        {"auto rotate turns the sheet for more cells",
         [](album_job_snapshot& s) {
             // As typed the sheet holds 3 x 1 = 3 cells. Turned to 450 x 650 it holds 2 x 2 = 4,
             // using 425 of the width and 635 of the height, so the two sizes come back exchanged.
             s.m_sh_wd = "650";
             s.m_sh_ht = "450";
             s.m_gutter_x = s.m_gutter_y = 5;
             s.m_auto_rotate = true;
         },
         210, 315, 10, 15, 0, (450 - 420 - 5) / 2.0, (650 - 630 - 5) / 2.0, 5, "450", "650", "2", "2"},
        {"auto fit around typed counts and margins",
         [](album_job_snapshot& s) {
             // The margins count on both sides: 10 + 2 x 210 + 5 + 10 = 445 wide and 20 + 315 + 20
             // = 355 high.
             s.m_auto_fit = true;
             s.m_columns = "2";
             s.m_rows = "1";
             s.m_gutter_x = s.m_gutter_y = 5;
             s.m_left_margin = "10";
             s.m_top_margin = "20";
         },
         210, 315, 10, 15, 0, 10, 20, 5, "445.00", "355.00", "2", "1"},
        {"top margin puts the grid's top edge below the sheet's",
         [](album_job_snapshot& s) {
             s.m_sh_wd = "215";
             s.m_sh_ht = "675";
             s.m_rows = "2";
             s.m_gutter_y = 5;
             s.m_top_margin = "20";
         },
         210, 315, 10, 15, 0, 2.5, 20, 0, "215", "675", "1", "2"},
        {"centre page shares the free width among three cells",
         [](album_job_snapshot& s) {
             // The 20 left beside three cells of 210 is shared as 20 / 3 per cell, half on either
             // side, so the gutter is 20 / 3 and the left offset 20 / 6.
             s.m_sh_wd = "650";
             s.m_sh_ht = "315";
             s.m_columns = "3";
             s.m_centre_page = true;
         },
         210, 315, 10, 15, 0, 20.0 / 6, 0, 20.0 / 3, "650", "315", "3", "1"},
        {"centre page with one column",
         [](album_job_snapshot& s) {
             s.m_sh_wd = "650";
             s.m_sh_ht = "315";
             s.m_columns = "1";
             s.m_centre_page = true;
         },
         210, 315, 10, 15, 0, 220, 0, 0, "650", "315", "1", "1"},
        {"a sheet width alone is replaced by the one-cell sheet", [](album_job_snapshot& s) { s.m_sh_wd = "500"; },
         210, 315, 10, 15, 0, 0, 0, 0, "210.00", "315.00", "1", "1"},
    };
    const horizontal_album hor;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh snapshot for each row, because the call overwrites the counts and sizes that the
        // next row relies on being unset.
        album_job_snapshot s = album_200_by_300();
        c.set(s);
        const album_sheet_geometry g = compute_sheet_geometry(s, hor);
        EXPECT_DOUBLE_EQ(g.ps_w, c.ps_w);
        EXPECT_DOUBLE_EQ(g.ps_h, c.ps_h);
        EXPECT_DOUBLE_EQ(g.bm, c.bm);
        EXPECT_DOUBLE_EQ(g.dm, c.dm);
        EXPECT_DOUBLE_EQ(g.tdm, c.tdm);
        EXPECT_NEAR(g.grid_left, c.grid_left, 1e-9);
        EXPECT_NEAR(g.grid_bottom, c.grid_bottom, 1e-9);
        EXPECT_NEAR(g.g_x, c.g_x, 1e-9);
        EXPECT_EQ(s.m_sh_wd, c.sh_wd);
        EXPECT_EQ(s.m_sh_ht, c.sh_ht);
        EXPECT_EQ(s.m_columns, c.columns);
        EXPECT_EQ(s.m_rows, c.rows);
        EXPECT_FALSE(g.one_page_per_sheet);
    }
}

TEST(compute_sheet_geometry, auto_rotate_tie_turns_the_sheet_back_at_the_next_group) {
    album_job_snapshot s = album_200_by_300();
    s.m_desc_margin = 0;
    s.m_bind_margin = 0;
    s.m_alb_ht = "200";
    s.m_sh_wd = "600";
    s.m_sh_ht = "400";
    s.m_auto_rotate = true;
    const horizontal_album hor;
    compute_sheet_geometry(s, hor);  // 3 x 2 = 6 against 2 x 3 = 6: turned
    EXPECT_EQ(s.m_sh_wd, "400");
    // The snapshot now holds the turned 400 x 600 sheet, and 2 x 3 against 3 x 2 is a tie again,
    // so it is turned once more.
    compute_sheet_geometry(s, hor);
    EXPECT_EQ(s.m_sh_wd, "600");
}

TEST(compute_sheet_geometry, no_album_size_without_repeat_lays_one_page_per_sheet) {
    album_job_snapshot s;
    s.m_width = {300, 400, 100};
    s.m_height = {200, 200, 100};
    s.m_parts = {1, 2, 1};
    const album_sheet_geometry g = compute_sheet_geometry(s, horizontal_album());
    EXPECT_TRUE(g.one_page_per_sheet);
    EXPECT_TRUE(g.auto_size);
    EXPECT_EQ(s.m_rows, "1");
    EXPECT_EQ(s.m_columns, "1");
    // Parts of 1, 2 and 1 add up to four faces, numbered from 1.
    EXPECT_EQ(one_page_per_sheet_faces(s.m_parts), QStringList({"1", "2", "3", "4"}));
}

TEST(compute_sheet_geometry, no_album_size_with_repeat_takes_the_first_image_split_across_the_width) {
    album_job_snapshot s;
    s.m_repeat_pages = true;
    s.m_width = {400};
    s.m_height = {300};
    s.m_parts = {2};
    const album_sheet_geometry g = compute_sheet_geometry(s, horizontal_album());
    EXPECT_FALSE(g.one_page_per_sheet);
    // 400 across two parts gives 200, written with two decimals because it was computed.
    EXPECT_EQ(s.m_alb_wd, "200.00");
    EXPECT_EQ(s.m_alb_ht, "300");
}

TEST(empty_grid_problem, refuses_zero_rows_or_columns) {
    album_job_snapshot s;
    s.m_rows = "1";
    s.m_columns = "1";
    EXPECT_FALSE(empty_grid_problem(s));
    s.m_columns = "0";
    EXPECT_TRUE(empty_grid_problem(s));
    album_job_snapshot cell_larger_than_sheet = album_200_by_300();
    // Both sizes are needed: a width alone would be replaced by the one-cell sheet and the grid
    // would not be empty.
    cell_larger_than_sheet.m_sh_wd = "100";
    cell_larger_than_sheet.m_sh_ht = "100";
    compute_sheet_geometry(cell_larger_than_sheet, horizontal_album());
    EXPECT_EQ(cell_larger_than_sheet.m_columns, "0");
    EXPECT_TRUE(empty_grid_problem(cell_larger_than_sheet));
}

}  // namespace

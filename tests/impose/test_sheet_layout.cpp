// Sheet grid, scaling, quarter turns, margins and gutters, with the worked examples.
#include <gtest/gtest.h>

#include "impose/sheet_layout.h"

namespace {

// Checks how the grid of a sheet side is worked out, in two stages. sheet_grid scales the page,
// counts columns and rows, may turn the cells and centres the grid; place_grid then applies gutter
// lists, typed margins and centring. The tests of the first stage mostly start from custom_sheet
// and change a few settings; those of the second feed place_grid a ready layout from columns_of,
// so they do not depend on the counting. Lengths are in points.
constexpr double a4_w = 595.28, a4_h = 841.89;
constexpr double mm5 = 14.17, mm10 = 28.35;  // as Module1::points gives them

// Sheet 320 x 475 mm, print 315 x 450 mm, cut marks of 1 mm length and offset, nothing typed.
impose_settings custom_sheet() {
    impose_settings s;
    s.sheet_width_pt = 907.09;
    s.sheet_height_pt = 1346.46;
    s.print_width_pt = 892.91;
    s.print_height_pt = 1275.59;
    s.cut_mark_length_pt = 2.83;
    s.cut_mark_offset_pt = 2.83;
    s.duplex = false;
    return s;
}

sheet_layout grid_of(const impose_settings& s, double w, double h, int pages = 1) {
    auto outcome = sheet_grid(s, w, h, pages);
    // ASSERT cannot be used in a function that returns a value; an empty layout is reported here
    // and replaced by a default one, so the caller's checks still run.
    EXPECT_TRUE(outcome.layout) << outcome.problem.toStdString();
    return outcome.layout.value_or(sheet_layout{});
}

TEST(sheet_grid, a4_pages_on_the_custom_sheet_turn_a_quarter_for_two_rows) {
    const auto l = grid_of(custom_sheet(), a4_w, a4_h);
    EXPECT_NEAR(l.osx, 907.09, 1e-9);
    EXPECT_NEAR(l.osy, 1346.46, 1e-9);
    // 892.91 less the 5.66 of mark length and offset, plus 1, is 888.25, and 1275.59 gives 1270.93
    // likewise. Upright, that holds one A4 page; turned, 888.25 / 841.89 gives one column and
    // 1270.93 / 595.28 two rows, so the turn wins.
    EXPECT_NEAR(l.opx, 888.25, 1e-9);
    EXPECT_NEAR(l.opy, 1270.93, 1e-9);
    EXPECT_EQ(l.pmode, 'l');
    EXPECT_EQ(l.ocol, 1);
    EXPECT_EQ(l.orow, 2);
    EXPECT_NEAR(l.cw, a4_h, 1e-9);
    EXPECT_NEAR(l.ch, a4_w, 1e-9);
    // The grid is centred on the sheet, not on the print area: (907.09 - 841.89) / 2 = 32.60.
    EXPECT_NEAR(l.plm, 32.60, 0.005);
    EXPECT_NEAR(l.pbm, 77.95, 0.005);
}

TEST(sheet_grid, counts_orientation_and_typed_values) {
    struct Case {
        const char* name;
        impose_settings s;
        double w, h;
        int ocol, orow;
        char pmode;
        double cw, ch;
    };
    impose_settings exact;  // a print width of exactly three pages, tolerance added
    exact.sheet_width_pt = exact.print_width_pt = 600;
    exact.sheet_height_pt = exact.print_height_pt = 300;
    exact.cut_marks = false;
    impose_settings tie = exact;  // 2 x 2 upright, 1 x 4 turned
    tie.print_width_pt = 249;
    tie.print_height_pt = 449;
    impose_settings truncated = exact;
    truncated.rows = 2.9;
    // The row count comes from the upright page, 500 / 200 = 2, though the turned cells are 100
    // high. pmode stays p while cw and ch are swapped, so pmode alone does not tell how the cells
    // lie.
    impose_settings forced = exact;  // "Rotate" with two columns typed
    forced.auto_rotate = rotation_choice::rotate;
    forced.columns = 2;
    forced.print_height_pt = 500;
    const Case cases[] = {
        {"exact width holds n columns", exact, 200, 300, 3, 1, 'p', 200, 300},
        {"equal capacity keeps the pages upright", tie, 100, 200, 2, 2, 'p', 100, 200},
        {"a typed count is truncated", truncated, 200, 100, 3, 2, 'p', 200, 100},
        {"Rotate turns the cells, counts from the upright page", forced, 100, 200, 2, 2, 'p', 200, 100},
    };
    for (const auto& c : cases) {
        const auto l = grid_of(c.s, c.w, c.h);
        EXPECT_EQ(l.ocol, c.ocol) << c.name;
        EXPECT_EQ(l.orow, c.orow) << c.name;
        EXPECT_EQ(l.pmode, c.pmode) << c.name;
        EXPECT_NEAR(l.cw, c.cw, 1e-9) << c.name;
        EXPECT_NEAR(l.ch, c.ch, 1e-9) << c.name;
    }
}

TEST(sheet_grid, fit_to_page_with_rows_only_may_enlarge) {
    auto s = custom_sheet();
    s.fit_to_page = true;
    s.rows = 2;
    s.yg.pieces_pt = {mm5};
    const auto l = grid_of(s, 200, 300);
    // The gap between the rows is part of the divisor, so the factor is 1270.93 / 614.17, about
    // 2.07. It scales the width too, as no columns are typed.
    const double factor = 1270.93 / (2 * 300 + mm5);
    EXPECT_GT(factor, 1);
    EXPECT_NEAR(l.page_w, 200 * factor, 1e-9);
    EXPECT_NEAR(l.page_h, 300 * factor, 1e-9);
}

TEST(sheet_grid, fit_to_page_uses_the_typed_rows_unrounded) {
    auto s = custom_sheet();
    s.fit_to_page = true;
    s.rows = 2.9;
    s.auto_rotate = rotation_choice::none;
    const auto l = grid_of(s, 200, 300);
    // 2.9 divides the height as typed and gives a page 438.25 high, while the grid gets the whole
    // number, 2.
    EXPECT_NEAR(l.page_h, 300 * 1270.93 / (2.9 * 300), 1e-9);
    EXPECT_EQ(l.orow, 2);
}

TEST(sheet_grid, fit_eight_a4_pages_on_one_sheet) {
    auto s = custom_sheet();
    s.fit_page = true;
    s.no_pg = 1;
    // At 49 % the page is 291.69 by 412.53, which goes three times into 888.25 and three times
    // into 1270.93: nine cells for eight pages.
    EXPECT_EQ(sheet_grid(s, a4_w, a4_h, 8).fit_percent, 49);
    const auto l = grid_of(s, a4_w, a4_h, 8);
    EXPECT_NEAR(l.page_w, 291.69, 0.005);
    EXPECT_NEAR(l.page_h, 412.53, 0.005);
    EXPECT_EQ(l.ocol, 3);
    EXPECT_EQ(l.orow, 3);
    EXPECT_EQ(l.pmode, 'p');
}

TEST(sheet_grid, two_sided_fit_needs_half_the_cells_rounded_up) {
    auto seven = custom_sheet();
    seven.fit_page = true;
    seven.no_pg = 1;
    seven.duplex = true;
    auto four = seven;
    four.duplex = false;
    // Seven pages take four cells when both sides are printed, as many as four pages one-sided.
    EXPECT_EQ(sheet_grid(seven, a4_w, a4_h, 7).fit_percent, sheet_grid(four, a4_w, a4_h, 4).fit_percent);
}

TEST(sheet_grid, fit_is_bounded_for_one_page_no_sheets_and_huge_gutters) {
    auto one = custom_sheet();
    one.fit_page = true;
    one.no_pg = 1;
    // One page on one sheet: the page fills the print area instead of a scale of 0.
    EXPECT_EQ(sheet_grid(one, a4_w, a4_h, 1).fit_percent, 149);
    auto none = one;
    none.no_pg = 0;  // below one sheet counts as one
    EXPECT_EQ(sheet_grid(none, a4_w, a4_h, 8).fit_percent, 49);
    // Gutters wider than the sheet keep a second column or row out at whatever scale, so 40 pages
    // cannot go on one sheet and the search has to end with a message.
    auto wide = one;
    wide.xg.pieces_pt = {2000};
    wide.yg.pieces_pt = {2000};
    EXPECT_EQ(sheet_grid(wide, a4_w, a4_h, 40).problem, "Sheet size is small.");
}

TEST(sheet_grid, scale_by_percent_or_length) {
    auto half = custom_sheet();
    half.scale_x = scale_field{50, 0};
    half.percent = true;
    auto l = grid_of(half, 200, 300);
    EXPECT_NEAR(l.page_w, 100, 1e-9);
    EXPECT_NEAR(l.page_h, 150, 1e-9);

    auto length = custom_sheet();
    // A length sets the width and the height follows in proportion, 300 * 283.46 / 200 = 425.19,
    // until a second length is given for it.
    length.scale_x = scale_field{100, 283.46};  // 100 mm
    l = grid_of(length, 200, 300);
    EXPECT_NEAR(l.page_w, 283.46, 1e-9);
    EXPECT_NEAR(l.page_h, 300 * 283.46 / 200, 1e-9);

    auto both = length;
    both.scale_y = scale_field{50, 141.73};
    l = grid_of(both, 200, 300);
    EXPECT_NEAR(l.page_w, 283.46, 1e-9);
    EXPECT_NEAR(l.page_h, 141.73, 1e-9);
}

TEST(sheet_grid, early_ends) {
    auto none_typed = custom_sheet();
    none_typed.fit_to_page = true;
    EXPECT_EQ(sheet_grid(none_typed, a4_w, a4_h, 1).problem, "Please enter the number of rows and/or columns");
    auto no_columns = custom_sheet();
    no_columns.columns = 0;
    no_columns.auto_rotate = rotation_choice::none;  // typing a count unticks "Rotate"
    EXPECT_EQ(sheet_grid(no_columns, a4_w, a4_h, 1).problem, "Sheet size is small.");
    auto fitted_then_small = no_columns;  // the percentage found stays for the window to show
    fitted_then_small.fit_page = true;
    fitted_then_small.no_pg = 1;
    const auto fitted = sheet_grid(fitted_then_small, a4_w, a4_h, 8);
    EXPECT_EQ(fitted.problem, "Sheet size is small.");
    EXPECT_EQ(fitted.fit_percent, 49);
    auto zero_scale = custom_sheet();
    zero_scale.scale_x = scale_field{0, 0};
    zero_scale.percent = true;
    EXPECT_EQ(sheet_grid(zero_scale, a4_w, a4_h, 1).problem, "Sheet size is small.");
    EXPECT_FALSE(sheet_grid(custom_sheet(), 2000, 3000, 1).layout);
    auto crowded = custom_sheet();
    crowded.columns = crowded.rows = 1000;
    crowded.auto_rotate = rotation_choice::none;
    EXPECT_EQ(sheet_grid(crowded, a4_w, a4_h, 1).problem, "Too many pages on one sheet side.");
}

// A grid of `ocol` columns of 283.46 on the custom sheet, for the margin stage alone.
sheet_layout columns_of(int ocol, double cw = 283.46) {
    sheet_layout l;
    l.osx = 907.09;
    l.osy = 1346.46;
    l.ocol = ocol;
    l.orow = 3;
    l.cw = cw;
    l.ch = 300;
    // Centred as if there were no gutters; place_grid has to correct these margins when gaps take
    // up room.
    l.plm = (l.osx - ocol * cw) / 2;
    l.pbm = (l.osy - 3 * 300) / 2;
    return l;
}

// The flag true marks a list of gaps; false, as in the first case below, a single gutter.
gutter_field listed(std::vector<double> pieces) { return {std::move(pieces), true}; }

TEST(place_grid, gutter_lists) {
    struct Case {
        const char* name;
        gutter_field xg;
        int ocol;
        std::vector<double> gax;
    };
    const Case cases[] = {
        {"a single gutter makes no list", {{mm5}, false}, 4, {}},
        {"missing pieces repeat the last", listed({mm5, mm10}), 4, {mm5, mm10, mm10}},
        {"pieces beyond the gaps are ignored", listed({mm5, mm10}), 2, {mm5}},
        {"one column has no gap", listed({mm5, mm10}), 1, {}},
        {"a leading comma is a gap of 0", listed({0, mm5}), 3, {0, mm5}},
    };
    for (const auto& c : cases) {
        impose_settings s;
        s.duplex = false;
        s.xg = c.xg;
        auto l = columns_of(c.ocol, 100);
        l.ogx = c.xg.single_pt();
        place_grid(l, s);
        EXPECT_EQ(l.gax, c.gax) << c.name;
        double sum = 0;
        for (double g : c.gax) sum += g;
        // A single gutter stays in ogx and leaves gutter_x at 0; a list is summed in gutter_x.
        EXPECT_NEAR(l.gutter_x, sum, 1e-9) << c.name;
        EXPECT_NEAR(l.plmb, l.plm, 1e-9) << c.name;
    }
    impose_settings s;
    s.xg = listed({mm5, mm10});
    auto l = columns_of(4, 100);
    place_grid(l, s);
    // Four columns have three gaps: 14.17 + 28.35 + 28.35 = 70.87, the last piece repeated.
    EXPECT_NEAR(l.gutter_x, 70.87, 1e-9);
}

TEST(place_grid, back_side_margin_mirrors_a_typed_left_margin) {
    impose_settings s;
    s.duplex = true;
    s.xg = {{mm5}, false};
    s.left_margin_pt = mm10;
    auto l = columns_of(2);
    l.ogx = mm5;
    place_grid(l, s);
    EXPECT_NEAR(l.plm, 28.35, 1e-9);
    // The back margin is what the front leaves on the right, 907.09 - 28.35 - 2 * 283.46 - 14.17 =
    // 297.65, so that cells lie back to back.
    EXPECT_NEAR(l.plmb, 297.65, 0.005);
}

TEST(place_grid, centring_options) {
    impose_settings centre;
    centre.centre_page = true;
    auto l = columns_of(3, 200);
    l.osx = 900;
    place_grid(l, centre);
    // 900 - 3 * 200 leaves 300: a gap of 100 between columns and half a gap at either edge.
    EXPECT_NEAR(l.ogx, 100, 1e-9);
    EXPECT_NEAR(l.plm, 50, 1e-9);
    EXPECT_NEAR(l.plmb, 50, 1e-9);

    impose_settings equal;
    equal.equal_margins = true;
    for (const auto& s : {equal, [] {
                              impose_settings both;
                              both.centre_page = both.equal_margins = true;
                              return both;
                          }()}) {
        l = columns_of(3, 200);
        l.osx = 900;
        place_grid(l, s);
        // The same 300 in four equal parts, two gaps and two margins. With both options on, equal
        // margins win.
        EXPECT_NEAR(l.ogx, 75, 1e-9);
        EXPECT_NEAR(l.plm, 75, 1e-9);
        EXPECT_NEAR(l.plmb, 75, 1e-9);
    }
}

TEST(place_grid, a_row_gutter_list_recentres_the_bottom_margin_unless_typed) {
    impose_settings s;
    s.yg = listed({mm5, mm10});
    auto l = columns_of(1);
    place_grid(l, s);
    EXPECT_NEAR(l.gutter_y, mm5 + mm10, 1e-9);
    // The gaps take 42.52 of the height, so the centred margin drops from 223.23 to 201.97.
    EXPECT_NEAR(l.pbm, (1346.46 - 900 - mm5 - mm10) / 2, 1e-9);
    s.bottom_margin_pt = mm10;
    l = columns_of(1);
    place_grid(l, s);
    EXPECT_NEAR(l.pbm, mm10, 1e-9);
}

}  // namespace

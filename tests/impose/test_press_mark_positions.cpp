// Where the cut, fold and spine marks, the sheet centre lines, the OPA circles and the job
// description go, and the description's variables.
#include <gtest/gtest.h>

#include <algorithm>

#include "impose/job_description.h"
#include "impose/press_marks.h"
#include "shared/module1.h"

namespace {

// Checks where press marks and the job description go, in points with y upward. cut_mark_lines
// works in the coordinates of one cell and gives a side's trim marks first, then folds, then
// spine, an order the expected lists depend on; centre lines, circles and the description use
// sheet coordinates. The helpers build a bare grid and pick one side's marks out of the result.
// Nothing is drawn: computed lines and points are compared with worked numbers.
sheet_layout cell_grid(double cw, double ch, int ocol = 1, int orow = 1, char pmode = 'p') {
    sheet_layout l;
    l.cw = cw;
    l.ch = ch;
    l.ocol = ocol;
    l.orow = orow;
    l.pmode = pmode;
    return l;
}

// Positions along the bottom side (lines from y = -blo downward).
std::vector<double> bottom_positions(const std::vector<mark_line>& lines, double blo) {
    // A bottom mark is upright and starts at exactly -blo, while a top mark starts above the cell,
    // so the start point tells them apart.
    std::vector<double> at;
    for (const auto& line : lines)
        if (line.x0 == line.x1 && line.y0 == -blo) at.push_back(line.x0);
    return at;
}

std::vector<double> left_positions(const std::vector<mark_line>& lines, double blo) {
    std::vector<double> at;
    for (const auto& line : lines)
        if (line.y0 == line.y1 && line.x0 == -blo) at.push_back(line.y0);
    return at;
}

void expect_near_all(const std::vector<double>& got, const std::vector<double>& expected, const char* name) {
    // The sizes have to agree before expected[i] is read; ASSERT returns from this helper only,
    // and the calling test goes on.
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-9) << name << " mark " << i;
}

TEST(cut_marks, fold_counts_divide_the_trimmed_length) {
    struct Case {
        const char* name;
        double fold_h;
        std::vector<double> bottom;
    };
    const Case cases[] = {
        {"two folds", 2, {10, 190, 70, 130}},
        {"the fraction dropped", 2.9, {10, 190, 70, 130}},
        {"zero", 0, {10, 190}},
        {"negative", -3, {10, 190}},
    };
    for (const auto& c : cases) {
        auto l = cell_grid(200, 300);
        // The 10 in bl_x moves the trims to 10 and 190, and two folds cut the 180 between them
        // into three parts of 60, at 70 and 130. A count of 2.9 is truncated to 2.
        l.bl_x = l.bl_y = 10;
        impose_settings s;
        s.fold_h = c.fold_h;
        expect_near_all(bottom_positions(cut_mark_lines(l, s, 1, 1), 0), c.bottom, c.name);
    }
    auto l = cell_grid(200, 300);
    l.bl_x = l.bl_y = 9;
    impose_settings s;
    s.fold_v = 3;
    expect_near_all(left_positions(cut_mark_lines(l, s, 1, 1), 0), {9, 291, 79.5, 150, 220.5}, "three folds");
}

TEST(cut_marks, turned_pages_swap_the_fold_counts_and_move_the_spine) {
    auto l = cell_grid(300, 200, 1, 1, 'l');
    l.bll = 5;
    impose_settings s;
    s.fold_h = 1;
    s.spine_pt = 28.35;
    const auto lines = cut_mark_lines(l, s, 1, 1);
    // In mode l the count in fold_h acts on the left side, where 200 gives a fold at 100. The
    // spine of 28.35 is centred there too, 14.175 to either side, with a second pair 22.68 further
    // out.
    expect_near_all(left_positions(lines, 0), {0, 200, 100, 100 - 14.175, 100 + 14.175, 100 - 36.855, 100 + 36.855},
                    "left side of a turned page");
    expect_near_all(bottom_positions(lines, 0), {0, 300}, "bottom side of a turned page");
}

TEST(cut_marks, spine_marks_cross_the_middle_of_the_width) {
    auto l = cell_grid(400, 300);
    l.bll = 5;
    impose_settings s;
    s.spine_pt = 28.35;  // 10 mm
    expect_near_all(bottom_positions(cut_mark_lines(l, s, 1, 1), 0), {0, 400, 185.825, 214.175, 163.145, 236.855},
                    "spine");
    for (double none : {0.0, -28.35}) {
        s.spine_pt = none;
        EXPECT_EQ(bottom_positions(cut_mark_lines(l, s, 1, 1), 0).size(), 2u) << none;
    }
}

TEST(cut_marks, outer_sides_only_unless_inner) {
    auto l = cell_grid(100, 100, 3, 3);
    l.blo = 3;
    l.bll = 5;
    impose_settings s;
    EXPECT_TRUE(cut_mark_lines(l, s, 2, 2).empty());
    const auto left_only = cut_mark_lines(l, s, 1, 2);
    // Column 1, row 2 touches the outside of the grid on the left only. Its two marks, one at each
    // trim height, run from -blo = -3 to -(blo + bll) = -8.
    ASSERT_EQ(left_only.size(), 2u);
    EXPECT_EQ(left_only[0].x0, -3);
    EXPECT_EQ(left_only[0].x1, -8);
    s.inner = true;
    EXPECT_EQ(cut_mark_lines(l, s, 2, 2).size(), 8u);
    s.inner = false;
    auto one = cell_grid(100, 100);
    EXPECT_EQ(cut_mark_lines(one, s, 1, 1).size(), 8u);
}

TEST(cut_marks, top_down_gives_row_one_its_top_side) {
    auto l = cell_grid(100, 100, 1, 3);
    l.blo = 2;
    l.bll = 4;
    impose_settings s;
    s.top_down = true;
    const auto has_top = [](const std::vector<mark_line>& lines) {
        // Top marks start blo above the cell and are bll long, 100 + 2 = 102 to 106; bottom marks
        // mirror them from -2 to -6.
        return std::any_of(lines.begin(), lines.end(), [](const mark_line& m) { return m.y0 == 102 && m.y1 == 106; });
    };
    const auto has_bottom = [](const std::vector<mark_line>& lines) {
        return std::any_of(lines.begin(), lines.end(), [](const mark_line& m) { return m.y0 == -2 && m.y1 == -6; });
    };
    // Row numbers follow the laying-out order: with top_down, row 1 is the topmost and row 3
    // carries the bottom marks.
    EXPECT_TRUE(has_top(cut_mark_lines(l, s, 1, 1)));
    EXPECT_FALSE(has_bottom(cut_mark_lines(l, s, 1, 1)));
    EXPECT_TRUE(has_bottom(cut_mark_lines(l, s, 1, 3)));
    s.top_down = false;
    EXPECT_TRUE(has_bottom(cut_mark_lines(l, s, 1, 1)));
    EXPECT_TRUE(has_top(cut_mark_lines(l, s, 1, 3)));
}

TEST(cut_marks, a_negative_offset_starts_inside_the_cell) {
    auto l = cell_grid(100, 100);
    l.blo = -5;
    l.bll = 8;
    const auto lines = cut_mark_lines(l, impose_settings{}, 1, 1);
    EXPECT_EQ(lines.front().x0, 5);
    EXPECT_EQ(lines.front().x1, -3);
}

TEST(cmyk_text, fields_missing_or_not_numbers_count_zero) {
    EXPECT_EQ(Module1::cmyk_components("0 1 1"), (std::vector<double>{0, 1, 1, 0}));
    EXPECT_EQ(Module1::cmyk_components("None"), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(Module1::cmyk_components("0 0 0 .2"), (std::vector<double>{0, 0, 0, 0.2}));
}

TEST(sheet_centre, lines_cut_the_sheet_into_equal_parts) {
    sheet_layout l;
    l.osx = 900;
    l.osy = 600;
    l.ocol = 3;
    l.orow = 2;
    l.plm = l.pbm = 10;
    // 900 / 3 puts upright lines at 300 and 600, and 600 / 2 a level one at 300, from edge to
    // edge. The margins of 10 do not shift them, and upright lines come first.
    const auto lines = sheet_centre_lines(l);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ((std::vector<double>{lines[0].x0, lines[0].y0, lines[0].x1, lines[0].y1}),
              (std::vector<double>{300, 0, 300, 600}));
    EXPECT_EQ(lines[1].x0, 600);
    EXPECT_EQ((std::vector<double>{lines[2].x0, lines[2].y0, lines[2].x1, lines[2].y1}),
              (std::vector<double>{0, 300, 900, 300}));
    l.ocol = l.orow = 1;
    EXPECT_TRUE(sheet_centre_lines(l).empty());
}

TEST(opa, default_circles_on_the_custom_sheet) {
    impose_settings s;
    s.sheet_width_pt = 907.09;
    s.sheet_height_pt = 1346.46;
    s.opa_radius_pt = 5.67;
    s.s_margin_pt = 8.5;
    s.t_margin_pt = 35.43;
    // Each centre is margin plus radius in from the sheet's edge: 8.5 + 5.67 = 14.17 across and
    // 35.43 + 5.67 = 41.1 up. The far side is measured from the sheet size, 907.09 - 14.17 =
    // 892.92; the bottom pair comes first.
    const auto c = opa_centres(s);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_NEAR(c[0].x, 14.17, 1e-9);
    EXPECT_NEAR(c[0].y, 41.1, 1e-9);
    EXPECT_NEAR(c[1].x, 892.92, 1e-9);
    EXPECT_NEAR(c[1].y, 41.1, 1e-9);
    EXPECT_NEAR(c[2].x, 14.17, 1e-9);
    EXPECT_NEAR(c[3].x, 892.92, 1e-9);
    EXPECT_NEAR(c[3].y, 1305.36, 1e-9);
}

TEST(job_description, variables) {
    struct Case {
        const char* text;
        description_values v;
        const char* expanded;
    };
    // [stackpage] expands to nothing, and a space inside the brackets leaves the text as it
    // stands. The file name is put in before the date, so a [date] within a name is expanded as
    // well.
    const Case cases[] = {
        {"[filename]     Page : [page]", {"book.pdf", "05-03-2024", 3, 6, 1}, "book.pdf     Page : 3"},
        {"[pageof]", {"b.pdf", "", 2, 6, 1}, "2 of 6"},
        {"[page] / [pageof]", {"b.pdf", "", 3, 6, 1}, "3 / 3 of 6"},
        {"Stack [stack]/[stackpage]", {"b.pdf", "", 5, 6, 1}, "Stack 1/"},
        {"[page][page] [ page]", {"b.pdf", "", 4, 6, 1}, "44 [ page]"},
        {"[date] [filename]", {"[date].pdf", "05-03-2024", 1, 1, 1}, "05-03-2024 05-03-2024.pdf"},
    };
    for (const auto& c : cases) EXPECT_EQ(expand_job_description(c.text, c.v), c.expanded) << c.text;
}

TEST(job_description, origin_beside_or_below_the_grid_on_the_sheet) {
    struct Case {
        const char* name;
        double cw, sheet_w, plm, pbm, text_width;
        description_origin turned, level;
    };
    // In the first case the grid ends at 50 + 3 * 200 = 650. Mark offset and length add 5.66 and
    // the text 10 + 2.2, so the turned text stands at 667.86 across and 40 + 17.86 = 57.86 up; the
    // level text lies at 40 - 17.86 = 22.14 and starts at 650 - 5.66 - 120 = 524.34. In the
    // second, 1285.66 would leave the sheet and is held at 1275.6 - 2.2 = 1273.4.
    const Case cases[] = {
        {"room beside and below the grid", 200, 800, 50, 40, 120, {667.86, 57.86, true}, {524.34, 22.14, false}},
        // A grid that fills the sheet leaves no room: the description moves in to the sheet's edges.
        {"a grid filling the sheet", 420, 1275.6, 7.8, 4, 1400, {1273.4, 21.86, true}, {0, 2.2, false}},
    };
    for (const auto& c : cases) {
        auto l = cell_grid(c.cw, 300, 3, 1);
        l.osx = c.sheet_w;
        l.osy = 700;
        l.plm = c.plm;
        l.pbm = c.pbm;
        l.blo = l.bll = 2.83;
        const auto left = grid_left(l, false, 1);
        const auto turned = description_at(l, description_place::bottom_right, left, 10, -2.2, c.text_width);
        const auto level = description_at(l, description_place::right_bottom, left, 10, -2.2, c.text_width);
        for (const auto& [got, expected] : {std::pair{turned, c.turned}, std::pair{level, c.level}}) {
            EXPECT_NEAR(got.x, expected.x, 1e-9) << c.name;
            EXPECT_NEAR(got.y, expected.y, 1e-9) << c.name;
            EXPECT_EQ(got.turned, expected.turned) << c.name;
        }
    }

    auto l = cell_grid(200, 300, 3, 1);
    l.osx = 800;
    l.plm = 50;
    l.gax = {14.17, 28.35};
    l.gutter_x = 42.52;
    EXPECT_NEAR(description_at(l, description_place::right_bottom, 50, 10, -2.2, 0).x, 692.52, 1e-9);
    l.plmb = 80;
    // Side 2 of a two-sided job starts from plmb; side 3, or side 2 of a one-sided job, from plm.
    EXPECT_NEAR(grid_left(l, true, 2), 80, 1e-9);
    EXPECT_NEAR(grid_left(l, true, 3), 50, 1e-9);
    EXPECT_NEAR(grid_left(l, false, 2), 50, 1e-9);
}

}  // namespace

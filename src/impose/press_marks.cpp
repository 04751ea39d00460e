/*
 * Works out the marks of a sheet side as plain coordinates, then strokes or fills them on the
 * engine's page. Cut marks are computed relative to one cell and moved into place by a
 * translation, while centre lines and circles are computed in sheet coordinates. Each draw
 * function takes its positions from the matching pure function, so a change of geometry belongs
 * there.
 */
#include "impose/press_marks.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "pdf/pdf_engine.h"
#include "shared/module1.h"

namespace {

constexpr int device_cmyk = 1;
constexpr int fill = 3;

// Fractions are dropped, so 2.9 gives 2; anything below 1, NaN or infinite gives 0. The cap at
// 1000 comes before the cast, which keeps a huge number from overflowing the int.
int fold_count(double typed) {
    const double count = std::trunc(typed);
    return count >= 1 && std::isfinite(count) ? static_cast<int>(std::min(count, 1000.0)) : 0;
}

// The marks of one side at positions p along it: trim lines, fold lines, spine lines.
std::vector<double> positions_along(double length, double bl, int folds, bool spine, double spine_pt) {
    std::vector<double> at{bl, length - bl};
    // Folds divide the trimmed length, not the whole cell: length 100, bleed 10 and one fold give
    // a step of 80 / 2 = 40 and a fold at 50, between the trims at 10 and 90.
    const double step = (length - bl - bl) / (folds + 1);
    double p = bl;
    for (int k = 1; k <= folds; ++k) at.push_back(p += step);
    if (spine && spine_pt > 0) {
        const double h = std::abs(spine_pt) / 2;
        // The outer spine lines stand 8 mm beyond the inner ones.
        const double g = h + Module1::val(Module1::mm(8));
        at.insert(at.end(), {length / 2 - h, length / 2 + h, length / 2 - g, length / 2 + g});
    }
    return at;
}

}  // namespace

std::vector<mark_line> cut_mark_lines(const sheet_layout& l, const impose_settings& s, int col, int row) {
    // The spine flag follows fold_h: it goes to the horizontal edges when upright and to the
    // vertical edges otherwise, so both kinds of mark share the same edges.
    const bool upright = l.pmode == 'p' || l.pmode == 'P';
    // fold_h always divides the page's own width and fold_v its height, turned or not.
    const int side_folds = fold_count(upright ? s.fold_v : s.fold_h);
    const int end_folds = fold_count(upright ? s.fold_h : s.fold_v);
    const double blo = l.blo, bll = l.bll;
    std::vector<mark_line> lines;
    const auto vertical_side = [&](double near_x, double far_x) {
        for (double p : positions_along(l.ch, l.bl_y, side_folds, !upright, s.spine_pt))
            lines.push_back({near_x, p, far_x, p});
    };
    const auto horizontal_side = [&](double near_y, double far_y) {
        for (double p : positions_along(l.cw, l.bl_x, end_folds, upright, s.spine_pt))
            lines.push_back({p, near_y, p, far_y});
    };
    // Marks start blo outside the cell and run bll further out, so they never enter the cell as
    // long as the offset is not negative.
    const auto bottom = [&] { horizontal_side(-blo, -blo - bll); };
    const auto top = [&] { horizontal_side(l.ch + blo, l.ch + blo + bll); };
    // Without inner marks a cell is marked only on edges that lie on the outside of the grid. In a
    // 3 x 3 grid the middle cell gets none, and a single column gets both sides.
    if (s.inner || col == 1) vertical_side(-blo, -blo - bll);
    if (s.inner || col == l.ocol) vertical_side(l.cw + blo, l.cw + blo + bll);
    // Rows count in laying-out order, so with top_down row 1 is the top row and its outer edge is
    // the upper one.
    if (s.inner || row == 1) s.top_down ? top() : bottom();
    if (s.inner || row == l.orow) s.top_down ? bottom() : top();
    return lines;
}

std::vector<mark_line> sheet_centre_lines(const sheet_layout& l) {
    // Only inner divisions are drawn: a sheet 900 wide with 3 columns gets lines at 300 and 600,
    // and one column gets none.
    std::vector<mark_line> lines;
    for (int i = 1; i < l.ocol; ++i) lines.push_back({l.osx / l.ocol * i, 0, l.osx / l.ocol * i, l.osy});
    for (int j = 1; j < l.orow; ++j) lines.push_back({0, l.osy / l.orow * j, l.osx, l.osy / l.orow * j});
    return lines;
}

std::vector<opa_circle> opa_centres(const impose_settings& s) {
    const double r = s.opa_radius_pt;
    // The disc's edge, not its centre, keeps the margin: margin 10, radius 5 and width 200 put the
    // centres at 15 and 185.
    const double left = s.s_margin_pt + r, right = std::abs(s.sheet_width_pt) - s.s_margin_pt - r;
    const double bottom = s.t_margin_pt + r, top = std::abs(s.sheet_height_pt) - s.t_margin_pt - r;
    return {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
}

void draw_cut_marks(pdf_engine& e, const sheet_layout& layout, const impose_settings& s, double x, double y, int col,
                    int row) {
    const int space = e.get_color_space();
    // The space is switched before the colour is set, because the colour is given as CMYK
    // components; the earlier space is put back at the end.
    if (space != device_cmyk) e.set_color_space(device_cmyk);
    e.set_stroke_color(Module1::cmyk_components(s.cut_mark_color));
    // Saving and restoring around the translation keeps one cell's shift from adding to the next.
    e.save_graphic_state();
    e.translate_coords(x, y);
    const auto lines = cut_mark_lines(layout, s, col, row);
    for (const auto& line : lines) {
        e.move_to(line.x0, line.y0);
        e.line_to(line.x1, line.y1);
    }
    // All lines form one path and are stroked together; a cell without marks has no path to
    // stroke.
    if (!lines.empty()) e.stroke_path();
    e.restore_graphic_state();
    e.set_color_space(space);
}

void draw_sheet_centre_lines(pdf_engine& e, const sheet_layout& layout, const impose_settings& s) {
    e.set_stroke_color(Module1::cmyk_components(s.cut_mark_color));
    for (const auto& line : sheet_centre_lines(layout)) {
        e.move_to(line.x0, line.y0);
        e.line_to(line.x1, line.y1);
        e.stroke_path();
    }
}

void draw_opa(pdf_engine& e, const impose_settings& s) {
    const auto centres = opa_centres(s);
    if (s.w_margin_pt > 0) {
        e.set_fill_color({0, 0, 0, 0});
        // Every ground is drawn before any disc, so where circles lie close together a ground
        // cannot cover a neighbour's disc.
        for (const auto& c : centres) e.draw_circle(c.x, c.y, s.opa_radius_pt + s.w_margin_pt, fill);
    }
    e.set_fill_color({0, 0, 0, 1});
    for (const auto& c : centres) e.draw_circle(c.x, c.y, s.opa_radius_pt, fill);
}

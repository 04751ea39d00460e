#include "impose/sheet_layout.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const sheet_small = "Sheet size is small.";
// A typed count or a tiny scale could ask for more cells than a press sheet ever holds.
constexpr long long max_cells_per_side = 10'000;

int floor_count(double x) {
    if (!std::isfinite(x)) return 0;
    return static_cast<int>(std::clamp(std::floor(x), -1e6, 1e6));
}

int typed_count(double x) {
    if (!std::isfinite(x)) return 0;
    return static_cast<int>(std::clamp(std::trunc(x), -1e6, 1e6));
}

// "Fit to page": the typed directions decide; an empty one takes part with 100.
void fit_to_page(sheet_layout& l, const impose_settings& s) {
    double fx = 100.0, fy = 100.0;
    if (s.columns) fx = l.opx / (*s.columns * l.page_w + (*s.columns - 1) * l.ogx);
    if (s.rows) fy = l.opy / (*s.rows * l.page_h + (*s.rows - 1) * l.ogy);
    const double factor = fy < fx ? fy : fx;
    l.page_w *= factor;
    l.page_h *= factor;
}

// "Fit to" a number of sheets: the largest scale found by growing the columns, then the rows,
// until the sheets hold every page. Returns the percentage, or nothing when no scale fits.
std::optional<int> fit_on_sheets(const sheet_layout& l, const impose_settings& s, int page_count) {
    const double target = static_cast<double>(page_count) / (s.duplex ? 2 : 1);
    const double sheets = std::max(1.0, s.no_pg);  // below one sheet the searches never stop
    const auto met = [&](int cols, int rows) { return sheets * cols * rows >= target; };
    const auto usable = [](double scale) { return std::isfinite(scale) && scale > 0; };
    if (met(1, 1)) {
        // No pass would run: the one page fills the print area.
        const double scale = std::min(l.opx / l.page_w, l.opy / l.page_h);
        if (!usable(scale)) return std::nullopt;
        return floor_count(100 * scale);
    }
    int cols = 1, rows = 1;
    double column_scale = 0;
    while (!met(cols, rows)) {
        ++cols;
        column_scale = ((l.opx - (cols - 1) * l.ogx) / cols) / l.page_w;
        if (!usable(column_scale)) return std::nullopt;
        rows = floor_count((l.opy + l.ogy) / (column_scale * l.page_h + l.ogy));
    }
    int percent = floor_count(100 * column_scale);
    cols = rows = 1;
    double row_scale = 0;
    while (!met(cols, rows)) {
        ++rows;
        row_scale = ((l.opy - (rows - 1) * l.ogy) / rows) / l.page_h;
        if (!usable(row_scale)) break;
        cols = floor_count((l.opx + l.ogx) / (row_scale * l.page_w + l.ogx));
    }
    if (usable(row_scale) && row_scale > percent / 100.0) percent = floor_count(100 * row_scale);
    return percent;
}

// A percentage, or a length that keeps the proportions while the other field is empty.
void scale_side(double& own, double& other, const scale_field& field, bool other_empty, bool percent) {
    if (percent) {
        own *= field.number / 100;
        if (other_empty) other *= field.number / 100;
    } else {
        if (other_empty) other *= field.length_pt / own;
        own = field.length_pt;
    }
}

// One field scales both sides alike, two fields each side on its own.
void apply_scale(sheet_layout& l, const std::optional<scale_field>& x, const std::optional<scale_field>& y,
                 bool percent) {
    if (x) scale_side(l.page_w, l.page_h, *x, !y, percent);
    if (y) scale_side(l.page_h, l.page_w, *y, !x, percent);
}

void choose_orientation(sheet_layout& l, rotation_choice rotation) {
    int rocol = 0, rorow = 0;
    if (rotation == rotation_choice::auto_rotate) {
        rocol = floor_count((l.opx + l.ogy) / (l.ogy + l.page_h));
        rorow = floor_count((l.opy + l.ogx) / (l.ogx + l.page_w));
    }
    if (static_cast<long long>(rocol) * rorow <= static_cast<long long>(l.ocol) * l.orow) {
        l.pmode = 'p';
        l.cw = l.page_w;
        l.ch = l.page_h;
    } else {
        l.pmode = 'l';
        l.ocol = rocol;
        l.orow = rorow;
        std::swap(l.ogx, l.ogy);
        l.cw = l.page_h;
        l.ch = l.page_w;
    }
    if (rotation == rotation_choice::rotate) {
        l.cw = l.page_h;
        l.ch = l.page_w;
    }
}

// The page's bleed shrinks and grows with the page, each direction by its own scale; a page
// turned in its cell brings its height's bleed across the cell's width.
void scale_bleed(sheet_layout& l, const impose_settings& s, double first_page_w, double first_page_h) {
    const double across_width = s.bleed_pt * l.page_w / first_page_w;
    const double across_height = s.bleed_pt * l.page_h / first_page_h;
    const bool turned = l.pmode == 'l' || s.auto_rotate == rotation_choice::rotate;
    l.bl_x = turned ? across_height : across_width;
    l.bl_y = turned ? across_width : across_height;
}

// Entry k - 1 is the gap after column (row) k; missing pieces repeat the last one.
std::vector<double> gaps_from(const gutter_field& field, int cells) {
    std::vector<double> gaps;
    if (!field.listed || field.pieces_pt.empty()) return gaps;
    for (int k = 1; k < cells; ++k)
        gaps.push_back(k - 1 < static_cast<int>(field.pieces_pt.size()) ? field.pieces_pt[k - 1]
                                                                        : field.pieces_pt.back());
    return gaps;
}

double sum(const std::vector<double>& v) {
    double total = 0;
    for (double x : v) total += x;
    return total;
}

}  // namespace

double sheet_layout::gap_after_column(int column) const { return gax.empty() ? ogx : gax.at(column - 1); }
double sheet_layout::gap_after_row(int row) const { return gay.empty() ? ogy : gay.at(row - 1); }
double sheet_layout::columns_gaps() const { return gax.empty() ? (ocol - 1) * ogx : gutter_x; }
double sheet_layout::rows_gaps() const { return gay.empty() ? (orow - 1) * ogy : gutter_y; }

layout_outcome sheet_grid(const impose_settings& s, double first_page_w, double first_page_h, int page_count) {
    sheet_layout l;
    l.ogx = std::abs(s.xg.single_pt());
    l.ogy = std::abs(s.yg.single_pt());
    l.osx = std::abs(s.sheet_width_pt);
    l.osy = std::abs(s.sheet_height_pt);
    l.opx = std::abs(s.print_width_pt) + s.size_tol_pt;
    l.opy = std::abs(s.print_height_pt) + s.size_tol_pt;
    if (s.cut_marks) {
        l.bll = s.cut_mark_length_pt;
        l.blo = s.cut_mark_offset_pt;
    }
    if (l.bll + l.blo > 0) {
        l.opx -= l.bll + l.blo;
        l.opy -= l.bll + l.blo;
    }
    l.page_w = first_page_w;
    l.page_h = first_page_h;
    if (!(l.page_w > 0 && l.page_h > 0)) return {std::nullopt, sheet_small, {}};
    if (s.fit_to_page) {
        if (!s.rows && !s.columns)
            return {std::nullopt, QStringLiteral("Please enter the number of rows and/or columns"), {}};
        fit_to_page(l, s);
    }
    std::optional<scale_field> scale_x = s.scale_x;
    bool percent = s.percent;
    std::optional<int> fit_percent;
    if (s.fit_page) {
        fit_percent = fit_on_sheets(l, s, page_count);
        if (!fit_percent) return {std::nullopt, sheet_small, {}};
        scale_x = scale_field{static_cast<double>(*fit_percent), 0};
        percent = true;
    }
    apply_scale(l, scale_x, s.scale_y, percent);
    if (!(std::isfinite(l.page_w) && std::isfinite(l.page_h) && l.page_w > 0 && l.page_h > 0))
        return {std::nullopt, sheet_small, fit_percent};
    l.ocol = s.columns ? typed_count(*s.columns) : floor_count((l.opx + l.ogx) / (l.ogx + l.page_w));
    l.orow = s.rows ? typed_count(*s.rows) : floor_count((l.opy + l.ogy) / (l.ogy + l.page_h));
    choose_orientation(l, s.auto_rotate);
    if (s.cut_marks) scale_bleed(l, s, first_page_w, first_page_h);
    l.plm = (l.osx - l.ocol * l.cw - (l.ocol - 1) * l.ogx) / 2;
    l.pbm = (l.osy - l.orow * l.ch - (l.orow - 1) * l.ogy) / 2;
    if (l.ocol <= 0 || l.orow <= 0) return {std::nullopt, sheet_small, fit_percent};
    if (static_cast<long long>(l.ocol) * l.orow > max_cells_per_side)
        return {std::nullopt, QStringLiteral("Too many pages on one sheet side."), fit_percent};
    return {l, {}, fit_percent};
}

void place_grid(sheet_layout& l, const impose_settings& s) {
    if (s.left_margin_pt) l.plm = std::abs(*s.left_margin_pt);
    l.plmb = s.duplex ? l.osx - l.ocol * l.cw - (l.ocol - 1) * l.ogx - l.plm : l.plm;
    if (s.bottom_margin_pt) l.pbm = std::abs(*s.bottom_margin_pt);
    if (s.centre_page) {
        l.ogx = (l.osx - l.ocol * l.cw) / l.ocol;
        l.plm = l.plmb = l.ogx / 2;
        l.ogy = (l.osy - l.orow * l.ch) / l.orow;
        l.pbm = l.ogy / 2;
    }
    if (s.equal_margins) {
        l.ogx = (l.osx - l.ocol * l.cw) / (l.ocol + 1);
        l.plm = l.plmb = l.ogx;
        l.ogy = (l.osy - l.orow * l.ch) / (l.orow + 1);
        l.pbm = l.ogy;
    }
    // The lists always name the sheet's own columns and rows, turned pages or not.
    l.gax = gaps_from(s.xg, l.ocol);
    l.gay = gaps_from(s.yg, l.orow);
    l.gutter_x = sum(l.gax);
    l.gutter_y = sum(l.gay);
    if (s.xg.listed) {
        if (!s.left_margin_pt) l.plm = (l.osx - l.ocol * l.cw - l.gutter_x) / 2;
        l.plmb = s.duplex ? l.osx - l.ocol * l.cw - l.gutter_x - l.plm : l.plm;
    }
    if (s.yg.listed && !s.bottom_margin_pt) l.pbm = (l.osy - l.orow * l.ch - l.gutter_y) / 2;
}

layout_outcome lay_out_sheet(const impose_settings& s, double first_page_w, double first_page_h, int page_count) {
    auto outcome = sheet_grid(s, first_page_w, first_page_h, page_count);
    if (outcome.layout) place_grid(*outcome.layout, s);
    return outcome;
}

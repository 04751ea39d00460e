/*
 * Converts a sheet face's grid from the user's unit into point positions for its cells and
 * outline, and option texts into values for drawing. cell_walker holds a current cell: the
 * constructor places it on the first corner and next() moves it on, so a caller reads the position
 * before stepping. sheet_outline takes the same kind of grid but keeps no position between calls.
 * Both mirror the grid for a back face. The two colour functions keep no state and share one name
 * lookup that ignores case.
 */
#include "zaduv/model/album_cell_placement.h"

#include "shared/module1.h"

namespace {

// P(v) keeping the sign.
double signed_album_points(double length, const QString& unit) { return Module1::val(Module1::spoints(length, unit)); }

}  // namespace

// Rounding makes the order of sums matter: two lengths of 10.004 points convert to 10.00 each,
// 20.00 together, but their sum converted at once gives 20.01.
double album_points(double length, const QString& unit) { return Module1::val(Module1::points(length, unit)); }

cell_walker::cell_walker(const face_grid& grid, bool back_face, bool top_down)
    : grid_(grid), back_face_(back_face), top_down_(top_down) {
    x_ = row_start_x();
    const face_grid& g = grid_;
    // The top row's corner is converted as one sum.
    y_ = top_down_ ? album_points((g.ps_h + g.g_y) * (g.rows - 1) + g.grid_bottom, g.unit) : album_points(g.grid_bottom, g.unit);
}

// For a sheet 600 points wide with left margin 50 and two columns of 200 with a gutter of 20, the
// back starts at 600 - 50 - 400 - 20 = 130. Its grid ends at 550, leaving 50 on the right.
double cell_walker::row_start_x() const {
    const face_grid& g = grid_;
    if (!back_face_) return album_points(g.grid_left, g.unit);
    return album_points(g.sheet_w, g.unit) - album_points(g.grid_left, g.unit) - g.columns * album_points(g.ps_w, g.unit) -
           (g.columns - 1) * album_points(g.g_x, g.unit);
}

// There is no stop at the last cell, so the caller must count rows times columns. Recomputing x
// for a new row keeps rounded column steps from adding up across rows.
void cell_walker::next() {
    const face_grid& g = grid_;
    if (column_ < g.columns) {
        x_ += album_points(g.ps_w + g.g_x, g.unit);
        ++column_;
        return;
    }
    ++row_;
    column_ = 1;
    x_ = row_start_x();
    const double step = album_points(g.ps_h + g.g_y, g.unit);
    y_ += top_down_ ? -step : step;
}

// Even faces turn the even columns or rows, odd faces the odd ones: by "Column", column 2 is
// turned on face 0 and column 1 on face 1.
bool cell_turned(bool rotate_option, const QString& row_col, int ip, int column, int row) {
    if (!rotate_option) return false;
    const bool front = ip % 2 == 0;
    if (row_col.compare(QLatin1String("Column"), Qt::CaseInsensitive) == 0) return (column % 2 == 0) == front;
    if (row_col.compare(QLatin1String("Row"), Qt::CaseInsensitive) == 0) return (row % 2 == 0) == front;
    return false;
}

bool names_jpeg_picture(const QString& text) {
    return text.contains(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

namespace {

// The first match wins, and the shorter list sets the limit, so a name without a value counts as
// not listed.
std::optional<QString> listed_value(const QString& name, const QStringList& names, const QStringList& values) {
    for (qsizetype k = 0; k < names.size() && k < values.size(); ++k)
        if (names[k].compare(name, Qt::CaseInsensitive) == 0) return values[k];
    return std::nullopt;
}

}  // namespace

QString page_fill_value(const QString& fill, const QStringList& colour_names, const QStringList& colour_values) {
    if (fill.isEmpty() || fill.compare(QLatin1String("Stretch"), Qt::CaseInsensitive) == 0) return {};
    // Tested before the parenthesis, so a picture named "(a).jpg" keeps its whole name.
    if (names_jpeg_picture(fill)) return fill;
    if (fill.startsWith(QLatin1Char('('))) return fill.mid(1, fill.size() - 2);
    const std::optional<QString> value = listed_value(fill, colour_names, colour_values);
    if (!value) return QStringLiteral("None");
    return value->compare(QLatin1String("Stretch"), Qt::CaseInsensitive) == 0 ? QString() : *value;
}

std::optional<QString> sheet_colour_value(const QString& text, const QStringList& colour_names,
                                          const QStringList& colour_values) {
    if (text.startsWith(QLatin1Char('('))) return text.mid(1, text.size() - 2);
    return listed_value(text, colour_names, colour_values);
}

std::optional<int> rendering_intent(const QString& render) {
    if (render == QLatin1String("Rendering Intent None")) return std::nullopt;
    if (render == QLatin1String("Perceptual")) return 1;
    if (render == QLatin1String("Saturation")) return 3;
    if (render == QLatin1String("Absolute Calorimetric")) return 0;
    if (render == QLatin1String("Relative Calorimetric")) return 2;
    return -1;
}

std::vector<QLineF> sheet_outline(const face_grid& face, bool back_face) {
    face_grid g = face;
    if (back_face) g.grid_left = g.sheet_w - g.grid_left - (g.columns * g.ps_w + (g.columns - 1) * g.g_x);
    std::vector<QLineF> lines;
    // The sign must survive here: with grid_left 0 and a gutter of 10 the line belongs at -5,
    // outside the grid, and album_points would put it at 5.
    const double left = signed_album_points(g.grid_left - g.g_x / 2, g.unit);
    const double bottom = signed_album_points(g.grid_bottom - g.g_y / 2, g.unit);
    if (g.columns > 1) {
        const double top =
            album_points(g.grid_bottom + g.rows * g.ps_h + (g.rows - 1) * g.g_y + g.g_y / 2, g.unit);
        double x = left;
        // Three columns give four lines: two in the gutters and two outside. A single column gets
        // no vertical lines, even when several rows give it horizontal ones.
        for (int k = 1; k <= g.columns + 1; ++k, x += album_points(g.ps_w + g.g_x, g.unit))
            lines.emplace_back(x, bottom, x, top);
    }
    if (g.rows > 1) {
        const double right =
            album_points(g.grid_left + g.columns * g.ps_w + (g.columns - 1) * g.g_x + g.g_x / 2, g.unit);
        double y = bottom;
        for (int k = 1; k <= g.rows + 1; ++k, y += album_points(g.ps_h + g.g_y, g.unit))
            lines.emplace_back(left, y, right, y);
    }
    return lines;
}

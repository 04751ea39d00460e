/*
 * Turns the album job's size, margin and count texts into the geometry of one sheet: the cell, the
 * gutters and the lower left corner of the grid. compute_sheet_geometry settles the album page
 * first, then the cell, then the sheet and its rows and columns, and place_grid comes last because
 * it reads those results. The job snapshot is changed on the way: sizes and counts worked out here
 * are written back as texts. empty_grid_problem judges those counts, so it belongs after the
 * computation.
 */
#include "zaduv/album_sheet_geometry.h"

#include <cmath>

#include "shared/module1.h"
#include "shared/whole_value.h"
#include "zaduv/album_orientation.h"
#include "zaduv/description_room.h"

using Module1::val;

namespace {

QString count_text(double n) { return QString::number(static_cast<qint64>(n)); }

// n cells need n - 1 gutters, so one gutter is added to the sheet before dividing: a sheet of 100
// with gutter 5 and cells of 30 gives 105 / 35 = 3. A cell larger than the sheet gives 0.
double fitting(double sheet, double gutter, double cell) {
    const double step = gutter + cell;
    return step > 0 ? std::floor((sheet + gutter) / step) : 0;
}

// Counts already given are kept, cut to whole numbers, but auto-rotate can replace them too.
// Without gutters, cells of 30 x 50 fit 3 x 1 on a sheet of 100 x 70 and 2 x 2 once it is turned,
// so it turns.
void fit_rows_and_columns(album_job_snapshot& s, const album_sheet_geometry& g) {
    const double w = val(s.m_sh_wd);
    const double h = val(s.m_sh_ht);
    const double c = s.m_columns.isEmpty() ? fitting(w, g.g_x, g.ps_w) : std::trunc(val(s.m_columns));
    const double r = s.m_rows.isEmpty() ? fitting(h, g.g_y, g.ps_h) : std::trunc(val(s.m_rows));
    s.m_columns = count_text(c);
    s.m_rows = count_text(r);
    if (!s.m_auto_rotate) return;
    // The sheet turns, the cells do not; a tie turns it.
    const double turned_c = fitting(h, g.g_x, g.ps_w);
    const double turned_r = fitting(w, g.g_y, g.ps_h);
    if (c * r <= turned_c * turned_r) {
        s.m_columns = count_text(turned_c);
        s.m_rows = count_text(turned_r);
        // place_grid reads the sheet texts again, so they must turn together with the counts.
        std::swap(s.m_sh_wd, s.m_sh_ht);
    }
}

void place_grid(album_sheet_geometry& g, const album_job_snapshot& s) {
    const double w = val(s.m_sh_wd);
    const double h = val(s.m_sh_ht);
    const double c = val(s.m_columns);
    const double r = val(s.m_rows);
    if (s.m_centre_page) {
        // Every cell gets the same margin on both sides, so the gutters are twice that margin.
        g.grid_left = c > 0 ? (w - c * g.ps_w) / (2 * c) : 0;
        // Two cells of 40 on a width of 100 leave 20: a margin of 5 and a gutter of 10. A single
        // column has no gutter.
        g.g_x = c > 1 ? 2 * g.grid_left : 0;
        g.grid_bottom = r > 0 ? (h - r * g.ps_h) / (2 * r) : 0;
        g.g_y = r > 1 ? 2 * g.grid_bottom : 0;
        return;
    }
    const double grid_h = r * g.ps_h + (r - 1) * g.g_y;
    g.grid_left = !s.m_left_margin.isEmpty() ? val(s.m_left_margin) : (w - c * g.ps_w - (c - 1) * g.g_x) / 2;
    // The grid is placed from the sheet's foot, so a top margin is converted by taking it and the
    // grid's height off the sheet's height.
    g.grid_bottom = !s.m_top_margin.isEmpty() ? h - val(s.m_top_margin) - grid_h : (h - grid_h) / 2;
}

}  // namespace

// Page numbers run on across images: parts of 2 and 1 give "1", "2", "3".
QStringList one_page_per_sheet_faces(const QVector<qint64>& parts) {
    QStringList faces;
    qint64 page = 0;
    for (qint64 n : parts)
        for (qint64 k = 0; k < n; ++k) faces << QString::number(++page);
    return faces;
}

album_sheet_geometry compute_sheet_geometry(album_job_snapshot& s, const album_orientation& orientation,
                                            bool one_page_per_sheet_when_repeating) {
    album_sheet_geometry g;
    g.g_x = s.m_gutter_x;
    g.g_y = s.m_gutter_y;
    const description_room room = description_room_for(s.m_desc_loc, s.m_desc_margin, s.m_bind_margin);
    g.dm = room.below;
    g.tdm = room.above;
    g.bm = room.binding;
    // Read before fill_album_size, which fills the empty texts this tests.
    g.auto_size = s.m_alb_wd.isEmpty() && s.m_alb_ht.isEmpty();
    if (g.auto_size && (!s.m_repeat_pages || one_page_per_sheet_when_repeating)) {
        g.one_page_per_sheet = true;
        s.m_rows = s.m_columns = QStringLiteral("1");
        return g;
    }
    if (!s.m_width.isEmpty()) {
        orientation.fill_album_size(s.m_alb_wd, s.m_alb_ht, s.m_width.front(), s.m_height.value(0),
                                    s.m_parts.value(0, 1));
    }
    const QSizeF cell = orientation.cell_size({val(s.m_alb_wd), val(s.m_alb_ht)}, g.bm, g.dm, g.tdm);
    g.ps_w = cell.width();
    g.ps_h = cell.height();
    if (s.m_sh_wd.isEmpty() || s.m_sh_ht.isEmpty()) {
        // A sheet of one cell; a width or height typed alone is replaced too.
        s.m_sh_wd = Module1::two_decimal_text(g.ps_w);
        s.m_sh_ht = Module1::two_decimal_text(g.ps_h);
    }
    // Here the counts are fixed and the sheet grows round them, with the left and top margins
    // repeated on the opposite sides.
    if (s.m_auto_fit) {
        const double c = val(s.m_columns);
        const double r = val(s.m_rows);
        const double l = val(s.m_left_margin);
        const double t = val(s.m_top_margin);
        s.m_sh_wd = Module1::two_decimal_text(l + c * g.ps_w + (c - 1) * g.g_x + l);
        s.m_sh_ht = Module1::two_decimal_text(t + r * g.ps_h + (r - 1) * g.g_y + t);
    } else {
        fit_rows_and_columns(s, g);
    }
    place_grid(g, s);
    return g;
}

std::optional<QString> empty_grid_problem(const album_job_snapshot& s) {
    if (whole_value(s.m_rows) >= 1 && whole_value(s.m_columns) >= 1) return std::nullopt;
    return QStringLiteral("The sheet holds no album page: Rows %1, Columns %2.").arg(s.m_rows, s.m_columns);
}

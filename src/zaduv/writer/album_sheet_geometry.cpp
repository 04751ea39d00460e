/*
 * Settles the cell, the sheet and the grid of a group from the snapshot's texts and writes the
 * settled sizes and counts back into them. compute_sheet_geometry works in a fixed order: margins,
 * album size, cell, sheet and counts, and last the grid's place, each step reading what the
 * earlier ones left in the texts. sheet_problem runs the same computation on its own copy of the
 * snapshot, so a check judges the values a job would get without changing the caller's.
 */
#include "zaduv/writer/album_sheet_geometry.h"

#include <cmath>

#include "shared/module1.h"
#include "shared/whole_value.h"
#include "zaduv/model/album_cell_placement.h"
#include "zaduv/model/description_room.h"
#include "zaduv/writer/album_orientation.h"

using Module1::val;

namespace {

QString count_text(double n) { return QString::number(static_cast<qint64>(n)); }

// n cells have only n - 1 gutters between them, so one gutter is added to the sheet before
// dividing: a sheet of 100 with gutter 5 and cell 30 gives 105 / 35 = 3. A step of 0 or less
// counts as no cell instead of dividing by it.
double fitting(double sheet, double gutter, double cell) {
    const double step = gutter + cell;
    return step > 0 ? std::floor((sheet + gutter) / step) : 0;
}

// An empty count is worked out from the sheet and a typed one is cut to a whole number. Both are
// written back, so a later call with the same snapshot finds them filled and takes them as typed.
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
    // A sheet of 70 x 80 with cells of 40 x 30 and no gutters holds 1 x 2 cells upright and 2 x 2
    // turned, so it is turned. Typed counts take part in the comparison and are replaced when the
    // sheet turns.
    const double turned_r = fitting(w, g.g_y, g.ps_h);
    if (c * r <= turned_c * turned_r) {
        s.m_columns = count_text(turned_c);
        s.m_rows = count_text(turned_r);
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
        // Two cells of 30 on a sheet of 100 get margins of (100 - 60) / 4 = 10 and a gutter of 20.
        // The gutter from the settings is replaced, and a single column has none.
        g.g_x = c > 1 ? 2 * g.grid_left : 0;
        g.grid_bottom = r > 0 ? (h - r * g.ps_h) / (2 * r) : 0;
        g.g_y = r > 1 ? 2 * g.grid_bottom : 0;
        return;
    }
    const double grid_h = r * g.ps_h + (r - 1) * g.g_y;
    g.grid_left = !s.m_left_margin.isEmpty() ? val(s.m_left_margin) : (w - c * g.ps_w - (c - 1) * g.g_x) / 2;
    // The top margin is typed from the sheet's top while the grid is placed from its bottom: on a
    // sheet 100 high, a margin of 10 and a grid of 60 leave 30 below. An empty margin centres the
    // grid, whereas a typed 0 puts it at the edge.
    g.grid_bottom = !s.m_top_margin.isEmpty() ? h - val(s.m_top_margin) - grid_h : (h - grid_h) / 2;
}

}  // namespace

QStringList one_page_per_sheet_faces(const QVector<qint64>& parts) {
    QStringList faces;
    qint64 page = 0;
    // The count runs on from image to image: parts 2 and 1 give faces "1", "2", "3". An image with
    // 0 parts adds no face.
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
    g.auto_size = s.m_alb_wd.isEmpty() && s.m_alb_ht.isEmpty();
    // Leaves before any cell is computed: the gutters and margins are set, but the cell and the
    // grid's place stay 0 and the sheet texts stay as they came.
    if (g.auto_size && (!s.m_repeat_pages || one_page_per_sheet_when_repeating)) {
        g.one_page_per_sheet = true;
        s.m_rows = s.m_columns = QStringLiteral("1");
        return g;
    }
    // Only the first image is used to fill the album size, since one grid needs one cell size.
    // This has to come before cell_size, which reads the two texts.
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
    // The sheet follows the grid here, and the left and top margins are used on the opposite sides
    // too: margin 5, two columns of 30 and a gutter of 10 give a width of 80. Otherwise the grid
    // follows the sheet.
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
    // Comes last because the steps above may have changed the counts and swapped the sheet's
    // sides.
    place_grid(g, s);
    return g;
}

std::optional<QString> empty_grid_problem(const album_job_snapshot& s) {
    // Reads the counts as compute_sheet_geometry left them, so it has to be asked after that call;
    // before it, an empty count may just mean one still to be worked out.
    if (whole_value(s.m_rows) >= 1 && whole_value(s.m_columns) >= 1) return std::nullopt;
    return QStringLiteral("The sheet holds no album page: Rows %1, Columns %2.").arg(s.m_rows, s.m_columns);
}

namespace {

// 200 in: PDF readers and RIPs refuse a page side beyond 14 400 units.
constexpr double largest_sheet_side_pt = 14400;

QString length_text(double length, const QString& unit) { return Module1::two_decimal_text(length) + ' ' + unit; }

std::optional<QString> side_problem(const char* side, double length, const QString& unit) {
    // The extra 0.005 pt keeps a side of exactly the limit from being refused over a rounding
    // error in the unit conversion.
    if (album_points(length, unit) <= largest_sheet_side_pt + 0.005) return std::nullopt;
    return QStringLiteral("The sheet %1 %2 is larger than a PDF page can be (200 in, 5080 mm).")
        .arg(QLatin1String(side), length_text(length, unit));
}

std::optional<QString> sheet_size_problem(double width, double height, const QString& unit) {
    if (std::optional<QString> problem = side_problem("width", width, unit)) return problem;
    return side_problem("height", height, unit);
}

std::optional<QString> album_size_problem(const QString& given, const char* side, const QString& unit) {
    // An empty text is no problem here: it means that no size was given.
    if (given.isEmpty() || val(given) > 0) return std::nullopt;
    return QStringLiteral("The album page %1 %2 cannot be placed on a sheet: it must be larger than 0.")
        .arg(QLatin1String(side), length_text(val(given), unit));
}

}  // namespace

std::optional<QString> sheet_problem(album_job_snapshot s, const album_orientation& orientation,
                                     bool one_page_per_sheet_when_repeating, const QString& unit) {
    // Both sizes are checked as given, before the computation below can fill them in.
    if (std::optional<QString> problem = album_size_problem(s.m_alb_wd, "width", unit)) return problem;
    if (std::optional<QString> problem = album_size_problem(s.m_alb_ht, "height", unit)) return problem;
    const album_sheet_geometry g = compute_sheet_geometry(s, orientation, one_page_per_sheet_when_repeating);
    if (g.auto_size) {
        for (qsizetype img = 0; img < s.m_width.size(); ++img) {
            // Fresh empty texts for each image, so that the size filled in for one does not pass
            // for a given size at the next.
            QString width, height;
            orientation.fill_album_size(width, height, s.m_width[img], s.m_height.value(img), s.m_parts.value(img, 1));
            if (std::optional<QString> problem = sheet_size_problem(val(width), val(height), unit)) return problem;
        }
        // No common cell or grid exists in this case, so the checks below have nothing to compare.
        // Repeated pages without an album size go on to them.
        if (g.one_page_per_sheet) return std::nullopt;
    }
    if (std::optional<QString> problem = empty_grid_problem(s)) return problem;
    const double sheet_w = val(s.m_sh_wd);
    const double sheet_h = val(s.m_sh_ht);
    if (std::optional<QString> problem = sheet_size_problem(sheet_w, sheet_h, unit)) return problem;
    // A sheet fitted to one cell is written with two decimals.
    const double tolerance = 0.01;
    // A cell 210.004 wide gives a fitted sheet of 210.00, which is 0.004 too narrow; the tolerance
    // lets it pass.
    if (g.ps_w <= sheet_w + tolerance && g.ps_h <= sheet_h + tolerance) return std::nullopt;
    return QStringLiteral("The album page with its margins, %1 x %2, does not fit on the sheet, %3 x %4.")
        .arg(Module1::two_decimal_text(g.ps_w), length_text(g.ps_h, unit), Module1::two_decimal_text(sheet_w),
             length_text(sheet_h, unit));
}

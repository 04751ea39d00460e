/*
 * Computes where the cells, pages, images, fill strips and cut lines of a vertical album sheet go,
 * without drawing anything. The grid is worked out in the user's unit: margins give the cell, the
 * cell gives the sheet and its counts, and these give the block's place. Sizes and counts are
 * written back into the caller's texts and then read again from there, so the geometry agrees with
 * the two-decimal texts. Image boxes and page drawings are computed apart from that, in points
 * relative to one cell, and the outline converts a finished grid to points.
 */
#include "zaduv/vertical_sheet.h"

#include <cmath>
#include <utility>

#include "shared/module1.h"

namespace {

// Multiplying by this factor turns a length into points: 25.4 mm times 72 / 25.4 is 72 points.
double points_per_unit(const QString& unit) {
    const QString u = unit.toLower();
    if (u == "in") return 72;
    if (u == "mm") return 72 / 25.4;
    if (u == "cm") return 72 / 2.54;
    return 0;
}

// Cells of `cell` length with `gutter` between neighbours along `side`. The sheet texts keep two
// decimals, so a side made from a cell of finer size may come out up to half a hundredth short
// of it: that much is allowed for, else such a sheet would hold no cell at all.
int cells_along(double side, double cell, double gutter) {
    // A cell of 10.004 gives the sheet text "10.00": (10 + 0.005) / 10.004 still reaches 1, where
    // 10 / 10.004 would floor to 0.
    constexpr double text_rounding = 0.005 + 1e-9;
    const double step = cell + gutter;
    // A cell and gutter that add up to nothing would divide by zero below.
    if (step <= 0) return 0;
    // n cells need only n - 1 gutters, so the side is given one more before dividing: side 320,
    // cell 100 and gutter 10 give 330 / 110, three cells.
    return static_cast<int>(std::floor((side + gutter + text_rounding) / step));
}

QString count_text(int count) { return QString::number(count); }

// Steps shared by the fitted and the auto-fit layout once the cell is known: the sheet, the
// columns and rows, the turn and the block's place.
void lay_out_cells(sheet_texts& t, const grid_settings& s, vertical_geometry& g) {
    // One missing side is enough to replace both, so a single given side is dropped and the sheet
    // becomes one cell in size.
    if (t.sh_wd.isEmpty() || t.sh_ht.isEmpty()) {
        t.sh_wd = Module1::two_decimal_text(g.ps_w);
        t.sh_ht = Module1::two_decimal_text(g.ps_h);
    }
    // Auto-fit goes the other way round, from the counts to the sheet, overwriting the size set
    // above. The left and top margins are repeated on the opposite sides: margin 10, two columns
    // of 100 and gutter 5 give 10 + 200 + 5 + 10 = 225.
    if (s.auto_fit) {
        const double left = Module1::val(s.left_margin), top = Module1::val(s.top_margin);
        const double columns = Module1::val(t.columns), rows = Module1::val(t.rows);
        t.sh_wd = Module1::two_decimal_text(left + columns * g.ps_w + (columns - 1) * g.g_x + left);
        t.sh_ht = Module1::two_decimal_text(top + rows * g.ps_h + (rows - 1) * g.g_y + top);
    } else {
        // A count already in the texts wins over the number that would fit.
        const int columns = t.columns.isEmpty() ? cells_along(Module1::val(t.sh_wd), g.ps_w, g.g_x)
                                                : static_cast<int>(Module1::val(t.columns));
        const int rows = t.rows.isEmpty() ? cells_along(Module1::val(t.sh_ht), g.ps_h, g.g_y)
                                          : static_cast<int>(Module1::val(t.rows));
        t.columns = count_text(columns);
        t.rows = count_text(rows);
        // Only the sheet turns; the cell keeps its width and height. Without gutters, cells of 200
        // by 140 fit 1 by 3 on a sheet of 300 by 450 but 2 by 2 on 450 by 300, so the sheet texts
        // are swapped. The turned counts are fitted afresh.
        if (s.auto_rotate) {
            const int turned_columns = cells_along(Module1::val(t.sh_ht), g.ps_w, g.g_x);
            const int turned_rows = cells_along(Module1::val(t.sh_wd), g.ps_h, g.g_y);
            // A tie turns the sheet too.
            if (columns * rows <= turned_columns * turned_rows) {
                t.columns = count_text(turned_columns);
                t.rows = count_text(turned_rows);
                std::swap(t.sh_wd, t.sh_ht);
            }
        }
    }

    // Read only now, because the branches above may have rewritten or swapped these texts.
    const double width = Module1::val(t.sh_wd), height = Module1::val(t.sh_ht);
    const double columns = Module1::val(t.columns), rows = Module1::val(t.rows);
    if (s.centre_page) {
        // The free space is shared out equally: half a share on either side of every cell.
        g.block_x = (width - columns * g.ps_w) / (columns * 2);
        g.g_x = columns > 1 ? 2 * g.block_x : 0;
        g.block_y = (height - rows * g.ps_h) / (rows * 2);
        g.g_y = rows > 1 ? 2 * g.block_y : 0;
        return;
    }
    const double block_width = columns * g.ps_w + (columns - 1) * g.g_x;
    const double block_height = rows * g.ps_h + (rows - 1) * g.g_y;
    // Vertical positions count from the bottom edge, so a top margin is subtracted together with
    // the block: height 400, top margin 20 and block height 300 put block_y at 80.
    g.block_x = s.left_margin.isEmpty() ? (width - block_width) / 2 : Module1::val(s.left_margin);
    g.block_y = s.top_margin.isEmpty() ? (height - block_height) / 2
                                       : height - Module1::val(s.top_margin) - block_height;
}

}  // namespace

double unit_points::operator()(double length) const { return std::abs(signed_pt(length)); }

// The rounding comes after the conversion, so 10 mm, which is 28.346 points, becomes 28.35.
double unit_points::signed_pt(double length) const {
    return Module1::round_decimal(length * points_per_unit(unit), 2);
}

page_margins description_margins(const QString& desc_loc, double desc_margin, double bind_margin) {
    page_margins m;
    if (desc_loc == "At Bottom" || desc_loc == "In Binding Margin") m.dm = desc_margin;
    else if (desc_loc == "At Top") m.tdm = desc_margin;
    else if (desc_loc == "At Top & Bottom") m.dm = m.tdm = desc_margin;
    m.bm = bind_margin;
    // A description margin of 15 widens a binding margin of 10 to 15, while a binding margin of 20
    // stays. dm is then cleared, else the description would also widen the cell.
    if (desc_loc == "In Binding Margin") {
        if (m.dm > m.bm) m.bm = m.dm;
        m.dm = 0;
    }
    return m;
}

// The margins come first because the cell includes them, and the album size must be complete
// before the cell is computed.
vertical_geometry vertical_sheet_geometry(sheet_texts& texts, const grid_settings& grid, const QString& desc_loc,
                                          double desc_margin, double bind_margin, const first_image& first) {
    vertical_geometry g;
    g.g_x = grid.gutter_x;
    g.g_y = grid.gutter_y;
    g.margins = description_margins(desc_loc, desc_margin, bind_margin);
    // Only two empty sides mean that there is no album size; a single empty side is completed from
    // the first image below.
    if (texts.alb_wd.isEmpty() && texts.alb_ht.isEmpty()) {
        g.no_album_size = true;
        texts.rows = texts.columns = QStringLiteral("1");
        return g;
    }
    // An image spans its pages one above the other: a page is its full width, one part high.
    if (texts.alb_wd.isEmpty()) texts.alb_wd = Module1::two_decimal_text(first.width);
    // An image height of 600 in two parts gives a page height of 300. With no parts the text stays
    // empty rather than dividing by zero.
    if (texts.alb_ht.isEmpty() && first.parts > 0)
        texts.alb_ht = Module1::two_decimal_text(first.height / static_cast<double>(first.parts));
    g.ps_w = Module1::val(texts.alb_wd) + g.margins.dm + g.margins.tdm;
    g.ps_h = Module1::val(texts.alb_ht) + g.margins.bm;
    lay_out_cells(texts, grid, g);
    return g;
}

// Numbering runs on across images: parts of 2 and 1 give "1", "2", "3". An image with no parts
// adds no sheet.
QStringList one_page_per_sheet(const std::vector<qint64>& parts_per_image) {
    QStringList sheets;
    qint64 page = 0;
    for (qint64 parts : parts_per_image)
        for (qint64 p = 0; p < parts; ++p) sheets << QString::number(++page);
    return sheets;
}

QStringList repeat_each_page(const QStringList& pages, int cells_per_sheet) {
    QStringList repeated;
    for (const QString& page : pages)
        for (int c = 0; c < cells_per_sheet; ++c) repeated << page;
    return repeated;
}

image_box vertical_image_box(double alb_w_pt, double alb_h_pt, bool stretched, double image_w_pt,
                             double image_h_pt, qint64 parts, bool odd_page) {
    image_box b;
    if (stretched) {
        b.img_w = alb_w_pt;
        b.img_h = alb_h_pt;
    } else {
        b.img_w = image_w_pt;
        b.img_h = image_h_pt / static_cast<double>(std::max<qint64>(parts, 1));
    }
    // The same space is left on both sides, so img_dx is half the difference; it is negative for
    // an image wider than the page.
    if (b.img_w != alb_w_pt) b.img_dx = (alb_w_pt - b.img_w) / 2;
    if (b.img_h == alb_h_pt) return b;
    // On a page 300 high, a box of 260 leaves 40: an unsplit image gets 20 below and 20 above,
    // while a part gets all 40 on the edge away from the binding.
    const double free_height = alb_h_pt - b.img_h;
    if (parts <= 1) {
        b.img_below = b.img_above = free_height / 2;
    } else if (odd_page) {
        b.img_below = free_height;  // the binding lies above an "o" page
    } else {
        b.img_above = free_height;
    }
    return b;
}

page_drawing vertical_page_drawing(const image_box& box, bool odd_page, double dm_pt, double bm_pt, double alb_w_pt,
                                   double alb_h_pt, double aext_pt) {
    page_drawing d;
    const double page_x = dm_pt;
    // The binding margin is the top of an "o" cell and the bottom of an "e" cell, so only the "e"
    // page is raised by it.
    const double page_y = odd_page ? 0 : bm_pt;
    // A split part's extension reaches into the binding margin: up on an "o" page, down on an "e" page.
    const double reach_down = odd_page ? 0 : aext_pt;
    d.album_page = {page_x, page_y, alb_w_pt, alb_h_pt};
    if (box.img_dx != 0) {
        d.strips.push_back({page_x, page_y - reach_down, box.img_dx, alb_h_pt + aext_pt});
        d.strips.push_back({page_x + box.img_dx + box.img_w, page_y - reach_down, box.img_dx, alb_h_pt + aext_pt});
    }
    if (box.img_below > 0) d.strips.push_back({page_x, page_y, alb_w_pt, box.img_below});
    if (box.img_above > 0) d.strips.push_back({page_x, page_y + box.img_below + box.img_h, alb_w_pt, box.img_above});
    // The height grows by the extension on both kinds of page, but only on an "e" page does the
    // bottom move down. With bm 20, extension 5 and no space below, its image starts at 15 and its
    // top edge stays put.
    d.image = {page_x + box.img_dx, page_y + box.img_below - reach_down, box.img_w, box.img_h + aext_pt};
    return d;
}

double block_left(bool back_side, double sheet_width, double block_x, int columns, double ps_w, double g_x) {
    if (!back_side) return block_x;
    // On a sheet 500 wide with block_x 20, two columns of 100 and a gap of 10, the back block
    // starts at 270 and ends at 480, 20 from the right edge.
    return sheet_width - block_x - columns * ps_w - (columns - 1) * g_x;
}

std::vector<pt_line> sheet_outline(const outline_grid& g, const unit_points& pt) {
    std::vector<pt_line> lines;
    const double block_width = g.columns * g.ps_w + (g.columns - 1) * g.g_x;
    const double block_height = g.rows * g.ps_h + (g.rows - 1) * g.g_y;
    if (g.columns > 1) {
        // The sign must be kept here: a block at 2 with a gap of 10 has its first line at -3,
        // which the unsigned conversion would put at 3.
        double x = pt.signed_pt(g.left - g.g_x / 2);
        const double y1 = pt.signed_pt(g.bottom - g.g_y / 2);
        const double y2 = pt.signed_pt(g.bottom + block_height + g.g_y / 2);
        // There is one line more than there are columns, and each step is the rounded distance
        // between neighbouring cells.
        for (int n = 0; n <= g.columns; ++n, x += pt(g.ps_w + g.g_x)) lines.push_back({x, y1, x, y2});
    }
    if (g.rows > 1) {
        double y = pt.signed_pt(g.bottom - g.g_y / 2);
        const double x1 = pt.signed_pt(g.left - g.g_x / 2);
        const double x2 = pt.signed_pt(g.left + block_width + g.g_x / 2);
        for (int n = 0; n <= g.rows; ++n, y += pt(g.ps_h + g.g_y)) lines.push_back({x1, y, x2, y});
    }
    return lines;
}

bool fill_description_variables(description_texts& texts, const variables_form& fill) {
    const std::pair<QString*, const char*> asked[] = {
        {&texts.desc, "Data for Job Description"},
        {&texts.dp_textf, "Data for Default Page Front"},
        {&texts.dp_textb, "Data for Default Page Back"},
    };
    for (const auto& [text, title] : asked) {
        if (!text->contains(QLatin1Char('{'))) continue;
        const std::optional<QString> filled = fill(*text, QString::fromLatin1(title));
        // Stops at once, leaving later texts unasked and those already filled as they are; the
        // caller must not go on with the job.
        if (!filled) return false;
        *text = *filled;
    }
    return true;
}

/*
 * Settles each face's sizes and geometry first, then steps a cell walker over the grid, looking
 * each page up in the page model and laying it out, and last trims the pictures' bounds against
 * the neighbouring pages. The order counts: the grid is built from the settled sizes, and the
 * trimming needs every page of the face laid out. Pictures go into one request list shared by the
 * faces, and a cell keeps its index there. Layouts stay in the cell's own coordinates; the
 * trimming alone works on the sheet.
 */
#include "zaduv/writer/face_planning.h"

#include <QDir>
#include <QSizeF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <utility>

#include "shared/module1.h"
#include "shared/whole_value.h"
#include "zaduv/writer/album_output_names.h"
#include "zaduv/writer/album_page_order.h"

using Module1::val;

namespace {

face_sizes sizes_in(const album_job_snapshot& s) {
    // Filled by position, so the order must stay that of the members of face_sizes, rows before
    // columns.
    return {s.m_alb_wd, s.m_alb_ht, s.m_sh_wd, s.m_sh_ht, s.m_rows, s.m_columns};
}

}  // namespace

bool is_marker(const QString& text, const char* marker) { return text.compare(QLatin1String(marker), Qt::CaseInsensitive) == 0; }

std::vector<face_plan> face_planner::plan_faces(const QStringList& faces, album_sheet_geometry g,
                                               std::vector<image_request>& requests) const {
    std::vector<face_plan> plan;
    face_sizes sizes = sizes_in(s);  // the faces after a picture's first keep its size
    for (int ip = 0; ip < faces.size(); ++ip) {
        face_plan face;
        const std::vector<int> pages = face_pages(faces[ip]);
        // Cells count from 1, the list from 0. A cell past the end of the list gets 0: four pages
        // on a face of 2 rows and 3 columns leave cells 5 and 6 empty.
        const auto page_of_cell = [&pages](int n) { return n <= static_cast<int>(pages.size()) ? pages[n - 1] : 0; };
        face.first_page = page_of_cell(1);
        const int first = face.first_page;
        // A face that begins on a later part of a picture (pgs above 1) skips this and keeps the
        // sizes and g left by the face before. g is this method's own copy, so the caller's
        // geometry does not change.
        if (first > 0 && g.auto_size && first < in.pages.pgs.size() && in.pages.pgs[first] == 1) {
            // The album takes the size of the picture that begins here.
            const qint64 img = in.pages.pgi.value(first, -1);
            sizes.alb_wd.clear();
            sizes.alb_ht.clear();
            orientation.fill_album_size(sizes.alb_wd, sizes.alb_ht, s.m_width.value(img), s.m_height.value(img),
                                        s.m_parts.value(img, 1));
            sizes.sh_wd = sizes.alb_wd;
            sizes.sh_ht = sizes.alb_ht;
            const QSizeF cell = orientation.cell_size({val(sizes.alb_wd), val(sizes.alb_ht)}, g.bm, g.dm, g.tdm);
            g.ps_w = cell.width();
            g.ps_h = cell.height();
            sizes.rows = sizes.columns = QStringLiteral("1");
        }
        face.sizes = sizes;
        face.geometry = g;
        const face_grid grid = grid_of(face, in.unit);
        cell_walker walker(grid, s.m_duplex && ip % 2 == 1, s.m_top_down);
        for (int ips = 1; ips <= grid.rows * grid.columns; ++ips, walker.next()) {
            // The face in progress is dropped, but the requests its cells have already appended
            // stay in the list.
            if (cancelled()) return plan;
            cell_plan cell;
            cell.page_no = std::max(0, page_of_cell(ips));
            cell.x = walker.x();
            cell.y = walker.y();
            cell.turned = cell_turned(s.m_head, s.m_row_col, ip, walker.column(), walker.row());
            if (cell.page_no > 0) plan_cell(cell, face, requests);
            // Empty cells are kept too, so that the index in cells stays the placement order.
            face.cells.push_back(cell);
        }
        keep_off_other_pages(face);
        plan.push_back(std::move(face));
    }
    return plan;
}

face_grid grid_of(const face_plan& face, const QString& unit) {
    const album_sheet_geometry& g = face.geometry;
    return {val(face.sizes.sh_wd), g.grid_left, g.grid_bottom, g.ps_w, g.ps_h, g.g_x, g.g_y,
            whole_value(face.sizes.rows), whole_value(face.sizes.columns), unit};
}

// The cell's own coordinates on the sheet: moved to its corner, and turned about its middle
// when "Rotate" turns it, as the writer draws it.
QTransform face_planner::cell_to_sheet(const cell_plan& cell, const face_plan& face) const {
    if (!cell.turned) return QTransform::fromTranslate(cell.x, cell.y);
    // Maps (a, b) to (x + width - a, y + height - b). For a 200 by 300 cell at (100, 50), the
    // corner (0, 0) lands on (300, 350) and the middle stays at (200, 200).
    return QTransform(-1, 0, 0, -1, cell.x + P(face.geometry.ps_w), cell.y + P(face.geometry.ps_h));
}

// An overlap wider than the room between two album pages (a narrow binding, no gutter, the
// facing page's binding on the far side) would reach over the next page; every picture's
// bounds stop at the other album pages of its face.
void face_planner::keep_off_other_pages(face_plan& face) const {
    // One entry per cell, in sheet coordinates; a null rectangle holds the place of a cell without
    // an album page, so that index k means the same in both lists.
    std::vector<QRectF> pages;
    for (const cell_plan& cell : face.cells)
        pages.push_back(cell.in_album ? cell_to_sheet(cell, face).mapRect(cell.layout.page) : QRectF());
    for (std::size_t k = 0; k < face.cells.size(); ++k) {
        cell_plan& cell = face.cells[k];
        if (!cell.has_image) continue;
        std::vector<QRectF> others;
        for (std::size_t j = 0; j < pages.size(); ++j)
            if (j != k && !pages[j].isNull()) others.push_back(pages[j]);
        const QTransform to_sheet = cell_to_sheet(cell, face);
        const QRectF bounds = bounds_clear_of(to_sheet.mapRect(cell.layout.bounds), pages[k], others);
        // The inverse brings the trimmed bounds back to the cell's own coordinates, in which the
        // rest of the layout is held.
        cell.layout.bounds = to_sheet.inverted().mapRect(bounds);
    }
}

void face_planner::plan_cell(cell_plan& cell, const face_plan& face, std::vector<image_request>& requests) const {
    const int page = cell.page_no;
    cell.in_album = page < in.pages.pgi.size() && page <= in.pages.total_pages;
    if (!cell.in_album) return;
    cell.img_no = static_cast<int>(in.pages.pgi[page]);
    cell.side_o = is_marker(in.pages.pgo.value(page), "o");
    cell.has_image = cell.img_no >= 0 && cell.img_no < in.files.size() && !in.files[cell.img_no].isEmpty();
    // m_v4 counts pages from 0, while pgi, pgo and pgs are indexed by the page number itself: page
    // 1 reads entry 0 here.
    cell.fill = page_fill_value(s.m_v4.value(page - 1), in.colour_names, in.colour_values);
    const QSizeF album(P(val(face.sizes.alb_wd)), P(val(face.sizes.alb_ht)));
    cell_page_input input;
    input.side_o = cell.side_o;
    input.binding = P(face.geometry.bm);
    input.desc_bottom = P(face.geometry.dm);
    input.album = album;
    // Without a fill value the picture is laid out at the album page's size; with one, at the box
    // of its part, worked out from its own width and height.
    input.image = album;
    if (cell.has_image) {
        input.parts = static_cast<int>(std::max<qint64>(1, s.m_parts.value(cell.img_no, 1)));
        if (!cell.fill.isEmpty())
            input.image = orientation.part_box({P(s.m_width.value(cell.img_no)), P(s.m_height.value(cell.img_no))},
                                               input.parts);
        input.overlap = input.parts > 1 ? P(s.m_extend_image) : 0;
    }
    // A blank page draws no picture, but its album page is still one the others keep off.
    cell.layout = orientation.layout_page(input);
    if (!cell.has_image) return;

    image_request r;
    r.file = in.files[cell.img_no];
    r.parts = input.parts;
    r.part = static_cast<int>(std::max<qint64>(1, in.pages.pgs.value(page, 1)));
    r.res_ppi = static_cast<int>(s.m_res.value(cell.img_no));
    r.placed_pt = QSizeF(std::abs(cell.layout.image.width()), std::abs(cell.layout.image.height()));
    if (!split_folder.isEmpty()) r.split_file = QDir(split_folder).filePath(split_page_file_name(page));
    // Taken before the push, so it is the index the request is about to get. A cell without a
    // picture keeps 0, which is also a real index, so has_image must be checked first.
    cell.request = requests.size();
    requests.push_back(r);
}

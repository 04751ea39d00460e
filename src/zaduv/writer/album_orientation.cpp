#include "zaduv/writer/album_orientation.h"

#include <algorithm>
#include <utility>

#include "shared/module1.h"
#include "shared/split_parts.h"

namespace {

// The general number form the size texts take where the album gives the length unchanged.
QString general_number_text(double x) { return QString::number(x, 'g', 12); }

// The free length beside the image along the axis the image is split on, before and after it:
// shared out for an image in one part; a part of a split image lies against the binding, so
// the whole of it goes to the other side.
std::pair<double, double> free_space(double page, double image, int parts, bool binding_before) {
    if (image == page) return {0, 0};
    const double d = page - image;
    if (parts <= 1) return {d / 2, d / 2};
    return binding_before ? std::pair{0.0, d} : std::pair{d, 0.0};
}

// Positions in points carry two decimals; a thousandth is no reach.
constexpr double bounds_tolerance_pt = 0.001;

bool within(const QRectF& inner, const QRectF& outer) {
    const QRectF r = inner.normalized();
    return r.left() >= outer.left() - bounds_tolerance_pt && r.right() <= outer.right() + bounds_tolerance_pt &&
           r.top() >= outer.top() - bounds_tolerance_pt && r.bottom() <= outer.bottom() + bounds_tolerance_pt;
}

}  // namespace

bool reaches_past_bounds(const cell_page_layout& layout) {
    if (!within(layout.image, layout.bounds)) return true;
    return std::any_of(layout.strips.begin(), layout.strips.end(),
                       [&](const QRectF& strip) { return !within(strip, layout.bounds); });
}

QRectF bounds_clear_of(QRectF bounds, const QRectF& page, const std::vector<QRectF>& others) {
    // Rectangles here run from their lower to their upper edge: top() is the lower one.
    for (const QRectF& other : others) {
        const QRectF covered = bounds.intersected(other);
        if (covered.width() <= bounds_tolerance_pt || covered.height() <= bounds_tolerance_pt) continue;
        if (other.left() >= page.right() - bounds_tolerance_pt)
            bounds.setRight(std::max(other.left(), page.right()));
        else if (other.right() <= page.left() + bounds_tolerance_pt)
            bounds.setLeft(std::min(other.right(), page.left()));
        else if (other.top() >= page.bottom() - bounds_tolerance_pt)
            bounds.setBottom(std::max(other.top(), page.bottom()));
        else if (other.bottom() <= page.top() + bounds_tolerance_pt)
            bounds.setTop(std::min(other.bottom(), page.top()));
    }
    return bounds;
}

void horizontal_album::fill_album_size(QString& alb_wd, QString& alb_ht, double width, double height,
                                       qint64 parts) const {
    if (alb_wd.isEmpty()) alb_wd = Module1::two_decimal_text(width / std::max<qint64>(parts, 1));
    if (alb_ht.isEmpty()) alb_ht = general_number_text(height);
}

QSizeF horizontal_album::cell_size(QSizeF album, double bm, double dm, double tdm) const {
    return {album.width() + bm, album.height() + dm + tdm};
}

QSizeF horizontal_album::part_box(QSizeF listed, int parts) const {
    return {listed.width() / std::max(parts, 1), listed.height()};
}

// The image is centred on the page, except that a part of a split image lies against the
// spine, reaching `overlap` across it into the binding margin.
cell_page_layout horizontal_album::layout_page(const cell_page_input& in) const {
    const double w = in.image.width();
    const double h = in.image.height();
    const double page_w = in.album.width();
    const double page_h = in.album.height();
    const double x0 = in.side_o ? in.binding : 0;
    const double y0 = in.desc_bottom;

    // The spine lies left of an "o" page.
    const auto [gap_left, gap_right] = free_space(page_w, w, in.parts, in.side_o);
    const double gap_v = h != page_h ? (page_h - h) / 2 : 0;
    const double image_x = in.side_o ? in.binding - in.overlap + gap_left : gap_left;
    const double image_w = w + in.overlap;

    cell_page_layout out;
    out.page = QRectF(x0, y0, page_w, page_h);
    if (gap_left > 0) out.strips.emplace_back(x0, y0, gap_left, page_h);
    if (gap_right > 0) out.strips.emplace_back(x0 + gap_left + w, y0, gap_right, page_h);
    if (gap_v != 0) {
        out.strips.emplace_back(image_x, y0, image_w, gap_v);
        out.strips.emplace_back(image_x, y0 + gap_v + h, image_w, gap_v);
    }
    out.image = QRectF(image_x, y0 + gap_v, image_w, h);
    // The binding margin lies left of an "o" page and right of an "e" page.
    const double reach = std::max(in.binding, in.overlap);
    out.bounds = in.side_o ? QRectF(x0 - reach, y0, page_w + reach, page_h) : QRectF(x0, y0, page_w + reach, page_h);
    return out;
}

QRect horizontal_album::split_rect(QSize pixels, int parts, int part, double overlap_px) const {
    return part_geometry(pixels, parts, part, overlap_px, true);
}

void vertical_album::fill_album_size(QString& alb_wd, QString& alb_ht, double width, double height,
                                     qint64 parts) const {
    if (alb_wd.isEmpty()) alb_wd = Module1::two_decimal_text(width);
    if (alb_ht.isEmpty()) alb_ht = Module1::two_decimal_text(height / static_cast<double>(std::max<qint64>(parts, 1)));
}

QSizeF vertical_album::cell_size(QSizeF album, double bm, double dm, double tdm) const {
    return {album.width() + dm + tdm, album.height() + bm};
}

QSizeF vertical_album::part_box(QSizeF listed, int parts) const {
    return {listed.width(), listed.height() / std::max(parts, 1)};
}

// The image is centred across the page and up and down, except that a part of a split image
// lies against the binding edge (the upper edge of an "o" page, the lower edge of an "e" page)
// and reaches `overlap` across it into the binding margin. The side strips of a colour fill run
// along that reach too, and are drawn whenever the image is not as wide as the page: an image
// wider than the page gets strips of negative width just outside it, under the image.
cell_page_layout vertical_album::layout_page(const cell_page_input& in) const {
    const double w = in.image.width();
    const double h = in.image.height();
    const double page_w = in.album.width();
    const double page_h = in.album.height();
    const double x0 = in.desc_bottom;
    const double y0 = in.side_o ? 0 : in.binding;
    const double reach_down = in.side_o ? 0 : in.overlap;

    const double dx = w != page_w ? (page_w - w) / 2 : 0;
    // The binding lies below an "e" page.
    const auto [below, above] = free_space(page_h, h, in.parts, !in.side_o);

    cell_page_layout out;
    out.page = QRectF(x0, y0, page_w, page_h);
    if (dx != 0) {
        out.strips.emplace_back(x0, y0 - reach_down, dx, page_h + in.overlap);
        out.strips.emplace_back(x0 + dx + w, y0 - reach_down, dx, page_h + in.overlap);
    }
    if (below > 0) out.strips.emplace_back(x0, y0, page_w, below);
    if (above > 0) out.strips.emplace_back(x0, y0 + below + h, page_w, above);
    out.image = QRectF(x0 + dx, y0 + below - reach_down, w, h + in.overlap);
    // The binding margin lies above an "o" page and below an "e" page.
    const double reach = std::max(in.binding, in.overlap);
    out.bounds = in.side_o ? QRectF(x0, y0, page_w, page_h + reach) : QRectF(x0, y0 - reach, page_w, page_h + reach);
    return out;
}

QRect vertical_album::split_rect(QSize pixels, int parts, int part, double overlap_px) const {
    return part_geometry(pixels, parts, part, overlap_px, false);
}

album_writer_policy horizontal_policy() {
    album_writer_policy p;
    p.split_folder_refused = QStringLiteral("Job Aborted by user.");
    return p;
}

const album_orientation& album_orientation_of(bool is_vertical) {
    static const horizontal_album horizontal;
    static const vertical_album vertical;
    return is_vertical ? static_cast<const album_orientation&>(vertical) : horizontal;
}

album_writer_policy vertical_policy() {
    album_writer_policy p;
    p.split_folder_refused = QStringLiteral("Job aborted by user");
    p.one_page_per_sheet_when_repeating = true;
    p.repeat_each_page = true;
    p.asks_variables_per_group = true;
    p.intent_to_page_end = true;
    p.vertical_crop_marks = true;
    p.draws_border = false;
    p.sheet_number_per_group = true;
    p.sheet_description_in_cmyk = false;
    return p;
}

bool is_vertical_job(const QString& hor_ver) { return hor_ver.compare(QLatin1String("Ver"), Qt::CaseInsensitive) == 0; }

#include "zaduv/album_orientation.h"

#include "shared/module1.h"
#include "shared/split_parts.h"

namespace {

// The general number form the size texts take where the album gives the length unchanged.
QString general_number_text(double x) { return QString::number(x, 'g', 12); }

}  // namespace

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

    double gap_left = 0;
    double gap_right = 0;
    if (w != page_w) {
        const double d = page_w - w;
        if (in.parts <= 1) {
            gap_left = gap_right = d / 2;
        } else if (in.side_o) {
            gap_right = d;
        } else {
            gap_left = d;
        }
    }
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
    return out;
}

QRect horizontal_album::split_rect(QSize pixels, int parts, int part, double overlap_px) const {
    return part_geometry(pixels, parts, part, overlap_px, true);
}

album_writer_policy horizontal_album::policy() const { return {true, QStringLiteral("Job Aborted by user.")}; }

#include "zaduv/model/album_picture_fit.h"

#include <QSizeF>
#include <algorithm>
#include <cmath>

#include "shared/module1.h"

namespace {

// A print whose proportion differs from the picture's by less than this shows no distortion.
constexpr double shown_difference = 0.005;
// The window lists sizes with two decimals of the unit and resolutions as whole numbers.
constexpr double listed_size_step = 0.01;
constexpr double listed_res_step = 1;

QSizeF part_of(QSizeF whole, int parts, bool horizontal) {
    const int n = std::max(parts, 1);
    return horizontal ? QSizeF(whole.width() / n, whole.height()) : QSizeF(whole.width(), whole.height() / n);
}

// How far the proportion of `size` may be from the picture's only through the window's own
// rounding: half a step of each listed side and, for a size computed from it, of the resolution.
double rounding_of(QSizeF size, qint64 res) {
    double difference = listed_size_step / 2 / size.width() + listed_size_step / 2 / size.height();
    if (res > 0) difference += listed_res_step / 2 / double(res);
    return difference;
}

// Drawn into `box`, the picture of `pixels` shows a difference of proportion beyond `allowed`.
bool distorted(QSizeF box, QSizeF pixels, double allowed) {
    const double drawn = box.width() / box.height();
    const double own = pixels.width() / pixels.height();
    return std::abs(drawn - own) / own >= std::max(shown_difference, allowed);
}

bool measurable(QSizeF size) { return size.width() > 0 && size.height() > 0; }

QString size_text(QSizeF size) {
    return Module1::two_decimal_text(size.width()) + " x " + Module1::two_decimal_text(size.height());
}

}  // namespace

QString picture_drawing_refusal(const QVector<drawn_picture_row>& rows, const drawn_album_page& page,
                                bool check_sizes, const QStringList& warned) {
    if (!check_sizes) return {};
    for (const drawn_picture_row& row : rows) {
        if (warned.contains(row.name)) continue;
        const QSizeF listed(row.width, row.height);
        const QSizeF pixels = part_of(QSizeF(row.pixels), row.parts, page.horizontal);
        const QSizeF listed_part = part_of(listed, row.parts, page.horizontal);
        // Without an album size every page takes its picture's listed size.
        const QSizeF album = measurable({page.width, page.height}) ? QSizeF(page.width, page.height) : listed_part;
        if (!measurable(pixels) || !measurable(listed_part)) continue;
        for (const QString& fill : row.page_fills) {
            const bool stretched = fill.isEmpty();
            const QSizeF box = stretched ? album : listed_part;
            const double allowed = stretched ? rounding_of(album, 0) : rounding_of(listed, row.res);
            if (!distorted(box, pixels, allowed)) continue;
            return "Row " + QString::number(row.row + 1) + ", " + row.name +
                   ", would be printed out of its proportion on its album page of " + size_text(album) + " " +
                   page.unit + " without a warning. Please check its sizes, or take the pictures in again.";
        }
    }
    return {};
}

#include "zaduv/model/album_picture_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// The most a value rounded to `step` is off the value, as a fraction of it: half a step, against
// the smallest value that rounds to `rounded`.
double rounding_of(double rounded, double step) {
    const double half = step / 2;
    return rounded > half ? half / (rounded - half) : std::numeric_limits<double>::infinity();
}

bool measurable(QSizeF size) { return size.width() > 0 && size.height() > 0; }

QString size_text(QSizeF size) {
    return Module1::two_decimal_text(size.width()) + " x " + Module1::two_decimal_text(size.height());
}

}  // namespace

// The roundings multiply: each may push the proportion the same way.
double listed_rounding(QSizeF listed, qint64 res) {
    double factor = (1 + rounding_of(listed.width(), listed_size_step)) *
                    (1 + rounding_of(listed.height(), listed_size_step));
    if (res > 0) factor *= 1 + rounding_of(double(res), listed_res_step);
    return factor - 1;
}

bool out_of_proportion(QSizeF box, double proportion, double rounding) {
    const double drawn = box.width() / box.height();
    return std::abs(drawn - proportion) / proportion >= std::max(shown_difference, rounding);
}

QString picture_drawing_refusal(const QVector<drawn_picture_row>& rows, const drawn_album_page& page,
                                bool check_sizes) {
    if (!check_sizes) return {};
    for (const drawn_picture_row& row : rows) {
        if (row.warned) continue;
        const QSizeF listed(row.width, row.height);
        const QSizeF pixels = part_of(QSizeF(row.pixels), row.parts, page.horizontal);
        const QSizeF listed_part = part_of(listed, row.parts, page.horizontal);
        // Without an album size every page takes its picture's listed size.
        const QSizeF album = measurable({page.width, page.height}) ? QSizeF(page.width, page.height) : listed_part;
        if (!measurable(pixels) || !measurable(listed_part)) continue;
        for (const QString& fill : row.page_fills) {
            const bool stretched = fill.isEmpty();
            const QSizeF box = stretched ? album : listed_part;
            const double rounding = stretched ? listed_rounding(album, 0) : listed_rounding(listed, row.res);
            if (!out_of_proportion(box, pixels.width() / pixels.height(), rounding)) continue;
            return "Row " + QString::number(row.row + 1) + ", " + row.name +
                   ", would be printed out of its proportion on its album page of " + size_text(album) + " " +
                   page.unit + " without a warning. Please check its sizes, or take the pictures in again.";
        }
    }
    return {};
}

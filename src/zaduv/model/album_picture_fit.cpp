#include "zaduv/model/album_picture_fit.h"

#include <QSizeF>
#include <algorithm>
#include <cmath>

#include "shared/module1.h"

namespace {

// Sizes are listed with two decimals: a hundredth of the unit is no difference.
constexpr double size_tolerance = 0.01;

QSizeF part_of(double width, double height, int parts, bool horizontal) {
    const int n = std::max(parts, 1);
    return horizontal ? QSizeF(width / n, height) : QSizeF(width, height / n);
}

bool beyond(QSizeF box, QSizeF page) {
    return box.width() > page.width() + size_tolerance || box.height() > page.height() + size_tolerance;
}

// Fitted into the box by either side, the picture misses the other side by more than the tolerance.
bool distorted(QSizeF box, QSizeF picture) {
    const double fitted_height = box.width() * picture.height() / picture.width();
    const double fitted_width = box.height() * picture.width() / picture.height();
    return std::abs(fitted_height - box.height()) > size_tolerance && std::abs(fitted_width - box.width()) > size_tolerance;
}

QString size_text(QSizeF size) {
    return Module1::two_decimal_text(size.width()) + " x " + Module1::two_decimal_text(size.height());
}

QString row_text(const drawn_picture_row& row) { return "Row " + QString::number(row.row + 1) + ", " + row.name + ","; }

}  // namespace

QString picture_drawing_refusal(const QVector<drawn_picture_row>& rows, const drawn_album_page& page,
                                const QStringList& warned) {
    const QSizeF album(page.width, page.height);
    if (album.width() <= 0 || album.height() <= 0) return {};
    for (const drawn_picture_row& row : rows) {
        const QSizeF listed = part_of(row.width, row.height, row.parts, page.horizontal);
        const QSizeF picture = part_of(row.picture_width, row.picture_height, row.parts, page.horizontal);
        for (const QString& fill : row.page_fills) {
            const QSizeF box = fill.isEmpty() ? album : listed;
            if (beyond(box, album))
                return row_text(row) + " would be printed " + size_text(box) + " " + page.unit +
                       ", beyond its album page of " + size_text(album) + " " + page.unit + ". Please check its sizes.";
            if (picture.width() > 0 && picture.height() > 0 && distorted(box, picture) && !warned.contains(row.name))
                return row_text(row) + " would be printed out of its proportion on its album page of " +
                       size_text(album) + " " + page.unit +
                       " without a warning. Please check its sizes, or take the pictures in with \"Check Sizes\".";
        }
    }
    return {};
}

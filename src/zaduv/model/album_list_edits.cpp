/*
 * Works out the results of image-list edits as plain values and leaves applying them to the
 * caller. A typed size becomes a list of cell writes, a button press a row index, and the list's
 * texts a list of files.
 */
#include "zaduv/model/album_list_edits.h"

#include <QDir>
#include <algorithm>
#include <cmath>

#include "shared/module1.h"

namespace {

QString whole_text(double value) { return QString::number(std::llround(value)); }

}  // namespace

QList<cell_write> resized_cells(int edited_column, const QString& typed, const initial_values& initial) {
    const double value = Module1::val(typed);
    const double w0 = initial.width, h0 = initial.height, r0 = initial.res;
    if (value == 0) return {};
    switch (edited_column) {
    case res_column:
        return {{width_column, Module1::two_decimal_text(r0 / value * w0)},
                {height_column, Module1::two_decimal_text(r0 / value * h0)}};
    case width_column:
    case height_column: {
        const bool width_typed = edited_column == width_column;
        // The other side follows the rounded resolution, not the typed ratio: from 10 x 8 at 300,
        // a width of 7 gives 428.57, listed as 429, and a height of 300 / 429 * 8 = 5.59.
        const QString res = whole_text((width_typed ? w0 : h0) / value * r0);
        const double r = Module1::val(res);
        // A very large size can round the resolution to 0, which is still written but cannot be
        // divided by.
        if (r == 0) return {{res_column, res}};
        const int other = width_typed ? height_column : width_column;
        return {{res_column, res}, {other, Module1::two_decimal_text(r0 / r * (width_typed ? h0 : w0))}};
    }
    default:
        return {};
    }
}

// Appending needs no current row: after a removal there is none until the next click.
std::optional<int> blank_row_place(qint64 crow, int row_count, bool at_end) {
    if (at_end) return row_count;
    if (crow < 0) return std::nullopt;
    return int(std::min<qint64>(crow, row_count));
}

QList<QFileInfo> files_of_rows(const QStringList& names, const QStringList& native_paths) {
    QList<QFileInfo> files;
    // Nameless rows add an empty entry, so indexes in the result stay equal to row indexes.
    for (qsizetype row = 0; row < names.size(); ++row)
        files << (names[row].isEmpty() ? QFileInfo() : QFileInfo(QDir::fromNativeSeparators(native_paths.value(row))));
    return files;
}

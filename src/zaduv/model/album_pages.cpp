#include "zaduv/model/album_pages.h"

#include <QHash>
#include <algorithm>

#include "shared/whole_value.h"

// Found by argument lookup from QHash.
static size_t qHash(const album_page_key& key, size_t seed = 0) {
    return qHashMulti(seed, key.row_id, key.part, key.transparent_sheet);
}

namespace {

QString other_side(const QString& side) { return side == "o" ? "e" : "o"; }

page_info_row new_page_row(const album_numbering_input& input, int row, qint64 page) {
    page_info_row cells(page_info_columns);
    cells[page_name_column] = input.names.value(row);
    cells[page_number_column] = QString::number(page);
    if (page == 1 && input.trans) {
        cells[substrate_column] = "Transparent";
        return cells;
    }
    cells[substrate_column] = input.first_paper;
    cells[lamination_column] = input.first_lamination;
    if (input.opf.contains(cells[page_name_column])) cells[fill_colour_column] = "White";
    return cells;
}

}  // namespace

album_numbering number_album_pages(const album_numbering_input& input) {
    album_numbering out;
    album_page_model& model = out.model;
    model.pgi = {-1};
    model.pgs = {-1};
    model.pgo = {QString()};
    QString side = input.even_start ? "e" : "o";
    qint64 page = 0;
    for (int row = 0; row < input.splits.size(); ++row) {
        const qint64 parts = std::min<qint64>(whole_value(input.splits[row]), max_album_pages - page);
        QStringList numbers;
        for (qint64 part = 1; part <= parts; ++part) {
            ++page;
            numbers << QString::number(page);
            out.page_info << new_page_row(input, row, page);
            out.page_keys << album_page_key{input.row_ids.value(row, row), part, page == 1 && input.trans};
            model.pgi << row;
            model.pgs << part;
            model.pgo << (input.duplex ? side : QString("o"));
            // A transparent first sheet lies over page 2 and takes its side.
            if (!(page == 1 && input.trans)) side = other_side(side);
        }
        out.pages_texts << numbers.join(",");
    }
    model.total_pages = page;
    return out;
}

void restart_sides(QStringList& pgo, bool even_start) {
    QString side = even_start ? "e" : "o";
    for (qsizetype p = 1; p < pgo.size(); ++p) {
        pgo[p] = side;
        side = other_side(side);
    }
}

void keep_page_info(QVector<page_info_row>& renumbered, const QVector<album_page_key>& renumbered_keys,
                    const QVector<page_info_row>& previous, const QVector<album_page_key>& previous_keys) {
    QHash<album_page_key, qsizetype> previous_row;
    for (qsizetype r = 0; r < std::min(previous.size(), previous_keys.size()); ++r) previous_row.insert(previous_keys[r], r);
    for (qsizetype r = 0; r < std::min(renumbered.size(), renumbered_keys.size()); ++r) {
        const auto found = previous_row.constFind(renumbered_keys[r]);
        if (found == previous_row.cend()) continue;
        page_info_row kept = previous[*found];
        kept.resize(page_info_columns);
        kept[page_name_column] = renumbered[r][page_name_column];
        kept[page_number_column] = renumbered[r][page_number_column];
        renumbered[r] = kept;
    }
}

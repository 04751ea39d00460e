/*
 * Numbers the album's pages from the image rows and carries page-information values across
 * renumberings. number_album_pages builds fresh rows with default values, along with a key for
 * each page. To keep edits, remember_page_info must store the old table under its old keys before
 * keep_page_info fills the renumbered one from that memory. The memory's report_fills marks the
 * pages whose "White" came from a proportion report, so that follow_reports can withdraw it later.
 */
#include "zaduv/model/album_pages.h"

#include <QHash>
#include <algorithm>
#include <optional>

#include "shared/whole_value.h"

namespace {

QString other_side(const QString& side) { return side == "o" ? "e" : "o"; }

page_info_row new_page_row(const album_numbering_input& input, int row, qint64 page) {
    page_info_row cells(page_info_columns);
    cells[page_name_column] = input.names.value(row);
    cells[page_number_column] = QString::number(page);
    // The transparent sheet gets no lamination and no fill, even when its picture is in opf.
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
    // The placeholder at index 0 lets the three lists be indexed directly by page number, from 1.
    model.pgi = {-1};
    model.pgs = {-1};
    model.pgo = {QString()};
    QString side = input.even_start ? "e" : "o";
    qint64 page = 0;
    for (int row = 0; row < input.splits.size(); ++row) {
        // Once the cap is reached, parts is 0: later rows get no pages but still an empty Pages
        // text, so pages_texts stays aligned with the rows. A negative split likewise adds none.
        const qint64 parts = std::min<qint64>(whole_value(input.splits[row]), max_album_pages - page);
        QStringList numbers;
        for (qint64 part = 1; part <= parts; ++part) {
            ++page;
            numbers << QString::number(page);
            out.page_info << new_page_row(input, row, page);
            out.page_keys << album_page_key{input.row_ids.value(row, row), part, page == 1 && input.trans};
            model.pgi << row;
            model.pgs << part;
            // In duplex with an odd start and a transparent sheet the sides run o, o, e, o;
            // without duplex all are "o".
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

void remember_page_info(page_info_memory& memory, const QVector<page_info_row>& rows,
                        const QVector<album_page_key>& keys) {
    for (qsizetype r = 0; r < std::min(rows.size(), keys.size()); ++r) {
        page_info_row row = rows[r];
        // Short rows are padded to the full column count, so later code can index the columns of a
        // remembered row directly.
        row.resize(std::max<qsizetype>(row.size(), page_info_columns));
        memory.rows.insert(keys[r], row);
    }
}

namespace {

// The remembered page of another part of the same picture, the nearest one before it first.
std::optional<album_page_key> remembered_part(const page_info_memory& memory, const album_page_key& key) {
    if (key.transparent_sheet) return std::nullopt;
    // When a split grows from 2 to 4, parts 3 and 4 both walk back to part 2, as new pages are not
    // added to the memory here.
    for (qint64 part = key.part - 1; part >= 1; --part)
        if (memory.rows.contains({key.row_id, part, false})) return album_page_key{key.row_id, part, false};
    // Reached when no earlier part is remembered, for example when part 1 was last stored as the
    // transparent sheet and is now an ordinary page.
    const album_page_key next{key.row_id, key.part + 1, false};
    if (memory.rows.contains(next)) return next;
    return std::nullopt;
}

void take_values(page_info_row& page, page_info_row values) {
    values.resize(page_info_columns);
    // Name and number belong to the new numbering; the remembered ones may be out of date after a
    // move.
    values[page_name_column] = page[page_name_column];
    values[page_number_column] = page[page_number_column];
    page = values;
}

// A new page: its picture's values, but for a fill its picture has from a report, which is the
// report's to give, as the numbering gave it.
void take_picture_values(page_info_row& page, const album_page_key& key, page_info_memory& memory) {
    // Copied before take_values overwrites the page, because the numbered fill may have to be put
    // back below.
    const page_info_row numbered = page;
    const std::optional<album_page_key> part = remembered_part(memory, key);
    if (part) take_values(page, memory.rows.value(*part));
    // A fill that no report gave is inherited with the other values. Otherwise the numbering
    // decides: "White" if the picture is reported now, else empty.
    if (part && !memory.report_fills.contains(*part)) return;
    page[fill_colour_column] = numbered.value(fill_colour_column);
    page[fill_image_column] = numbered.value(fill_image_column);
    if (page[fill_colour_column] == "White") memory.report_fills.insert(key);
}

}  // namespace

void keep_page_info(QVector<page_info_row>& renumbered, const QVector<album_page_key>& keys,
                    page_info_memory& memory) {
    for (qsizetype r = 0; r < std::min(renumbered.size(), keys.size()); ++r) {
        const auto found = memory.rows.constFind(keys[r]);
        if (found != memory.rows.cend()) take_values(renumbered[r], *found);
        else take_picture_values(renumbered[r], keys[r], memory);
    }
}

void follow_reports(QVector<page_info_row>& rows, const QVector<album_page_key>& keys, page_info_memory& memory,
                    const QStringList& opf) {
    // Stores the table's current edits first; the last loop rewrites the rows from the memory and
    // would otherwise undo them.
    remember_page_info(memory, rows, keys);
    for (qsizetype r = 0; r < std::min(rows.size(), keys.size()); ++r) {
        const album_page_key& key = keys[r];
        page_info_row& page = memory.rows[key];
        if (key.transparent_sheet || !opf.contains(page[page_name_column]) || !page[fill_colour_column].isEmpty())
            continue;
        page[fill_colour_column] = "White";
        memory.report_fills.insert(key);
    }
    // Goes through the whole memory, not just the rows shown, so a page that returns later does
    // not bring back a withdrawn "White". Fills of pages not in report_fills stay.
    for (auto page = memory.rows.begin(); page != memory.rows.end(); ++page) {
        if (!memory.report_fills.contains(page.key()) || opf.contains(page->value(page_name_column))) continue;
        (*page)[fill_colour_column].clear();
        memory.report_fills.remove(page.key());
    }
    for (qsizetype r = 0; r < std::min(rows.size(), keys.size()); ++r) rows[r] = memory.rows.value(keys[r]);
}

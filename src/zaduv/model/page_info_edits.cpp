/*
 * Carries a click or a header press on the page table into its rows, and builds fresh rows from
 * the image list. A click is checked for its row, then writes either to every page or through a
 * helper for its column, which may also write the other side of the sheet. Rows are changed in
 * place; the choice and the switches are only read.
 */
#include "zaduv/model/page_info_edits.h"

namespace {

bool same_text(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

bool is_transparent(const page_info_row& row) { return same_text(row.value(substrate_column), "Transparent"); }

// A row shorter than the table is grown before the write, which needs an existing cell; reads go
// through value(), which gives an empty text for a missing one.
void set(page_info_row& row, int column, const QString& text) {
    if (row.size() < page_info_columns) row.resize(page_info_columns);
    row[column] = text;
}

QString custom_value(const page_info_choice& choice) { return "(" + choice.custom_colour + ")"; }

// A background image goes in with its path beside it; without a chosen image there is nothing
// to point at, and the cell keeps what it has.
void put_colour(page_info_row& row, int column, const page_info_choice& choice) {
    if (same_text(choice.colour, "Jpeg")) {
        if (choice.background_path.isEmpty()) return;
        set(row, column, choice.background_name);
        set(row, column == fill_colour_column ? fill_image_column : sheet_image_column, choice.background_path);
        return;
    }
    set(row, column, same_text(choice.colour, "Custom") ? custom_value(choice) : choice.colour);
}

// Page 1 as a transparent sheet lies outside the pairs of sides.
void put_substrate(QVector<page_info_row>& rows, int row, const page_info_choice& choice,
                   const page_info_switches& switches) {
    // The text in the cell decides here, not the trans switch.
    if (row == 0 && is_transparent(rows[0])) return;
    set(rows[row], substrate_column, choice.substrate);
    if (!switches.change_fb) return;
    // With trans the pairs are rows 1 and 2, 3 and 4; without it 0 and 1, 2 and 3. A click on row
    // 2 therefore also writes row 1 with trans, but row 3 without it.
    const bool first_side = switches.trans ? row % 2 == 1 : row % 2 == 0;
    if (first_side) {
        if (row + 1 < rows.size()) set(rows[row + 1], substrate_column, choice.substrate);
    } else if (row > 0 && !is_transparent(rows[row - 1])) {
        set(rows[row - 1], substrate_column, choice.substrate);
    }
}

void put_lamination(QVector<page_info_row>& rows, int row, const page_info_choice& choice, bool change_fb) {
    set(rows[row], lamination_column, choice.lamination);
    if (!change_fb) return;
    // Lamination pairs start at row 0 whatever trans says: row 2 goes with 3, and 3 with 2. An odd
    // row has one before it, so only the upper end needs a test.
    const int other = row % 2 == 0 ? row + 1 : row - 1;
    if (other < rows.size()) set(rows[other], lamination_column, choice.lamination);
}

bool given_alike(int column) {
    return column == substrate_column || column == lamination_column || column == remarks_column;
}

// Substrate, lamination and remark given to every page alike; a transparent sheet stays one.
void put_on_every_page(QVector<page_info_row>& rows, int column, const page_info_choice& choice) {
    // The remark comes from the first page, not from the choice, so an empty one there empties the
    // others.
    const QString first_remark = rows.isEmpty() ? QString() : rows[0].value(remarks_column);
    for (page_info_row& row : rows) {
        if (column == substrate_column && is_transparent(row)) continue;
        set(row, column, column == substrate_column     ? choice.substrate
                         : column == lamination_column ? choice.lamination
                                                       : first_remark);
    }
}

}  // namespace

bool click_page_info(QVector<page_info_row>& rows, int row, int column, const page_info_choice& choice,
                     const page_info_switches& switches) {
    if (row < 0 || row >= rows.size()) return false;
    const bool colour = column == fill_colour_column || column == sheet_colour_column;
    if (switches.all_pages) {
        if (colour)
            for (page_info_row& page : rows) put_colour(page, column, choice);
        else if (given_alike(column))
            put_on_every_page(rows, column, choice);
        // With all_pages a clicked remark has just been filled from the first page, so it is not
        // opened for typing.
        return false;
    }
    if (colour) put_colour(rows[row], column, choice);
    else if (column == substrate_column) put_substrate(rows, row, choice, switches);
    else if (column == lamination_column) put_lamination(rows, row, choice, switches.change_fb);
    return column == remarks_column;
}

void press_page_info_header(QVector<page_info_row>& rows, int column, const page_info_choice& choice) {
    if (given_alike(column)) return put_on_every_page(rows, column, choice);
    // Unlike the fill colour below, the sheet colour also fills empty cells and may be a
    // background image.
    if (column == sheet_colour_column) {
        for (page_info_row& row : rows) put_colour(row, column, choice);
        return;
    }
    if (column != fill_colour_column || same_text(choice.colour, "Jpeg")) return;
    for (page_info_row& row : rows)
        if (!row.value(column).isEmpty()) put_colour(row, column, choice);
}

QVector<page_info_row> cleared_page_info(const QStringList& names, const QStringList& pages_texts, bool trans) {
    QVector<page_info_row> rows;
    for (qsizetype image = 0; image < pages_texts.size(); ++image) {
        // Texts "1,2" and "3," give three rows, as the empty piece after the last comma is
        // dropped.
        for (const QString& page : pages_texts[image].split(',', Qt::SkipEmptyParts)) {
            page_info_row row(page_info_columns);
            row[page_name_column] = names.value(image);
            row[page_number_column] = page;
            rows << row;
        }
    }
    // The mark goes to the first row made, whatever page number it holds.
    if (trans && !rows.isEmpty()) rows[0][substrate_column] = "Transparent";
    return rows;
}

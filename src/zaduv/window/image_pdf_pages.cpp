// The album window's page numbering and the two check boxes that belong to the page model.
#include "zaduv/model/album_list_edits.h"
#include "zaduv/model/album_pages.h"
#include "zaduv/window/image_pdf.h"
#include "zaduv/window/list_cells.h"

namespace {

// Kept on the row's file-name cell, which moves with the row.
constexpr int row_identity_role = Qt::UserRole + 1;

// Every row's identity; a row that has none yet is new and gets the next one.
QVector<qint64> row_identities(QTableWidget* list, qint64& next_row_id) {
    QVector<qint64> ids;
    for (int row = 0; row < list->rowCount(); ++row) {
        if (!list->item(row, name_column)) list->setItem(row, name_column, new QTableWidgetItem);
        QTableWidgetItem* cell = list->item(row, name_column);
        if (!cell->data(row_identity_role).isValid()) cell->setData(row_identity_role, next_row_id++);
        ids << cell->data(row_identity_role).toLongLong();
    }
    return ids;
}

album_numbering_input numbering_input(image_pdf& window) {
    image_pdf_data& data = window.data;
    return {.names = column_texts(window.file_list(), name_column),
            .splits = column_texts(window.file_list(), split_column),
            .row_ids = row_identities(window.file_list(), data.next_row_id),
            .first_paper = data.paper.value(0),
            .first_lamination = data.lamination.value(0),
            .opf = data.opf,
            .trans = window.trans()->isChecked(),
            .duplex = window.duplex()->isChecked(),
            .even_start = window.even_start()->isChecked()};
}

}  // namespace

void image_pdf::show_pages() {
    QTableWidget* list = file_list();
    const QSignalBlocker quiet(list);  // writing "Pages" and row identities is no edit of the user's
    remember_page_info(data.page_memory, all_rows(var_list()), data.page_keys);
    album_numbering numbering = number_album_pages(numbering_input(*this));
    keep_page_info(numbering.page_info, numbering.page_keys, data.page_memory);
    for (int row = 0; row < numbering.pages_texts.size(); ++row)
        set_cell(list, row, pages_column, numbering.pages_texts[row]);
    replace_rows(var_list(), numbering.page_info);
    data.pages = numbering.model;
    data.page_keys = numbering.page_keys;
    total()->setText(QString::number(data.pages.total_pages));
}

void image_pdf::even_start_Action() { restart_sides(data.pages.pgo, even_start()->isChecked()); }

void image_pdf::duplex_Action() {
    const bool on = duplex()->isChecked();
    one_side()->setEnabled(on);
    change_fb()->setChecked(on);
    if (!on) one_side()->setChecked(false);
    // A page's side puts its binding margin beside the spine: numbered pages take the sides that
    // sheets printed this way give them, as if the choice had come before the pictures.
    if (file_list()->rowCount() > 0) show_pages();
}

void image_pdf::attach_page_handlers() {
    connect(even_start(), &QCheckBox::toggled, this, [this] { even_start_Action(); });
    connect(duplex(), &QCheckBox::toggled, this, [this] { duplex_Action(); });
}

// The PAGE INFO tab: the page information table edited by clicks and header presses, and its
// options (clearing the table, output by substrate or lamination, the background image), with
// "Clear Saved" and the record of printed pages that jobs take and give back.
#include <QDir>
#include <QHeaderView>

#include "shared/file_types1.h"
#include "zaduv/model/album_list_edits.h"
#include "zaduv/model/page_info_edits.h"
#include "zaduv/model/printed_pages.h"
#include "zaduv/window/album_file_dialogs.h"
#include "zaduv/window/event_watcher.h"
#include "zaduv/window/file_drop_filter.h"
#include "zaduv/window/image_pdf.h"
#include "zaduv/window/list_cells.h"

namespace {

// Turns clicks, header presses and drops on the page information table and its options into
// changes of the table and of the window's data. A click or header press takes one round trip: all
// rows are read out of the table, the model edits that copy using the pickers' values of that
// moment, and the rows are written back. Clearing instead builds the rows anew from the file list.
// The page keys run parallel to the table's rows, so a row number finds the page whose remembered
// report fill has to go.
page_info_choice choice_of(const image_pdf& window) {
    return {.substrate = window.substrate_picker()->currentText(),
            .lamination = window.lamination_picker()->currentText(),
            .colour = window.fill_color_picker()->currentText(),
            .custom_colour = window.fill_col()->text(),
            .background_name = window.bg_name()->text(),
            .background_path = window.data.bg_folder};
}

// A fill the user gave a page is the user's, whatever a report gave it before.
void fills_given_by_the_user(image_pdf_data& data, int page, bool every_page) {
    if (every_page) {
        for (const album_page_key& key : data.page_keys) data.page_memory.report_fills.remove(key);
    } else if (page >= 0 && page < data.page_keys.size()) {
        // The bounds test above keeps a row without a key, or a negative row, from indexing
        // outside the list.
        data.page_memory.report_fills.remove(data.page_keys[page]);
    }
}

void set_background(image_pdf& window, const QString& path) {
    // Despite its name, bg_folder holds the whole path and the field only the file name: on
    // Windows "C:/pics/back.jpg" is kept as "C:\pics\back.jpg" and shown as "back.jpg". An empty
    // path empties both.
    window.data.bg_folder = path.isEmpty() ? QString() : QDir::toNativeSeparators(path);
    window.bg_name()->setText(QFileInfo(path).fileName());
}

}  // namespace

bool image_pdf::var_list_CellClick(int row, int column) {
    QVector<page_info_row> rows = all_rows(var_list());
    const bool type_remark =
        click_page_info(rows, row, column, choice_of(*this),
                        {.all_pages = all_pages()->isChecked(), .change_fb = change_fb()->isChecked(),
                         .trans = trans()->isChecked()});
    update_rows(var_list(), rows);
    if (column == fill_colour_column) fills_given_by_the_user(data, row, all_pages()->isChecked());
    if (!type_remark) return false;
    // A cell never written has no item, and editItem needs one to open the editor on.
    if (!var_list()->item(row, column)) set_cell(var_list(), row, column, QString());
    var_list()->editItem(var_list()->item(row, column));
    return false;
}

bool image_pdf::var_list_HeaderPressed(int column) {
    QVector<page_info_row> rows = all_rows(var_list());
    press_page_info_header(rows, column, choice_of(*this));
    update_rows(var_list(), rows);
    // With every_page true the page number is not looked at, so 0 is only a filler.
    if (column == fill_colour_column) fills_given_by_the_user(data, 0, true);
    return true;
}

void image_pdf::PushButton10_Action() {
    // Cleared pages keep nothing of what was set, neither for the pages out of the album.
    data.page_memory = {};
    replace_rows(var_list(), cleared_page_info(column_texts(file_list(), name_column),
                                               column_texts(file_list(), pages_column), trans()->isChecked()));
}

void image_pdf::separate_substrate_Action() {
    // Unchecking the other box fires its own handler, which finds it unchecked and stops, so the
    // two cannot loop. Both may be off, but not both on.
    if (separate_substrate()->isChecked()) separate_lamination()->setChecked(false);
}

void image_pdf::separate_lamination_Action() {
    if (separate_lamination()->isChecked()) separate_substrate()->setChecked(false);
}

bool image_pdf::bg_name_MouseDown() {
    set_background(*this, album_file_dialogs::open_file(this, data.last_folder, album_file_dialogs::jpeg_filter()));
    return false;
}

void image_pdf::bg_name_DropObject(const QStringList& paths) {
    // Of several dropped files only the first is taken; an empty drop keeps the present
    // background.
    if (!paths.isEmpty()) set_background(*this, paths.first());
}

void image_pdf::PushButton9_Action() {
    // Emptied before the text is set, because a change of that text runs select_pages_TextChange,
    // which reads the size of this record.
    data.pdf_pages_saved.clear();
    select_pages()->setText("All");
}

// The job gets a copy by value; take_printed_pages later weighs that copy and the job's own record
// against what the window holds by then.
QStringList image_pdf::printed_pages_for_job() const { return data.pdf_pages_saved; }

void image_pdf::take_printed_pages(const QStringList& job_copy, const QStringList& job_record) {
    data.pdf_pages_saved = printed_pages_after_job(data.pdf_pages_saved, job_copy, job_record);
}

// To be called once per window: a second call would connect each handler again and run it twice
// per click.
void image_pdf::attach_page_info_handlers() {
    QTableWidget* table = var_list();
    connect(table, &QTableWidget::cellClicked, this, [this](int row, int column) { var_list_CellClick(row, column); });
    // A header press gives its column's value to every page; the table is never sorted.
    table->horizontalHeader()->setSectionsClickable(true);
    // sectionClicked comes when the mouse button is released over the header, and only while its
    // sections are clickable.
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { var_list_HeaderPressed(column); });
    connect(PushButton10(), &QPushButton::clicked, this, [this] { PushButton10_Action(); });
    connect(separate_substrate(), &QCheckBox::toggled, this, [this] { separate_substrate_Action(); });
    connect(separate_lamination(), &QCheckBox::toggled, this, [this] { separate_lamination_Action(); });
    event_watcher::watch(bg_name(), QEvent::MouseButtonPress, [this] { bg_name_MouseDown(); });
    file_drop_filter::watch(bg_name(), FileTypes1::filter({FileTypes1::Jpeg()}),
                            [this](const QStringList& paths) { bg_name_DropObject(paths); });
    connect(PushButton9(), &QPushButton::clicked, this, [this] { PushButton9_Action(); });
}

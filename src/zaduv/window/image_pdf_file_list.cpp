// The album's image list edited in place and row by row: sizes recalculated on Return, "Split"
// values, the current row removed or moved, blank rows added, the input files following their
// rows and the pages numbered again.
#include <QAbstractItemDelegate>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "shared/module1.h"
#include "shared/whole_value.h"
#include "zaduv/model/album_intake.h"
#include "zaduv/model/album_list_edits.h"
#include "zaduv/window/image_pdf.h"
#include "zaduv/window/list_cells.h"

namespace {

bool is_row(const QTableWidget* list, qint64 row) { return row >= 0 && row < list->rowCount(); }

// Whole items change places, so that the bold and italic marks go with their rows.
void swap_rows(QTableWidget* list, int a, int b) {
    for (int column = 0; column < list->columnCount(); ++column) {
        QTableWidgetItem* first = list->takeItem(a, column);
        QTableWidgetItem* second = list->takeItem(b, column);
        if (second) list->setItem(a, column, second);
        if (first) list->setItem(b, column, first);
    }
}

void mark_default_page(QTableWidget* list, int row) {
    if (Module1::confirm("Set as Front default page ?")) {
        set_cell(list, row, mark_column, "Defaultf");
        set_row_style(list, row, std::nullopt, true);
        return;
    }
    if (Module1::confirm("Set as Back default page ?")) {
        set_cell(list, row, mark_column, "Defaultb");
        set_row_style(list, row, std::nullopt, true);
        return;
    }
    set_cell(list, row, mark_column, QString());
    set_row_style(list, row, std::nullopt, false);
    if (!Module1::confirm("Reset sizes to original ?")) return;
    for (const int column : {width_column, height_column, res_column})
        set_cell(list, row, column, cell_text(list, row, column + initial_width_column - width_column));
}

// The pages a row gave at the last numbering, counted from its "Pages" text.
int numbered_pages(const QTableWidget* list, int row) {
    const QString pages = cell_text(list, row, pages_column);
    return pages.isEmpty() ? 0 : int(pages.count(',')) + 1;
}

// The keys of a cell editor that the image list handles itself: Return or Enter runs the
// handler before the list takes the key to end the editing; Tab ends the editing where it is,
// instead of opening the next cell, which may be one that is never edited ("Pages") or one that
// takes only whole numbers ("Split").
class cell_editor_keys : public QObject {
public:
    cell_editor_keys(QWidget* editor, QAbstractItemDelegate* delegate, std::function<void()> on_return)
        : QObject(editor), editor_(editor), delegate_(delegate), on_return_(std::move(on_return)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) on_return_();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab) return QObject::eventFilter(watched, event);
        emit delegate_->commitData(editor_);
        emit delegate_->closeEditor(editor_, QAbstractItemDelegate::NoHint);
        return true;
    }

private:
    QWidget* editor_;
    QAbstractItemDelegate* delegate_;
    std::function<void()> on_return_;
};

}  // namespace

// The row and its file go together by the index read before the list changes: removing a row
// moves the list's current cell. No row is current afterwards, so a second press removes
// nothing until a row is clicked again.
void image_pdf::PushButton1_Action() {
    QTableWidget* list = file_list();
    if (!is_row(list, data.crow)) return;
    const int row = int(data.crow);
    data.crow = -1;
    list->removeRow(row);
    // The row that moves up into the place is not the one "x" acts on next: none is shown chosen.
    list->setCurrentItem(nullptr);
    list->clearSelection();
    if (row < Module1::files.size()) Module1::files.removeAt(row);
    show_pages();
}

void image_pdf::move_current_row(int step) {
    QTableWidget* list = file_list();
    const qint64 target = data.crow + step;
    if (!is_row(list, data.crow) || !is_row(list, target)) return;
    swap_rows(list, int(data.crow), int(target));
    if (std::max(data.crow, target) < Module1::files.size()) Module1::files.swapItemsAt(data.crow, target);
    data.crow = target;
    list->selectRow(int(target));
    show_pages();
}

void image_pdf::UpDownArrows1_Up() { move_current_row(-1); }

void image_pdf::UpDownArrows1_Down() { move_current_row(1); }

void image_pdf::file_list_CellClick(int row, int column) {
    QTableWidget* list = file_list();
    if (!is_row(list, row)) return;
    data.crow = row;
    data.ccol = column;
    if (!edit_mode()) return;
    if (column == name_column) return mark_default_page(list, row);
    const bool editable = column == width_column || column == height_column || column == res_column ||
                          (column == split_column && split_jpeg()->isChecked());
    if (!editable) return;
    if (!list->item(row, column)) set_cell(list, row, column, QString());
    list->setCurrentCell(row, column);
    edited_cell_text_ = cell_text(list, row, column);
    list->editItem(list->item(row, column));
    auto* editor = qobject_cast<QLineEdit*>(list->indexWidget(list->model()->index(row, column)));
    if (!editor) return;
    if (column == split_column) editor->setValidator(new QIntValidator(0, max_split_parts, editor));
    editor->installEventFilter(new cell_editor_keys(editor, list->itemDelegate(), [this, editor, row, column] {
        file_list_CellKeyDown(row, column, editor->text());
    }));
}

void image_pdf::file_list_CellKeyDown(int row, int column, const QString& typed) {
    QTableWidget* list = file_list();
    if (!is_row(list, row)) return;
    const initial_values initial{.width = initial_length(list, row, initial_width_column),
                                 .height = initial_length(list, row, initial_height_column),
                                 .res = Module1::val(cell_text(list, row, initial_res_column))};
    const QList<cell_write> writes = resized_cells(column, typed, initial);
    for (const cell_write& write : writes) set_cell(list, row, write.column, write.text);
}

void image_pdf::file_list_CellTextChange(QTableWidgetItem* cell) {
    QTableWidget* list = file_list();
    const int row = cell->row();
    if (cell->font().bold()) set_row_style(list, row, false, std::nullopt);
    if (cell->column() == width_column || cell->column() == height_column || cell->column() == res_column)
        if (QTableWidgetItem* width = list->item(row, width_column)) width->setData(hand_sized_role, true);
    if (cell->column() != split_column) return;
    // A keystroke that leaves the row's page count as it was keeps the PAGE INFO table as it is.
    if (std::max(0, whole_value(cell->text())) == numbered_pages(list, row)) return;
    show_pages();
}

void image_pdf::split_jpeg_Action() {
    QTableWidget* list = file_list();
    if (list->rowCount() == 0) return;
    const QString split = split_jpeg()->isChecked() ? "2" : "1";
    bool changed = false;
    for (int row = 0; row < list->rowCount(); ++row) {
        changed = changed || cell_text(list, row, split_column) != split;
        set_cell(list, row, split_column, split);
    }
    if (split_jpeg()->isChecked()) guess_split_direction();
    // With "Check Sizes" the rows are measured for one page or two as the intake measures them;
    // unchanged values give the same pages, whose PAGE INFO values stay as they are.
    if (!measure_rows_again() && changed) show_pages();
}

bool image_pdf::guess_split_direction() {
    const QTableWidget* list = file_list();
    if (list->rowCount() < 2) return false;
    const std::optional<int> direction =
        guessed_direction(cell_text(list, 0, width_column), cell_text(list, 0, height_column),
                          cell_text(list, 1, width_column), cell_text(list, 1, height_column));
    if (!direction || *direction == hor_ver()->currentIndex()) return false;
    const QSignalBlocker quiet(hor_ver());
    hor_ver()->setCurrentIndex(*direction);
    return true;
}

void image_pdf::PushButton17_Action() {
    QTableWidget* list = file_list();
    const std::optional<int> place = blank_row_place(data.crow, list->rowCount(), at_end()->isChecked());
    if (!place) return;
    insert_row(list, *place, blank_row(data.cor_wd, data.cor_ht));
    data.crow = *place;
    show_pages();
    rebuild_files();
}

void image_pdf::rebuild_files() {
    Module1::files = files_of_rows(column_texts(file_list(), name_column), column_texts(file_list(), path_column));
}

void image_pdf::combine_jpegs_Action() {
    if (combine_jpegs()->isChecked()) return;
    centre_page()->setChecked(false);
    head()->setChecked(false);
    for (QCheckBox* box : {duplex(), cut_marks()}) {
        box->setChecked(false);
        box->setEnabled(true);
    }
}

void image_pdf::attach_file_list_handlers() {
    connect(file_list(), &QTableWidget::cellClicked, this, [this](int row, int column) {
        file_list_CellClick(row, column);
    });
    // Only the user's typing counts, once the list has taken the editor's text, and only when it
    // changed the cell: Return on a value left as it was is no edit. The program's own writes
    // into the list are no edits either.
    connect(file_list()->itemDelegate(), &QAbstractItemDelegate::commitData, this, [this] {
        QTableWidgetItem* cell = file_list()->currentItem();
        if (cell && cell->text() != edited_cell_text_) file_list_CellTextChange(cell);
    });
    connect(PushButton1(), &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton17(), &QPushButton::clicked, this, [this] { PushButton17_Action(); });
    connect(split_jpeg(), &QCheckBox::toggled, this, [this] { split_jpeg_Action(); });
    connect(combine_jpegs(), &QCheckBox::toggled, this, [this] { combine_jpegs_Action(); });
    connect(UpDownArrows1()->up_button(), &QToolButton::clicked, this, [this] { UpDownArrows1_Up(); });
    connect(UpDownArrows1()->down_button(), &QToolButton::clicked, this, [this] { UpDownArrows1_Down(); });
}

// The album's image list edited row by row: the current row removed or moved, the input files
// following their rows and the pages numbered again.
#include <QAbstractItemDelegate>
#include <QToolButton>
#include <algorithm>

#include "shared/module1.h"
#include "shared/whole_value.h"
#include "zaduv/image_pdf.h"
#include "zaduv/list_cells.h"

namespace {

enum column { name_col = 0, width_col, height_col, res_col, split_col, pages_col, initial_width_col, mark_col = 10 };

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
        set_cell(list, row, mark_col, "Defaultf");
        set_row_style(list, row, std::nullopt, true);
        return;
    }
    if (Module1::confirm("Set as Back default page ?")) {
        set_cell(list, row, mark_col, "Defaultb");
        set_row_style(list, row, std::nullopt, true);
        return;
    }
    set_cell(list, row, mark_col, QString());
    set_row_style(list, row, std::nullopt, false);
    if (!Module1::confirm("Reset sizes to original ?")) return;
    for (const int column : {width_col, height_col, res_col})
        set_cell(list, row, column, cell_text(list, row, column + initial_width_col - width_col));
}

// The pages a row gave at the last numbering, counted from its "Pages" text.
int numbered_pages(const QTableWidget* list, int row) {
    const QString pages = cell_text(list, row, pages_col);
    return pages.isEmpty() ? 0 : int(pages.count(',')) + 1;
}

}  // namespace

void image_pdf::PushButton1_Action() {
    QTableWidget* list = file_list();
    if (!is_row(list, data.crow)) return;
    list->removeRow(int(data.crow));
    if (data.crow < Module1::files.size()) Module1::files.removeAt(data.crow);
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
    if (column == name_col) return mark_default_page(list, row);
    const bool editable = column == width_col || column == height_col || column == res_col ||
                          (column == split_col && split_jpeg()->isChecked());
    if (!editable) return;
    if (!list->item(row, column)) set_cell(list, row, column, QString());
    list->setCurrentCell(row, column);
    list->editItem(list->item(row, column));
}

void image_pdf::file_list_CellTextChange(QTableWidgetItem* cell) {
    QTableWidget* list = file_list();
    const int row = cell->row();
    if (cell->font().bold()) set_row_style(list, row, false, std::nullopt);
    if (cell->column() != split_col) return;
    // A keystroke that leaves the row's page count as it was keeps the PAGE INFO table as it is.
    if (std::max(0, whole_value(cell->text())) == numbered_pages(list, row)) return;
    show_pages_keeping_page_info();
}

void image_pdf::attach_file_list_handlers() {
    connect(file_list(), &QTableWidget::cellClicked, this, [this](int row, int column) {
        file_list_CellClick(row, column);
    });
    // Only the user's typing counts, once the list has taken the editor's text; the program's
    // own writes into the list are no edits.
    connect(file_list()->itemDelegate(), &QAbstractItemDelegate::commitData, this, [this] {
        if (QTableWidgetItem* cell = file_list()->currentItem()) file_list_CellTextChange(cell);
    });
    connect(file_list(), &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (row < 0) return;
        data.crow = row;
        data.ccol = column;
    });
    connect(PushButton1(), &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(UpDownArrows1()->up_button(), &QToolButton::clicked, this, [this] { UpDownArrows1_Up(); });
    connect(UpDownArrows1()->down_button(), &QToolButton::clicked, this, [this] { UpDownArrows1_Down(); });
}

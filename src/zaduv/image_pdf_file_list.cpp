// The album's image list edited row by row: the current row removed or moved, the input files
// following their rows and the pages numbered again.
#include <QToolButton>
#include <algorithm>

#include "shared/module1.h"
#include "zaduv/image_pdf.h"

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

void image_pdf::attach_file_list_handlers() {
    connect(file_list(), &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (row < 0) return;
        data.crow = row;
        data.ccol = column;
    });
    connect(PushButton1(), &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(UpDownArrows1()->up_button(), &QToolButton::clicked, this, [this] { UpDownArrows1_Up(); });
    connect(UpDownArrows1()->down_button(), &QToolButton::clicked, this, [this] { UpDownArrows1_Down(); });
}

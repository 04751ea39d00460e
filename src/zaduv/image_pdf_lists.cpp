// The DEFAULTS tab's substrate and lamination lists: adding, renaming, removing and reordering
// names. The PAGE INFO pickers take the names only when the defaults are saved, read or imported.
#include <QToolButton>

#include "zaduv/image_pdf.h"
#include "zaduv/list_cells.h"

namespace {

// With whole-row single selection there is at most one entry. The -1 for no selection is what the
// callers test before they touch the list.
int selected_row(const QTableWidget* list) {
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// A freshly inserted row has no item, and editItem needs one to open the editor on. The call works
// although the list has no edit triggers, because those govern what the user's own clicks and keys
// may start.
void edit_name(QTableWidget* list, int row) {
    if (!list->item(row, 0)) list->setItem(row, 0, new QTableWidgetItem);
    list->editItem(list->item(row, 0));
}

// The count is read again after the insertion: with three names the new row gets index 3, and 4 -
// 1 finds it.
void add_name(QTableWidget* list) {
    list->insertRow(list->rowCount());
    edit_name(list, list->rowCount() - 1);
}

bool remove_name(QTableWidget* list) {
    const int row = selected_row(list);
    if (row < 0) return false;
    list->removeRow(row);
    return true;
}

bool edit_selected_name(QTableWidget* list) {
    const int row = selected_row(list);
    if (row < 0) return false;
    edit_name(list, row);
    return true;
}

// The selection follows the moved name; a move off either end does nothing.
bool move_name(QTableWidget* list, int step) {
    const int row = selected_row(list);
    const int other = row + step;
    // The test of row itself is needed: with nothing selected, row is -1 and a step of 1 gives
    // other = 0, which would pass as a valid target.
    if (row < 0 || other < 0 || other >= list->rowCount()) return false;
    const QString kept = cell_text(list, other, 0);
    set_cell(list, other, 0, cell_text(list, row, 0));
    set_cell(list, row, 0, kept);
    list->selectRow(other);
    return true;
}

}  // namespace

void image_pdf::attach_list_handlers() {
    struct list_controls {
        QTableWidget* list;
        QPushButton *add, *remove, *edit;
        up_down_arrows* arrows;
    };
    for (const list_controls& c : {list_controls{substrate_list(), PushButton11(), PushButton12(), PushButton15(), UpDownArrows2()},
                                   list_controls{lamination_list(), PushButton13(), PushButton14(), PushButton16(), UpDownArrows3()}}) {
        // The handlers capture this local pointer by value, since the array behind c is gone once
        // the loop ends.
        QTableWidget* list = c.list;
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        // A result of false leaves the save button as it was, so an action without a selected row
        // does not undo an earlier change's enabling.
        const auto changed = [this](bool done) {
            if (done) save_button()->setEnabled(true);
        };
        connect(c.add, &QPushButton::clicked, this, [list, changed] {
            add_name(list);
            changed(true);
        });
        connect(c.remove, &QPushButton::clicked, this, [list, changed] { changed(remove_name(list)); });
        connect(c.edit, &QPushButton::clicked, this, [list, changed] { changed(edit_selected_name(list)); });
        connect(c.arrows->up_button(), &QToolButton::clicked, this, [list, changed] { changed(move_name(list, -1)); });
        connect(c.arrows->down_button(), &QToolButton::clicked, this, [list, changed] { changed(move_name(list, 1)); });
    }
}

// The DEFAULTS tab's substrate and lamination lists: adding, renaming, removing and reordering
// names. The PAGE INFO pickers take the names only when the defaults are saved, read or imported.
#include <QToolButton>
#include <optional>

#include "shared/file_name_check.h"
#include "shared/module1.h"
#include "zaduv/window/image_pdf.h"
#include "zaduv/window/list_cells.h"

namespace {

// A name names an output file when a job is saved by substrate or lamination, and "^" parts the
// names in the settings file.
QString list_name_problem(const QString& name, const QString& what) {
    if (const QString problem = file_name_problem(name, what); !problem.isEmpty()) return problem;
    if (name.contains('^')) return what + " \"" + name + "\" may not contain \"^\".";
    return {};
}

// The in-place editor of a name list. A name is taken as it is typed, without blanks at its
// ends; one that the list cannot hold is refused there, with the reason, and the row goes back to
// the name it had. A row added by "+" and left without a name is dropped.
class name_editing : public QObject {
public:
    name_editing(QTableWidget* list, QString what) : QObject(list), list_(list), what_(std::move(what)) {
        connect(list->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { take_name(); });
    }

    // `before` is the row's name, none for a row just added.
    void begin(int row, std::optional<QString> before) {
        row_ = row;
        before_ = std::move(before);
        if (!list_->item(row, 0)) list_->setItem(row, 0, new QTableWidgetItem);
        list_->editItem(list_->item(row, 0));
    }

private:
    void take_name() {
        const int row = std::exchange(row_, -1);
        if (row < 0 || row >= list_->rowCount()) return;
        const QString typed = cell_text(list_, row, 0);
        if (before_ && typed == *before_) return;
        const QString name = typed.trimmed();
        if (name.isEmpty() && !before_) return list_->removeRow(row);
        if (const QString problem = list_name_problem(name, what_); !problem.isEmpty()) {
            Module1::message(problem);
            if (!before_) return list_->removeRow(row);
            return set_cell(list_, row, 0, *before_);
        }
        if (name != typed) set_cell(list_, row, 0, name);
    }

    QTableWidget* list_;
    QString what_;
    int row_ = -1;
    std::optional<QString> before_;
};

int selected_row(const QTableWidget* list) {
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void add_name(QTableWidget* list, name_editing& editing) {
    list->insertRow(list->rowCount());
    editing.begin(list->rowCount() - 1, std::nullopt);
}

bool remove_name(QTableWidget* list) {
    const int row = selected_row(list);
    if (row < 0) return false;
    list->removeRow(row);
    return true;
}

bool edit_selected_name(QTableWidget* list, name_editing& editing) {
    const int row = selected_row(list);
    if (row < 0) return false;
    editing.begin(row, cell_text(list, row, 0));
    return true;
}

// The selection follows the moved name; a move off either end does nothing.
bool move_name(QTableWidget* list, int step) {
    const int row = selected_row(list);
    const int other = row + step;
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
        const char* what;
    };
    for (const list_controls& c : {list_controls{substrate_list(), PushButton11(), PushButton12(), PushButton15(), UpDownArrows2(), "The substrate"},
                                   list_controls{lamination_list(), PushButton13(), PushButton14(), PushButton16(), UpDownArrows3(), "The lamination"}}) {
        QTableWidget* list = c.list;
        auto* editing = new name_editing(list, QString::fromLatin1(c.what));
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        const auto changed = [this](bool done) {
            if (done) save_button()->setEnabled(true);
        };
        connect(c.add, &QPushButton::clicked, this, [list, editing, changed] {
            add_name(list, *editing);
            changed(true);
        });
        connect(c.remove, &QPushButton::clicked, this, [list, changed] { changed(remove_name(list)); });
        connect(c.edit, &QPushButton::clicked, this, [list, editing, changed] { changed(edit_selected_name(list, *editing)); });
        connect(c.arrows->up_button(), &QToolButton::clicked, this, [list, changed] { changed(move_name(list, -1)); });
        connect(c.arrows->down_button(), &QToolButton::clicked, this, [list, changed] { changed(move_name(list, 1)); });
    }
}

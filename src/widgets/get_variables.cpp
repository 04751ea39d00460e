#include "widgets/get_variables.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "shared/module1.h"
#include "widgets/cell_grid.h"
#include "widgets/get_input.h"
#include "widgets/text_input.h"
#include "widgets/variables_text.h"

namespace {

constexpr int key_column = 0;
constexpr int value_column = 1;

// The list draws its own cell edges: a thin black line along each cell's left and top.
class cell_edge_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        paint_cell_grid(painter, option.rect);
    }
};

}  // namespace

get_variables* get_variables::instance() { return single_instance<get_variables>(); }

get_variables::get_variables()
    : plain_dialog("get_variables", "Variable Input Form",
                   Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint) {
    resize(600, 294);
    setMinimumSize(64, 64);

    // Fixed geometry, no layout: the controls keep their place and size when resized.
    var_list_ = new QTableWidget(0, 2, this);
    var_list_->setObjectName("var_list");
    var_list_->setGeometry(20, 20, 560, 150);
    var_list_->setHorizontalHeaderLabels({"Key", "Value"});
    var_list_->horizontalHeader()->resizeSection(key_column, 80);
    var_list_->horizontalHeader()->setStretchLastSection(true);
    var_list_->horizontalHeader()->setSectionsClickable(false);
    var_list_->verticalHeader()->hide();
    var_list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    var_list_->setSelectionMode(QAbstractItemView::SingleSelection);
    var_list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    var_list_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    var_list_->setShowGrid(false);
    var_list_->setItemDelegate(new cell_edge_delegate(var_list_));
    connect(var_list_, &QTableWidget::cellClicked, this, &get_variables::var_list_CellClick);

    text_area_ = new QPlainTextEdit(this);
    text_area_->setObjectName("TextArea1");
    text_area_->setGeometry(20, 180, 560, 64);
    text_area_->setReadOnly(true);
    text_area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Neither button is the default.
    auto* ok = add_button("PushButton1", "OK", {500, 256, 80, 24});
    auto* cancel = add_button("PushButton2", "Cancel", {400, 256, 80, 24});
    connect(ok, &QPushButton::clicked, this, &get_variables::PushButton1_Action);
    connect(cancel, &QPushButton::clicked, this, &get_variables::PushButton2_Action);

    Event_Open();
}

void get_variables::Event_Open() {
    setWindowTitle(Module1::var_text_title);
    text_area_->setPlainText(Module1::var_text_template);
    v.clear();
    for (const QString& name : variable_names(Module1::var_text_template)) add_row(name);
}

void get_variables::add_row(const QString& name) {
    const int row = var_list_->rowCount();
    var_list_->insertRow(row);
    auto* key = new QTableWidgetItem(name);
    key->setFlags(key->flags() & ~Qt::ItemIsEditable);
    var_list_->setItem(row, key_column, key);
    var_list_->setItem(row, value_column, new QTableWidgetItem(QString()));
    v << name;
}

void get_variables::showEvent(QShowEvent* event) {
    plain_dialog::showEvent(event);
    // The user can type the first value at once.
    if (!editing_started_ && var_list_->rowCount() > 0) edit_value(0);
    editing_started_ = true;
}

void get_variables::edit_value(int row) {
    var_list_->setCurrentCell(row, value_column);
    var_list_->editItem(var_list_->item(row, value_column));
}

void get_variables::var_list_CellClick(int row, int column) {
    if (column == value_column) {
        edit_value(row);
        return;
    }
    QTableWidgetItem* value = var_list_->item(row, value_column);
    Module1::get_input_text = value->text();
    if (get_input::instance()->exec() == QDialog::Accepted) {
        value->setText(without_trailing_empty_fields(Module1::get_input_text));
    }
}

void get_variables::commit_open_editor() {
    // A value still being typed when "OK" is pressed counts.
    QWidget* editor = var_list_->indexWidget(var_list_->currentIndex());
    if (editor) {
        QMetaObject::invokeMethod(var_list_, "commitData", Qt::DirectConnection,
                                  Q_ARG(QWidget*, editor));
    }
}

QStringList get_variables::values() const {
    QStringList texts;
    for (int row = 0; row < var_list_->rowCount(); ++row) {
        texts << var_list_->item(row, value_column)->text();
    }
    return texts;
}

void get_variables::PushButton1_Action() {
    commit_open_editor();
    Module1::var_text_template = fill_variables(Module1::var_text_template, v, values());
    accept();
}

void get_variables::PushButton2_Action() { reject(); }

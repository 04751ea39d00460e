#include "widgets/get_zaduv_name.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shared/module1.h"
#include "widgets/album_name_check.h"
#include "widgets/place_control.h"

std::function<get_zaduv_name::album_layout()> get_zaduv_name::read_album_layout;

namespace {

constexpr int entry_left = 67;
constexpr int entry_width = 260;

QFont bold_14(QWidget* widget) {
    QFont font = widget->font();
    font.setBold(true);
    font.setPointSize(14);
    return font;
}

QLabel* add_label(QWidget* parent, const char* name, const char* caption, Qt::Alignment alignment,
                  const QRect& geometry) {
    auto* label = place<QLabel>(parent, name, geometry, caption);
    label->setFont(bold_14(label));
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QLineEdit* add_entry(QWidget* parent, const char* name, int top) {
    return place<QLineEdit>(parent, name, QRect(entry_left, top, entry_width, 22));
}

QLineEdit* add_display(QWidget* parent, const char* name, const QRect& geometry) {
    auto* field = place<QLineEdit>(parent, name, geometry);
    field->setReadOnly(true);
    field->setFont(bold_14(field));
    field->setAlignment(Qt::AlignRight);
    return field;
}

QString or_auto(const QString& text) { return text.isEmpty() ? QString("Auto") : text; }

}  // namespace

get_zaduv_name* get_zaduv_name::instance() { return single_instance<get_zaduv_name>(); }

get_zaduv_name::get_zaduv_name() : plain_dialog("get_zaduv_name", "Zaduv Name") {
    setFixedSize(394, 324);

    // Built in tab order.
    auto* ok = add_button("PushButton1", "OK", {254, 282, 100, 26});
    ok->setDefault(true);
    zaduv_name_ = add_entry(this, "zaduv_name", 40);
    zaduv_name_->setText("zaduv");
    auto* cancel = add_button("PushButton2", "CANCEL", {40, 282, 100, 26});
    add_label(this, "Label1", "Zaduv Name", Qt::AlignHCenter, {0, 14, 394, 24});
    order_no_ = add_entry(this, "order_no", 100);
    add_label(this, "Label2", "Order Number", Qt::AlignHCenter, {0, 74, 394, 24});
    cust_name_ = add_entry(this, "cust_name", 160);
    add_label(this, "Label3", "Customer Name", Qt::AlignHCenter, {0, 134, 394, 24});
    // Wide enough for a gutter such as -125.00 in the bold 14-point face.
    nrows_ = add_display(this, "nrows", {100, 200, 92, 24});
    add_label(this, "Label4", "Rows", Qt::AlignRight, {0, 200, 96, 24});
    ncols_ = add_display(this, "ncols", {294, 200, 92, 24});
    add_label(this, "Label5", "Columns", Qt::AlignRight, {196, 200, 94, 24});
    ng_x_ = add_display(this, "ng_x", {100, 236, 92, 24});
    add_label(this, "Label6", "Gutter X", Qt::AlignRight, {0, 236, 96, 24});
    ng_y_ = add_display(this, "ng_y", {294, 236, 92, 24});
    add_label(this, "Label7", "Gutter Y", Qt::AlignRight, {196, 236, 94, 24});

    connect(ok, &QPushButton::clicked, this, &get_zaduv_name::PushButton1_Action);
    connect(cancel, &QPushButton::clicked, this, &get_zaduv_name::PushButton2_Action);
    Event_Open();
    // "OK" comes first in the tab order, where it would take the focus; the user comes to type
    // the album name, so that field starts with the focus, its text ready to be replaced.
    zaduv_name_->setFocus();
    zaduv_name_->selectAll();
}

void get_zaduv_name::Event_Open() {
    const album_layout layout = read_album_layout ? read_album_layout() : album_layout{};
    zaduv_name_->setText(Module1::user_input.isEmpty() ? QString("zaduv") : Module1::user_input);
    nrows_->setText(or_auto(layout.rows));
    ncols_->setText(or_auto(layout.columns));
    ng_x_->setText(layout.gutter_x);
    ng_y_->setText(layout.gutter_y);
}

void get_zaduv_name::PushButton1_Action() {
    const QString problem = album_name_problem(zaduv_name_->text(), order_no_->text(),
                                               cust_name_->text());
    if (!problem.isEmpty()) {
        Module1::message(problem);
        return;
    }
    Module1::user_input = zaduv_name_->text() + "~" + order_no_->text() + "~" + cust_name_->text();
    accept();
}

void get_zaduv_name::PushButton2_Action() {
    Module1::user_input.clear();
    reject();
}

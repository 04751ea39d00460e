#include "widgets/cmyk_values.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <cmath>

#include "shared/module1.h"
#include "widgets/cmyk_text.h"
#include "widgets/select_on_focus.h"

namespace {

constexpr int row_top = 20;
constexpr int row_step = 32;

}  // namespace

cmyk_values* cmyk_values::instance() { return single_instance<cmyk_values>(); }

// A title bar to move it by, but no close button: only the two buttons end it.
cmyk_values::cmyk_values() : plain_dialog("cmyk_values", "CMYK Color Values") {
    setFixedSize(394, 226);

    add_channel(0, "cyan", "Cyan");
    add_channel(1, "magenta", "Magenta");
    add_channel(2, "yellow", "Yellow");
    add_channel(3, "black", "Black");

    auto* cancel = add_button("PushButton1", "Cancel", {198, 186, 80, 24});
    connect(cancel, &QPushButton::clicked, this, &cmyk_values::PushButton1_Action);
    auto* ok = add_button("PushButton2", "OK", {294, 186, 80, 24});
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &cmyk_values::PushButton2_Action);

    color_box_ = new QFrame(this);
    color_box_->setObjectName("color_box");
    color_box_->setGeometry(258, row_top, 120, 120);
    color_box_->setFrameStyle(QFrame::Box | QFrame::Plain);
    color_box_->setLineWidth(1);
    color_box_->setAutoFillBackground(true);
    QPalette box_palette = color_box_->palette();
    box_palette.setColor(QPalette::Window, Qt::white);
    box_palette.setColor(QPalette::WindowText, Qt::black);
    color_box_->setPalette(box_palette);

    auto* note = new QLabel("Displayed color is only indicative not accurate", this);
    note->setObjectName("Label5");
    note->setAlignment(Qt::AlignCenter);
    note->setGeometry(0, 154, 394, 20);

    Event_Open();
}

void cmyk_values::add_channel(int index, const char* name, const char* caption) {
    const int top = row_top + index * row_step;
    auto* label = new QLabel(caption, this);
    label->setObjectName(QString("Label%1").arg(index + 1));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(10, top, 60, 22);

    auto* field = new QLineEdit("0", this);
    field->setObjectName(name);
    field->setAlignment(Qt::AlignRight);
    field->setGeometry(76, top, 50, 22);
    select_all_on_focus(field);

    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QString(name) + "_slider");
    slider->setRange(0, 100);
    slider->setSingleStep(1);
    slider->setPageStep(20);
    slider->setTracking(true);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setGeometry(134, top, 112, 22);

    channels_[index] = {field, slider};
    connect(field, &QLineEdit::textChanged, this, [this, index] { channel_TextChange(index); });
    connect(slider, &QSlider::valueChanged, this,
            [this, index] { channel_slider_ValueChanged(index); });
}

void cmyk_values::Event_Open() {
    if (Module1::cmyk.isEmpty()) Module1::cmyk = "0 0 0 1";
    const cmyk_percents percents = percents_of(Module1::cmyk);
    for (int i = 0; i < 4; ++i) channels_[i].field->setText(percent_field_text(percents[i]));
}

double cmyk_values::percent(int index) const { return Module1::val(channels_[index].field->text()); }

void cmyk_values::channel_TextChange(int index) {
    // The slider holds the whole-number part and stops at its ends; a change of its value
    // writes that value back into the field, which ends the exchange.
    const double whole = std::clamp(std::trunc(percent(index)), 0.0, 100.0);
    channels_[index].slider->setValue(static_cast<int>(whole));
    show_color();
}

void cmyk_values::channel_slider_ValueChanged(int index) {
    channels_[index].field->setText(QString::number(channels_[index].slider->value()));
}

void cmyk_values::show_color() {
    // Whole percentages, in int range whatever was typed.
    auto whole = [this](int index) {
        return static_cast<int>(std::clamp(std::trunc(percent(index)), -1000.0, 1000.0));
    };
    const int black = whole(3);
    QPalette box_palette = color_box_->palette();
    box_palette.setColor(QPalette::Window,
                         QColor(preview_component(whole(0), black), preview_component(whole(1), black),
                                preview_component(whole(2), black)));
    color_box_->setPalette(box_palette);
}

void cmyk_values::PushButton1_Action() { reject(); }

void cmyk_values::PushButton2_Action() {
    const cmyk_percents percents{percent(0), percent(1), percent(2), percent(3)};
    if (is_rich_black(percents) && !Module1::confirm("Black is 100%. Ok to proceed ?")) return;
    Module1::cmyk = cmyk_text(percents);
    accept();
}

// The PAGE DESCRIPTION settings: the description template, its font and the margin that follows
// the font size, and the image list's edit switch.
#include <cmath>

#include "shared/module1.h"
#include "texts/get_zaduv_desc.h"
#include "zaduv/window/event_watcher.h"
#include "zaduv/window/image_pdf.h"

namespace {

// 1.4 lines of the font size in whole millimetres, plus 2 mm, in the user's unit.
QString margin_for_font_size(const QString& font_size) {
    const double millimetres = Module1::val(font_size) * 1.4 / 72 * 25.4 + 2;
    return Module1::convert_units(QString::number(std::floor(millimetres), 'f', 0) + QStringLiteral("mm"));
}

void follow_font_size(image_pdf& window) {
    if (window.font_size()->text().isEmpty() || window.desc()->text().isEmpty()) return;
    window.desc_margin()->setText(margin_for_font_size(window.font_size()->text()));
}

// A new description keeps a margin already set; no description, no margin.
void follow_description(image_pdf& window) {
    if (window.desc()->text().isEmpty()) {
        window.desc_margin()->clear();
        window.desc_loc()->setCurrentIndex(0);
        return;
    }
    if (Module1::val(window.desc_margin()->text()) == 0)
        window.desc_margin()->setText(margin_for_font_size(window.font_size()->text()));
}

// The field's description edited in "Zaduv Page Description"; "CANCEL" gives the text back unchanged.
void edit_in_description_editor(QLineEdit* field) {
    Module1::get_input_text = field->text();
    get_zaduv_desc::instance()->exec();
    field->setText(Module1::get_input_text);
}

const QColor edit_mode_on(0xFF, 0, 0);
const QColor edit_mode_off(0, 0, 0);

void turn_edit_mode_over(QPushButton* edit) {
    QPalette palette = edit->palette();
    const bool on = palette.color(QPalette::ButtonText) == edit_mode_on;
    palette.setColor(QPalette::ButtonText, on ? edit_mode_off : edit_mode_on);
    edit->setPalette(palette);
}

}  // namespace

bool image_pdf::edit_mode() const { return edit_button()->palette().color(QPalette::ButtonText) == edit_mode_on; }

void image_pdf::attach_description_handlers() {
    connect(font_size(), &QLineEdit::textChanged, this, [this] { follow_font_size(*this); });
    connect(desc(), &QLineEdit::textChanged, this, [this] { follow_description(*this); });
    connect(font_name(), &QComboBox::currentTextChanged, this, [](const QString& font) {
        if (!font.isEmpty()) Module1::default_font = font;
    });
    connect(PushButton21(), &QPushButton::clicked, this, [this] {
        if (Module1::confirm(QStringLiteral("Delete all descriptions ?"))) desc()->clear();
    });
    connect(edit_button(), &QPushButton::clicked, this, [this] { turn_edit_mode_over(edit_button()); });
    connect(PushButton20(), &QPushButton::clicked, this, [this] { edit_in_description_editor(desc()); });
    event_watcher::watch(olap_label3(), QEvent::MouseButtonPress, [this] { edit_in_description_editor(dp_textf()); });
    event_watcher::watch(olap_label4(), QEvent::MouseButtonPress, [this] { edit_in_description_editor(dp_textb()); });
}

#include "widgets/measure.h"

#include "widgets/measure_text.h"
#include "widgets/select_on_focus.h"

void set_length_text(QLineEdit* field, const QString& text) {
    const bool same_length = text.size() == field->text().size();
    const int cursor = field->cursorPosition();
    field->setText(text);
    if (same_length) field->setCursorPosition(cursor);
}

measure::measure(QWidget* parent) : QLineEdit(parent) {
    select_all_on_focus(this);
    connect(this, &QLineEdit::textChanged, this, &measure::text_changed);
}

void measure::text_changed(const QString& text) {
    // The replacement ends in a digit or is empty, so the change it raises converts nothing.
    const QString converted = measure_after_edit(text);
    if (converted != text) set_length_text(this, converted);
}

void measure::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const QString tidy = tidied(text());
    if (tidy != text()) setText(tidy);
}

QString measure::tidied(const QString& text) const { return measure_after_leaving(text); }

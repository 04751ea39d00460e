#include "widgets/page_list.h"

#include <QKeyEvent>

#include "shared/page_selection.h"

namespace {

// The keyword that typing a letter puts in place of the whole text; empty for others.
QString keyword_for_letter(const QString& letter) {
    if (letter == "a") return "All";
    if (letter == "o") return "Odd";
    if (letter == "e") return "Even";
    if (letter == "r") return "Right,Left";
    if (letter == "b") return "Bottom,Top";
    return {};
}

}  // namespace

QString plain_letter(const QKeyEvent& event) {
    constexpr auto shortcut_modifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event.modifiers() & shortcut_modifiers) return {};
    return event.text().toLower();
}

namespace {

bool held_letter(const QKeyEvent& event) {
    const QString typed = event.text();
    return (event.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && typed.size() == 1 && typed.front().isLetter();
}

bool wholly_replaced_by_typing(const QLineEdit& field) {
    return field.text().isEmpty() || field.selectedText() == field.text();
}

}  // namespace

bool keyword_key(QLineEdit& field, QKeyEvent& event, const QString& keyword) {
    if (held_letter(event)) {
        event.ignore();  // left to the window's own shortcuts
        return true;
    }
    if (keyword.isEmpty() || !wholly_replaced_by_typing(field)) return false;
    field.setText(keyword);
    // The cursor after the first letter and the rest selected: the next letters of the word
    // replace the selection, any other key edits as usual.
    field.setSelection(static_cast<int>(keyword.size()), 1 - static_cast<int>(keyword.size()));
    return true;
}

page_list::page_list(QWidget* parent) : QLineEdit(parent) {}

QString page_list::pages(qint64 page_count) const {
    return expand_page_selection(text(), page_count);
}

void page_list::keyPressEvent(QKeyEvent* event) {
    if (!keyword_key(*this, *event, keyword_for_letter(plain_letter(*event)))) QLineEdit::keyPressEvent(event);
}

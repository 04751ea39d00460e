#include "widgets/page_list.h"

#include <QKeyEvent>

#include "widgets/page_selection.h"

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

page_list::page_list(QWidget* parent) : QLineEdit(parent) {}

QString page_list::pages(qint64 page_count) const {
    return expand_page_selection(text(), page_count);
}

void page_list::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    const QString keyword = keyword_for_letter(plain_letter(*event));
    if (!keyword.isEmpty()) setText(keyword);
}

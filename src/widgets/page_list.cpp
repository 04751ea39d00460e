#include "widgets/page_list.h"

#include <QKeyEvent>

#include "shared/page_selection.h"

namespace {

// The keyword that releasing a letter key puts in place of the whole text; empty for others.
QString keyword_for_key(const QString& key) {
    const QString letter = key.toLower();
    if (letter == "a") return "All";
    if (letter == "o") return "Odd";
    if (letter == "e") return "Even";
    if (letter == "r") return "Right,Left";
    if (letter == "b") return "Bottom,Top";
    return {};
}

}  // namespace

page_list::page_list(QWidget* parent) : QLineEdit(parent) {}

QString page_list::pages(qint64 page_count) const {
    return expand_page_selection(text(), page_count);
}

void page_list::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    const QString keyword = keyword_for_key(event->text());
    if (!keyword.isEmpty()) setText(keyword);
}

#include "widgets/page_list_only.h"

#include <QKeyEvent>

#include "shared/page_selection.h"
#include "widgets/page_list.h"

page_list_only::page_list_only(QWidget* parent) : QLineEdit(parent) {}

QString page_list_only::pages(qint64 page_count) const {
    return expand_album_page_selection(text(), page_count);
}

void page_list_only::keyPressEvent(QKeyEvent* event) {
    const QString letter = plain_letter(*event);
    if (!rest_of_keyword_.isEmpty() && text() == shown_ && letter == rest_of_keyword_.left(1)) {
        rest_of_keyword_.remove(0, 1);
        return;
    }
    rest_of_keyword_.clear();
    const QString keyword = letter == "a" ? "All" : letter == "o" ? "Others" : QString();
    if (!keyword_key(*this, *event, keyword)) return QLineEdit::keyPressEvent(event);
    if (keyword.isEmpty() || text() == keyword) return;
    rest_of_keyword_ = keyword.mid(1).toLower();
    shown_ = text();
    selectAll();  // typing anything else replaces the keyword shown, as it replaces the one typed
}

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
    const QString keyword = letter == "a" ? "All" : letter == "o" ? "Others" : QString();
    if (!keyword_key(*this, *event, keyword)) QLineEdit::keyPressEvent(event);
}

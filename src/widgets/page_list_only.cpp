#include "widgets/page_list_only.h"

#include <QKeyEvent>

#include "widgets/page_list.h"
#include "widgets/page_selection.h"

page_list_only::page_list_only(QWidget* parent) : QLineEdit(parent) {}

QString page_list_only::pages(qint64 page_count) const {
    return expand_album_page_selection(text(), page_count);
}

void page_list_only::keyPressEvent(QKeyEvent* event) {
    QLineEdit::keyPressEvent(event);
    const QString letter = plain_letter(*event);
    if (letter == "a") setText("All");
    if (letter == "o") setText("Others");
}

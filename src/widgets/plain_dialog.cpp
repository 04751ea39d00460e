#include "widgets/plain_dialog.h"

#include <QKeyEvent>
#include <QPushButton>

#include "widgets/place_control.h"

plain_dialog::plain_dialog(const char* name, const char* title, Qt::WindowFlags title_bar_buttons) {
    setObjectName(name);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | title_bar_buttons);
}

void plain_dialog::keyPressEvent(QKeyEvent* event) {
    // QDialog would reject on Escape; these dialogs bind Escape to no button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QPushButton* plain_dialog::add_button(const char* name, const char* caption, const QRect& geometry) {
    auto* button = place<QPushButton>(this, name, geometry, caption);
    // QDialog makes every button an auto-default one, which Return would press on focus.
    button->setAutoDefault(false);
    return button;
}

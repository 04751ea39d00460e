#pragma once
// Base of the system's modal dialogs: Escape presses no button, and each dialog class has
// one live instance that closing ends.
#include <QDialog>
#include <QPointer>

class QPushButton;

class plain_dialog : public QDialog {
    Q_OBJECT
public:
    // A dialog with a title bar that holds the given buttons and no others.
    plain_dialog(const char* name, const char* title, Qt::WindowFlags title_bar_buttons = {});

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A push button of this dialog; none is the default until it is made so.
    QPushButton* add_button(const char* name, const char* caption, const QRect& geometry);
};

// The live instance of a dialog class, created (and so filled from the globals) when there is
// none. A dialog that has closed no longer counts, even before Qt has deleted it, so the next
// use starts afresh.
template <class Dialog>
Dialog* single_instance() {
    static QPointer<Dialog> live;
    if (!live) {
        auto* dialog = new Dialog;
        live = dialog;
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
            if (live == dialog) live = nullptr;
            dialog->deleteLater();
        });
    }
    return live;
}

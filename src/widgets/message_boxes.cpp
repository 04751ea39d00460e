#include "widgets/message_boxes.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "widgets/get_variables.h"

namespace {

// Shows the dialog until it is answered, or until the worker that asked no longer waits for it.
void show_modal(QDialog& dialog) {
    Module1::when_declined([shown = QPointer<QDialog>(&dialog)] {
        if (shown) shown->reject();
    });
    dialog.exec();
}

}  // namespace

bool message_box_answerer::ask(const QString& question) {
    QMessageBox box;
    box.setText(question);
    QPushButton* yes = box.addButton(QStringLiteral("Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    show_modal(box);
    return box.clickedButton() == yes;
}

void message_box_answerer::tell(const QString& message) {
    QMessageBox box;
    box.setText(message);
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    show_modal(box);
}

void message_box_answerer::fill_variables() { show_modal(*get_variables::instance()); }

#include "widgets/message_boxes.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "widgets/get_variables.h"

namespace {

// Shows the dialog until it is answered, or until the worker that asked no longer waits for it.
void show_modal(QDialog& dialog) {
    Module1::when_declined([shown = QPointer<QDialog>(&dialog)] {
        if (shown) shown->reject();
    });
    dialog.exec();
}

// A message taller than half the screen (a line for each of thousands of pages) is shown in a
// scrolling pane of that height, so that the box and its buttons stay on the screen.
void keep_on_screen(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!label || !grid || !box.screen()) return;
    const QSize screen = box.screen()->availableGeometry().size();
    const int pane_height = screen.height() / 2;
    if (label->sizeHint().height() <= pane_height) return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* pane = new QScrollArea(&box);
    pane->setObjectName(QStringLiteral("message_pane"));
    pane->setFrameShape(QFrame::NoFrame);
    pane->setWidgetResizable(true);
    pane->setWidget(label);
    // Lines wider than the pane scroll sideways; the box keeps its width within the screen.
    const int width = std::min(label->sizeHint().width(), screen.width() / 2);
    pane->setFixedSize(width + pane->verticalScrollBar()->sizeHint().width(), pane_height);
    grid->addWidget(pane, row, column, rows, columns);
}

bool asked(const QString& question, bool no_by_default) {
    QMessageBox box;
    box.setText(question);
    keep_on_screen(box);
    QPushButton* yes = box.addButton(QStringLiteral("Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    box.setDefaultButton(no_by_default ? no : yes);
    box.setEscapeButton(no);
    show_modal(box);
    return box.clickedButton() == yes;
}

}  // namespace

bool message_box_answerer::ask(const QString& question) { return asked(question, false); }

bool message_box_answerer::ask_defaulting_no(const QString& question) { return asked(question, true); }

void message_box_answerer::tell(const QString& message) {
    QMessageBox box;
    box.setText(message);
    keep_on_screen(box);
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    show_modal(box);
}

void message_box_answerer::fill_variables() { show_modal(*get_variables::instance()); }

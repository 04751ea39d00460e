#pragma once
// Every dialog shown while it lives, recorded by name and closed unanswered as "CANCEL" closes it:
// a test that expects no dialog sees the ones that came all the same instead of hanging on them.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QStringList>

class shown_dialogs : public QObject {
public:
    shown_dialogs() { qApp->installEventFilter(this); }
    ~shown_dialogs() override { qApp->removeEventFilter(this); }
    shown_dialogs(const shown_dialogs&) = delete;
    shown_dialogs& operator=(const shown_dialogs&) = delete;

    QStringList names;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && event->type() == QEvent::Show) {
            names << dialog->objectName();
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }
};

#pragma once
// Helpers for driving the modal dialogs in tests.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// Runs act on the modal dialog of that object name as soon as an exec() has shown it; act must
// close it. Gives up after a few seconds so that a dialog that never appears fails the test
// instead of hanging it.
inline void when_dialog_shown(const QString& name, std::function<void(QDialog*)> act) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, name, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->objectName() == name) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        } else if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(10);
}

// Ends a dialog that a test opened without exec() and lets Qt delete it.
inline void end_dialog(QDialog* dialog) {
    if (dialog) dialog->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <class Child>
Child* child(QWidget* parent, const char* name) {
    return parent->findChild<Child*>(name);
}

#pragma once
// Acting on a modal window from inside the exec() that shows it.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "common/close_window.h"

// A driver waits as a child of the application under this name, so that a test can withdraw the
// ones still waiting when it ends, before they answer a later test's windows.
inline constexpr const char* modal_driver_name = "modal_driver";

// Runs act on the active modal window once it is a Modal that `wanted` accepts; act must close
// it. A window that never appears fails the test after a few seconds, and whatever modal window
// stands in its place is closed, so that the test ends instead of hanging.
template <class Modal>
void when_modal_shown(std::function<bool(Modal*)> wanted, std::function<void(Modal*)> act) {
    auto* timer = new QTimer(qApp);
    timer->setObjectName(modal_driver_name);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, wanted, act] {
        auto* modal = qobject_cast<Modal*>(QApplication::activeModalWidget());
        const bool shown = modal && wanted(modal);
        if (!shown && ++*tries <= 500) return;
        timer->stop();
        timer->deleteLater();
        if (shown) return act(modal);
        ADD_FAILURE() << "the awaited modal window never appeared";
        if (QWidget* other = QApplication::activeModalWidget()) other->close();
    });
    timer->start(10);
}

// Withdraws the drivers still waiting for their window; returns how many there were.
inline int withdraw_waiting_modal_drivers() {
    int waiting = 0;
    for (QTimer* driver : qApp->findChildren<QTimer*>(modal_driver_name, Qt::FindDirectChildrenOnly)) {
        if (driver->isActive()) ++waiting;
        delete driver;
    }
    return waiting;
}

// Runs act on the modal dialog of that object name as soon as an exec() has shown it; act must
// close it.
inline void when_dialog_shown(const QString& name, std::function<void(QDialog*)> act) {
    when_modal_shown<QDialog>([name](QDialog* dialog) { return dialog->objectName() == name; }, std::move(act));
}

// Ends a dialog that a test opened without exec() and lets Qt delete it.
inline void end_dialog(QDialog* dialog) {
    if (dialog) dialog->reject();
    flush_deferred_deletes();
}

template <class Child>
Child* child(QWidget* parent, const char* name) {
    return parent->findChild<Child*>(name);
}

#pragma once
// Helpers for driving the modal dialogs in tests.
#include <QDialog>
#include <functional>

#include "common/close_window.h"
#include "common/modal_driver.h"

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

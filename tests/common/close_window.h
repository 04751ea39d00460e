#pragma once
// Windows that delete themselves on close go through the event loop; tests need them gone at once.
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

// Deletes now what deleteLater() left for the event loop (a closed WA_DeleteOnClose window).
inline void flush_deferred_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Closes the window, if it is still there, as its close button would, and lets Qt delete it.
inline void close_and_flush(QWidget* window) {
    if (window) window->close();
    flush_deferred_deletes();
}

#pragma once
// Acting on a modal window from inside the exec() that shows it.
#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

// Runs act on the active modal window once it is a Modal that `wanted` accepts; act must close
// it. Gives up after a few seconds so that a window that never appears fails the test instead of
// hanging it.
template <class Modal>
void when_modal_shown(std::function<bool(Modal*)> wanted, std::function<void(Modal*)> act) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, tries, wanted, act] {
        auto* modal = qobject_cast<Modal*>(QApplication::activeModalWidget());
        const bool shown = modal && wanted(modal);
        if (!shown && ++*tries <= 500) return;
        timer->stop();
        timer->deleteLater();
        if (shown) act(modal);
    });
    timer->start(10);
}

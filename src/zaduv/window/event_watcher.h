#pragma once
// Runs a function when a control receives an event of one type, and lets the event go on to the
// control as usual: the album window's handlers of focus and mouse presses on its fields.
#include <QEvent>
#include <QObject>
#include <functional>

class event_watcher : public QObject {
public:
    // Installed on the control and owned by it.
    static void watch(QObject* control, QEvent::Type type, std::function<void()> handler) {
        control->installEventFilter(new event_watcher(control, type, std::move(handler)));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == type_) handler_();
        return QObject::eventFilter(watched, event);
    }

private:
    event_watcher(QObject* parent, QEvent::Type type, std::function<void()> handler)
        : QObject(parent), type_(type), handler_(std::move(handler)) {}

    QEvent::Type type_;
    std::function<void()> handler_;
};

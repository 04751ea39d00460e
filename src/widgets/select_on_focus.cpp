#include "widgets/select_on_focus.h"

#include <QEvent>
#include <QTimer>

namespace {

class focus_selector : public QObject {
public:
    explicit focus_selector(QLineEdit* field) : QObject(field), field_(field) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == field_ && event->type() == QEvent::FocusIn) {
            // A mouse click that gives the focus places the cursor after this event; selecting
            // once more when the event loop returns keeps the whole text selected.
            QTimer::singleShot(0, field_, &QLineEdit::selectAll);
        }
        return false;
    }

private:
    QLineEdit* field_;
};

}  // namespace

void select_all_on_focus(QLineEdit* field) {
    field->installEventFilter(new focus_selector(field));
}

#include "shared/questions.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <functional>

#include "shared/module1.h"

namespace Module1 {

namespace {

// No title, explanatory text or icon: the platform's defaults apply.
class message_box_answerer : public answerer {
public:
    bool ask(const QString& question) override {
        QMessageBox box;
        box.setText(question);
        QPushButton* yes = box.addButton(QStringLiteral("Yes"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    }

    void tell(const QString& message) override {
        QMessageBox box;
        box.setText(message);
        box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
        box.exec();
    }
};

// Empty while the message boxes answer.
std::unique_ptr<answerer> installed;

answerer& current_answerer() {
    static message_box_answerer message_boxes;
    return installed ? *installed : message_boxes;
}

// A worker hands the call to the user-interface thread and sleeps until it has run.
void on_ui_thread(const std::function<void()>& call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(app, call, Qt::BlockingQueuedConnection);
}

bool ask(const QString& question) {
    bool yes = false;
    on_ui_thread([&] { yes = current_answerer().ask(question); });
    return yes;
}

}  // namespace

std::unique_ptr<answerer> set_answerer(std::unique_ptr<answerer> replacement) {
    std::swap(installed, replacement);
    return replacement;
}

void message(const QString& text) {
    on_ui_thread([&] { current_answerer().tell(text); });
}

bool confirm(const QString& question) { return ask(question); }

bool clarification(const QString& question) { return ask(question); }

}  // namespace Module1

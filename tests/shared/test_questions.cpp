#include <gtest/gtest.h>

#include "common/qt_print.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <functional>

#include "common/modal_driver.h"
#include "common/recording_answerer.h"
#include "common/worker_thread.h"
#include "shared/module1.h"

namespace {

TEST(questions, go_through_the_installed_answerer) {
    scoped_answerer answers;
    answers.log->answers = {true, false, false, true};
    EXPECT_TRUE(Module1::confirm(QStringLiteral("Save Preferences ?")));
    EXPECT_FALSE(Module1::confirm(QStringLiteral("Save Preferences ?")));
    EXPECT_FALSE(Module1::clarification(QStringLiteral("There are Open Windows. Do you wish to close them and logout?")));
    EXPECT_TRUE(Module1::clarification(QStringLiteral("Again ?")));
    Module1::message(QStringLiteral("Not a Directory"));
    EXPECT_EQ(answers.log->questions,
              QStringList({"Save Preferences ?", "Save Preferences ?",
                           "There are Open Windows. Do you wish to close them and logout?", "Again ?"}));
    EXPECT_EQ(answers.log->messages, QStringList({"Not a Directory"}));
}

// Notes the thread each question and message reaches the answerer on.
class thread_noting_answerer : public Module1::answerer {
public:
    bool ask(const QString&) override {
        threads << QThread::currentThread();
        return true;
    }
    void tell(const QString&) override { threads << QThread::currentThread(); }
    QList<QThread*> threads;
};

TEST(questions, from_a_worker_are_answered_on_the_ui_thread) {
    auto answerer = std::make_unique<thread_noting_answerer>();
    thread_noting_answerer* noted = answerer.get();
    auto previous = Module1::set_answerer(std::move(answerer));
    bool answer = false;
    QThread* worker_thread = nullptr;
    run_on_worker([&] {
        worker_thread = QThread::currentThread();
        answer = Module1::confirm(QStringLiteral("Replace existing description ?"));
        Module1::message(QStringLiteral("Aborting process. Unable to delete a.jpg"));
    });
    EXPECT_TRUE(answer);
    ASSERT_EQ(noted->threads.size(), 2);
    EXPECT_EQ(noted->threads[0], qApp->thread());
    EXPECT_EQ(noted->threads[1], qApp->thread());
    EXPECT_NE(worker_thread, qApp->thread());
    Module1::set_answerer(std::move(previous));
}

// Waits for the next message box on the UI thread and hands it to the user's action.
void when_a_box_shows(std::function<void(QMessageBox&)> action) {
    when_modal_shown<QMessageBox>([](QMessageBox* box) { return box->isVisible(); },
                                  [action](QMessageBox* box) { action(*box); });
}

QStringList captions(const QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* button : box.buttons()) texts << button->text();
    return texts;
}

struct box_seen {
    QString text;
    QStringList buttons;
    QString default_button;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QThread* thread = nullptr;
};

// Notes what the box shows, then closes it with the button of that caption (or Escape).
void answer_with(const QString& caption, box_seen& seen) {
    when_a_box_shows([caption, &seen](QMessageBox& box) {
        seen = {box.text(), captions(box), box.defaultButton() ? box.defaultButton()->text() : QString(),
                box.icon(), box.thread()};
        for (QAbstractButton* button : box.buttons()) {
            if (button->text() == caption) return button->click();
        }
        box.reject();
    });
}

TEST(message_boxes, yes_no_question) {
    struct reply_case {
        const char* clicked;
        bool result;
    };
    const reply_case cases[] = {{"Yes", true}, {"No", false}, {"Escape", false}};
    for (const reply_case& c : cases) {
        box_seen seen;
        answer_with(QString::fromLatin1(c.clicked), seen);
        EXPECT_EQ(Module1::confirm(QStringLiteral("Save Preferences ?")), c.result) << c.clicked;
        EXPECT_EQ(seen.text, QStringLiteral("Save Preferences ?"));
        EXPECT_EQ(seen.buttons, QStringList({"Yes", "No"}));
        EXPECT_EQ(seen.default_button, QStringLiteral("Yes"));
        EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    }
}

TEST(message_boxes, message_has_one_ok_button) {
    box_seen seen;
    answer_with(QStringLiteral("OK"), seen);
    Module1::message(QStringLiteral("Unable to open defaults folder"));
    EXPECT_EQ(seen.text, QStringLiteral("Unable to open defaults folder"));
    EXPECT_EQ(seen.buttons, QStringList({"OK"}));
}

TEST(message_boxes, a_workers_question_is_shown_on_the_ui_thread) {
    box_seen seen;
    answer_with(QStringLiteral("No"), seen);
    bool answer = true;
    run_on_worker([&] { answer = Module1::clarification(QStringLiteral("Black is 100%. Ok to proceed ?")); });
    EXPECT_FALSE(answer);
    EXPECT_EQ(seen.text, QStringLiteral("Black is 100%. Ok to proceed ?"));
    EXPECT_EQ(seen.thread, qApp->thread());
}

}  // namespace

#include <gtest/gtest.h>

#include "common/qt_print.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QThread>
#include <functional>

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

// Waits on its question in an event loop of its own until the question is declined, as a box
// does while the user has not answered.
class waiting_answerer : public Module1::answerer {
public:
    std::function<void()> on_question;  // runs once the answerer waits
    QStringList asked;
    QStringList told;
    bool taken_down = false;

    bool ask(const QString& question) override {
        asked << question;
        QEventLoop unanswered;
        Module1::when_declined([&] {
            taken_down = true;
            unanswered.quit();
        });
        QTimer::singleShot(0, on_question);
        unanswered.exec();
        return true;
    }
    void tell(const QString& message) override { told << message; }
};

// A closing window declines its worker's questions: the open one is answered "No" and taken
// down, later ones are "No" without being asked and messages are dropped, until resumed.
TEST(questions, a_declined_worker_gets_no_and_goes_on) {
    auto answerer = std::make_unique<waiting_answerer>();
    waiting_answerer* waiting = answerer.get();
    auto previous = Module1::set_answerer(std::move(answerer));
    QList<bool> answers;
    const QThread* declined = nullptr;
    run_on_worker(
        [&] {
            answers << Module1::confirm(QStringLiteral("Over write /tmp/New_Jpegs ?"));
            answers << Module1::clarification(QStringLiteral("Again ?"));
            Module1::message(QStringLiteral("Unable to delete /tmp/New_Jpegs"));
        },
        [&](QThread* worker) {
            declined = worker;
            waiting->on_question = [worker] { Module1::decline_questions(worker); };
        });
    EXPECT_EQ(answers, (QList<bool>{false, false}));
    EXPECT_EQ(waiting->asked, QStringList{"Over write /tmp/New_Jpegs ?"});
    EXPECT_TRUE(waiting->taken_down);
    EXPECT_TRUE(waiting->told.isEmpty());

    Module1::resume_questions(declined);  // forgets the finished worker
    waiting->on_question = [] {};
    run_on_worker([] { Module1::message(QStringLiteral("Not a Directory")); });
    EXPECT_EQ(waiting->told, QStringList{"Not a Directory"});
    Module1::set_answerer(std::move(previous));
}

// The variables form is asked like a question: the answerer finds the text and title in the
// dialog channel on the user-interface thread, and the worker gets the text it leaves there.
TEST(questions, a_worker_variables_form_goes_through_the_answerer) {
    scoped_answerer answers;
    answers.log->fill = [](const QString& text) { return QString(text).replace("{order}", "1234"); };
    std::optional<QString> filled, unchanged;
    run_on_worker([&] {
        filled = Module1::fill_variables("Order {order}", "Data for Default Page Front");
        unchanged = Module1::fill_variables("{customer}", "Data for Default Page Back");
    });
    EXPECT_EQ(filled, QString("Order 1234"));
    EXPECT_EQ(unchanged, QString("{customer}"));  // nothing typed: as "Cancel" leaves it
    EXPECT_EQ(answers.log->variables_titles,
              QStringList({"Data for Default Page Front", "Data for Default Page Back"}));
    EXPECT_EQ(Module1::var_text_template, "{customer}");
}

// A question asked on the user-interface thread belongs to no worker: nothing can decline it.
TEST(questions, on_the_ui_thread_go_straight_to_the_answerer) {
    scoped_answerer answers;
    Module1::decline_questions(QThread::currentThread());
    EXPECT_TRUE(Module1::confirm(QStringLiteral("Save Preferences ?")));
    Module1::resume_questions(QThread::currentThread());
    EXPECT_EQ(answers.log->questions, QStringList{"Save Preferences ?"});
}

TEST(questions, without_an_answerer_every_question_is_no) {
    auto previous = Module1::set_answerer(nullptr);
    EXPECT_FALSE(Module1::confirm(QStringLiteral("Save Preferences ?")));
    Module1::set_answerer(std::move(previous));
}

}  // namespace

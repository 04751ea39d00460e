#include <gtest/gtest.h>

#include "common/qt_print.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <functional>

#include "common/modal_driver.h"
#include "common/worker_thread.h"
#include "shared/module1.h"
#include "widgets/get_variables.h"
#include "widgets/message_boxes.h"

namespace {

// The program's answerer for the length of a test.
class message_boxes : public ::testing::Test {
protected:
    void SetUp() override { previous_ = Module1::set_answerer(std::make_unique<message_box_answerer>()); }
    void TearDown() override { Module1::set_answerer(std::move(previous_)); }

private:
    std::unique_ptr<Module1::answerer> previous_;
};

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

TEST_F(message_boxes, yes_no_question) {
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

// A question whose "Yes" gives up files that are not the job's own: Return answers "No".
TEST_F(message_boxes, a_question_defaulting_to_no) {
    box_seen seen;
    when_a_box_shows([&](QMessageBox& box) {
        seen.buttons = captions(box);
        seen.default_button = box.defaultButton() ? box.defaultButton()->text() : QString();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_FALSE(Module1::confirm_defaulting_no(QStringLiteral("Replace them with this album's faces ?")));
    EXPECT_EQ(seen.buttons, QStringList({"Yes", "No"}));
    EXPECT_EQ(seen.default_button, QStringLiteral("No"));
}

TEST_F(message_boxes, message_has_one_ok_button) {
    box_seen seen;
    answer_with(QStringLiteral("OK"), seen);
    Module1::message(QStringLiteral("Unable to open defaults folder"));
    EXPECT_EQ(seen.text, QStringLiteral("Unable to open defaults folder"));
    EXPECT_EQ(seen.buttons, QStringList({"OK"}));
}

std::string text_of(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// A job's closing message may hold a line for each of thousands of pages: the box stays within
// the screen, its text scrolls, and the user reaches OK with the mouse.
TEST_F(message_boxes, a_long_message_scrolls_within_the_screen) {
    QStringList lines;
    for (int page = 1; page <= 3000; ++page) lines << "Page " + QString::number(page) + " Error";
    const QString message = lines.join('\n');
    QString shown_text;
    QRect box_on_screen, ok_on_screen, screen;
    int scroll_range = 0;
    when_a_box_shows([&](QMessageBox& box) {
        shown_text = box.text();
        screen = box.screen()->availableGeometry();
        box_on_screen = box.frameGeometry();
        QAbstractButton* ok = box.buttons().value(0);
        ok_on_screen = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        if (auto* pane = box.findChild<QScrollArea*>()) scroll_range = pane->verticalScrollBar()->maximum();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    Module1::message(message);
    EXPECT_EQ(shown_text, message);
    EXPECT_TRUE(screen.contains(box_on_screen)) << text_of(box_on_screen) << " on " << text_of(screen);
    EXPECT_TRUE(screen.contains(ok_on_screen)) << text_of(ok_on_screen) << " on " << text_of(screen);
    EXPECT_GT(scroll_range, 0) << "the lines below the pane are reached by scrolling";
}

TEST_F(message_boxes, a_short_message_shows_whole) {
    bool scrolls = true;
    when_a_box_shows([&](QMessageBox& box) {
        scrolls = box.findChild<QScrollArea*>() != nullptr;
        box.accept();
    });
    Module1::message(QStringLiteral("PDF converted to JPEGS"));
    EXPECT_FALSE(scrolls);
}

TEST_F(message_boxes, a_workers_question_is_shown_on_the_ui_thread) {
    box_seen seen;
    answer_with(QStringLiteral("No"), seen);
    bool answer = true;
    run_on_worker([&] { answer = Module1::clarification(QStringLiteral("Black is 100%. Ok to proceed ?")); });
    EXPECT_FALSE(answer);
    EXPECT_EQ(seen.text, QStringLiteral("Black is 100%. Ok to proceed ?"));
    EXPECT_EQ(seen.thread, qApp->thread());
}

// The worker's window closes while its question is open: the worker gets "No" and the box goes.
TEST_F(message_boxes, a_declined_question_takes_its_box_down) {
    QPointer<QMessageBox> shown;
    const QThread* declined = nullptr;
    bool answer = true;
    when_modal_shown<QMessageBox>([](QMessageBox* box) { return box->isVisible(); },
                                  [&](QMessageBox* box) {
                                      shown = box;
                                      Module1::decline_questions(declined);
                                  });
    run_on_worker([&] { answer = Module1::confirm(QStringLiteral("Over write /tmp/out ?")); },
                  [&](QThread* worker) { declined = worker; });
    Module1::resume_questions(declined);  // forgets the finished worker
    EXPECT_FALSE(answer);
    EXPECT_TRUE(shown.isNull() || !shown->isVisible());
}

// A worker's text with user variables is filled in the variables form, shown on the
// user-interface thread with the worker's title; "OK" hands the filled text back.
TEST_F(message_boxes, a_worker_fills_variables_in_the_form) {
    QString title;
    QThread* form_thread = nullptr;
    when_dialog_shown("get_variables", [&](QDialog* form) {
        title = form->windowTitle();
        form_thread = form->thread();
        auto* list = form->findChild<QTableWidget*>("var_list");
        if (QWidget* editor = list->indexWidget(list->model()->index(0, 1))) QTest::keyClicks(editor, "Ann");
        static_cast<get_variables*>(form)->PushButton1_Action();
    });
    std::optional<QString> filled;
    run_on_worker([&] { filled = Module1::fill_variables("For {customer}", "Data for Job Description"); });
    EXPECT_EQ(form_thread, qApp->thread());
    EXPECT_EQ(Module1::var_text_title, "Data for Job Description");
    EXPECT_EQ(filled, QString("For Ann"));
}

// The worker's window closes while the form is open: the form goes and the worker gets nothing,
// without waiting for anyone.
TEST_F(message_boxes, a_declined_variables_form_is_taken_down) {
    QPointer<QDialog> shown;
    const QThread* declined = nullptr;
    when_dialog_shown("get_variables", [&](QDialog* form) {
        shown = form;
        Module1::decline_questions(declined);
    });
    std::optional<QString> filled = QStringLiteral("not asked");
    run_on_worker([&] { filled = Module1::fill_variables("For {customer}", "Data for Job Description"); },
                  [&](QThread* worker) { declined = worker; });
    Module1::resume_questions(declined);  // forgets the finished worker
    EXPECT_FALSE(filled.has_value());
    EXPECT_TRUE(shown.isNull() || !shown->isVisible());
}

}  // namespace

/*
 * Checks the text input dialog and the two helpers under it. Module1::get_input_text carries three
 * fields joined by "~": creating the dialog splits them over three areas, and OK joins the areas
 * again, provided their round brackets balance or the check is unticked. Cancel and the close box
 * leave the text as it was. The dialog reads the text when it is created, so a test sets it before
 * calling instance() and needs a new dialog to see a later change.
 */
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/modal_driver.h"
#include "common/recording_answerer.h"
#include "shared/module1.h"
#include "widgets/get_input.h"
#include "widgets/text_input.h"

namespace {

QPlainTextEdit* area(get_input* d, int i) {
    // The object names count from 1, while the index here counts from 0.
    return child<QPlainTextEdit>(d, QString("TextArea%1").arg(i + 1).toUtf8());
}

TEST(text_input, brackets_balanced_counts_only_round_brackets) {
    // Only the two totals are compared: "f(x) (y" has two opening brackets against one closing,
    // while ")(" has one of each and passes.
    const std::pair<const char*, bool> cases[] = {
        {"", true},        {"(a)", true},  {")(", true},   // order not looked at
        {"(()", false},    {"())", false}, {"[", true},    {"{", true},
        {"f(x) (y", false},
    };
    for (auto [text, balanced] : cases) EXPECT_EQ(brackets_balanced(text), balanced) << text;
}

TEST(text_input, fields_of_the_exchange_text) {
    struct row {
        const char* text;
        QStringList fields;
    };
    // The result has three entries whatever the text holds: short texts are filled up with empty
    // ones.
    const row rows[] = {
        {"", {"", "", ""}},
        {"one", {"one", "", ""}},
        {"a~~c", {"a", "", "c"}},
        {"a~b~c~d", {"a", "b", "c"}},   // later fields are not shown
    };
    for (const auto& r : rows) EXPECT_EQ(input_fields(r.text), r.fields) << r.text;
}

class text_input_dialog : public ::testing::Test {
protected:
    void TearDown() override {
        end_dialog(get_input::instance());
        // The chooser is a static member shared by all dialogs, so a replacement left in place
        // would reach the tests that follow.
        get_input::choose_pdf_file = saved_chooser_;
    }
    // Taken when the fixture is built, before the test body can replace the chooser.
    std::function<QString()> saved_chooser_ = get_input::choose_pdf_file;
};

TEST_F(text_input_dialog, window_and_controls_as_designed) {
    Module1::get_input_text.clear();
    get_input* d = get_input::instance();
    EXPECT_EQ(d->objectName(), "get_input");
    EXPECT_EQ(d->windowTitle(), "Text Input");
    EXPECT_EQ(d->size(), QSize(490, 226));
    EXPECT_EQ(d->minimumSize(), d->maximumSize());
    EXPECT_TRUE(d->windowFlags() & Qt::WindowCloseButtonHint);
    const std::pair<const char*, QRect> places[] = {
        {"TextArea1", {20, 20, 450, 38}},   {"PushButton1", {390, 182, 80, 20}},
        {"PushButton2", {289, 182, 80, 20}}, {"brackets", {20, 182, 136, 20}},
        {"PushButton3", {180, 182, 80, 20}}, {"TextArea2", {20, 70, 450, 38}},
        {"TextArea3", {20, 120, 450, 38}}};
    for (auto [name, place] : places) EXPECT_EQ(child<QWidget>(d, name)->geometry(), place) << name;
    EXPECT_EQ(child<QPushButton>(d, "PushButton1")->text(), "OK");
    EXPECT_EQ(child<QPushButton>(d, "PushButton2")->text(), "CANCEL");
    EXPECT_EQ(child<QPushButton>(d, "PushButton3")->text(), "File Path");
    EXPECT_EQ(child<QCheckBox>(d, "brackets")->text(), "Validate Brackets");
    EXPECT_TRUE(child<QCheckBox>(d, "brackets")->isChecked());
    for (const char* name : {"PushButton1", "PushButton2", "PushButton3"}) {
        EXPECT_FALSE(child<QPushButton>(d, name)->isDefault()) << name;
    }
}

TEST_F(text_input_dialog, ok_joins_the_three_areas) {
    struct row {
        const char* given;
        const char* written;
    };
    // OK writes both separators even around empty fields, so an empty text comes back as "~~".
    // Code that reads the result has to expect them.
    const row rows[] = {
        {"", "~~"},
        {"one", "one~~"},
        {"a~~c", "a~~c"},
        {"a~b~c~d", "a~b~c"},    // the fourth field is lost
    };
    for (const auto& r : rows) {
        Module1::get_input_text = r.given;
        get_input::instance()->PushButton1_Action();
        EXPECT_EQ(Module1::get_input_text, r.written) << r.given;
        end_dialog(nullptr);
    }
}

TEST_F(text_input_dialog, a_tilde_typed_splits_the_text_next_time) {
    Module1::get_input_text = "";
    get_input* d = get_input::instance();
    QTest::keyClicks(area(d, 0), "left~right");
    d->PushButton1_Action();
    // The typed "~" is not escaped. "left~right" and two empty areas give four fields, of which
    // the next showing takes the first three: "left", "right" and an empty one.
    EXPECT_EQ(Module1::get_input_text, "left~right~~");
    end_dialog(nullptr);
    d = get_input::instance();
    EXPECT_EQ(area(d, 0)->toPlainText(), "left");
    EXPECT_EQ(area(d, 1)->toPlainText(), "right");
    EXPECT_EQ(area(d, 2)->toPlainText(), "");
}

TEST_F(text_input_dialog, unbalanced_brackets_keep_the_dialog_open) {
    scoped_answerer answers;
    // Taken as a whole this text balances, with three brackets of each kind. The areas are checked
    // one by one, though: "(()" has two against one and "x)" none against one. Even with two areas
    // at fault there is a single message.
    Module1::get_input_text = "(ok)~(()~x)";
    get_input* d = get_input::instance();
    d->PushButton1_Action();
    EXPECT_EQ(answers.log->messages, QStringList{"Brackets are not balanced."});
    EXPECT_EQ(Module1::get_input_text, "(ok)~(()~x)");
    EXPECT_EQ(get_input::instance(), d);

    child<QCheckBox>(d, "brackets")->setChecked(false);
    d->PushButton1_Action();
    EXPECT_EQ(answers.log->messages.size(), 1);
    // The text is the same as before, so the closed dialog below is the sign that OK went through.
    EXPECT_EQ(Module1::get_input_text, "(ok)~(()~x)");
    EXPECT_NE(get_input::instance(), d);
    EXPECT_TRUE(child<QCheckBox>(get_input::instance(), "brackets")->isChecked())
        << "unticking lasts one showing";
}

TEST_F(text_input_dialog, cancel_and_close_box_leave_the_text) {
    // The fourth field makes a write visible: OK would drop the "d", so finding it again shows
    // that nothing was written.
    Module1::get_input_text = "a~b~c~d";
    get_input* d = get_input::instance();
    QTest::keyClicks(area(d, 0), "typed");
    d->PushButton2_Action();
    EXPECT_EQ(Module1::get_input_text, "a~b~c~d");
    end_dialog(nullptr);

    d = get_input::instance();
    d->show();
    QTest::keyClick(d, Qt::Key_Escape);   // bound to no button
    EXPECT_EQ(get_input::instance(), d);
    d->close();
    EXPECT_EQ(Module1::get_input_text, "a~b~c~d");
    EXPECT_NE(get_input::instance(), d);
}

TEST_F(text_input_dialog, file_path_replaces_the_selection_of_the_first_area) {
    // Replaces the file chooser, so no file window opens. The "~" in the name shows that the path
    // goes into the area as it is, without being split.
    get_input::choose_pdf_file = [] { return QString("/jobs/a~b.pdf"); };
    Module1::get_input_text = "before after~second";
    get_input* d = get_input::instance();
    QTextCursor cursor = area(d, 0)->textCursor();
    // "before " takes positions 0 to 6, so 7 to 12 covers the five letters of "after".
    cursor.setPosition(7);
    cursor.setPosition(12, QTextCursor::KeepAnchor);   // "after"
    area(d, 0)->setTextCursor(cursor);
    // Focus is put on the second area to show that the path goes to the first one regardless.
    area(d, 1)->setFocus();
    d->PushButton3_Action();
    EXPECT_EQ(area(d, 0)->toPlainText(), "before /jobs/a~b.pdf");
    EXPECT_EQ(area(d, 1)->toPlainText(), "second");

    // Moving without KeepAnchor drops the selection, so the path is inserted in front and replaces
    // nothing. textCursor() gave a copy, so the move takes effect only once it is set on the area
    // again.
    cursor.setPosition(0);
    area(d, 0)->setTextCursor(cursor);
    d->PushButton3_Action();
    EXPECT_EQ(area(d, 0)->toPlainText(), "/jobs/a~b.pdfbefore /jobs/a~b.pdf");

    get_input::choose_pdf_file = [] { return QString(); };   // dialog cancelled
    d->PushButton3_Action();
    EXPECT_EQ(area(d, 0)->toPlainText(), "/jobs/a~b.pdfbefore /jobs/a~b.pdf");
}

}  // namespace

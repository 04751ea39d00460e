// "Zaduv Page Description": the nine parts in and out through Module1::get_input_text, the
// bracket check, the buttons and the insertion of variables at the recorded point.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "common/modal_driver.h"
#include "common/qt_print.h"
#include "common/recording_answerer.h"
#include "shared/module1.h"
#include "texts/description_parts.h"
#include "texts/get_zaduv_desc.h"

namespace {

// ---- the pure steps ------------------------------------------------------------------------------

struct bracket_case {
    const char* text;
    const char* result;
};

const bracket_case bracket_cases[] = {
    {"", "ok"},
    {"[album] {user variable} (x)", "ok"},
    {"([)]", "ok"},                                // kinds counted apart: crossings pass
    {"(", "Curved brackets not balanced"},
    {")(", "Curved brackets not balanced"},        // closed before opened
    {"( [", "Curved brackets not balanced"},       // curved judged first at the end
    {"[ (", "Curved brackets not balanced"},
    {"{ ]", "Square brackets not balanced"},       // the "]" ends the check at once
    {"[[]", "Square brackets not balanced"},
    {"{", "Flower brackets not balanced"},
    {"a}b{", "Flower brackets not balanced"},
    {"\u00e9(\u20ac)", "ok"},
};

TEST(description_parts, brackets_are_checked_kind_by_kind) {
    for (const bracket_case& c : bracket_cases) EXPECT_EQ(check_brackets(QString::fromUtf8(c.text)), c.result) << c.text;
}

TEST(description_parts, a_description_is_nine_parts_whatever_it_holds) {
    EXPECT_EQ(description_parts(""), QStringList(9));
    EXPECT_EQ(description_parts("a^b^c"), QStringList({"a", "b", "c", "", "", "", "", "", ""}));
    EXPECT_EQ(description_parts("1^2^3^4^5^6^7^8^9^10^11").last(), "9");
    EXPECT_EQ(description_parts("two\nlines^x").first(), "two\nlines");
}

struct insertion_case {
    const char* text;
    qsizetype ix;
    const char* token;
    const char* result;
    qsizetype caret;
};

const insertion_case insertion_cases[] = {
    {"abcdefgh", 5, "[date]", "abcde[date]fgh", 11},
    {"abcde[date]fgh", 11, "[r]", "abcde[date][r]fgh", 14},
    {"", 0, "[album]", "[album]", 7},
    {"abc", 4, "[k]", "abc[k]", 6},   // beyond the end: appended, the caret at the end
    {"abc", 3, "{user variable}", "abc{user variable}", 18},
};

TEST(description_parts, a_token_goes_in_at_the_insertion_point) {
    for (const insertion_case& c : insertion_cases) {
        const token_insertion inserted = insert_token(c.text, c.ix, c.token);
        EXPECT_EQ(inserted.text, c.result) << c.text << " " << c.ix;
        EXPECT_EQ(inserted.caret, c.caret) << c.text << " " << c.ix;
    }
}

TEST(description_parts, the_default_description_has_three_parts_of_101_characters) {
    EXPECT_EQ(default_description.size(), 101);
    EXPECT_EQ(description_parts(default_description)[1], "Substrate-[substrate]     Lamination-[lamination]");
}

// ---- the window ---------------------------------------------------------------------------------

class description_editor : public ::testing::Test {
protected:
    void TearDown() override { end_dialog(editor); }

    get_zaduv_desc* open(const QString& handed_in) {
        Module1::get_input_text = handed_in;
        editor = get_zaduv_desc::instance();
        return editor;
    }
    QString area(int part) const { return editor->TextArea(part)->toPlainText(); }
    void choose(const char* item) {
        editor->PopupMenu1()->setCurrentText(item);
        editor->PopupMenu1_Change();
    }

    scoped_answerer answers;
    QPointer<get_zaduv_desc> editor;
};

TEST_F(description_editor, window_and_opening_state) {
    open("a^b^c");
    EXPECT_EQ(editor->objectName(), "get_zaduv_desc");
    EXPECT_EQ(editor->windowTitle(), "Zaduv Page Description");
    EXPECT_EQ(editor->size(), QSize(550, 404));
    EXPECT_EQ(editor->minimumSize(), editor->maximumSize());
    EXPECT_EQ(editor->TabPanel1()->count(), 3);
    EXPECT_EQ(editor->TabPanel1()->tabText(2), "Sheet");
    EXPECT_EQ(editor->TabPanel1()->currentIndex(), 0);
    EXPECT_EQ(editor->PopupMenu1()->count(), 23);
    EXPECT_EQ(editor->PopupMenu1()->currentText(), "Select");
    EXPECT_EQ(editor->PopupMenu1()->itemText(7), "Page Nunber");
    EXPECT_EQ(editor->verbs.size(), 23);
    EXPECT_EQ(editor->verbs[22], "{user variable}");
    EXPECT_TRUE(editor->brackets()->isChecked());
    EXPECT_FALSE(editor->clear_all()->isChecked());
    EXPECT_EQ(editor->cfield, "l");
    EXPECT_EQ(editor->ix, 0);
    EXPECT_EQ(area(1), "a");
    EXPECT_EQ(area(3), "c");
    EXPECT_EQ(area(4), "");
    EXPECT_EQ(editor->findChild<QLabel*>("Label8")->text(), "Left Aligned");
    EXPECT_EQ(editor->TextArea(5)->parentWidget(), editor->TabPanel1()->widget(1));
    for (const char* button : {"PushButton1", "PushButton2", "PushButton6", "PushButton22"})
        EXPECT_FALSE(editor->findChild<QPushButton*>(button)->autoDefault()) << button;
}

TEST_F(description_editor, the_editor_is_one_window_and_new_after_closing) {
    QPointer<get_zaduv_desc> first = open("x");
    EXPECT_EQ(get_zaduv_desc::instance(), first);
    end_dialog(first);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(open("y")->TextArea(1)->toPlainText(), "y");
}

TEST_F(description_editor, ok_hands_back_nine_parts_exactly_as_left) {
    open("1^2^3^4^5^6^7^8^9^10^11");
    editor->TextArea(9)->setPlainText("two\nlines ");
    editor->findChild<QPushButton*>("PushButton1")->click();
    EXPECT_EQ(Module1::get_input_text, "1^2^3^4^5^6^7^8^two\nlines ");
    flush_deferred_deletes();
    EXPECT_EQ(editor, nullptr);
    open("");
    editor->PushButton1_Action();
    EXPECT_EQ(Module1::get_input_text, "^^^^^^^^");
}

TEST_F(description_editor, cancel_close_and_escape_hand_nothing_back) {
    open("kept");
    editor->TextArea(1)->setPlainText("typed");
    QTest::keyClick(editor, Qt::Key_Escape);
    flush_deferred_deletes();
    EXPECT_NE(editor, nullptr);  // Escape closes nothing
    editor->findChild<QPushButton*>("PushButton2")->click();
    EXPECT_EQ(Module1::get_input_text, "kept");
    open("kept");
    editor->TextArea(1)->setPlainText("typed");
    editor->close();
    EXPECT_EQ(Module1::get_input_text, "kept");
}

TEST_F(description_editor, ok_names_the_first_part_whose_brackets_fail_and_stays_open) {
    open("");
    editor->TextArea(9)->setPlainText("{");
    editor->TextArea(5)->setPlainText("(");
    editor->PushButton1_Action();
    EXPECT_EQ(answers.log->messages, QStringList({"Curved brackets not balanced in Top Centre Aligned description."}));
    EXPECT_EQ(Module1::get_input_text, "");
    ASSERT_NE(editor, nullptr);
    editor->TextArea(5)->clear();
    editor->PushButton1_Action();
    EXPECT_EQ(answers.log->messages.last(), "Flower brackets not balanced in Sheet Right Aligned description.");
    editor->brackets()->setChecked(false);
    editor->PushButton1_Action();
    EXPECT_EQ(Module1::get_input_text, "^^^^^^^^{");
}

// "^" separates the parts: inside one it would move every later part on at the next opening.
TEST_F(description_editor, a_caret_inside_a_part_is_refused) {
    open("");
    editor->brackets()->setChecked(false);
    editor->TextArea(2)->setPlainText("left^right");
    editor->PushButton1_Action();
    EXPECT_EQ(answers.log->messages, QStringList({"\"^\" cannot be used in Bottom Centre Aligned description."}));
    EXPECT_EQ(Module1::get_input_text, "");
    EXPECT_NE(editor, nullptr);
}

TEST_F(description_editor, clear_empties_the_recorded_part_or_the_whole_tab) {
    open("1^2^3^4^5^6^7^8^9");
    editor->PushButton6_Action();  // the opening recorded the left area
    EXPECT_EQ(area(1), "");
    editor->cfield = "c";
    editor->TabPanel1()->setCurrentIndex(1);
    editor->PushButton6_Action();
    EXPECT_EQ(area(5), "");
    EXPECT_EQ(area(2), "2");
    editor->TabPanel1()->setCurrentIndex(2);
    editor->clear_all()->setChecked(true);
    editor->PushButton6_Action();
    QStringList parts;
    for (int part = 1; part <= 9; ++part) parts << area(part);
    EXPECT_EQ(parts, QStringList({"", "2", "3", "4", "", "6", "", "", ""}));
}

TEST_F(description_editor, default_fills_an_untouched_empty_description_without_asking) {
    open("");
    editor->TabPanel1()->setCurrentIndex(2);
    editor->PushButton22_Action();
    EXPECT_TRUE(answers.log->questions.isEmpty());
    EXPECT_EQ(area(1), "[r]Order No. [order]   Date - [date]");
    EXPECT_EQ(area(3), "[r]PAGE [page]");
    EXPECT_EQ(area(4), "");
    EXPECT_EQ(editor->TabPanel1()->currentIndex(), 2);
    EXPECT_EQ(editor->cfield, "l");
}

TEST_F(description_editor, default_asks_before_replacing_typed_or_handed_in_text) {
    open("");
    editor->TextArea(7)->setPlainText("typed");
    answers.log->answers = {false};
    editor->PushButton22_Action();
    EXPECT_EQ(answers.log->questions, QStringList({"Replace description with default description ?"}));
    EXPECT_EQ(area(7), "typed");
    end_dialog(editor);

    open("^^^^^^^^");  // nine empty parts are a description all the same
    answers.log->answers = {true};
    editor->PushButton22_Action();
    EXPECT_EQ(answers.log->questions.size(), 2);
    EXPECT_EQ(area(2), "Substrate-[substrate]     Lamination-[lamination]");
}

TEST_F(description_editor, tokens_go_in_at_the_recorded_point_one_after_the_other) {
    open("");
    choose("Select");
    EXPECT_EQ(editor->ix, 0);
    choose("Zaduv Name");
    EXPECT_EQ(area(1), "[album]");
    EXPECT_EQ(editor->ix, 7);
    choose("Red");
    EXPECT_EQ(area(1), "[album][r]");
    EXPECT_EQ(editor->TextArea(1)->textCursor().position(), 10);
    EXPECT_EQ(editor->PopupMenu1()->currentText(), "Red");  // not set back to "Select"
}

TEST_F(description_editor, a_press_sets_the_point_and_a_key_sends_the_token_to_the_end) {
    open("^abcdefgh");
    editor->show();
    QApplication::setActiveWindow(editor);  // presses give the focus only in the active window
    QPlainTextEdit* centre = editor->TextArea(2);
    const QRect fifth = centre->cursorRect([&] {
        QTextCursor at = centre->textCursor();
        at.setPosition(5);
        return at;
    }());
    QTest::mouseClick(centre->viewport(), Qt::LeftButton, {}, fifth.center());
    EXPECT_EQ(editor->ix, 5);
    EXPECT_EQ(editor->cfield, "c");  // the press gave the area the focus
    choose("Date");
    EXPECT_EQ(area(2), "abcde[date]fgh");
    EXPECT_EQ(editor->ix, 11);

    QTest::keyClick(centre, Qt::Key_Home);
    QTest::keyClick(centre, Qt::Key_X);
    EXPECT_EQ(editor->ix, 15);  // the length before the key, plus one
    choose("User Variable");
    EXPECT_EQ(area(2), "xabcde[date]fgh{user variable}");

    // A click on the tab shows the Top tab; the centre area of the tab shown takes the token.
    auto* tab_bar = editor->TabPanel1()->findChild<QTabBar*>();
    QTest::mouseClick(tab_bar, Qt::LeftButton, {}, tab_bar->tabRect(1).center());
    ASSERT_EQ(editor->TabPanel1()->currentIndex(), 1);
    choose("Black");
    EXPECT_EQ(area(5), "[k]");
}

}  // namespace

/*
 * Checks how "{name}" variables are found in a template and filled, first in the text helpers and
 * then in the form that asks for the values. The form takes its title and template from Module1
 * when it is created and lists one row per distinct name, with the name in column 0 and an empty
 * value in column 1. OK writes the filled text over Module1::var_text_template; Cancel and the
 * close box leave the template alone. Clicking a value edits it in place, while clicking a name
 * opens the text input dialog.
 */
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "common/modal_driver.h"
#include "shared/module1.h"
#include "widgets/get_variables.h"
#include "widgets/text_input.h"
#include "widgets/variables_text.h"

namespace {

TEST(variables_text, names_are_distinct_in_order_of_first_appearance) {
    struct row {
        const char* text;
        QStringList names;
    };
    // A "{" runs to the next "}", and a second "{" on the way belongs to the name: "{a{b}c}" gives
    // "a{b" and leaves "c}" as text. Blanks are part of the name too, and "{}" is a variable whose
    // name is empty.
    const row rows[] = {
        {"Size {w} by {h}, width {w}", {"w", "h"}},
        {"{Name} and {NAME}", {"Name"}},   // letter case ignored, first form kept
        {"{}", {""}},
        {"{a{b}c}", {"a{b"}},
        {"} {x}", {"x"}},                  // a "}" that closes nothing is text
        {"{ spaced name }", {" spaced name "}},
        {"no variables", {}},
        {"{open", {}},                     // no "}" after the "{": no variable
        {"{a} then {open", {"a"}},
    };
    for (const auto& r : rows) EXPECT_EQ(variable_names(r.text), r.names) << r.text;
}

TEST(variables_text, filling_replaces_every_variable_by_its_value) {
    struct row {
        const char* text;
        QStringList names;
        QStringList values;
        const char* filled;
    };
    // Names and values are matched by position, and names without regard to case, so the single
    // name "Name" also fills "{NAME}". Text outside a closed pair of braces is copied as it
    // stands.
    const row rows[] = {
        {"Size {w} by {h}, width {w}", {"w", "h"}, {"10", "20"}, "Size 10 by 20, width 10"},
        {"{Name} and {NAME}", {"Name"}, {"Ann"}, "Ann and Ann"},
        {"<{}>", {""}, {"v"}, "<v>"},
        {"{a{b}c}", {"a{b"}, {"X"}, "Xc}"},
        {"} {x}", {"x"}, {"1"}, "} 1"},
        {"a{gone}b", {"gone"}, {""}, "ab"},        // an empty value removes it
        {"{a} then {open", {"a"}, {"1"}, "1 then {open"},
        {"{open", {}, {}, "{open"},
    };
    for (const auto& r : rows) EXPECT_EQ(fill_variables(r.text, r.names, r.values), r.filled) << r.text;
}

TEST(variables_text, a_value_from_the_text_input_dialog_loses_its_empty_fields) {
    // That dialog joins three areas, so a plain "10" comes back as "10~~". Only the "~" at the end
    // go; in "a~~c" the empty middle field has to stay, or "c" would move up.
    EXPECT_EQ(without_trailing_empty_fields("10~~"), "10");
    EXPECT_EQ(without_trailing_empty_fields("a~b~"), "a~b");
    EXPECT_EQ(without_trailing_empty_fields("a~~c"), "a~~c");
    EXPECT_EQ(without_trailing_empty_fields("~~"), "");
}

class variables_form : public ::testing::Test {
protected:
    void TearDown() override { end_dialog(get_variables::instance()); }

    static get_variables* open(const char* title, const char* text) {
        // Both texts must be in place before instance(), which reads them while building the form.
        Module1::var_text_title = title;
        Module1::var_text_template = text;
        return get_variables::instance();
    }
    static QTableWidget* list(get_variables* d) { return child<QTableWidget>(d, "var_list"); }
    static QStringList column(get_variables* d, int c) {
        QStringList texts;
        // Relies on an item in every cell, empty values included; item() gives null for a cell
        // without one.
        for (int row = 0; row < list(d)->rowCount(); ++row) texts << list(d)->item(row, c)->text();
        return texts;
    }
};

TEST_F(variables_form, window_and_controls_as_designed) {
    get_variables* d = open("Data for Job Description", "Size {w} by {h}, width {w}");
    EXPECT_EQ(d->objectName(), "get_variables");
    EXPECT_EQ(d->windowTitle(), "Data for Job Description");
    EXPECT_EQ(d->size(), QSize(600, 294));
    // Unlike the fixed-size dialogs, this one can be resized, down to this limit.
    EXPECT_EQ(d->minimumSize(), QSize(64, 64));
    EXPECT_TRUE(d->windowFlags() & Qt::WindowMaximizeButtonHint);
    QTableWidget* var_list = list(d);
    EXPECT_EQ(var_list->horizontalHeaderItem(0)->text(), "Key");
    EXPECT_EQ(var_list->horizontalHeaderItem(1)->text(), "Value");
    EXPECT_EQ(var_list->horizontalHeader()->sectionSize(0), 80);
    EXPECT_FALSE(var_list->showGrid());
    EXPECT_EQ(child<QPlainTextEdit>(d, "TextArea1")->toPlainText(), "Size {w} by {h}, width {w}");
    EXPECT_TRUE(child<QPlainTextEdit>(d, "TextArea1")->isReadOnly());
    EXPECT_EQ(child<QPushButton>(d, "PushButton1")->text(), "OK");
    EXPECT_EQ(child<QPushButton>(d, "PushButton2")->text(), "Cancel");
    EXPECT_EQ(column(d, 0), (QStringList{"w", "h"}));
    EXPECT_EQ(column(d, 1), (QStringList{"", ""}));
}

TEST_F(variables_form, typing_the_first_value_at_once_and_ok) {
    get_variables* d = open("Data for Job Description", "Size {w} by {h}, width {w}");
    d->show();
    // While a cell is being edited, indexWidget() returns its editor; null would mean that no
    // editing had started.
    QWidget* editor = list(d)->indexWidget(list(d)->model()->index(0, 1));
    ASSERT_NE(editor, nullptr) << "editing starts in the first value";
    QTest::keyClicks(editor, "10");
    // Set on the item directly, which leaves the editor in the first row open.
    list(d)->item(1, 1)->setText("20");
    // The "10" is still in the open editor and not yet in the table item, so OK has to commit it
    // before reading the values.
    d->PushButton1_Action();   // the value still being typed counts
    EXPECT_EQ(Module1::var_text_template, "Size 10 by 20, width 10");
}

TEST_F(variables_form, value_click_starts_editing_that_value) {
    get_variables* d = open("t", "{a}{b}");
    d->show();
    // Row 1, column 1: the value of "b". "a" stays empty and disappears from the result, which
    // leaves just "B".
    d->var_list_CellClick(1, 1);
    QWidget* editor = list(d)->indexWidget(list(d)->model()->index(1, 1));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "B");
    d->PushButton1_Action();
    EXPECT_EQ(Module1::var_text_template, "B");
}

TEST_F(variables_form, differently_cased_names_share_one_row) {
    get_variables* d = open("t", "{Name} and {NAME}");
    EXPECT_EQ(column(d, 0), QStringList{"Name"});
    list(d)->item(0, 1)->setText("Ann");
    d->PushButton1_Action();
    EXPECT_EQ(Module1::var_text_template, "Ann and Ann");
}

TEST_F(variables_form, empty_values_remove_their_variables) {
    get_variables* d = open("t", "a{x}b{}c");
    // The empty name of "{}" gets a row of its own, shown with a blank key.
    EXPECT_EQ(column(d, 0), (QStringList{"x", ""}));
    d->PushButton1_Action();
    EXPECT_EQ(Module1::var_text_template, "abc");
}

TEST_F(variables_form, cancel_and_close_box_leave_the_template) {
    get_variables* d = open("t", "Size {w}");
    list(d)->item(0, 1)->setText("10");
    d->PushButton2_Action();
    EXPECT_EQ(Module1::var_text_template, "Size {w}");
    end_dialog(nullptr);

    // The template still holds "{w}" after Cancel, so the new form lists it again, without the
    // "10" typed before.
    d = get_variables::instance();
    EXPECT_EQ(column(d, 1), QStringList{""}) << "values start empty every showing";
    d->show();
    d->close();
    EXPECT_EQ(Module1::var_text_template, "Size {w}");
    EXPECT_NE(get_variables::instance(), d);
}

TEST_F(variables_form, a_brace_without_end_stays_as_text) {
    get_variables* d = open("t", "{a} then {open");
    EXPECT_EQ(column(d, 0), QStringList{"a"});
    list(d)->item(0, 1)->setText("1");
    d->PushButton1_Action();
    EXPECT_EQ(Module1::var_text_template, "1 then {open");
}

TEST_F(variables_form, key_click_edits_the_value_in_the_text_input_dialog) {
    get_variables* d = open("t", "[{w}]");
    list(d)->item(0, 1)->setText("old");
    // Set up before the click, because var_list_CellClick() returns only after the text input
    // dialog has closed.
    when_dialog_shown("get_input", [](QDialog* input) {
        auto* first = input->findChild<QPlainTextEdit*>("TextArea1");
        EXPECT_EQ(first->toPlainText(), "old");
        first->setPlainText("new");
        input->findChild<QPushButton*>("PushButton1")->click();
    });
    d->var_list_CellClick(0, 0);
    // The dialog hands back "new~~"; the empty fields at its end are cut off before the value
    // reaches the table.
    EXPECT_EQ(list(d)->item(0, 1)->text(), "new");

    when_dialog_shown("get_input", [](QDialog* input) {
        input->findChild<QPlainTextEdit*>("TextArea1")->setPlainText("dropped");
        input->findChild<QPushButton*>("PushButton2")->click();
    });
    d->var_list_CellClick(0, 0);
    // After Cancel the row keeps its value, so "dropped" does not reach the table.
    EXPECT_EQ(list(d)->item(0, 1)->text(), "new");
    d->PushButton1_Action();
    // Square brackets mean nothing to the template and stay around the filled value.
    EXPECT_EQ(Module1::var_text_template, "[new]");
}

}  // namespace

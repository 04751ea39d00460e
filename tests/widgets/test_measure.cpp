/*
 * Checks how measuring fields treat their text at two moments: at once, when a unit suffix or a
 * decimal comma is typed or set, and on leaving, when the number is tidied to two decimals. The
 * conversion and tidying functions are tested directly from tables, then the same rules are run
 * through real fields with simulated keys and focus events. Results depend on the process-wide
 * Module1::pref_unit and, for commas, on the default locale, so scope objects set these and put
 * them back. The fields are never shown; events are sent straight to them.
 */
#include <QApplication>
#include <QFocusEvent>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

#include "common/comma_locale.h"
#include "common/qt_print.h"

#include "shared/module1.h"
#include "widgets/measure.h"
#include "widgets/measure_n.h"
#include "widgets/measure_text.h"

namespace {

// Sets the preferred unit for one block and restores it on every way out, a failed ASSERT
// included, so no test inherits another's unit.
class unit_scope {
public:
    // The initializer runs before the body, so the old unit is saved before it is overwritten.
    explicit unit_scope(const char* unit) : saved_(Module1::pref_unit) { Module1::pref_unit = unit; }
    ~unit_scope() { Module1::pref_unit = saved_; }

private:
    QString saved_;
};

// Delivers the event directly, so the field needs neither a window nor the real focus. sendEvent
// returns after handling and does not take the event over, which is why it can live on the stack.
void leave(QWidget* field) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

struct typed_case {
    const char* unit;
    const char* typed;
    const char* shown;
};

// Typed (or set) texts and what the field shows at once, in each user's unit.
const typed_case typing_cases[] = {
    {"mm", "1in", "25.40"},     {"mm", "2.5cm", "25.00"},  {"mm", "10MM", "10.00"},
    {"mm", "mm", ""},           {"mm", "12", "12"},         {"mm", "-3", "-3"},
    {"mm", "max", "max"},       {"mm", "MIN", "MIN"},       {"mm", "Max", "Max"},
    {"mm", "5mm ", "5mm "},     {"mm", "m", "m"},           {"mm", "abcmm", "0.00"},
    {"mm", "admin", "0.00"},   // any other text ending in "in" is inches
    {"in", "25.4mm", "1.00"},   {"in", "5.08cm", "2.00"},
    {"cm", "1in", "2.54"},      {"cm", "15mm", "1.50"},     {"cm", "210mm", "21.00"},
};

TEST(measure_text, a_unit_suffix_converts_at_once) {
    for (const auto& c : typing_cases) {
        // The unit must be in place before the call. For example, "5.08cm" under "in" is 5.08 /
        // 2.54 = 2.00, and "15mm" under "cm" is 1.50.
        unit_scope unit(c.unit);
        EXPECT_EQ(measure_after_edit(c.typed), c.shown) << c.typed << " in " << c.unit;
    }
}

struct leaving_case {
    const char* typed;
    const char* measure;
    const char* measure_n;
};

const leaving_case leaving_cases[] = {
    {"12", "12.00", "12.00"},   {"-3", "-3.00", "-3.00"},   {"7abc", "7.00", "7.00"},
    {"12.346", "12.35", "12.35"},
    {"", "", ""},               {"0", "0", "0.00"},         {"0.0", "0.0", "0.00"},
    {"abc", "abc", "0.00"},     {"-0", "-0", "-0.00"},      {"-abc", "-abc", "-0.00"},
    {"max", "max", "max"},      {"mIn", "mIn", "mIn"},
};

TEST(measure_text, leaving_tidies_the_number) {
    for (const auto& c : leaving_cases) {
        EXPECT_EQ(measure_after_leaving(c.typed), c.measure) << c.typed;
        EXPECT_EQ(measure_n_after_leaving(c.typed), c.measure_n) << c.typed;
    }
}

TEST(measure_field, typing_converts_and_leaving_tidies) {
    unit_scope unit("mm");
    measure field;
    QTest::keyClicks(&field, "1in");
    EXPECT_EQ(field.text(), "25.40");

    field.clear();
    QTest::keyClicks(&field, "12");
    EXPECT_EQ(field.text(), "12");   // nothing happens while a plain number is typed
    leave(&field);
    EXPECT_EQ(field.text(), "12.00");
}

TEST(measure_field, setting_text_from_code_converts_like_typing) {
    unit_scope unit("cm");
    measure field;
    // setText emits textChanged but not textEdited, so a conversion tied to textEdited alone would
    // fail here.
    field.setText("210mm");
    EXPECT_EQ(field.text(), "21.00");
    measure_n offset;
    offset.setText("1in");
    EXPECT_EQ(offset.text(), "2.54");
}

TEST(measure_field, measure_and_measure_n_differ_only_on_a_zero) {
    unit_scope unit("mm");
    for (const auto& c : leaving_cases) {
        measure plain;
        measure_n signed_zero;
        plain.setText(c.typed);
        signed_zero.setText(c.typed);
        leave(&plain);
        leave(&signed_zero);
        EXPECT_EQ(plain.text(), c.measure) << c.typed;
        EXPECT_EQ(signed_zero.text(), c.measure_n) << c.typed;
    }
}

TEST(measure_field, max_and_min_survive_typing_and_leaving) {
    unit_scope unit("mm");
    // "MIN" ends in the suffix for inches, so its last key would turn it into a number if the word
    // were not excepted, as happens to "admin".
    for (const char* word : {"max", "MIN"}) {
        measure_n field;
        QTest::keyClicks(&field, word);
        leave(&field);
        EXPECT_EQ(field.text(), word);
    }
}

// The program under a German user's locale, as Qt adopts it at start: the C library and Qt
// both write a decimal comma.
class comma_decimal_program {
public:
    // QLocale() copies the current default, which must happen before setDefault replaces it.
    comma_decimal_program() : previous_(QLocale()) { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~comma_decimal_program() { QLocale::setDefault(previous_); }
    // Declared before previous_, so it is constructed first and destroyed last, after Qt's default
    // has been put back. It is public so that a test can ask whether it is ready.
    comma_decimal_locale c_library;

private:
    QLocale previous_;
};

struct comma_case {
    const char* unit;
    const char* typed;
    const char* shown;     // at once
    const char* left;      // after leaving a measure field
    const char* left_n;    // after leaving a measure_n field
};

const comma_case comma_cases[] = {
    {"mm", "297,5", "297.5", "297.50", "297.50"},
    {"mm", "-12,25", "-12.25", "-12.25", "-12.25"},
    {"mm", "0,0", "0.0", "0.0", "0.00"},
    {"mm", "29,75cm", "297.50", "297.50", "297.50"},
    {"in", "215,9mm", "8.50", "8.50", "8.50"},
    {"cm", ",5", ".5", "0.50", "0.50"},
};

TEST(measure_field, a_typed_decimal_comma_is_the_decimal_mark) {
    const comma_decimal_program german;
    ASSERT_TRUE(german.c_library.ready());
    for (const comma_case& c : comma_cases) {
        unit_scope unit(c.unit);
        measure plain;
        measure_n offset;
        // The keys arrive one by one, so the comma is already a point when the next digit comes.
        // The immediate texts are compared before leave(), which rewrites them.
        QTest::keyClicks(&plain, c.typed);
        QTest::keyClicks(&offset, c.typed);
        EXPECT_EQ(plain.text(), c.shown) << c.typed;
        EXPECT_EQ(offset.text(), c.shown) << c.typed;
        leave(&plain);
        leave(&offset);
        EXPECT_EQ(plain.text(), c.left) << c.typed;
        EXPECT_EQ(offset.text(), c.left_n) << c.typed;
    }
}

// A comma typed between digits already there becomes a point where it was typed, and the
// typing goes on from there.
TEST(measure_field, a_comma_typed_inside_the_number_keeps_the_cursor) {
    const comma_decimal_program german;
    ASSERT_TRUE(german.c_library.ready());
    unit_scope unit("mm");
    measure field;
    QTest::keyClicks(&field, "2975");
    // The cursor goes from 4 to 3, between the 7 and the 5. After the comma it must stand at 4,
    // behind the new point, so that the 2 gives 297.25; a cursor thrown to the end would give
    // 297.52.
    QTest::keyClick(&field, Qt::Key_Left);
    QTest::keyClicks(&field, ",");
    EXPECT_EQ(field.text(), "297.5");
    EXPECT_EQ(field.cursorPosition(), 4);
    QTest::keyClicks(&field, "2");
    EXPECT_EQ(field.text(), "297.25");
}

TEST(measure_field, gaining_the_focus_selects_the_whole_text) {
    measure field;
    field.setText("12.50");
    field.deselect();
    // QLineEdit selects its text by itself on Tab focus but not on a mouse click, so this reason
    // shows the field's own doing.
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(&field, &in);
    // Runs pending events first, so a selection made after the focus event has returned is seen
    // too.
    QApplication::processEvents();
    EXPECT_EQ(field.selectedText(), "12.50");
}

}  // namespace

// Numbers read back from hand-edited or damaged settings files are used only when their fields
// would take them typed.
#include <gtest/gtest.h>

#include "common/qt_print.h"
#include "shared/module1.h"
#include "shared/stored_values.h"

namespace {

TEST(stored_values, lengths_as_their_fields_take_them) {
    struct Case {
        const char* why;
        QString text;
        // Unit taken for a number that names none; "30.00mm" keeps its own.
        const char* bare_unit;
        bool usable;
    };
    // The limit is ten metres, itself included: 10000mm passes, 10000.01mm does not, and 394in is
    // 394 * 25.4 = 10007.6 mm. Text without digits is usable when it is empty or a bare unit word,
    // while inf and nan are refused. A comma may stand for the decimal point but not beside one.
    const Case cases[] = {
        {"empty", "", "mm", true},
        {"a unit word alone", "mm", "mm", true},
        {"a unit word in capitals", "IN", "mm", true},
        {"millimetres", "30.00mm", "mm", true},
        {"a point first", ".35mm", "mm", true},
        {"negative, as typed", "-12.5cm", "mm", true},
        {"a bare number in the user's unit", "210", "in", true},
        {"ten metres", "10000mm", "mm", true},
        {"beyond ten metres", "10000.01mm", "mm", false},
        {"beyond ten metres in inches", "394in", "mm", false},
        {"an exponent", "1e308mm", "mm", false},
        {"twenty digits", "100000000000000000000mm", "mm", false},
        {"400 digits", QString(400, '9') + "mm", "mm", false},
        {"inf", "inf", "mm", false},
        {"nan with a unit", "nanmm", "mm", false},
        {"a NUL inside the unit", QString("30.00m") + QChar(0) + "m", "mm", false},
        {"an unknown unit", "30furlong", "mm", false},
        {"a blank before the unit, as typed", "30 mm", "mm", true},
        {"a decimal comma, as typed", "30,50mm", "mm", true},
        {"blanks and tabs around", " \t320\t ", "mm", true},
        {"a blank inside the number", "3 0mm", "mm", false},
        {"a comma and a point", "1,2.5mm", "mm", false},
        {"a line end is no blank", "30mm\n", "mm", false},
        {"two points", "1.2.3mm", "mm", false},
        {"a bare number without a known unit", "30", "furlong", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_stored_length(c.text, c.bare_unit), c.usable) << c.why;
}

TEST(stored_values, whole_numbers_and_numbers_within_their_range) {
    struct Case {
        const char* text;
        bool whole_1_to_100;
        bool number_1_to_100;
    };
    // Both ends of the range belong to it. "10,5" reads as 10.5, so it is a number but not whole;
    // "1e2" would be 100, but exponents are refused; 2147483648 is one more than a 32-bit int can
    // hold.
    const Case cases[] = {
        {"1", true, true},      {"100", true, true},    {"+7", true, true},    {"101", false, false},
        {"0", false, false},    {"-50", false, false},  {"10.5", false, true}, {"1e2", false, false},
        {"nan", false, false},  {"inf", false, false},  {"", false, false},    {" 5", true, true},
        {"5\t", true, true},   {"10,5", false, true},  {"1 0", false, false},
        {"2147483648", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_whole_within(c.text, 1, 100), c.whole_1_to_100) << c.text;
        EXPECT_EQ(is_number_within(c.text, 1, 100), c.number_1_to_100) << c.text;
    }
    // 400 nines exceed the largest double, about 1.8e308; the result must be empty, not infinity.
    EXPECT_FALSE(plain_number(QString(400, '9')).has_value());
    EXPECT_EQ(plain_number("-0.35"), -0.35);
}

// What a field is given for a stored length: the number in the user's unit, read as typed.
TEST(stored_values, a_stored_length_is_shown_as_its_field_shows_it_typed) {
    struct Case {
        QString text;
        QString shown;  // "refused" when none
    };
    // "3cm " is 3 * 10 = 30 mm and shows as 30.00. A lone unit or blank gives an empty text, which
    // is still a value; a refused length gives none, and value_or turns that into "refused".
    const Case cases[] = {
        {" 320", "320.00"},       {"450 ", "450.00"},   {"310\t", "310.00"}, {"30,50mm", "30.50"},
        {" 12.00mm", "12.00"},     {"30 mm", "30.00"},   {"3cm ", "30.00"},   {"mm", ""},
        {" ", ""},                 {"1e308mm", "refused"},
    };
    // The preferred unit is shared by the whole program, so it is put back after the loop for the
    // other tests.
    const QString kept_unit = Module1::pref_unit;
    Module1::pref_unit = "mm";
    for (const Case& c : cases) EXPECT_EQ(stored_length_text(c.text, "mm").value_or("refused"), c.shown) << c.text.toStdString();
    Module1::pref_unit = kept_unit;
}

TEST(stored_values, a_value_in_a_message_is_cut_short) {
    // A short value passes unchanged, while ten million characters come out as 43, so a damaged
    // file cannot flood the message.
    EXPECT_EQ(value_for_message("30.00mm"), "30.00mm");
    EXPECT_EQ(value_for_message(QString(10'000'000, 'x')).size(), 43);
}

}  // namespace

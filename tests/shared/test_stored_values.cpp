// Numbers read back from hand-edited or damaged settings files are used only when their fields
// would take them typed.
#include <gtest/gtest.h>

#include "common/qt_print.h"
#include "shared/stored_values.h"

namespace {

TEST(stored_values, lengths_as_their_fields_take_them) {
    struct Case {
        const char* why;
        QString text;
        const char* bare_unit;
        bool usable;
    };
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
        {"a blank inside", "30 mm", "mm", false},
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
    const Case cases[] = {
        {"1", true, true},      {"100", true, true},    {"+7", true, true},    {"101", false, false},
        {"0", false, false},    {"-50", false, false},  {"10.5", false, true}, {"1e2", false, false},
        {"nan", false, false},  {"inf", false, false},  {"", false, false},    {" 5", false, false},
        {"2147483648", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_whole_within(c.text, 1, 100), c.whole_1_to_100) << c.text;
        EXPECT_EQ(is_number_within(c.text, 1, 100), c.number_1_to_100) << c.text;
    }
    EXPECT_FALSE(plain_number(QString(400, '9')).has_value());
    EXPECT_EQ(plain_number("-0.35"), -0.35);
}

TEST(stored_values, a_value_in_a_message_is_cut_short) {
    EXPECT_EQ(value_for_message("30.00mm"), "30.00mm");
    EXPECT_EQ(value_for_message(QString(10'000'000, 'x')).size(), 43);
}

}  // namespace

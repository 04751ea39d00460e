#include <gtest/gtest.h>

#include "common/qt_print.h"

#include <limits>

#include "shared/whole_value.h"

TEST(whole_value, truncates_toward_zero_and_holds_long_numbers) {
    struct Case { const char* text; int value; };
    const Case cases[] = {
        {"250.9", 250}, {"-5.7", -5}, {"abc", 0}, {"", 0}, {"12px", 12},
        {"99999999999", std::numeric_limits<int>::max()},   // not wrapped into a small or negative one
        {"-99999999999", std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) EXPECT_EQ(whole_value(c.text), c.value) << c.text;
}

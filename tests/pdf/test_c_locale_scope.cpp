// c_locale_scope: the calling thread converts numbers as C does, the rest of the process keeps
// the user's locale.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "common/comma_locale.h"
#include "pdf/c_locale_scope.h"

namespace {

std::string quarter_as_text() {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 0.25);
    return text;
}

TEST(c_locale_scope, converts_as_c_on_its_own_thread_only_and_while_it_lives) {
    const comma_decimal_locale german;
    ASSERT_TRUE(german.ready());
    {
        const c_locale_scope c_numbers;
        EXPECT_EQ(quarter_as_text(), "0.25");
        EXPECT_EQ(std::strtod("595.28", nullptr), 595.28);
        {
            const c_locale_scope nested;
        }
        EXPECT_EQ(quarter_as_text(), "0.25") << "a nested scope gives back the C locale";
        std::string other_thread;
        std::thread([&] { other_thread = quarter_as_text(); }).join();
        EXPECT_EQ(other_thread, "0,25");
    }
    EXPECT_EQ(quarter_as_text(), "0,25");
    EXPECT_EQ(std::strtod("595.28", nullptr), 595);
}

}  // namespace

/*
 * Checks the text file_name_problem gives for a proposed name: empty for one that can be used,
 * otherwise a whole sentence opening with the label the caller passed.
 */
#include <gtest/gtest.h>

#include "common/qt_print.h"

#include "shared/file_name_check.h"

TEST(file_name_check, refuses_what_is_no_single_file_name_and_names_it) {
    struct Case { QString name; QString message; };
    // Shared ending of the refusals caused by a character. The name quoted before it shows a
    // control character as an escape, so a tab between a and b reads a\x09b and no raw control
    // character reaches the user.
    const QString not_contain = " may not contain \"/\", \"\\\", \":\" or control characters.";
    const Case cases[] = {
        {"Wedding 2026", ""},
        {" Smith ", ""},                                    // blanks are kept as typed
        {"..x", ""},                                         // only "." and ".." lead out
        {"Glänzend", ""},
        {"", "The album name may not be empty."},
        {"   ", "The album name may not be empty."},
        {".", "The album name \".\" may not be \".\" or \"..\"."},
        {"..", "The album name \"..\" may not be \".\" or \"..\"."},
        {"a/b", "The album name \"a/b\"" + not_contain},
        {"a\\b", "The album name \"a\\b\"" + not_contain},
        {"C:x", "The album name \"C:x\"" + not_contain},
        {QString("a") + QChar('\t') + "b", "The album name \"a\\x09b\"" + not_contain},
        {QString("a") + QChar(0x7f), "The album name \"a\\x7f\"" + not_contain},
    };
    for (const Case& c : cases) EXPECT_EQ(file_name_problem(c.name, "The album name"), c.message) << c.name.toStdString();
}

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/pdf_test_support.h"
#include "shared/text_lines.h"

namespace {

struct lines_case {
    const char* name;
    std::string_view content;
    int count;
    QStringList lines;
};

const lines_case lines_cases[] = {
    {"LF", "mm\nTrue\nextra\n", 2, {"mm", "True"}},
    {"CR LF", "mm\r\nTrue\r\n", 2, {"mm", "True"}},
    {"CR alone", "mm\rTrue", 2, {"mm", "True"}},
    {"fewer lines than asked", "mm", 3, {"mm", "", ""}},
    {"empty file", "", 1, {""}},
    {"UTF-8 text", "Gr\xc3\xb6\xc3\x9f" "e\n", 1, {QString::fromUtf8("Gr\xc3\xb6\xc3\x9f" "e")}},
};

TEST(first_lines, reads_the_leading_lines_whatever_ends_them) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.txt");
    for (const lines_case& c : lines_cases) {
        pdf_test::write_file(path.toStdString(), c.content);
        EXPECT_EQ(first_lines(path, c.count), c.lines) << c.name;
    }
}

TEST(first_lines, a_missing_file_reads_as_empty_lines) {
    QTemporaryDir dir;
    EXPECT_EQ(first_lines(dir.filePath("missing.txt"), 2), (QStringList{"", ""}));
}

}  // namespace

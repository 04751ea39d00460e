#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/file_size_limit.h"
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

// A settings file written while the disk fills: the failure is told and the old file stays.
TEST(replace_text_file, a_disk_that_fills_midway_keeps_the_old_file_and_is_reported) {
    QTemporaryDir dir;
    const QString path = dir.filePath("zaduv_format.txt");
    ASSERT_EQ(replace_text_file(path, "the stored templates"), "");
    QString error;
    {
        file_size_limit disk;
        disk.set(100);
        error = replace_text_file(path, QString(5000, 'x'));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(pdf_test::read_file(path.toStdString()), "the stored templates");
}

}  // namespace

#include <gtest/gtest.h>

#include "common/qt_print.h"

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "shared/module1.h"

namespace {

TEST(true_false, only_one_is_true) {
    EXPECT_TRUE(Module1::true_false(QStringLiteral("1")));
    EXPECT_TRUE(Module1::true_false(1.0));
    EXPECT_FALSE(Module1::true_false(QStringLiteral("0")));
    EXPECT_FALSE(Module1::true_false(QString()));
    EXPECT_FALSE(Module1::true_false(QStringLiteral("true")));
    EXPECT_FALSE(Module1::true_false(QStringLiteral("yes")));
    EXPECT_FALSE(Module1::true_false(0.0));
    EXPECT_FALSE(Module1::true_false(2.0));
}

TEST(one_zero, stores_a_flag_as_a_digit) {
    EXPECT_EQ(Module1::one_zero(true), QStringLiteral("1"));
    EXPECT_EQ(Module1::one_zero(false), QStringLiteral("0"));
    EXPECT_TRUE(Module1::true_false(Module1::one_zero(true)));
    EXPECT_FALSE(Module1::true_false(Module1::one_zero(false)));
}

TEST(replicate, repeats_count_times) {
    EXPECT_EQ(Module1::replicate(QStringLiteral("0"), 3), QStringLiteral("000"));
    EXPECT_EQ(Module1::replicate(QStringLiteral("ab"), 2), QStringLiteral("abab"));
    EXPECT_EQ(Module1::replicate(QStringLiteral("0"), 0), QString());
    EXPECT_EQ(Module1::replicate(QStringLiteral("0"), -4), QString());
}

struct line_case {
    const char* text;
    const char* with_line_feeds;
    QStringList lines;
};

TEST(linefeed_and_split_line, line_ends_made_uniform) {
    const line_case cases[] = {
        {"a\r\nb\rc", "a\nb\nc", {"a", "b", "c"}},
        {"a\n\rb", "a\n\nb", {"a", "", "b"}},   // LF then CR is two line ends
        {"a\r\n\r\nb", "a\n\nb", {"a", "", "b"}},
        {"a\n", "a\n", {"a", ""}},              // a last line end leaves an empty piece
        {"plain", "plain", {"plain"}},
        {"", "", {""}},
    };
    for (const line_case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(Module1::linefeed(text), QString::fromLatin1(c.with_line_feeds)) << c.text;
        EXPECT_EQ(Module1::split_line(text), c.lines) << c.text;
    }
}

TEST(current_date_string, day_month_year_with_leading_zeros) {
    EXPECT_EQ(Module1::date_string(QDate(2025, 12, 31)), QStringLiteral("31-12-2025"));
    EXPECT_EQ(Module1::date_string(QDate(2024, 3, 5)), QStringLiteral("05-03-2024"));
    EXPECT_EQ(Module1::current_date_string(), Module1::date_string(QDate::currentDate()));
}

TEST(lcm, least_common_multiple) {
    struct lcm_case {
        int a, b, lcm;
    };
    const lcm_case cases[] = {
        {4, 6, 12}, {6, 4, 12}, {3, 3, 3}, {1, 7, 7}, {12, 18, 36},
        {0, 5, 0},  {5, 0, 0},  {0, 0, 0},  // a zero argument stops at the first step
        {-3, 0, 0},                          // would step forever; no such count exists
    };
    for (const lcm_case& c : cases) EXPECT_EQ(Module1::lcm(c.a, c.b), c.lcm) << c.a << ", " << c.b;
}

TEST(startpdf, decodes_to_the_blank_a4_document) {
    const QByteArray bytes = QByteArray::fromHex(Module1::startpdf.toLatin1());
    ASSERT_EQ(bytes.size(), 334);
    EXPECT_TRUE(bytes.startsWith("%PDF-1.5\r1 0 obj\r"));
    EXPECT_TRUE(bytes.endsWith("startxref\r194\r%%EOF"));
    EXPECT_EQ(bytes.indexOf("xref\r0 4\n"), 194);  // line 12 alone ends with LF
    EXPECT_EQ(bytes.count('\n'), 1);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("start_pdfo.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    ASSERT_TRUE(check.waitForFinished());
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    ASSERT_TRUE(info.waitForFinished());
    const QString report = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(report.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\n")))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("595.28 x 841.89 pts (A4)"))) << report.toStdString();
}

}  // namespace

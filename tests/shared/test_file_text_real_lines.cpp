// Real lines of settings files (names, addresses and texts of print shops and their customers) as
// the editors of other machines save them: in a file that is UTF-8 throughout, in a file that is
// Windows-1252 throughout, and in a file this program wrote in UTF-8 and an "ANSI" editor then
// extended by one line of its own (which it writes in Windows-1252, keeping the bytes of the
// others). Each reads as written; the line the "ANSI" editor wrote is named for the user to check
// where another line beyond ASCII of its file is UTF-8.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>

#include "common/file_encodings.h"
#include "common/qt_print.h"
#include "common/real_lines.h"
#include "shared/file_text.h"

namespace {

QString text_of(std::u16string_view view) { return QString::fromUtf16(view.data(), view.size()); }

// A file's bytes and the text meant, put together from lines in the encodings given.
struct file_of {
    QByteArray bytes;
    QString meant;

    file_of& utf8(const QString& line) { return add(line.toUtf8(), line); }
    file_of& windows_1252(const QString& line) { return add(*windows_1252_bytes(line), line); }
    file_of& add(const QByteArray& line, const QString& text) {
        bytes += line + "\r\n";
        meant += text + "\r\n";
        return *this;
    }
};

// The line every extended file here holds besides the line of the table: saved in UTF-8, then
// given a letter in Windows-1252 in the same line.
const QByteArray extended_line = "substrate~Gl\xC3\xA4nzend^Matt^S\xE9mi-mat";
const QString extended_line_meant = QStringLiteral("substrate~Gl\u00E4nzend^Matt^S\u00E9mi-mat");

void expect_read(const file_of& file, const QString& why, const QList<int>& named = {}) {
    const file_text read = text_of_file_bytes(file.bytes);
    EXPECT_EQ(read.no_text, "") << why.toStdString();
    EXPECT_EQ(read.text, file.meant) << why.toStdString();
    EXPECT_EQ(read.damaged_lines, named) << why.toStdString();
}

bool is_ascii(const QString& line) {
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x80; });
}

TEST(text_of_file_bytes, real_lines_read_as_written_in_each_kind_of_file) {
    int lines_read_otherwise = 0;
    for (const real_line& line : real_lines) {
        const QString meant = text_of(line.meant);
        const QString in_extended_file = line.read_in_extended_file.empty() ? meant : text_of(line.read_in_extended_file);
        lines_read_otherwise += in_extended_file != meant;

        expect_read(file_of{}.utf8(meant).utf8(QStringLiteral("Kad\u0131k\u00F6y")), "UTF-8 throughout: " + meant);

        // The line of the table is the only other line beyond ASCII: where it reads as UTF-8, the
        // file is one of UTF-8.
        file_of extended;
        extended.utf8(meant).add(extended_line, extended_line_meant);
        extended.meant.replace(meant, in_extended_file);
        const bool utf8_beside = !is_ascii(meant) && in_extended_file == meant;
        expect_read(extended, "UTF-8 with one Windows-1252 line: " + meant, utf8_beside ? QList<int>{2} : QList<int>{});

        if (!windows_1252_bytes(meant)) continue;
        expect_read(file_of{}.windows_1252(meant).windows_1252(QStringLiteral("f\u00FCr S\u00E9mi-mat")),
                    "Windows-1252 throughout: " + meant);
        // The line itself written by an "ANSI" editor into a file of UTF-8. Its bytes alone may
        // form UTF-8 ("NESTL\xC9\xAE"), and a file whose only "ANSI" bytes do is UTF-8
        // throughout, so this file holds the extended line as well.
        expect_read(file_of{}
                        .utf8(QStringLiteral("Micha\u0142 Nowak"))
                        .windows_1252(meant)
                        .utf8(QStringLiteral("K\u0131rm\u0131z\u0131"))
                        .add(extended_line, extended_line_meant),
                    "a Windows-1252 line in a UTF-8 file: " + meant, is_ascii(meant) ? QList<int>{4} : QList<int>{2, 4});
    }
    EXPECT_GE(std::size(real_lines), 100u);
    EXPECT_EQ(lines_read_otherwise, 1) << "the lines given up, each named in the table with its reading";
}

}  // namespace

/*
 * Writes a presets file into a temporary folder, lets Module1::scan_defaults() read it, and
 * compares the four lists it fills: names and blocks of sets, names and blocks of plates. A block
 * holds its lines joined by carriage returns, and its first line decides whether it is a set or a
 * plate. The fixture swaps Module1::defaults_folder and the answerer for each test, so a scan
 * reads the test's own file and its messages land in a log. A test must write its content before
 * it scans, and clear the log between scans when it counts messages.
 */
#include <gtest/gtest.h>

#include "common/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/comma_locale.h"
#include "common/jpeg_fixtures.h"
#include "common/recording_answerer.h"
#include "common/unreadable_entries.h"
#include "shared/module1.h"

namespace {

// "defaults.txt" in a temporary settings folder, pointed to by Module1::defaults_folder.
class presets_file : public ::testing::Test {
protected:
    QTemporaryDir settings;
    scoped_answerer answers;
    // Taken when the fixture is constructed, before SetUp changes it, so that TearDown can put the
    // global location back.
    QFileInfo previous_location = Module1::defaults_folder;

    void SetUp() override { Module1::defaults_folder = QFileInfo(settings.filePath(QStringLiteral("defaults.txt"))); }
    void TearDown() override { Module1::defaults_folder = previous_location; }

    void write(const QByteArray& content) {
        QFile file(Module1::defaults_folder.absoluteFilePath());
        // WriteOnly empties an existing file, so each scan in a loop sees its own content. Without
        // the Text flag the bytes go out unchanged, which the test of line ends needs on platforms
        // that would translate a line feed.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    void scan(const QByteArray& content) {
        write(content);
        Module1::scan_defaults();
    }
};

// Seven lines for the set and five for the plate, so the joined blocks hold six and four
// separators; the tests below count on these numbers.
const QByteArray example =
    "SRA3:kind:sheet\n"
    "SRA3:pref_unit:mm\n"
    "SRA3:sh_wd:320\n"
    "SRA3:sh_ht:450\n"
    "SRA3:prt_wd:310\n"
    "SRA3:prt_ht:440\n"
    "SRA3:cut_mark_color:Black\n"
    "Plate 4UP:pref_unit:mm\n"
    "Plate 4UP:pl_wd:745\n"
    "Plate 4UP:pl_ht:605\n"
    "Plate 4UP:pl_o:0\n"
    "Plate 4UP:pl_g:10\n";

TEST_F(presets_file, the_example_gives_one_set_and_one_plate) {
    scan(example);
    EXPECT_EQ(Module1::default_group_name, QStringList({"SRA3"}));
    ASSERT_EQ(Module1::default_group_val.size(), 1);
    EXPECT_EQ(Module1::default_group_val[0].split('\r').size(), 7);
    EXPECT_TRUE(Module1::default_group_val[0].startsWith(QStringLiteral("SRA3:kind:sheet\rSRA3:pref_unit:mm\r")));
    EXPECT_EQ(Module1::default_plate_name, QStringList({"Plate 4UP"}));
    EXPECT_EQ(Module1::default_plate_val,
              QStringList({"Plate 4UP:pref_unit:mm\rPlate 4UP:pl_wd:745\rPlate 4UP:pl_ht:605\r"
                           "Plate 4UP:pl_o:0\rPlate 4UP:pl_g:10"}));
    EXPECT_TRUE(answers.log->messages.isEmpty());
}

TEST_F(presets_file, every_line_end_is_understood) {
    for (const QByteArray& line_end : {QByteArray("\r"), QByteArray("\r\n"), QByteArray("\n")}) {
        QByteArray content = example;
        content.replace("\n", line_end);
        scan(content);
        // value(0) gives an empty string when there is no block, so a failed scan shows up as a
        // count of 0 instead of an index out of range.
        EXPECT_EQ(Module1::default_group_val.value(0).count('\r'), 6) << line_end.toHex().toStdString();
        EXPECT_EQ(Module1::default_plate_val.value(0).count('\r'), 4) << line_end.toHex().toStdString();
    }
    scan(example.chopped(1));  // no line end after the last line
    EXPECT_EQ(Module1::default_plate_val.value(0).count('\r'), 4);
}

struct grouping_case {
    const char* name;
    QByteArray content;
    QStringList sets;
    QStringList plates;
    QStringList set_blocks;
    QStringList plate_blocks;
};

TEST_F(presets_file, grouping_and_kinds) {
    // The lists follow file order, and entry i of a name list belongs to block i. In A, B, A the
    // third line opens a second block named A, because a line can join only the block being built.
    // A blank line does not end that block, so the two lines of A around it stay together.
    const grouping_case cases[] = {
        {"names in any letter case form one block", "A:kind:sheet\na:sh_wd:300\n",
         {"A"}, {}, {"A:kind:sheet\ra:sh_wd:300"}, {}},
        {"SHEET in capitals marks a set", "S:kind:SHEET\n", {"S"}, {}, {"S:kind:SHEET"}, {}},
        {"Sheet in mixed case marks a set", "S:kind:Sheet\n", {"S"}, {}, {"S:kind:Sheet"}, {}},
        {"any other first value makes a plate", "P:kind:sheets\nP:pl_wd:1\n",
         {}, {"P"}, {}, {"P:kind:sheets\rP:pl_wd:1"}},
        {"only the first line decides the kind", "P:pl_wd:1\nP:kind:sheet\n",
         {}, {"P"}, {}, {"P:pl_wd:1\rP:kind:sheet"}},
        {"a name that comes back starts a new block", "A:x:1\nB:x:2\nA:x:3\n",
         {}, {"A", "B", "A"}, {}, {"A:x:1", "B:x:2", "A:x:3"}},
        {"text after a third colon is not part of the kind", "S:kind:sheet:extra\n",
         {"S"}, {}, {"S:kind:sheet:extra"}, {}},
        {"a line without a name belongs to no preset", "\n:x:sheet\nA:kind:sheet\n\nA:sh_wd:1\n",
         {"A"}, {}, {"A:kind:sheet\rA:sh_wd:1"}, {}},
        {"an empty file gives no presets", "", {}, {}, {}, {}},
    };
    for (const grouping_case& c : cases) {
        scan(c.content);
        EXPECT_EQ(Module1::default_group_name, c.sets) << c.name;
        EXPECT_EQ(Module1::default_plate_name, c.plates) << c.name;
        EXPECT_EQ(Module1::default_group_val, c.set_blocks) << c.name;
        EXPECT_EQ(Module1::default_plate_val, c.plate_blocks) << c.name;
    }
}

// Sizes written with the program's own number text and read back with val(), as a German user's
// program does: no decimal comma goes in, no fraction is lost.
TEST_F(presets_file, sizes_round_trip_under_a_comma_locale) {
    const comma_decimal_locale german;
    ASSERT_TRUE(german.ready());
    // Each of these is exact in binary, so the values can be compared for equality with no
    // tolerance.
    const double sizes[] = {320.5, 450.25, 0.75, -12.5, 297};
    QByteArray content = "SRA3:kind:sheet\n";
    for (double size : sizes) content += "SRA3:sh_wd:" + Module1::plain_decimal_text(size).toUtf8() + "\n";
    scan(content);
    const QStringList lines = Module1::default_group_val.value(0).split('\r');
    // One kind line and five sizes make six lines; asserted first because the loop indexes up to
    // lines[5].
    ASSERT_EQ(lines.size(), 1 + std::size(sizes));
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        EXPECT_EQ(Module1::val(lines[i + 1].section(':', 2)), sizes[i]) << lines[i + 1].toStdString();
}

TEST_F(presets_file, a_missing_file_gives_no_presets_and_no_message) {
    // A name left from an earlier scan must vanish even though there is no file to read.
    Module1::default_group_name = {"left over"};
    Module1::scan_defaults();
    EXPECT_TRUE(Module1::default_group_name.isEmpty());
    EXPECT_TRUE(Module1::default_plate_name.isEmpty());
    EXPECT_TRUE(answers.log->messages.isEmpty());
}

// Every byte of a literal, NUL bytes included.
template <std::size_t n>
QByteArray bytes(const char (&text)[n]) {
    // n counts the literal's closing NUL, hence n - 1; the explicit length keeps a NUL inside the
    // text from ending it.
    return QByteArray(text, n - 1);
}

// A damaged line is skipped and named once; it neither starts a preset nor ends the one it sits in.
TEST_F(presets_file, damaged_lines_are_skipped_and_reported_without_splitting_a_preset) {
    struct Case {
        const char* why;
        QByteArray content;
        QStringList sets;
        QStringList set_blocks;
        QStringList plates;
        bool reported;
    };
    // The \xff literal is split because A3 would otherwise be read as more hex digits of the
    // escape. That line forms a valid block of its own, so the last SRA3 line starts a third one,
    // and with no kind line in front it counts as a plate.
    const Case cases[] = {
        {"a line of control characters inside a set",
         bytes("A4:kind:sheet\nA4:sh_ht:297\nSRA3:kind:sheet\nSRA3:sh_wd:320\n\x01\xfe\x80garbage\x1b\nSRA3:sh_ht:450\n"),
         {"A4", "SRA3"}, {"A4:kind:sheet\rA4:sh_ht:297", "SRA3:kind:sheet\rSRA3:sh_wd:320\rSRA3:sh_ht:450"}, {}, true},
        {"a line without its key", "SRA3:kind:sheet\nSRA3 sh_wd 320\nSRA3:sh_ht:450\n",
         {"SRA3"}, {"SRA3:kind:sheet\rSRA3:sh_ht:450"}, {}, true},
        // No UTF-8, so the file is read as Windows-1252: the letter makes a name of its own.
        {"a Windows-1252 letter in a name", "SRA3:kind:sheet\nSR\xff" "A3:sh_wd:1\nSRA3:sh_ht:450\n",
         {"SRA3"}, {"SRA3:kind:sheet"}, {QStringLiteral("SR\u00FFA3"), "SRA3"}, false},
        {"a tab inside a value is text", "P:pl_wd:\t745\n", {}, {}, {"P"}, false},
    };
    for (const Case& c : cases) {
        answers.log->messages.clear();
        scan(c.content);
        EXPECT_EQ(Module1::default_group_name, c.sets) << c.why;
        EXPECT_EQ(Module1::default_group_val, c.set_blocks) << c.why;
        EXPECT_EQ(Module1::default_plate_name, c.plates) << c.why;
        EXPECT_EQ(Module1::default_plate_name.size(), Module1::default_plate_val.size()) << c.why;
        ASSERT_EQ(answers.log->messages.size(), c.reported ? 1 : 0) << c.why;
        if (c.reported)
            EXPECT_TRUE(answers.log->messages[0].contains(QStringLiteral(" could not be read and "))) << c.why;
    }
    // The garbage is the fifth line of the first case, counted from 1 over the whole file and not
    // within its block.
    scan(cases[0].content);
    EXPECT_EQ(answers.log->messages.last(),
              QStringLiteral("Line 5 of %1 could not be read and was skipped.")
                  .arg(QDir::toNativeSeparators(Module1::defaults_folder.absoluteFilePath())));
}

// Random bytes or a picture in the place of "defaults.txt", or appended to it, are no text: the
// file gives no preset at all, and the message names it.
TEST_F(presets_file, bytes_that_are_no_text_give_no_presets) {
    QByteArray random_bytes;
    quint32 state = 12345;
    for (int i = 0; i < 4096; ++i) {
        // Unsigned arithmetic wraps at 2^32 by definition. The top byte is taken because the low
        // bits of such a generator repeat after short periods.
        state = state * 1103515245u + 12345u;  // the same bytes every run
        random_bytes += char(state >> 24);
    }
    const QByteArray jpeg = plain_jpeg({40, 30}, 300, true);
    struct Case {
        const char* why;
        QByteArray content;
    };
    // The example in front is valid text, yet its set and plate must not appear: unlike a damaged
    // line, such bytes reject the whole file, with one message.
    const Case cases[] = {
        {"4 KB of random bytes after a set", example + random_bytes},
        {"a JPEG in its place", jpeg},
        {"a JPEG after a set", example + jpeg},
    };
    for (const Case& c : cases) {
        answers.log->messages.clear();
        scan(c.content);
        EXPECT_TRUE(Module1::default_group_name.isEmpty()) << c.why;
        EXPECT_TRUE(Module1::default_plate_name.isEmpty()) << c.why;
        EXPECT_EQ(answers.log->messages,
                  QStringList({QStringLiteral("Unable to open defaults folder\n%1: it holds bytes that are no text "
                                              "(binary data, as in a picture or a program)")
                                   .arg(QDir::toNativeSeparators(Module1::defaults_folder.absoluteFilePath()))}))
            << c.why;
    }
}

// Anything but a regular file of its own in place of "defaults.txt" is reported, never opened.
TEST_F(presets_file, a_fifo_or_a_link_is_reported_as_unreadable) {
    for (const unreadable_entry kind : every_unreadable_entry) {
        answers.log->messages.clear();
        const unreadable_entry_at placed(Module1::defaults_folder.absoluteFilePath(), kind, example);
        ASSERT_TRUE(placed.made()) << entry_name(kind);
        Module1::scan_defaults();
        // The bare text, with no path or reason, is what sets this failure apart from bytes that
        // are no text.
        EXPECT_EQ(answers.log->messages, QStringList({"Unable to open defaults folder"})) << entry_name(kind);
        EXPECT_TRUE(Module1::default_group_name.isEmpty()) << entry_name(kind);
    }
}

// In contrast to a missing file, which gives no message, an entry that is there but cannot be
// opened is reported, and the lists end up empty.
TEST_F(presets_file, a_file_that_cannot_be_opened_is_reported) {
    ASSERT_TRUE(QDir().mkdir(Module1::defaults_folder.absoluteFilePath()));  // exists, but cannot be read as a file
    Module1::scan_defaults();
    EXPECT_EQ(answers.log->messages, QStringList({"Unable to open defaults folder"}));
    EXPECT_TRUE(Module1::default_group_name.isEmpty());
    EXPECT_TRUE(Module1::default_plate_val.isEmpty());
}

}  // namespace

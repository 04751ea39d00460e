#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/file_encodings.h"
#include "common/file_size_limit.h"
#include "common/jpeg_fixtures.h"
#include "common/pdf_test_support.h"
#include "common/unreadable_entries.h"
#include "shared/module1.h"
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

QStringList first_lines_read(const QString& path, int count) {
    QStringList lines = Module1::split_line(read_settings_file(path).text);
    lines.resize(count);
    return lines;
}

TEST(read_settings_file, reads_the_leading_lines_whatever_ends_them) {
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.txt");
    for (const lines_case& c : lines_cases) {
        pdf_test::write_file(path.toStdString(), c.content);
        EXPECT_EQ(first_lines_read(path, c.count), c.lines) << c.name;
    }
}

TEST(read_settings_file, a_missing_file_reads_as_empty_lines_and_is_no_failure) {
    QTemporaryDir dir;
    EXPECT_EQ(first_lines_read(dir.filePath("missing.txt"), 2), (QStringList{"", ""}));
    const settings_file_read read = read_settings_file(dir.filePath("missing.txt"));
    EXPECT_FALSE(read.found);
    EXPECT_EQ(read.error, "");
}

// A FIFO would block the reading for ever and a link reaches outside the settings folder: each is
// reported as unreadable without being opened, and a save leaves it as it is.
TEST(read_settings_file, reads_only_a_regular_file_and_never_writes_over_anything_else) {
    QTemporaryDir dir;
    const QString path = dir.filePath("opa_pref.txt");
    for (const unreadable_entry kind : every_unreadable_entry) {
        const unreadable_entry_at placed(path, kind, "stored elsewhere\n");
        ASSERT_TRUE(placed.made()) << entry_name(kind);
        const settings_file_read read = read_settings_file(path);
        EXPECT_TRUE(read.found) << entry_name(kind);
        EXPECT_NE(read.error, "") << entry_name(kind);
        EXPECT_EQ(read.text, "") << entry_name(kind);
        EXPECT_NE(not_a_settings_file(path), "") << entry_name(kind);

        EXPECT_NE(replace_settings_file(path, "new text\n"), "") << entry_name(kind);
        EXPECT_EQ(not_a_settings_file(path), read.error) << entry_name(kind) << ": still there as it was";
        if (kind == unreadable_entry::link_to_a_file)
            EXPECT_EQ(pdf_test::read_file((path + ".target").toStdString()), "stored elsewhere\n");
        QFile::remove(path + ".target");
    }
}

// Lines that could not be read are not written over, even once the obstacle is gone; a file read
// whole again may be replaced again.
TEST(replace_settings_file, keeps_what_the_last_reading_could_not_load) {
    QTemporaryDir dir;
    const QString path = dir.filePath("pref.txt");
    const unreadable_entry_at placed(path, unreadable_entry::folder);
    ASSERT_TRUE(placed.made());
    EXPECT_NE(read_settings_file(path).error, "");
    ASSERT_TRUE(QDir(path).removeRecursively());
    pdf_test::write_file(path.toStdString(), "stored\n");
    EXPECT_NE(replace_settings_file(path, "other\n"), "");
    EXPECT_EQ(pdf_test::read_file(path.toStdString()), "stored\n");

    EXPECT_EQ(read_settings_file(path).text, "stored\n");
    EXPECT_EQ(replace_settings_file(path, "other\n"), "");
    EXPECT_EQ(pdf_test::read_file(path.toStdString()), "other\n");
}

// Settings files come from editors on other machines: each encoding is read as it was written,
// and no byte turns into a replacement character or a NUL.
struct encoding_case {
    const char* name;
    QByteArray bytes;
    std::u16string_view text;
};

const encoding_case encoding_cases[] = {
    {"UTF-8", "co_name~M\xC3\xBCller", u"co_name~M\u00FCller"},
    {"UTF-8 with its mark", "\xEF\xBB\xBF" "co_name~M\xC3\xBCller", u"co_name~M\u00FCller"},
    {"UTF-16 little endian", QByteArray("\xFF\xFE" "M\0\xFC\0" "\xAC\x20" "\x3D\xD8\x00\xDE", 12), u"M\u00FC\u20AC\U0001F600"},
    {"UTF-16 big endian", QByteArray("\xFE\xFF" "\0M\0\xFC" "\x20\xAC", 8), u"M\u00FC\u20AC"},
    {"UTF-16 with an odd last byte", QByteArray("\xFF\xFE" "a\0" "b", 5), u"a"},
    {"UTF-16 little endian without its mark", QByteArray("p\0=\0" "\xFC\0" "\xAC\x20" "\r\0\n\0", 12), u"p=\u00FC\u20AC\r\n"},
    {"UTF-16 big endian without its mark", QByteArray("\0p\0=\0\xFC" "\x20\xAC" "\0\n", 10), u"p=\u00FC\u20AC\n"},
    {"Windows-1252", "substrate~Gl\xE4nzend^Matt", u"substrate~Gl\u00E4nzend^Matt"},
    {"Windows-1252 from 0x80 to 0x9F", "\x80\x85\x8A\x91\x92\x93\x94\x96\x97\x99\x9F",
     u"\u20AC\u2026\u0160\u2018\u2019\u201C\u201D\u2013\u2014\u2122\u0178"},
    {"Windows-1252 that starts like UTF-8", "F\xC3te \xEA", u"F\u00C3te \u00EA"},
    {"Windows-1252 ending in what starts a UTF-8 letter", "Gl\xC3", u"Gl\u00C3"},
    {"Windows-1252 after a UTF-8 mark", "\xEF\xBB\xBF" "co_name~M\xFCller", u"co_name~M\u00FCller"},
    {"UTF-8 lines and a Windows-1252 line", "M\xC3\xBCller\r\nGl\xE4nzend\rF\xC3\xAAte\n", u"M\u00FCller\r\nGl\u00E4nzend\rF\u00EAte\n"},
    {"UTF-8 and Windows-1252 letters in one line", "substrate~Gl\xC3\xA4nzend^Matt^S\xE9mi-mat\n",
     u"substrate~Gl\u00E4nzend^Matt^S\u00E9mi-mat\n"},
    {"Windows-1252 between two UTF-8 letters", "\xC3\xA4\xE4\xE2\x82\xAC\x80", u"\u00E4\u00E4\u20AC\u20AC"},
    {"Windows-1252 quotes and a dash after \u00DF", "Mit \x84herzlichem Gru\xDF\x93 \x96 Ihr Team",
     u"Mit \u201Eherzlichem Gru\u00DF\u201C \u2013 Ihr Team"},
    {"Windows-1252 no-break spaces after \u00E9 and \u00C9", "caf\xE9\xA0\xBB \xAB\xA0\xC9T\xC9\xA0\xBB",
     u"caf\u00E9\u00A0\u00BB \u00AB\u00A0\u00C9T\u00C9\u00A0\u00BB"},
    {"Windows-1252 ellipsis after \u00C9", "\xC9T\xC9\x85", u"\u00C9T\u00C9\u2026"},
    {"UTF-8 quotes and Windows-1252 letters in one line", "\xE2\x80\x9EGru\xC3\x9F\xE2\x80\x9C \x96 M\xFCller",
     u"\u201EGru\u00DF\u201C \u2013 M\u00FCller"},
    {"a UTF-8 line and a Windows-1252 line of the same letters", "Gru\xC3\x9F\xE2\x80\x9C\r\nGru\xDF\x93 f\xFCr\r\n",
     u"Gru\u00DF\u201C\r\nGru\u00DF\u201C f\u00FCr\r\n"},
    {"a Windows-1252 line of UTF-8's form", "Ma\xDF\x97[order] Gru\xDF\x93 caf\xE9\xA0\xBB\nf\xFCr",
     u"Ma\u00DF\u2014[order] Gru\u00DF\u201C caf\u00E9\u00A0\u00BB\nf\u00FCr"},
    // A Windows-1252 file whose only accents happen to form UTF-8 is UTF-8 throughout.
    {"Windows-1252 of UTF-8's form alone in its file", "Ma\xDF\x97[order] Gru\xDF\x93 caf\xE9\xA0\xBB",
     u"Ma\u07D7[order] Gru\u07D3 caf\u983B"},
    {"Windows-1252 capitals before signs", "NESTL\xC9\xAE CAF\xC9\x99 \x94P\xC4\xC4\x94 \xBB" "BL\xC5\xAB PERCH\xC8\xA0\xBB",
     u"NESTL\u00C9\u00AE CAF\u00C9\u2122 \u201DP\u00C4\u00C4\u201D \u00BB" "BL\u00C5\u00AB PERCH\u00C8\u00A0\u00BB"},
    {"UTF-8 Latin letters beyond Latin-1 in a Windows-1252 file", "\xC5\x81\xC3\xB3" "d\xC5\xBA \xC5\x9Fi \xC4\x83 \xE1\xBA\xBF f\xFCr",
     u"\u0141\u00F3" "d\u017A \u015Fi \u0103 \u1EBF f\u00FCr"},
    {"UTF-8 letters Windows-1252 reads as a letter and a sign, in a Windows-1252 file", "\xC5\x82\xC5\xA1 \xCE\x94 f\xFCr",
     u"\u00C5\u201A\u00C5\u00A1 \u00CE\u201D f\u00FCr"},
    {"words of other scripts in UTF-8 lines of a Windows-1252 file",
     "\xD0\x9C\xD0\xB8\xD1\x80 \xE5\x8D\xB0\xE5\x88\xB7\nk\xC5\xAF\xC5\x88\r\n\xE0\xA4\xB9\xE0\xA4\xBF\nf\xFCr",
     u"\u041C\u0438\u0440 \u5370\u5237\nk\u016F\u0148\r\n\u0939\u093F\nf\u00FCr"},
    {"UTF-8 letters of other scripts after Latin ones, UTF-8 throughout",
     "Hawai\xCA\xBBi O\xCA\xBBzbekiston K\xC9\x94" "fi Typ\xCE\x94 Album\xE6\x97\x85",
     u"Hawai\u02BBi O\u02BBzbekiston K\u0254" "fi Typ\u0394 Album\u65C5"},
    {"CJK letters in a UTF-8 line", "\xE5\x8D\xB0\xE5\x88\xB7 caf\xC3\xA9", u"\u5370\u5237 caf\u00E9"},
    {"Japanese letters after Latin ones in a UTF-8 line", "PDF\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB",
     u"PDF\u30D5\u30A1\u30A4\u30EB"},
    {"a Cyrillic word in a UTF-8 line", "\xD0\xA0\xD1\x96\xD0\xB3\xD0\xB0 \xD1\x97\xD1\x97", u"\u0420\u0456\u0433\u0430 \u0457\u0457"},
    {"a lone NKo letter in a UTF-8 line", "\xDF\x93", u"\u07D3"},
    {"UTF-8 letters Windows-1252 cannot read, in a line of their own and in a Windows-1252 line",
     "Studio \xD0\x81 Cafe\xCC\x81\nStudio \xD0\x81 f\xFCr", u"Studio \u0401 Cafe\u0301\nStudio \u0401 f\u00FCr"},
    {"UTF-8 Latin letters after small letters in a Windows-1252 line", "Gda\xC5\x84sk Micha\xC5\x82 f\xFCr",
     u"Gda\u0144sk Micha\u0142 f\u00FCr"},
    {"UTF-8 lines of Latin letters beyond Latin-1 in a Windows-1252 file",
     "Kad\xC4\xB1k\xC3\xB6y\nT\xC3\x82RGU MURE\xC8\x98\nHawai\xCA\xBBi\nVersion \xCE\xB1\nf\xFCr",
     u"Kad\u0131k\u00F6y\nT\u00C2RGU MURE\u0218\nHawai\u02BBi\nVersion \u03B1\nf\u00FCr"},
    {"Windows-1252 words in UTF-8's form on lines of their own in a Windows-1252 file",
     "NESTL\xC9\xAE\nCAF\xC9\x99\nMa\xDF\x97\nAu caf\xE9\xA0\xBB\nf\xFCr",
     u"NESTL\u00C9\u00AE\nCAF\u00C9\u2122\nMa\u00DF\u2014\nAu caf\u00E9\u00A0\u00BB\nf\u00FCr"},
    {"a lost lead byte Windows-1252 leaves unassigned, in a UTF-8 file", "Micha\xC5\x82\nTla\x8Diare\xC5\x88",
     u"Micha\u0142\nTla\uFFFDiare\u0148"},
    {"Windows-1252 words joined by a sign, in a Windows-1252 file",
     "Wei\xDF\x92sche Druckerei\nGro\xDF\x96Klein\nJOS\xC9\x92S BAKERY\nCAF\xC9\x96" "BAR\nPER\xDA\x96" "CHILE\nf\xFCr",
     u"Wei\u00DF\u2019sche Druckerei\nGro\u00DF\u2013Klein\nJOS\u00C9\u2019S BAKERY\nCAF\u00C9\u2013" "BAR\nPER\u00DA\u2013" "CHILE\nf\u00FCr"},
    {"what no UTF-8 letter is: overlong, a surrogate, beyond U+10FFFF", "\xC0\xAF\xED\xA0\x80\xF4\xA0\x80\x80",
     u"\u00C0\u00AF\u00ED\u00A0\u20AC\u00F4\u00A0\u20AC\u20AC"},
    {"a UTF-8 mark repeated", "\xEF\xBB\xBF\xEF\xBB\xBF" "a\n\xEF\xBB\xBF" "b", u"a\nb"},
    {"a UTF-16 mark repeated", QByteArray("\xFF\xFE" "\xFF\xFE" "a\0", 6), u"a"},
    {"CR CR LF, a CRLF file sent once more in text mode", "a\r\r\nb\r\r\r\nc\r\n", u"a\r\nb\r\nc\r\n"},
    {"CR CR LF in UTF-16", QByteArray("\xFF\xFE" "a\0\r\0\r\0\n\0" "b\0", 12), u"a\r\nb"},
    {"two CRs alone are two line ends", "a\r\rb", u"a\r\rb"},
};

void write_bytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(read_text_file, reads_each_encoding_as_its_editor_wrote_it) {
    QTemporaryDir dir;
    const QString path = dir.filePath("zaduv_format.txt");
    for (const encoding_case& c : encoding_cases) {
        write_bytes(path, c.bytes);
        const QString expected = QString::fromUtf16(c.text.data(), c.text.size());
        EXPECT_EQ(read_text_file(path).text, expected) << c.name;
        EXPECT_EQ(read_settings_file(path).text, expected) << c.name;
        EXPECT_EQ(read_settings_file(path).error, "") << c.name;
    }
}

// A file whose other lines beyond ASCII are UTF-8 names each line that is not (a damaged byte
// left it, or an "ANSI" editor wrote it), counted as the readers count lines, a line holding a
// byte that stands for no letter too, but no line of control characters, which its reader skips; a
// file of Windows-1252 text names none.
struct damaged_case {
    const char* name;
    QByteArray bytes;
    QList<int> damaged_lines;
};

const damaged_case damaged_cases[] = {
    {"a line cut inside a letter", "co_name~Gda\xC5\r\ndp_textf~Micha\xC5\x82\r\n", {1}},
    {"a line cut inside a three-byte letter", "Micha\xC5\x82\nZak\xC5\x82" "ad \xE2\x80\n", {2}},
    {"a letter cut after its lead byte", "Micha\xC5\x82\nGda\xC5sk\n", {2}},
    {"a letter that lost its lead byte", "Gda\x84sk\nMicha\xC5\x82", {1}},
    {"a stray byte after a letter", "Micha\xC5\x82\nGda\xC5\x84\x84sk", {2}},
    {"lines counted across CR CR LF and lone CRs", "a\r\r\nb\rc\r\rGda\xC5\nMicha\xC5\x82", {5}},
    {"a Windows-1252 line in a UTF-8 file", "S\xE9mi-mat f\xFCr \x84Gru\xDF\x93 don\x92t Nord\x96S\xFC" "d l\xB7l caf\xE9\x85 \xAB" "Ol\xE1\xBB bient\xF4t\x85\nMicha\xC5\x82", {1}},
    {"Windows-1252 lines, one of UTF-8's form, in a UTF-8 file", "JOS\xC9\x92S BAKERY\nMicha\xC5\x82\r\nGl\xC3\xA4nzend^Matt^S\xE9mi-mat", {1, 3}},
    {"a lost lead byte that stands for no letter", "Micha\xC5\x82\nTla\x8Diare\xC5\x88\n", {2}},
    {"Windows-1252 text", "S\xE9mi-mat f\xFCr \x84Gru\xDF\x93 don\x92t Nord\x96S\xFC" "d l\xB7l caf\xE9\x85 \xAB" "Ol\xE1\xBB bient\xF4t\x85\nMme\xA0" "Dupont\nCAF\xC9\x96" "BAR", {}},
    {"Windows-1252 capitals before signs", "\x94P\xC4\xC4\x94 HYV\xC4\xC4\x85 \xBB" "BL\xC5\xAB PERCH\xC8\xA0\xBB", {}},
    {"a line of control characters", "\x01\xFE\x80garbage\x1B\nMicha\xC5\x82", {}},
};

TEST(read_text_file, names_the_lines_a_damaged_byte_left) {
    QTemporaryDir dir;
    const QString path = dir.filePath("zaduv_format.txt");
    for (const damaged_case& c : damaged_cases) {
        write_bytes(path, c.bytes);
        EXPECT_EQ(read_text_file(path).damaged_lines, c.damaged_lines) << c.name;
        EXPECT_EQ(read_settings_file(path).damaged_lines, c.damaged_lines) << c.name;
    }
}

TEST(damaged_lines_message, names_each_line_once) {
    EXPECT_EQ(damaged_lines_message("/s/plate_desc.txt", {}), "");
    EXPECT_EQ(damaged_lines_message("/s/plate_desc.txt", {3}),
              "Line 3 of /s/plate_desc.txt is not UTF-8 like the rest of the file and was read as \"ANSI\" (Windows-1252) "
              "text: please check it.");
    EXPECT_EQ(damaged_lines_message("/s/plate_desc.txt", {1, 3}),
              "Lines 1, 3 of /s/plate_desc.txt are not UTF-8 like the rest of the file and were read as \"ANSI\" "
              "(Windows-1252) text: please check them.");
}

// Bytes no text editor writes: a picture or a program in a settings file's place, or appended to
// one, is no text, and nothing of it is read.
struct no_text_case {
    const char* name;
    QByteArray bytes;
};

QByteArray png_picture() {
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QList<no_text_case> no_text_cases() {
    const QByteArray jpeg = plain_jpeg({40, 30}, 300, true);
    const QByteArray stored = "co_name~Studio\nsubstrate~Gloss^Matt\n";
    return {
        {"a JPEG", jpeg},
        {"a PNG", png_picture()},
        {"a JPEG appended to a settings file", stored + jpeg},
        {"a PNG appended to a settings file", stored + png_picture()},
        {"a JPEG appended to a UTF-16 file", encoded(QString::fromLatin1(stored), file_encoding::utf16le_with_mark) + jpeg},
        {"a NUL byte in a line", QByteArray("co_name~Studio\0 Nord\n", 21)},
        {"a NUL character in UTF-16", QByteArray("\xFF\xFE" "a\0\0\0" "b\0", 8)},
        {"half a surrogate pair in UTF-16", QByteArray("\xFF\xFE" "a\0" "\x00\xD8" "b\0", 8)},
    };
}

TEST(read_settings_file, bytes_that_are_no_text_are_named_and_never_saved_over) {
    QTemporaryDir dir;
    const QString path = dir.filePath("zaduv_format.txt");
    for (const no_text_case& c : no_text_cases()) {
        write_bytes(path, c.bytes);
        const settings_file_read read = read_settings_file(path);
        EXPECT_TRUE(read.found) << c.name;
        EXPECT_TRUE(read.holds_no_text) << c.name;
        EXPECT_EQ(read.text, "") << c.name;
        EXPECT_EQ(read.error, "it holds bytes that are no text (binary data, as in a picture or a program)") << c.name;
        EXPECT_EQ(read_text_file(path).error, read.error) << c.name;
        EXPECT_NE(replace_settings_file(path, "co_name~Other\n"), "") << c.name;
        EXPECT_EQ(QByteArray::fromStdString(pdf_test::read_file(path.toStdString())), c.bytes) << c.name;
    }
}

// Text saved in an encoding this program does not read is refused whole as well, but named as
// text, with what the user can do about it.
struct foreign_text_case {
    const char* name;
    QByteArray bytes;
};

QList<foreign_text_case> foreign_text_cases() {
    const QString stored = QStringLiteral("co_name~M\u00FCller & S\u00F6hne\nsubstrate~Gloss^Matt\n");
    const QString cyrillic = QStringLiteral("co_name~\u0422\u0438\u043F\u043E\u0433\u0440\u0430\u0444\u0438\u044F "
                                            "\u0412\u0435\u0433\u0430\r\n");
    return {
        {"UTF-32 little endian with its mark", encoded_utf32(stored, utf32_form::little_endian_with_mark)},
        {"UTF-32 big endian without its mark", encoded_utf32(stored, utf32_form::big_endian)},
        {"UTF-16 little endian without its mark, in Cyrillic", encoded(cyrillic, file_encoding::utf16le)},
        {"UTF-16 big endian without its mark, in Cyrillic", encoded(cyrillic, file_encoding::utf16be)},
        {"Windows-1250 with \u0164, \u0165 and \u0179", "co_name~Tla\xE8 \x8D" "a\x9Ek\xFD, by\x9D \x8Fl\xE1\n"},
        {"a byte Windows-1252 leaves unassigned, a letter elsewhere", "co_name~Studio\x81\n"},
    };
}

TEST(read_settings_file, text_in_an_encoding_it_cannot_read_is_named_as_such_and_never_saved_over) {
    QTemporaryDir dir;
    const QString path = dir.filePath("zaduv_format.txt");
    for (const foreign_text_case& c : foreign_text_cases()) {
        write_bytes(path, c.bytes);
        const settings_file_read read = read_settings_file(path);
        EXPECT_TRUE(read.holds_no_text) << c.name;
        EXPECT_EQ(read.text, "") << c.name;
        EXPECT_EQ(read.error, "it is text in an encoding this program cannot read; open it in a text editor and save it as UTF-8")
            << c.name;
        EXPECT_NE(replace_settings_file(path, "co_name~Other\n"), "") << c.name;
        EXPECT_EQ(QByteArray::fromStdString(pdf_test::read_file(path.toStdString())), c.bytes) << c.name;
    }
}

// A file read whole, but with no line the reader could use, is kept as one whose reading failed.
TEST(replace_settings_file, keeps_a_file_counted_as_unread_until_it_is_read_again) {
    QTemporaryDir dir;
    const QString path = dir.filePath("opa_pref.txt");
    pdf_test::write_file(path.toStdString(), "\x01\n");
    EXPECT_EQ(read_settings_file(path).error, "");
    count_as_unread(path);
    EXPECT_NE(replace_settings_file(path, "1,4mm,3mm,12mm,2mm,0,0\n"), "");
    EXPECT_EQ(pdf_test::read_file(path.toStdString()), "\x01\n");
    read_settings_file(path);
    EXPECT_EQ(replace_settings_file(path, "1,4mm,3mm,12mm,2mm,0,0\n"), "");
}

TEST(skipped_lines_message, names_each_line_once) {
    EXPECT_EQ(skipped_lines_message("/s/defaults.txt", {}), "");
    EXPECT_EQ(skipped_lines_message("/s/defaults.txt", {4}), "Line 4 of /s/defaults.txt could not be read and was skipped.");
    EXPECT_EQ(skipped_lines_message("/s/defaults.txt", {4, 9}),
              "Lines 4, 9 of /s/defaults.txt could not be read and were skipped.");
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

#include "shared/file_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "shared/stored_values.h"

namespace {

// Windows-1252 is Latin-1 but for 0x80-0x9F. The five bytes it leaves unassigned there (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) stand for no letter, so their places in the table are never read.
constexpr char16_t windows_1252_80_to_9f[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool is_unassigned_in_windows_1252(unsigned char byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

QChar windows_1252_letter(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? QChar(windows_1252_80_to_9f[byte - 0x80]) : QChar(byte);
}

// The length of the UTF-8 letter that starts at `at`, 0 when no letter does: the forms of RFC
// 3629 only (no overlong form, no surrogate, nothing beyond U+10FFFF, nothing cut short).
qsizetype utf8_letter_length(QByteArrayView bytes, qsizetype at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) return 1;
    qsizetype length = 0;
    unsigned char second_low = 0x80, second_high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) second_low = 0xA0;   // overlong below
        if (lead == 0xED) second_high = 0x9F;  // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) second_low = 0x90;   // overlong below
        if (lead == 0xF4) second_high = 0x8F;  // beyond U+10FFFF above
    } else {
        return 0;
    }
    if (at + length > bytes.size()) return 0;
    for (qsizetype k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(bytes[at + k]);
        const unsigned char low = k == 1 ? second_low : 0x80, high = k == 1 ? second_high : 0xBF;
        if (byte < low || byte > high) return 0;
    }
    return length;
}

// The code point of the UTF-8 letter of `length` bytes that starts at `at`.
char32_t utf8_code_point(QByteArrayView bytes, qsizetype at, qsizetype length) {
    static constexpr unsigned char lead_bits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t point = static_cast<unsigned char>(bytes[at]) & lead_bits[length];
    for (qsizetype k = 1; k < length; ++k) point = point << 6 | (static_cast<unsigned char>(bytes[at + k]) & 0x3F);
    return point;
}

bool is_utf8(QByteArrayView bytes) {
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = utf8_letter_length(bytes, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

bool is_windows_1252_letter(unsigned char byte) { return windows_1252_letter(byte).isLetter(); }

// A byte of 0x80 or above that Windows-1252 reads as a sign: assigned, and no letter.
bool is_windows_1252_sign(unsigned char byte) {
    return !is_unassigned_in_windows_1252(byte) && !is_windows_1252_letter(byte);
}

// The signs Western text writes: those of Latin-1 (the no-break space to the inverted question
// mark), general punctuation, the signs of Windows-1252 (€ ™ ˆ ˜), the apostrophes of Latin
// orthographies (the Hawaiian ʻokina, the Uzbek ʻ) and the byte-order mark an editor puts at the
// head of the first line.
bool is_western_sign(char32_t point) {
    return (point >= 0x00A0 && point <= 0x00BF) || (point >= 0x2000 && point <= 0x206F) || point == 0x20AC ||
           point == 0x2122 || point == 0x02C6 || point == 0x02DC || (point >= 0x02B0 && point <= 0x02BF) ||
           point == 0xFEFF;
}

// The Latin letters of living languages beyond Latin-1: Latin Extended-A, Latin Extended-B up to
// the Romanian and Livonian letters, the IPA letters of African alphabets ("Kɔfi"), Latin
// Extended Additional.
bool is_latin_letter_beyond_latin_1(char32_t point) {
    return (point >= 0x0100 && point <= 0x0233) || (point >= 0x0250 && point <= 0x02AF) ||
           (point >= 0x1E00 && point <= 0x1EFF);
}

// What Western text in either encoding holds as it stands: a letter of Latin-1 (À to ÿ) or a
// Western sign.
bool is_latin_1_letter_or_western_sign(char32_t point) {
    return (point >= 0x00C0 && point <= 0x00FF) || is_western_sign(point);
}

bool holds_unassigned_byte(QByteArrayView form) {
    return std::any_of(form.begin(), form.end(), [](char byte) { return is_unassigned_in_windows_1252(byte); });
}

void append_windows_1252(QString& text, QByteArrayView bytes) {
    for (const char byte : bytes) text += windows_1252_letter(byte);
}

// How Windows-1252 reads the bytes of a UTF-8 form: a letter followed by signs only ("É®", "Ä”",
// "ß—") is what an "ANSI" editor writes after a capital or at the end of a word.
bool reads_as_letter_and_signs(QByteArrayView form) {
    return is_windows_1252_letter(form[0]) &&
           std::all_of(form.begin() + 1, form.end(), [](char byte) { return is_windows_1252_sign(byte); });
}

// In a line that is not UTF-8 as written (so an "ANSI" editor wrote some of it), a UTF-8 form
// stands for its letter where it is Latin text that such a line holds from a UTF-8 editor (a
// letter of Latin-1, a Western sign, a Latin letter beyond Latin-1 right after a small letter or
// whose bytes Windows-1252 would not read as a letter followed by signs), or where Windows-1252
// cannot read its bytes at all.
bool is_utf8_in_windows_1252_line(QByteArrayView form, QChar before) {
    const char32_t point = utf8_code_point(form, 0, form.size());
    if (is_latin_1_letter_or_western_sign(point) || holds_unassigned_byte(form)) return true;
    return is_latin_letter_beyond_latin_1(point) && (before.isLower() || !reads_as_letter_and_signs(form));
}

// Whether Windows-1252 reads the UTF-8 form as a letter of a word: a letter followed by signs
// only, right after an ASCII or Latin-1 letter of its own case (a capital in a word in capitals, as
// "NESTL\xC9\xAE" or "JOS\xC9\x92S"; a small letter in a word in small letters, as "Ma\xDF\x97" or
// "Wei\xDF\x92sche").
bool continues_a_windows_1252_word(QByteArrayView form, char32_t before) {
    return reads_as_letter_and_signs(form) && before <= 0xFF && QChar::isLetter(before) &&
           QChar::isUpper(before) == windows_1252_letter(form[0]).isUpper();
}

// Which encoding a file that is not UTF-8 throughout was written in.
enum class written_in { utf8, windows_1252 };

// Whether a UTF-8 letter that continues a Windows-1252 word is UTF-8 all the same: a letter of
// Latin-1 or a Western sign, which lines of both encodings hold; in a UTF-8 file also a mark on the
// letter before it, or a Latin letter beyond Latin-1 after a small letter, as a capital, or after
// the capital that begins its word.
bool fits_as_utf8(char32_t point, char32_t before, char32_t before_that, written_in file) {
    if (is_latin_1_letter_or_western_sign(point)) return true;
    if (file == written_in::windows_1252) return false;
    if (QChar::isMark(point)) return true;
    return is_latin_letter_beyond_latin_1(point) &&
           (QChar::isLower(before) || QChar::isUpper(point) || !QChar::isLetter(before_that));
}

struct line_read {
    QString text;
    bool as_utf8 = true;        // every byte read as UTF-8, as written
    bool holds_utf8 = false;    // a UTF-8 letter of more than one byte read as one
    bool plainly_utf8 = false;  // one of them continuing no Windows-1252 word
};

// A line that is UTF-8 throughout, in a file that is not: UTF-8, but where a form continues a
// Windows-1252 word and does not fit as UTF-8.
line_read utf8_line(QByteArrayView line, written_in file) {
    line_read read;
    read.text.reserve(line.size());
    char32_t before = 0, before_that = 0;
    for (qsizetype at = 0; at < line.size();) {
        const qsizetype length = utf8_letter_length(line, at);
        const char32_t point = utf8_code_point(line, at, length);
        const QByteArrayView form = line.sliced(at, length);
        const bool in_a_word = length > 1 && continues_a_windows_1252_word(form, before);
        if (in_a_word && !fits_as_utf8(point, before, before_that, file)) {
            append_windows_1252(read.text, form);
            read.as_utf8 = false;
        } else {
            read.text += QString::fromUtf8(form);
            read.holds_utf8 = read.holds_utf8 || length > 1;
            read.plainly_utf8 = read.plainly_utf8 || (length > 1 && !in_a_word);
        }
        before_that = before;
        before = point;
        at += length;
    }
    return read;
}

// A line that is not UTF-8 as written: each byte is a Windows-1252 letter but where a UTF-8 form
// of Latin text stands. A byte Windows-1252 leaves unassigned is what a damaged byte left in a
// file of UTF-8, and stands for no letter in one of Windows-1252 (none then).
std::optional<line_read> windows_1252_line(QByteArrayView line, written_in file) {
    line_read read{{}, false};
    QString& text = read.text;
    text.reserve(line.size());
    for (qsizetype at = 0; at < line.size();) {
        const QChar before = text.isEmpty() ? QChar() : text.back();
        const qsizetype length = utf8_letter_length(line, at);
        if (length > 1) {
            const QByteArrayView form = line.sliced(at, length);
            const bool utf8 = is_utf8_in_windows_1252_line(form, before);
            if (utf8) text += QString::fromUtf8(form);
            else append_windows_1252(text, form);
            read.holds_utf8 = read.holds_utf8 || utf8;
            at += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(line[at]);
        if (!is_unassigned_in_windows_1252(byte)) text += windows_1252_letter(byte);
        else if (file == written_in::utf8) text += QChar(QChar::ReplacementCharacter);
        else return std::nullopt;
        ++at;
    }
    return read;
}

std::optional<line_read> read_line(QByteArrayView line, written_in file) {
    if (is_utf8(line)) return utf8_line(line, file);
    return windows_1252_line(line, file);
}

struct text_read {
    QString text;
    QList<int> damaged_lines;
};

// Whether the line end at `at` ends a line as the settings readers count lines: a line feed, a
// carriage return alone, or carriage returns before a line feed (which ends them all).
bool ends_a_counted_line(QByteArrayView bytes, qsizetype at) {
    if (bytes[at] == '\n') return true;
    qsizetype next = at;
    while (next < bytes.size() && bytes[next] == '\r') ++next;
    return next == bytes.size() || bytes[next] != '\n';
}

// The bytes between two line end bytes (a line end is the same byte in both encodings and never
// inside a UTF-8 form), numbered as the settings readers count lines.
struct line_of_file {
    QByteArrayView bytes;
    int number;
    char end;  // the line end byte after it; none after the last
};

QList<line_of_file> lines_of(QByteArrayView bytes) {
    QList<line_of_file> lines;
    int number = 1;
    qsizetype start = 0;
    while (true) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        if (end == bytes.size()) return lines << line_of_file{bytes.sliced(start), number, '\0'};
        lines << line_of_file{bytes.sliced(start, end - start), number, bytes[end]};
        if (ends_a_counted_line(bytes, end)) ++number;
        start = end + 1;
    }
}

// This program writes UTF-8, and an "ANSI" editor that extends its file keeps the bytes of the
// lines it does not change; a file from an older installation or an "ANSI" editor is Windows-1252
// throughout, where a line of accented text is UTF-8 only by chance, and then its letters are
// those of Windows-1252 words. A line holding letters of both tells neither.
written_in written_in_by_its_lines(const QList<line_of_file>& lines) {
    qsizetype utf8 = 0, windows_1252 = 0;
    bool plainly_utf8 = false;
    for (const line_of_file& line : lines) {
        const line_read read = *read_line(line.bytes, written_in::utf8);
        if (read.as_utf8 && read.holds_utf8) ++utf8;
        if (!read.as_utf8 && !read.holds_utf8) ++windows_1252;
        plainly_utf8 = plainly_utf8 || (read.as_utf8 && read.plainly_utf8);
    }
    return utf8 > windows_1252 || (utf8 == windows_1252 && plainly_utf8) ? written_in::utf8 : written_in::windows_1252;
}

// Bytes that are not UTF-8 throughout, read line by line by the encoding of the file. None when a
// line is neither UTF-8 nor Windows-1252.
std::optional<text_read> windows_1252_text(QByteArrayView bytes) {
    const QList<line_of_file> lines = lines_of(bytes);
    const written_in file = written_in_by_its_lines(lines);
    text_read read;
    read.text.reserve(bytes.size());
    for (const line_of_file& line : lines) {
        const std::optional<line_read> line_text = read_line(line.bytes, file);
        if (!line_text) return std::nullopt;
        read.text += line_text->text;
        if (line.end != '\0') read.text += QLatin1Char(line.end);
        // A line holding a control character is no text: its reader skips it and names it so, and
        // it is not named twice.
        if (!line_text->as_utf8 && file == written_in::utf8 && !holds_unreadable_text(line_text->text))
            read.damaged_lines << line.number;
    }
    return read;
}

// A file that is UTF-8 throughout is what this program and every modern editor write, whatever
// letters it holds. Any other file was written, or extended, by an "ANSI" editor.
std::optional<text_read> from_utf8_and_windows_1252(QByteArrayView bytes) {
    if (bytes.contains('\0')) return std::nullopt;
    if (is_utf8(bytes)) return text_read{QString::fromUtf8(bytes), {}};
    return windows_1252_text(bytes);
}

enum class byte_order { little_endian, big_endian };

std::optional<byte_order> utf16_mark(QByteArrayView bytes) {
    if (bytes.startsWith(QByteArrayView("\xFF\xFE"))) return byte_order::little_endian;
    if (bytes.startsWith(QByteArrayView("\xFE\xFF"))) return byte_order::big_endian;
    return std::nullopt;
}

// What some converters write: UTF-16 without its mark. Each ASCII or Latin-1 letter is a byte and
// a NUL, the NUL after it in little-endian order and before it in big-endian order; text in any
// language written in Latin letters has mostly such letters, spaces and line ends, and no other
// text holds a NUL.
std::optional<byte_order> unmarked_utf16_order(QByteArrayView bytes) {
    qsizetype nul_second = 0, nul_first = 0;
    for (qsizetype at = 0; at + 1 < bytes.size(); at += 2) {
        const bool first = bytes[at] == '\0', second = bytes[at + 1] == '\0';
        if (second && !first) ++nul_second;
        if (first && !second) ++nul_first;
    }
    const qsizetype pairs = bytes.size() / 2;
    if (nul_second * 2 > pairs) return byte_order::little_endian;
    if (nul_first * 2 > pairs) return byte_order::big_endian;
    return std::nullopt;
}

// The pairs as they stand; a last byte without its pair (a file cut short) stands for no
// character and is left out.
QString utf16_units(QByteArrayView bytes, byte_order order) {
    QString text;
    text.reserve(bytes.size() / 2);
    for (qsizetype at = 0; at + 1 < bytes.size(); at += 2) {
        const auto first = static_cast<unsigned char>(bytes[at]), second = static_cast<unsigned char>(bytes[at + 1]);
        text += QChar(order == byte_order::little_endian ? char16_t(first | second << 8) : char16_t(first << 8 | second));
    }
    return text;
}

// Calls on_character with each character of text, a surrogate pair as one; false at a NUL
// character or half a surrogate pair, or once on_character returns false.
template <typename Check>
bool every_character(const QString& text, Check on_character) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t point = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (point == 0 || QChar::isSurrogate(point) || !on_character(point)) return false;
    }
    return true;
}

std::optional<text_read> from_utf16(QByteArrayView bytes, byte_order order) {
    QString text = utf16_units(bytes, order);
    if (!every_character(text, [](char32_t) { return true; })) return std::nullopt;
    return text_read{text, {}};
}

std::optional<text_read> decoded(const QByteArray& bytes) {
    if (const std::optional<byte_order> marked = utf16_mark(bytes)) return from_utf16(bytes, *marked);
    if (const std::optional<byte_order> unmarked = unmarked_utf16_order(bytes)) return from_utf16(bytes, *unmarked);
    return from_utf8_and_windows_1252(bytes);
}

// Bytes refused as no text may still be text, written in an encoding that this program does not
// read: the user is told so, and what to do, rather than that a picture stands there.
const QString binary_data_reason =
    QStringLiteral("it holds bytes that are no text (binary data, as in a picture or a program)");
const QString foreign_text_reason =
    QStringLiteral("it is text in an encoding this program cannot read; open it in a text editor and save it as UTF-8");

// A character a text editor shows, or a tab or a line end.
bool is_shown_character(char32_t point) {
    if (point == '\t' || point == '\n' || point == '\r') return true;
    if (point > 0x10FFFF) return false;
    switch (QChar::category(point)) {
        case QChar::Other_Control:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned: return false;
        default: return true;
    }
}

// UTF-32, with or without its mark: four bytes to each character.
bool is_utf32_text(QByteArrayView bytes, byte_order order) {
    if (bytes.isEmpty() || bytes.size() % 4 != 0) return false;
    for (qsizetype at = 0; at < bytes.size(); at += 4) {
        char32_t point = 0;
        for (qsizetype k = 0; k < 4; ++k) {
            const qsizetype place = order == byte_order::little_endian ? at + 3 - k : at + k;
            point = point << 8 | static_cast<unsigned char>(bytes[place]);
        }
        if (!is_shown_character(point)) return false;
    }
    return true;
}

// UTF-16 without its mark in a script other than Latin: fewer than half of its pairs hold a NUL.
// A text file of lines holds a line end; ASCII text holding a NUL byte read in pairs gives CJK
// letters, but rarely a line end of its own.
bool is_unmarked_utf16_text(QByteArrayView bytes, byte_order order) {
    if (bytes.size() % 2 != 0) return false;
    bool holds_line_end = false;
    const bool shown = every_character(utf16_units(bytes, order), [&holds_line_end](char32_t point) {
        holds_line_end = holds_line_end || point == '\n' || point == '\r';
        return is_shown_character(point);
    });
    return shown && holds_line_end;
}

// An "ANSI" text of another code page (Central European, Cyrillic, Greek, Mac Roman) has letters
// where Windows-1252 leaves bytes unassigned, but no control byte besides tabs and line ends, as
// pictures and programs have.
bool is_8_bit_text(QByteArrayView bytes) {
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F;
    });
}

QString no_text_reason(QByteArrayView bytes) {
    for (const byte_order order : {byte_order::little_endian, byte_order::big_endian})
        if (is_utf32_text(bytes, order) || is_unmarked_utf16_text(bytes, order)) return foreign_text_reason;
    return is_8_bit_text(bytes) ? foreign_text_reason : binary_data_reason;
}

// A byte-order mark beyond the first is no text either: an editor that saved the file twice with
// its mark, or a file joined from files that each began with one, leaves it at the head of a line,
// where it would hide the line's key.
QString without_byte_order_marks(QString text) { return text.remove(QChar::ByteOrderMark); }

QString with_doubled_line_ends_undone(QString text) {
    static const QRegularExpression doubled(QStringLiteral("\r+\n"));
    return text.replace(doubled, QStringLiteral("\r\n"));
}

}  // namespace

file_text text_of_file_bytes(const QByteArray& bytes) {
    const std::optional<text_read> read = decoded(bytes);
    if (!read) return {{}, no_text_reason(bytes), {}};
    return {with_doubled_line_ends_undone(without_byte_order_marks(read->text)), {}, read->damaged_lines};
}

#include "shared/file_text.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace {

// Windows-1252 is Latin-1 but for 0x80-0x9F. The five bytes it leaves unassigned there (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) stand for no letter: bytes holding one are no text, so their places
// in the table are never read.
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
// mark), general punctuation, the signs of Windows-1252 (€ ™ ˆ ˜) and the byte-order mark an
// editor puts at the head of the first line.
bool is_western_sign(char32_t point) {
    return (point >= 0x00A0 && point <= 0x00BF) || (point >= 0x2000 && point <= 0x206F) || point == 0x20AC ||
           point == 0x2122 || point == 0x02C6 || point == 0x02DC || point == 0xFEFF;
}

// The Latin letters of living languages beyond Latin-1: Latin Extended-A, Latin Extended-B up to
// the Romanian and Livonian letters, Latin Extended Additional.
bool is_latin_letter_beyond_latin_1(char32_t point) {
    return (point >= 0x0100 && point <= 0x0233) || (point >= 0x1E00 && point <= 0x1EFF);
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

// Whether the UTF-8 form at `at` of a UTF-8 line is, in Windows-1252, the last letter of a word
// followed by signs only: a letter after a letter of its own case (a capital ending a word in
// capitals, as "NESTL\xC9\xAE", or a small letter ending a word in small letters, as "Ma\xDF\x97"),
// each further byte a sign, and no letter or digit right after.
bool ends_a_windows_1252_word(QByteArrayView line, qsizetype at, qsizetype length, char32_t before) {
    const QChar lead = windows_1252_letter(line[at]);
    if (!lead.isLetter() || !reads_as_letter_and_signs(line.sliced(at, length))) return false;
    if (before > 0xFF || !QChar::isLetter(before) || QChar::isUpper(before) != lead.isUpper()) return false;
    return at + length == line.size() || !windows_1252_letter(line[at + length]).isLetterOrNumber();
}

// A byte that a UTF-8 line damaged by one byte leaves, and that Windows-1252 text hardly holds
// there: a UTF-8 form of three or four bytes broken after its first continuation byte ("â€" of a
// cut "–"; a form that is no letter, as a surrogate, counts so too) but for a small letter ending
// a word before signs ("bient\xF4t\x85"); a capital of a UTF-8 lead byte right after a small
// letter ("GdaÅ" of a cut "Gdań"); or a sign between two letters other than an apostrophe, a
// dash, a middle dot or a soft hyphen ("Gda„sk" of "Gdańsk" that lost its lead byte).
bool is_left_by_damaged_utf8(QByteArrayView line, qsizetype at, QChar before) {
    const auto byte = static_cast<unsigned char>(line[at]);
    const auto is_continuation = [&line](qsizetype place) {
        return place < line.size() && (static_cast<unsigned char>(line[place]) & 0xC0) == 0x80;
    };
    const qsizetype expected = byte >= 0xE0 && byte <= 0xEF ? 3 : byte >= 0xF0 && byte <= 0xF4 ? 4 : 0;
    qsizetype continuations = 0;
    while (continuations + 1 < expected && is_continuation(at + 1 + continuations)) ++continuations;
    if (continuations >= 1 && !ends_a_windows_1252_word(line, at, 1 + continuations, before.unicode())) return true;
    if (byte >= 0xC2 && byte <= 0xDE && byte != 0xD7 && before.isLower()) return true;
    static constexpr unsigned char signs_within_words[] = {0x91, 0x92, 0x96, 0x97, 0xAD, 0xB7};
    const bool next_is_letter = at + 1 < line.size() && QChar::isLetter(static_cast<unsigned char>(line[at + 1])) &&
                                static_cast<unsigned char>(line[at + 1]) < 0x80;
    return is_continuation(at) && is_windows_1252_sign(byte) && before.isLetter() && next_is_letter &&
           std::find(std::begin(signs_within_words), std::end(signs_within_words), byte) == std::end(signs_within_words);
}

struct line_read {
    QString text;
    bool damaged = false;  // holds what a UTF-8 line damaged by a byte leaves
};

// Bytes of a line that is not UTF-8 as written: each is a Windows-1252 letter but where a UTF-8
// form of Latin text stands. None when a byte stands for no letter.
std::optional<line_read> windows_1252_line(QByteArrayView line) {
    line_read read;
    QString& text = read.text;
    text.reserve(line.size());
    for (qsizetype at = 0; at < line.size();) {
        const QChar before = text.isEmpty() ? QChar() : text.back();
        const qsizetype length = utf8_letter_length(line, at);
        if (length > 1) {
            const QByteArrayView form = line.sliced(at, length);
            if (is_utf8_in_windows_1252_line(form, before)) text += QString::fromUtf8(form);
            else append_windows_1252(text, form);
            at += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(line[at]);
        if (is_unassigned_in_windows_1252(byte)) return std::nullopt;
        read.damaged = read.damaged || (length == 0 && is_left_by_damaged_utf8(line, at, before));
        text += windows_1252_letter(byte);
        ++at;
    }
    return read;
}

// Whether a UTF-8 letter fits where it stands in Latin text: a letter of Latin-1 or a Western
// sign anywhere; a mark on the letter before it; a Latin letter beyond Latin-1 after a small
// letter, as a capital, or after the capital that begins its word.
bool fits_as_utf8(char32_t point, char32_t before, char32_t before_that) {
    if (is_latin_1_letter_or_western_sign(point) || QChar::isMark(point)) return true;
    return is_latin_letter_beyond_latin_1(point) &&
           (QChar::isLower(before) || QChar::isUpper(point) || !QChar::isLetter(before_that));
}

// A line that is UTF-8 throughout, in a file that is not: UTF-8, but where a form would in UTF-8
// be a letter that does not fit there and is in Windows-1252 the end of a word followed by signs.
QString utf8_line_in_windows_1252_file(QByteArrayView line) {
    QString text;
    text.reserve(line.size());
    char32_t before = 0, before_that = 0;
    for (qsizetype at = 0; at < line.size();) {
        const qsizetype length = utf8_letter_length(line, at);
        const char32_t point = utf8_code_point(line, at, length);
        const QByteArrayView form = line.sliced(at, length);
        if (length > 1 && ends_a_windows_1252_word(line, at, length, before) && !fits_as_utf8(point, before, before_that))
            append_windows_1252(text, form);
        else
            text += QString::fromUtf8(form);
        before_that = before;
        before = point;
        at += length;
    }
    return text;
}

// A line holding a control character is no text at all: its reader skips it and names it so.
bool holds_control_character(const QString& line) {
    return std::any_of(line.begin(), line.end(),
                       [](QChar c) { return c.category() == QChar::Other_Control && c != QLatin1Char('\t'); });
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

// Bytes that are not UTF-8 throughout, judged line by line (a line end is the same byte in both
// encodings and never inside a UTF-8 form). None when a line is neither UTF-8 nor Windows-1252.
std::optional<text_read> windows_1252_text(QByteArrayView bytes) {
    text_read read;
    read.text.reserve(bytes.size());
    int number = 1;
    qsizetype start = 0;
    while (true) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        const QByteArrayView line = bytes.sliced(start, end - start);
        if (is_utf8(line)) {
            read.text += utf8_line_in_windows_1252_file(line);
        } else {
            const std::optional<line_read> line_text = windows_1252_line(line);
            if (!line_text) return std::nullopt;
            read.text += line_text->text;
            if (line_text->damaged && !holds_control_character(line_text->text)) read.damaged_lines << number;
        }
        if (end == bytes.size()) return read;
        read.text += QLatin1Char(bytes[end]);
        if (ends_a_counted_line(bytes, end)) ++number;
        start = end + 1;
    }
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

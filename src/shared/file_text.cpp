#include "shared/file_text.h"

#include <QRegularExpression>
#include <optional>

namespace {

const QString no_text_reason =
    QStringLiteral("it holds bytes that are no text (binary data, as in a picture or a program)");

file_text no_text() { return {{}, no_text_reason}; }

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

// Runs of UTF-8 letters as UTF-8, each other byte as its Windows-1252 letter. A line end is the
// same byte in both and cannot stand inside a UTF-8 letter, so no letter reaches over a line end.
file_text from_utf8_and_windows_1252(QByteArrayView bytes) {
    if (bytes.contains('\0')) return no_text();
    QString text;
    text.reserve(bytes.size());
    qsizetype run_start = 0;
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (const qsizetype length = utf8_letter_length(bytes, at)) {
            at += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (is_unassigned_in_windows_1252(byte)) return no_text();
        text += QString::fromUtf8(bytes.sliced(run_start, at - run_start));
        text += windows_1252_letter(byte);
        run_start = ++at;
    }
    text += QString::fromUtf8(bytes.sliced(run_start));
    return {text, {}};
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

// A last byte without its pair (a file cut short) stands for no character and is left out.
file_text from_utf16(QByteArrayView bytes, byte_order order) {
    QString text;
    text.reserve(bytes.size() / 2);
    for (qsizetype at = 0; at + 1 < bytes.size(); at += 2) {
        const auto first = static_cast<unsigned char>(bytes[at]), second = static_cast<unsigned char>(bytes[at + 1]);
        text += QChar(order == byte_order::little_endian ? char16_t(first | second << 8) : char16_t(first << 8 | second));
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (text[i].isNull() || text[i].isSurrogate()) return no_text();
    }
    return {text, {}};
}

file_text decoded(const QByteArray& bytes) {
    if (const std::optional<byte_order> marked = utf16_mark(bytes)) return from_utf16(bytes, *marked);
    if (const std::optional<byte_order> unmarked = unmarked_utf16_order(bytes)) return from_utf16(bytes, *unmarked);
    return from_utf8_and_windows_1252(bytes);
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
    file_text read = decoded(bytes);
    if (read.no_text.isEmpty()) read.text = with_doubled_line_ends_undone(without_byte_order_marks(read.text));
    return read;
}

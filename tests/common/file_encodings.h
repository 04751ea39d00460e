#pragma once
// A settings text as the editors of other machines save it: "ANSI" (Windows-1252), "Unicode" and
// "Unicode big endian" (UTF-16 with its byte-order mark), UTF-16 without its mark (as some
// converters write it) and UTF-8 with or without its mark. The
// bytes are put together here one by one, so a test that reads them through the program compares
// with text the program did not decode.
#include <QByteArray>
#include <QList>
#include <QString>
#include <iconv.h>
#include <optional>
#include <ostream>

enum class file_encoding { utf8, utf8_with_mark, utf16le_with_mark, utf16be_with_mark, utf16le, utf16be, windows_1252 };

inline const file_encoding every_file_encoding[] = {
    file_encoding::utf8,    file_encoding::utf8_with_mark, file_encoding::utf16le_with_mark, file_encoding::utf16be_with_mark,
    file_encoding::utf16le, file_encoding::utf16be,        file_encoding::windows_1252};

// Usable as a test name.
inline const char* encoding_name(file_encoding encoding) {
    switch (encoding) {
        case file_encoding::utf8: return "utf8";
        case file_encoding::utf8_with_mark: return "utf8_with_mark";
        case file_encoding::utf16le_with_mark: return "utf16le_with_mark";
        case file_encoding::utf16be_with_mark: return "utf16be_with_mark";
        case file_encoding::utf16le: return "utf16le";
        case file_encoding::utf16be: return "utf16be";
        case file_encoding::windows_1252: return "windows_1252";
    }
    return "";
}

inline void PrintTo(file_encoding encoding, std::ostream* out) { *out << encoding_name(encoding); }

// Windows-1252 is given only ASCII and the letters of Latin-1 (U+00A0 to U+00FF), which it codes
// as Latin-1 does.
inline QByteArray encoded(const QString& text, file_encoding encoding) {
    QByteArray bytes;
    switch (encoding) {
        case file_encoding::utf8_with_mark:
            bytes = "\xEF\xBB\xBF";
            [[fallthrough]];
        case file_encoding::utf8:
            return bytes + text.toUtf8();
        case file_encoding::utf16le_with_mark:
            bytes = "\xFF\xFE";
            [[fallthrough]];
        case file_encoding::utf16le:
            for (const QChar c : text) bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
            return bytes;
        case file_encoding::utf16be_with_mark:
            bytes = "\xFE\xFF";
            [[fallthrough]];
        case file_encoding::utf16be:
            for (const QChar c : text) bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
            return bytes;
        case file_encoding::windows_1252:
            for (const QChar c : text) bytes += char(c.unicode());
            return bytes;
    }
    return bytes;
}

// UTF-32, which this program does not read: four bytes to each character, with or without the
// byte-order mark U+FEFF.
enum class utf32_form { little_endian_with_mark, big_endian };

inline QByteArray encoded_utf32(const QString& text, utf32_form form) {
    const bool little_endian = form == utf32_form::little_endian_with_mark;
    QByteArray bytes;
    const auto append = [&](char32_t c) {
        for (int k = 0; k < 4; ++k) bytes += char(c >> 8 * (little_endian ? k : 3 - k) & 0xFF);
    };
    if (little_endian) append(0xFEFF);
    for (const char32_t c : text.toUcs4()) append(c);
    return bytes;
}

// The bytes an "ANSI" editor saves for text, coded by the C library's converter rather than by this
// program: none when the text holds a letter Windows-1252 cannot hold.
inline std::optional<QByteArray> windows_1252_bytes(const QString& text) {
    const iconv_t converter = iconv_open("WINDOWS-1252", "UTF-8");
    if (converter == iconv_t(-1)) return std::nullopt;
    QByteArray in = text.toUtf8();
    QByteArray out(in.size() + 1, '\0');
    char* in_at = in.data();
    char* out_at = out.data();
    size_t in_left = in.size(), out_left = out.size();
    const size_t converted = iconv(converter, &in_at, &in_left, &out_at, &out_left);
    iconv_close(converter);
    if (converted == size_t(-1) || in_left != 0) return std::nullopt;
    out.truncate(out_at - out.data());
    return out;
}

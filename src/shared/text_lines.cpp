#include "shared/text_lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "shared/copy_replacing.h"

namespace {

// The settings files whose last reading failed in this run: they are not written over.
QSet<QString>& unread_settings_files() {
    static QSet<QString> paths;
    return paths;
}

QString settings_key(const QString& path) { return QDir::cleanPath(QDir::current().absoluteFilePath(path)); }

// What stands at path itself, a link not followed.
std::filesystem::file_status entry_status(const QString& path, std::error_code& error) {
    return std::filesystem::symlink_status(QFileInfo(path).filesystemFilePath(), error);
}

// Why what stands there is no file to read; empty for a regular file.
QString not_a_regular_file(const std::filesystem::file_status& status) {
    if (std::filesystem::is_directory(status)) return QStringLiteral("it is a folder, not a file");
    if (!std::filesystem::is_regular_file(status)) return QStringLiteral("it is not a regular file");
    return {};
}

// Windows-1252 is Latin-1 but for 0x80-0x9F. Its five unassigned bytes there are read as the
// C1 controls of the same code, as Windows reads them: no byte is lost or replaced.
constexpr char16_t windows_1252_80_to_9f[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString from_windows_1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = byte >= 0x80 && byte <= 0x9F ? QChar(windows_1252_80_to_9f[byte - 0x80]) : QChar(byte);
    }
    return text;
}

bool starts_with_utf16_mark(const QByteArray& bytes) {
    return bytes.startsWith(QByteArrayLiteral("\xFF\xFE")) || bytes.startsWith(QByteArrayLiteral("\xFE\xFF"));
}

// The decoder takes the byte order from the mark and drops it. Half a surrogate pair, or a last
// byte without its pair, stands for no character and no UTF-8 file can hold it: it is left out.
QString from_utf16(const QByteArray& bytes) {
    QStringDecoder decoder(QStringConverter::Utf16);
    const QString decoded = decoder.decode(bytes);
    QString text;
    text.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded[i];
        if (c.isHighSurrogate() && i + 1 < decoded.size() && decoded[i + 1].isLowSurrogate()) {
            text += c;
            text += decoded[++i];
        } else if (!c.isSurrogate()) {
            text += c;
        }
    }
    return text;
}

// A byte-order mark beyond the first is no text either: an editor that saved the file twice with
// its mark, or a file joined from files that each began with one, leaves it at the head of a line,
// where it would hide the line's key.
QString without_byte_order_marks(QString text) { return text.remove(QChar::ByteOrderMark); }

// One line: UTF-8 when its bytes are UTF-8, Windows-1252 ("ANSI") otherwise. Stateless, so that a
// sequence cut short at the line's end is no UTF-8 either. A UTF-8 mark before "ANSI" text is no
// text of the line (a file begun in UTF-8 and added to in "ANSI").
QString from_utf8_or_windows_1252(QByteArrayView line) {
    const QByteArrayView utf8_mark("\xEF\xBB\xBF");
    if (line.startsWith(utf8_mark)) line = line.sliced(utf8_mark.size());
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(line);
    return utf8.hasError() ? from_windows_1252(line) : text;
}

// Line by line: a file saved in UTF-8 and added to in "ANSI" (by an editor set to it, or a
// script appending a line) holds both, and reading it whole as either would garble the letters
// of the other. A line end is the same byte in both and stays with its line.
QString from_utf8_or_windows_1252_lines(QByteArrayView bytes) {
    QString text;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        if (end < bytes.size()) ++end;
        text += from_utf8_or_windows_1252(bytes.sliced(start, end - start));
        start = end;
    }
    return text;
}

QString decoded_text(const QByteArray& bytes) {
    return starts_with_utf16_mark(bytes) ? from_utf16(bytes) : from_utf8_or_windows_1252_lines(bytes);
}

}  // namespace

QString text_of_file_bytes(const QByteArray& bytes) { return without_byte_order_marks(decoded_text(bytes)); }

QString replace_text_file(const QString& path, const QString& text) {
    return write_bytes_replacing(path, text.toUtf8());
}

text_file_read read_text_file(const QString& path) {
    // A FIFO or a device picked in a dialog would keep the read waiting for ever.
    std::error_code error;
    const std::filesystem::file_status target = std::filesystem::status(QFileInfo(path).filesystemFilePath(), error);
    if (!error && std::filesystem::exists(target))
        if (const QString refusal = not_a_regular_file(target); !refusal.isEmpty()) return {{}, refusal};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {{}, file.errorString()};
    return {text_of_file_bytes(file.readAll()), {}};
}

QString not_a_settings_file(const QString& path) {
    std::error_code error;
    const std::filesystem::file_status status = entry_status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return {};
    if (error) return QString::fromStdString(error.message());
    if (std::filesystem::is_symlink(status)) return QStringLiteral("it is a link, not a file of its own");
    return not_a_regular_file(status);
}

settings_file_read read_settings_file(const QString& path) {
    settings_file_read read;
    std::error_code error;
    read.found = entry_status(path, error).type() != std::filesystem::file_type::not_found;
    read.error = not_a_settings_file(path);
    if (read.found && read.error.isEmpty()) {
        const text_file_read whole = read_text_file(path);
        read.text = whole.text;
        read.error = whole.error;
    }
    if (read.error.isEmpty())
        unread_settings_files().remove(settings_key(path));
    else
        unread_settings_files().insert(settings_key(path));
    return read;
}

QString replace_settings_file(const QString& path, const QString& text) {
    if (unread_settings_files().contains(settings_key(path)))
        return QStringLiteral("%1 could not be read, so it is left as it is.").arg(QDir::toNativeSeparators(path));
    if (const QString refusal = not_a_settings_file(path); !refusal.isEmpty()) return refusal;
    return replace_text_file(path, text);
}

QString skipped_lines_message(const QString& path, const QList<int>& numbers) {
    if (numbers.isEmpty()) return {};
    // A picture or a program saved in a settings file's place has thousands of lines: naming each
    // would give a message taller than the screen, its file name and its button out of sight.
    constexpr qsizetype named_at_most = 10;
    QStringList texts;
    for (int number : numbers.first(std::min(numbers.size(), named_at_most))) texts << QString::number(number);
    if (numbers.size() > named_at_most)
        texts.last() += QStringLiteral(" and %1 more").arg(numbers.size() - named_at_most);
    const QString which = numbers.size() == 1 ? QStringLiteral("Line %1") : QStringLiteral("Lines %1");
    return (which + QStringLiteral(" of %2 could not be read and %3 skipped."))
        .arg(texts.join(QStringLiteral(", ")), QDir::toNativeSeparators(path),
             numbers.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}

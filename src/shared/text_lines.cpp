#include "shared/text_lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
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

// "Line 4" or "Lines 4, 9": a picture or a program saved in a settings file's place has thousands
// of lines that are no text, and naming each would give a message taller than the screen, its
// file name and its button out of sight, so beyond the first ten they are only counted.
QString lines_named(const QList<int>& numbers) {
    constexpr qsizetype named_at_most = 10;
    QStringList texts;
    for (int number : numbers.first(std::min(numbers.size(), named_at_most))) texts << QString::number(number);
    if (numbers.size() > named_at_most)
        texts.last() += QStringLiteral(" and %1 more").arg(numbers.size() - named_at_most);
    return (numbers.size() == 1 ? QStringLiteral("Line %1") : QStringLiteral("Lines %1")).arg(texts.join(QStringLiteral(", ")));
}

}  // namespace

QString replace_text_file(const QString& path, const QString& text) {
    return write_bytes_replacing(path, text.toUtf8());
}

text_file_read read_text_file(const QString& path) {
    // A FIFO or a device picked in a dialog would keep the read waiting for ever.
    std::error_code error;
    const std::filesystem::file_status target = std::filesystem::status(QFileInfo(path).filesystemFilePath(), error);
    if (!error && std::filesystem::exists(target))
        if (const QString refusal = not_a_regular_file(target); !refusal.isEmpty()) return {{}, refusal, false, {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {{}, file.errorString(), false, {}};
    const file_text read = text_of_file_bytes(file.readAll());
    return {read.text, read.no_text, !read.no_text.isEmpty(), read.damaged_lines};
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
        read.holds_no_text = whole.holds_no_text;
        read.damaged_lines = whole.damaged_lines;
    }
    if (read.error.isEmpty())
        unread_settings_files().remove(settings_key(path));
    else
        unread_settings_files().insert(settings_key(path));
    return read;
}

void count_as_unread(const QString& path) { unread_settings_files().insert(settings_key(path)); }

QString replace_settings_file(const QString& path, const QString& text) {
    if (unread_settings_files().contains(settings_key(path)))
        return QStringLiteral("%1 could not be read, so it is left as it is.").arg(QDir::toNativeSeparators(path));
    if (const QString refusal = not_a_settings_file(path); !refusal.isEmpty()) return refusal;
    return replace_text_file(path, text);
}

QString skipped_lines_message(const QString& path, const QList<int>& numbers) {
    if (numbers.isEmpty()) return {};
    return QStringLiteral("%1 of %2 could not be read and %3 skipped.")
        .arg(lines_named(numbers), QDir::toNativeSeparators(path),
             numbers.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}

QString damaged_lines_message(const QString& path, const QList<int>& numbers) {
    if (numbers.isEmpty()) return {};
    const QString which = lines_named(numbers), where = QDir::toNativeSeparators(path);
    if (numbers.size() == 1)
        return QStringLiteral("%1 of %2 is not UTF-8 like the rest of the file and was read as \"ANSI\" (Windows-1252) "
                              "text: please check it.")
            .arg(which, where);
    return QStringLiteral("%1 of %2 are not UTF-8 like the rest of the file and were read as \"ANSI\" (Windows-1252) "
                          "text: please check them.")
        .arg(which, where);
}

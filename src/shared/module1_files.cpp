// Folder-tree deletion and the sheet and plate presets file.
#include <QDir>
#include <filesystem>
#include <optional>
#include <system_error>

#include "shared/module1.h"
#include "shared/stored_values.h"
#include "shared/text_lines.h"

namespace Module1 {

namespace {

// A link is an entry of its own: following it would reach, and delete, what lies outside.
bool is_real_folder(const QFileInfo& entry) { return entry.isDir() && !entry.isSymLink(); }

struct failed_entry {
    QFileInfo entry;
    QString reason;  // the system's message
};

// A link goes as itself; a folder only once it is empty.
std::optional<failed_entry> remove_entry(const QFileInfo& entry) {
    std::error_code error;
    std::filesystem::remove(entry.filesystemAbsoluteFilePath(), error);
    if (!error) return std::nullopt;
    return failed_entry{entry, QString::fromStdString(error.message())};
}

// Deletes from the last entry to the first, stopping at the first failure.
std::optional<failed_entry> remove_in_reverse(const QList<QFileInfo>& entries) {
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (auto failed = remove_entry(*it)) return failed;
        yield_to_framework();
    }
    return std::nullopt;
}

// Files go before any folder, and each folder after the folders inside it.
std::optional<failed_entry> remove_listed(const QList<QFileInfo>& files, const QList<QFileInfo>& folders) {
    if (auto failed = remove_in_reverse(files)) return failed;
    return remove_in_reverse(folders);
}

// Appends folder (a real folder) to folders, then what lies in it, each folder before the
// folders inside it.
void list_tree(const QFileInfo& folder, QList<QFileInfo>& files, QList<QFileInfo>& folders) {
    folders << folder;
    const QDir dir(folder.absoluteFilePath());
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (is_real_folder(entry)) {
            list_tree(entry, files, folders);
        } else {
            files << entry;
        }
        yield_to_framework();
    }
}

QFileInfo refreshed(const QFileInfo& folder) {
    QFileInfo current = folder;
    current.refresh();  // the caller's reference may predate the folder
    return current;
}

// A preset line is "name:key:value" in text: a line without its key, or holding control
// characters, is damaged.
bool is_preset_line(const QStringList& fields, const QString& line) {
    return fields.size() >= 2 && !fields.at(1).isEmpty() && !holds_unreadable_text(line);
}

struct preset_reader {
    QString current_name;
    QString current_block;
    bool current_is_sheet = false;

    void store_block() {
        if (current_block.isEmpty()) return;
        (current_is_sheet ? default_group_val : default_plate_val) << current_block;
    }

    QList<int> damaged_lines;  // counted from 1

    void read(const QString& line, int number) {
        const QStringList fields = line.split(QLatin1Char(':'));
        const QString& name = fields.at(0);
        // A line without a name belongs to no preset; keeping it out keeps every stored
        // name paired with its block.
        if (name.trimmed().isEmpty()) return;
        // A damaged line neither starts a preset nor ends the one it stands in.
        if (!is_preset_line(fields, line)) {
            damaged_lines << number;
            return;
        }
        if (name.compare(current_name, Qt::CaseInsensitive) == 0) {
            current_block += QLatin1Char('\r') + line;
            return;
        }
        store_block();
        current_is_sheet = fields.value(2).compare(QLatin1String("sheet"), Qt::CaseInsensitive) == 0;
        (current_is_sheet ? default_group_name : default_plate_name) << name;
        current_name = name;
        current_block = line;
    }
};

// A file in the place of "defaults.txt" that is opened but cannot be read as text (a picture saved
// under its name, text in another encoding) is named with the reason, so that the user knows what
// to replace or save again.
QString unusable_presets_message(const settings_file_read& file) {
    const QString unopened = QStringLiteral("Unable to open defaults folder");
    if (!file.holds_no_text) return unopened;
    return unopened + QStringLiteral("\n%1: %2").arg(QDir::toNativeSeparators(defaults_folder.absoluteFilePath()), file.error);
}

}  // namespace

void get_folder_list(const QFileInfo& folder) {
    const QFileInfo current = refreshed(folder);
    if (!is_real_folder(current)) {
        message(QStringLiteral("Not a Directory"));
        return;
    }
    list_tree(current, mf, md);
}

bool del_folder(const QFileInfo& folder) {
    mf.clear();
    md.clear();
    get_folder_list(folder);
    if (md.isEmpty()) return false;  // not a folder: reported, nothing deleted
    const std::optional<failed_entry> failed = remove_listed(mf, md);
    if (failed) message(QStringLiteral("Aborting process. Unable to delete ") + failed->entry.fileName());
    return !failed;
}

std::optional<QString> delete_folder_tree(const QFileInfo& folder) {
    const QFileInfo current = refreshed(folder);
    if (!is_real_folder(current)) return QStringLiteral("Not a Directory");
    QList<QFileInfo> files;
    QList<QFileInfo> folders;
    list_tree(current, files, folders);
    const std::optional<failed_entry> failed = remove_listed(files, folders);
    if (!failed) return std::nullopt;
    return failed->entry.fileName() + QStringLiteral(": ") + failed->reason;
}

void scan_defaults() {
    default_group_name.clear();
    default_group_val.clear();
    default_plate_name.clear();
    default_plate_val.clear();
    const settings_file_read file = read_settings_file(defaults_folder.absoluteFilePath());
    if (!file.found) return;
    if (!file.error.isEmpty()) {
        message(unusable_presets_message(file));
        return;
    }
    if (!file.damaged_lines.isEmpty())
        message(damaged_lines_message(defaults_folder.absoluteFilePath(), file.damaged_lines));
    QStringList lines = split_line(file.text);
    if (lines.last().isEmpty()) lines.removeLast();  // the line end of the last line
    preset_reader reader;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        reader.read(lines[i], static_cast<int>(i + 1));
        yield_to_framework();
    }
    reader.store_block();
    if (!reader.damaged_lines.isEmpty())
        message(skipped_lines_message(defaults_folder.absoluteFilePath(), reader.damaged_lines));
}

}  // namespace Module1

// Folder-tree deletion and the sheet and plate presets file.
#include <QDir>
#include <QFile>
#include <filesystem>
#include <optional>
#include <system_error>

#include "shared/module1.h"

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

struct preset_reader {
    QString current_name;
    QString current_block;
    bool current_is_sheet = false;

    void store_block() {
        if (current_block.isEmpty()) return;
        (current_is_sheet ? default_group_val : default_plate_val) << current_block;
    }

    void read(const QString& line) {
        const QStringList fields = line.split(QLatin1Char(':'));
        const QString& name = fields.at(0);
        // A line without a name belongs to no preset; keeping it out keeps every stored
        // name paired with its block.
        if (name.trimmed().isEmpty()) return;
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
    if (!QFileInfo::exists(defaults_folder.absoluteFilePath())) return;
    QFile file(defaults_folder.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        message(QStringLiteral("Unable to open defaults folder"));
        return;
    }
    QStringList lines = split_line(QString::fromUtf8(file.readAll()));
    if (lines.last().isEmpty()) lines.removeLast();  // the line end of the last line
    preset_reader reader;
    for (const QString& line : std::as_const(lines)) {
        reader.read(line);
        yield_to_framework();
    }
    reader.store_block();
}

}  // namespace Module1

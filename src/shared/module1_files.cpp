// Folder-tree deletion and the sheet and plate presets file.
#include <QDir>
#include <QFile>

#include "shared/module1.h"

namespace Module1 {

namespace {

// A link is an entry of its own: following it would reach, and delete, what lies outside.
bool is_real_folder(const QFileInfo& entry) { return entry.isDir() && !entry.isSymLink(); }

bool remove_entry(const QFileInfo& entry, bool is_folder) {
    const QString path = entry.absoluteFilePath();
    return is_folder ? QDir().rmdir(path) : QFile::remove(path);
}

// Deletes from the last entry to the first; false, after the message, at the first failure.
bool remove_in_reverse(const QList<QFileInfo>& entries, bool are_folders) {
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (!remove_entry(*it, are_folders)) {
            message(QStringLiteral("Aborting process. Unable to delete ") + it->fileName());
            return false;
        }
        yield_to_framework();
    }
    return true;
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
    QFileInfo current = folder;
    current.refresh();  // the caller's reference may predate the folder
    if (!is_real_folder(current)) {
        message(QStringLiteral("Not a Directory"));
        return;
    }
    md << current;
    const QDir dir(current.absoluteFilePath());
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (is_real_folder(entry)) {
            get_folder_list(entry);
        } else {
            mf << entry;
        }
        yield_to_framework();
    }
}

bool del_folder(const QFileInfo& folder) {
    mf.clear();
    md.clear();
    get_folder_list(folder);
    if (md.isEmpty()) return false;  // not a folder: reported, nothing deleted
    return remove_in_reverse(mf, false) && remove_in_reverse(md, true);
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

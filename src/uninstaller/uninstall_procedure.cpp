#include "uninstaller/uninstall_procedure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The item alone: a link is removed, not what it points to; a folder only when it is empty.
void remove_item(const QFileInfo& item) {
    if (item.isDir() && !item.isSymLink())
        QDir().rmdir(item.filePath());
    else
        QFile::remove(item.filePath());
}

// A link that points nowhere is there too.
bool is_present(const QFileInfo& item) {
    return item.exists() || item.isSymLink();
}

// The entries are all listed before the first goes, so removing never disturbs the listing.
void remove_folder_entries(const QDir& folder) {
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) remove_item(entry);
}

}  // namespace

QString settings_folder_path(const QString& product_name) {
    const QString data_folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data_folder.isEmpty() ? QString() : QDir(data_folder).filePath(product_name);
}

QString uninstall_settings(const QString& settings_folder, const QString& product_name) {
    if (settings_folder.isEmpty() || !QFileInfo(settings_folder).isDir())
        return product_name + QStringLiteral(" installation files not found.");
    const QDir folder(settings_folder);
    for (const char* file : {"defaults.txt", "crop.txt", "pref.txt"}) {
        const QFileInfo item(folder.filePath(QLatin1String(file)));
        if (is_present(item)) remove_item(item);
    }
    const QFileInfo scripts(folder.filePath(QStringLiteral("scripts")));
    if (is_present(scripts)) {
        if (scripts.isDir() && !scripts.isSymLink()) remove_folder_entries(QDir(scripts.filePath()));
        remove_item(scripts);
    }
    QDir().rmdir(settings_folder);
    return product_name + QStringLiteral(" Uninstalled.");
}

#include "shared/output_folder.h"

#include <QDir>
#include <filesystem>
#include <system_error>

#include "shared/module1.h"

namespace {

QString failure(const QString& action, const QString& path, const QString& reason) {
    return action + ' ' + path + (reason.isEmpty() ? QString() : '\n' + reason);
}

// The folder and every folder above it; the system's reason when that fails.
QString create_folder(const QFileInfo& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder.filesystemAbsoluteFilePath(), error);
    if (error) return QString::fromStdString(error.message());
    return QFileInfo(folder.absoluteFilePath()).isDir() ? QString() : QStringLiteral("Not a Directory");
}

}  // namespace

output_folder prepare_output_folder(const QFileInfo& folder) {
    const QString path = QDir::toNativeSeparators(folder.absoluteFilePath());
    const QFileInfo now(folder.absoluteFilePath());  // the caller's reference may predate the folder
    if (now.exists() || now.isSymLink()) {
        if (!Module1::confirm("Over write " + path + " ?")) return {folder_outcome::kept, {}};
        if (const std::optional<QString> reason = Module1::delete_folder_tree(now))
            return {folder_outcome::failed, failure(QStringLiteral("Unable to delete"), path, *reason)};
    }
    if (const QString reason = create_folder(folder); !reason.isEmpty())
        return {folder_outcome::failed, failure(QStringLiteral("Unable to create"), path, reason)};
    return {};
}

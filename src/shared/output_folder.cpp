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

std::optional<QString> output_folder_question(const QFileInfo& folder) {
    const QFileInfo now(folder.absoluteFilePath());  // the caller's reference may predate the folder
    if (!now.exists() && !now.isSymLink()) return std::nullopt;
    return "Over write " + QDir::toNativeSeparators(folder.absoluteFilePath()) + " ?";
}

output_folder replace_output_folder(const QFileInfo& folder) {
    const QString path = QDir::toNativeSeparators(folder.absoluteFilePath());
    const QFileInfo now(folder.absoluteFilePath());
    if (now.exists() || now.isSymLink()) {
        if (const std::optional<QString> reason = Module1::delete_folder_tree(now))
            return {folder_outcome::failed, failure(QStringLiteral("Unable to delete"), path, *reason)};
    }
    if (const QString reason = create_folder(folder); !reason.isEmpty())
        return {folder_outcome::failed, failure(QStringLiteral("Unable to create"), path, reason)};
    return {};
}

output_folder prepare_output_folder(const QFileInfo& folder) {
    if (const std::optional<QString> question = output_folder_question(folder)) {
        if (!Module1::confirm(*question)) return {folder_outcome::kept, {}};
    }
    return replace_output_folder(folder);
}

namespace {

// The path as the system resolves it when it exists, so that a link cannot hide where it lies.
QString resolved(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

}  // namespace

std::optional<QString> file_inside(const QString& folder, const QStringList& files) {
    const QString inside = resolved(folder) + QLatin1Char('/');
    for (const QString& file : files)
        if (!file.isEmpty() && resolved(file).startsWith(inside)) return file;
    return std::nullopt;
}

std::optional<QString> input_inside_folder(const QFileInfo& folder, const QList<QFileInfo>& inputs) {
    const QString inside = QFileInfo(folder.absoluteFilePath()).canonicalFilePath();
    if (inside.isEmpty()) return std::nullopt;
    QStringList existing;  // an input that is not there cannot be deleted with the folder
    for (const QFileInfo& input : inputs)
        if (input.exists()) existing << input.absoluteFilePath();
    const std::optional<QString> input = file_inside(inside, existing);
    if (!input) return std::nullopt;
    return QFileInfo(*input).fileName() + " lies in " + QDir::toNativeSeparators(inside) +
           ", which the job would replace. Please move it out of " + folder.fileName() + " first.";
}

#include "shared/output_folder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

#include "pdf/replace_file.h"
#include "shared/module1.h"

namespace {

// Anything of the entry's name, a dangling link too; read afresh, as the caller's reference may
// predate it.
bool is_there(const QFileInfo& entry) {
    const QFileInfo now(entry.absoluteFilePath());
    return now.exists() || now.isSymLink();
}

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
    if (!is_there(folder)) return std::nullopt;
    return "Over write " + QDir::toNativeSeparators(folder.absoluteFilePath()) + " ?";
}

output_folder replace_output_folder(const QFileInfo& folder) {
    const QString path = QDir::toNativeSeparators(folder.absoluteFilePath());
    if (is_there(folder)) {
        if (const std::optional<QString> reason = Module1::delete_folder_tree(QFileInfo(folder.absoluteFilePath())))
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

constexpr char earlier_suffix[] = "-earlier";

constexpr int random_letters = 6;

// Beside the folder, so that putting it in place is a rename on the same disk. A folder's name
// that just fits the file system gets a hidden name cut to fit, with room for the random letters
// and for the earlier folder's name made from it.
QString staging_stem(const QFileInfo& folder) {
    const std::string name = QFile::encodeName(folder.fileName()).toStdString();
    const std::string fitted = name_leaving_room(name, 1 + 1 + random_letters + sizeof earlier_suffix - 1);
    return folder.absolutePath() + "/." + QFile::decodeName(QByteArray::fromStdString(fitted)) + '-';
}

QString random_ending() {
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString ending;
    for (int i = 0; i < random_letters; ++i) ending += letters.at(QRandomGenerator::global()->bounded(letters.size()));
    return ending;
}

}  // namespace

// Made by mkdir as any new folder is, not private to this user as QTemporaryDir makes it: the
// folder it becomes is the user's to share.
staged_output_folder::staged_output_folder(const QFileInfo& folder)
    : folder_(folder.absoluteFilePath()), earlier_(is_there(folder_)) {
    const QString stem = staging_stem(folder_);
    std::error_code error;
    for (int attempt = 0; attempt < 100 && path_.isEmpty() && !error; ++attempt) {
        const QString candidate = stem + random_ending();
        if (std::filesystem::create_directory(QFileInfo(candidate).filesystemAbsoluteFilePath(), error))
            path_ = candidate;
    }
    if (path_.isEmpty()) {
        const std::error_code reason = error ? error : std::make_error_code(std::errc::file_exists);
        problem_ = failure(earlier_ ? QStringLiteral("Unable to replace") : QStringLiteral("Unable to create"),
                           QDir::toNativeSeparators(folder_.absoluteFilePath()), QString::fromStdString(reason.message()));
    }
}

staged_output_folder::~staged_output_folder() {
    if (!path_.isEmpty() && !placed_) QDir(path_).removeRecursively();
}

std::optional<QString> staged_output_folder::put_in_place() {
    const QString shown = QDir::toNativeSeparators(folder_.absoluteFilePath());
    const std::filesystem::path target = folder_.filesystemAbsoluteFilePath();
    const std::filesystem::path staged = QFileInfo(path_).filesystemAbsoluteFilePath();
    std::filesystem::path aside = staged;
    aside += earlier_suffix;  // as unique as the staging folder's own name
    std::error_code error;
    if (is_there(folder_)) {
        std::filesystem::rename(target, aside, error);
        if (error) return failure(QStringLiteral("Unable to replace"), shown, QString::fromStdString(error.message()));
    }
    std::filesystem::rename(staged, target, error);
    if (error) {
        std::error_code back;
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, back))) std::filesystem::rename(aside, target, back);
        return failure(QStringLiteral("Unable to replace"), shown, QString::fromStdString(error.message()));
    }
    placed_ = true;
    // The new files are in place; what the system refuses to delete of the earlier folder stays
    // under its hidden name rather than undoing a complete run, and the user is told where.
    std::filesystem::remove_all(aside, error);
    if (error)
        leftover_ = failure(QStringLiteral("Unable to delete"),
                            QDir::toNativeSeparators(QFile::decodeName(aside.c_str())),
                            QString::fromStdString(error.message()));
    return std::nullopt;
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

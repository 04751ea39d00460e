#include "shared/output_folder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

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

bool reached_through_link(const QFileInfo& folder) {
    const QFileInfo entry(folder.absoluteFilePath());
    return entry.isSymLink() && entry.isDir();
}

void remove_abandoned_temporaries_of(const QFileInfo& folder, const QStringList& names) {
    std::vector<std::string> file_names;
    for (const QString& name : names) file_names.push_back(QFile::encodeName(name).toStdString());
    remove_abandoned_temporaries(folder.filesystemAbsoluteFilePath(), file_names);
}

namespace {

// The entry a chain of links ends at, which is not there when the last link leads nowhere.
QFileInfo end_of_links(QFileInfo entry) {
    for (int step = 0; step < 40 && entry.isSymLink(); ++step) entry = QFileInfo(entry.symLinkTarget());
    return entry;
}

}  // namespace

std::optional<QString> folder_refusal(const QFileInfo& folder) {
    const QFileInfo entry(folder.absoluteFilePath());
    const QString path = QDir::toNativeSeparators(entry.absoluteFilePath());
    if (entry.isDir() || !is_there(entry)) return std::nullopt;
    if (entry.exists()) return failure(QStringLiteral("Unable to delete"), path, QStringLiteral("Not a Directory"));
    return failure(QStringLiteral("Unable to reach"), path,
                   "The folder it links to is not there: " +
                       QDir::toNativeSeparators(end_of_links(entry).absoluteFilePath()));
}

QString folder_written(const QFileInfo& folder) {
    const QFileInfo entry(folder.absoluteFilePath());
    const QString path = reached_through_link(entry) ? entry.canonicalFilePath() : entry.absoluteFilePath();
    return QDir::toNativeSeparators(path);
}

bool output_folder_may_be_replaced(const QFileInfo& folder, const QString& own_files) {
    if (reached_through_link(folder))
        return Module1::confirm("Over write " + own_files + " in " + folder_written(folder) +
                                " ?\nEverything else there stays.");
    const std::optional<QString> question = output_folder_question(folder);
    return !question || Module1::confirm(*question);
}

namespace {

constexpr char earlier_suffix[] = "-earlier";

constexpr int random_letters = 6;
constexpr char random_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Inside the hidden folder while it is being written; gone before the folder is put in place.
constexpr char marker_name[] = ".zaduv-staging";

// Beside the folder, so that putting it in place is a rename on the same disk. A folder's name
// that just fits the file system gets a hidden name cut to fit, with room for the random letters
// and for the earlier folder's name made from it.
std::filesystem::path staging_stem(const QFileInfo& folder) {
    const std::string name = QFile::encodeName(folder.fileName()).toStdString();
    const std::string fitted = name_leaving_room(name, 1 + 1 + random_letters + sizeof earlier_suffix - 1);
    return folder.filesystemAbsolutePath() / ("." + fitted + "-");
}

std::filesystem::path with_random_ending(const std::filesystem::path& stem) {
    std::string ending;
    for (int i = 0; i < random_letters; ++i)
        ending += random_alphabet[QRandomGenerator::global()->bounded(int(sizeof random_alphabet - 1))];
    return stem.string() + ending;
}

// A name the hidden folders of this stem are given: the stem and the random letters, no more.
bool is_staging_name(const std::string& name, const std::string& stem) {
    if (name.size() != stem.size() + random_letters || !name.starts_with(stem)) return false;
    const std::string_view alphabet(random_alphabet);
    return std::all_of(name.begin() + stem.size(), name.end(),
                       [alphabet](char c) { return alphabet.find(c) != std::string_view::npos; });
}

// The machine by its id, or by its name where it has none: hidden folders on a shared disk are
// judged only by runs on the machine that wrote them, since no other sees their locks.
QByteArray marker_text(const QFileInfo& folder) {
    QByteArray machine = QSysInfo::machineUniqueId();
    if (machine.isEmpty()) machine = QSysInfo::machineHostName().toUtf8();
    return "Vintrel ZADUV staging folder\nfor " + QFile::encodeName(folder.fileName()) + "\non " + machine + '\n';
}

std::error_code last_error() { return {errno, std::generic_category()}; }

std::error_code write_marker(const std::filesystem::path& folder, const QByteArray& text) {
    const int fd = ::open((folder / marker_name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return last_error();
    errno = EIO;  // the reason of a short write that sets none
    std::error_code error;
    if (::write(fd, text.constData(), text.size()) != text.size()) error = last_error();
    if (::close(fd) != 0 && !error) error = last_error();
    return error;
}

bool holds_marker(const std::filesystem::path& folder, const QByteArray& text) {
    std::error_code error;
    const std::filesystem::path marker = folder / marker_name;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(marker, error))) return false;
    QFile file(QFile::decodeName(marker.c_str()));
    return file.open(QIODevice::ReadOnly) && file.read(text.size() + 1) == text;
}

// The folder itself (never where a link leads) opened and locked; -1 when either fails.
int open_locked(const std::filesystem::path& folder, int operation) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    int locked;
    do locked = ::flock(fd, operation);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) return fd;
    ::close(fd);
    return -1;
}

// The hidden folders for `folder` of runs that ended before deleting them. One is taken only under
// its lock, so a run that is still writing it (and holds the lock) keeps it; where the file system
// gives no locks, none is taken.
void delete_abandoned_staging(const QFileInfo& folder) {
    const std::filesystem::path stem = staging_stem(folder);
    const std::string stem_name = stem.filename().string();
    const QByteArray marker = marker_text(folder);
    std::error_code error;
    std::vector<std::filesystem::path> candidates;
    for (std::filesystem::directory_iterator entry(stem.parent_path(), error), end; !error && entry != end;
         entry.increment(error))
        if (is_staging_name(entry->path().filename().string(), stem_name)) candidates.push_back(entry->path());
    for (const std::filesystem::path& candidate : candidates) {
        const int lock = open_locked(candidate, LOCK_EX | LOCK_NB);
        if (lock < 0) continue;
        if (holds_marker(candidate, marker)) std::filesystem::remove_all(candidate, error);
        ::close(lock);
    }
}

}  // namespace

// Made by mkdir as any new folder is, not private to this user as QTemporaryDir makes it: the
// folder it becomes is the user's to share.
staged_output_folder::staged_output_folder(const QFileInfo& folder)
    : shown_(QDir::toNativeSeparators(folder.absoluteFilePath())),
      folder_(folder.absoluteFilePath()),
      earlier_(is_there(folder_)) {
    delete_abandoned_staging(folder_);
    if (const std::error_code error = make_hidden_folder())
        problem_ = failure(earlier_ ? QStringLiteral("Unable to replace") : QStringLiteral("Unable to create"), shown_,
                           QString::fromStdString(error.message()));
}

staged_output_folder::~staged_output_folder() {
    if (!path_.isEmpty() && !placed_) QDir(path_).removeRecursively();
    if (lock_ >= 0) ::close(lock_);
}

// Locked before its marker is written, and the lock waited for: a run looking for abandoned
// folders holds a fresh one's lock only while it finds no marker in it.
std::error_code staged_output_folder::make_hidden_folder() {
    const std::filesystem::path stem = staging_stem(folder_);
    std::error_code error;
    std::filesystem::path made;
    for (int attempt = 0; attempt < 100 && made.empty() && !error; ++attempt) {
        const std::filesystem::path candidate = with_random_ending(stem);
        if (std::filesystem::create_directory(candidate, error)) made = candidate;
    }
    if (made.empty()) return error ? error : std::make_error_code(std::errc::file_exists);
    // Unlocked, it is left unmarked: no later run may then take it for abandoned.
    lock_ = open_locked(made, LOCK_EX);
    if (lock_ >= 0) error = write_marker(made, marker_text(folder_));
    if (error) {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
        return error;
    }
    path_ = QFile::decodeName(made.c_str());
    return {};
}

std::optional<QString> staged_output_folder::put_in_place() {
    const std::filesystem::path target = folder_.filesystemAbsoluteFilePath();
    const std::filesystem::path staged = QFileInfo(path_).filesystemAbsoluteFilePath();
    std::filesystem::path aside = staged;
    aside += earlier_suffix;  // as unique as the staging folder's own name
    std::error_code error;
    std::filesystem::remove(staged / marker_name, error);
    if (error) return failure(QStringLiteral("Unable to replace"), shown_, QString::fromStdString(error.message()));
    if (is_there(folder_)) {
        std::filesystem::rename(target, aside, error);
        if (error) return failure(QStringLiteral("Unable to replace"), shown_, QString::fromStdString(error.message()));
    }
    std::filesystem::rename(staged, target, error);
    if (error) {
        std::error_code back;
        if (std::filesystem::exists(std::filesystem::symlink_status(aside, back))) std::filesystem::rename(aside, target, back);
        return failure(QStringLiteral("Unable to replace"), shown_, QString::fromStdString(error.message()));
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

QString earlier_jpegs_kept(const QFileInfo& folder) {
    return "The earlier JPEG files in " + QDir::toNativeSeparators(folder.absoluteFilePath()) + " were kept.";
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

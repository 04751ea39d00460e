#include "zaduv/writer/album_output_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "pdf/replace_file.h"
#include "shared/output_folder.h"
#include "zaduv/writer/face_planning.h"

namespace {

QString unable_to_move_in(const QString& face_path, int error) {
    return QStringLiteral("Unable to write ") + QDir::toNativeSeparators(face_path) + '\n' +
           QString::fromStdString(std::generic_category().message(error));
}

}  // namespace

album_output_folder::album_output_folder(QString folder, std::function<bool(const QString&)> ask,
                                         std::function<bool(const QString&)> ask_defaulting_no)
    : folder_(std::move(folder)), ask_(std::move(ask)), ask_defaulting_no_(std::move(ask_defaulting_no)) {}

album_output_folder::~album_output_folder() {
    for (aside_face& face : aside_) drop_aside(face);
}

const QString& album_output_folder::identity_of(const QString& file) {
    auto known = identities_by_file_.find(file);
    if (known == identities_by_file_.end()) known = identities_by_file_.emplace(file, picture_identity(file)).first;
    return known->second;
}

// A record of the program's earlier versions knows a picture by its path, a face's picture as
// "path|part|occurrence": where the path is one of this job's pictures, it is known again by what
// it is. Any other path stays as it is, unread: a record edited by hand may name any file.
void album_output_folder::know_by_content(album_face_record& record) {
    const auto identity = [this](const QString& picture) {
        const qsizetype row = files_.indexOf(picture);
        return row < 0 || picture.isEmpty() ? picture : identities_.value(row);
    };
    for (recorded_album& album : record.albums) {
        for (QString& picture : album.pictures) picture = identity(picture);
        for (recorded_face& face : album.faces)
            for (QString& key : face.pictures) {
                const QStringList fields = key.split('|');
                if (fields.size() == 3)
                    key = face_picture_key(identity(fields[0]), fields[1].toLongLong(), fields[2].toInt());
            }
    }
}

face_record_reading album_output_folder::read_record() {
    face_record_reading reading = read_face_record(folder_);
    know_by_content(reading.record);
    return reading;
}

bool album_output_folder::prepare(const album_faces_to_write& job) {
    files_ = job.files;
    for (qsizetype row = 0; row < job.files.size(); ++row) {
        const QString& file = job.files[row];
        identities_ << (file.isEmpty() ? QString() : identity_of(file));
        const QString marker = job.default_markers.value(row);
        // Its default pages are the same pictures in every album.
        if (!file.isEmpty() && !is_marker(marker, "Defaultf") && !is_marker(marker, "Defaultb"))
            album_pictures_ << identities_.back();
    }
    for (const auto& [name, pictures] : job.faces) keys_on_face_[name] = picture_keys(pictures);
    whole_album_ = job.whole_album;

    // Unlocked: the record is only ever renamed into place whole, and a job that stops before
    // its end leaves not even a lock file behind.
    const face_record_reading reading = read_record();
    // Nothing in the folder is then known for this album's or another's: everything under a name
    // the job writes is asked about, everything else stays.
    record_unreadable_ = reading.unreadable();
    const std::optional<std::size_t> ours = same_album(reading.record, album_pictures_);
    if (!may_write_over(reading.record, ours)) return false;
    if (ours) find_earlier_faces(reading.record.albums[*ours]);
    find_albums_sharing_photos(reading.record, ours);
    return true;
}

// Each picture with which of the rows showing that same picture it is.
QStringList album_output_folder::picture_keys(const std::vector<face_picture>& pictures) const {
    QStringList keys;
    for (const face_picture& picture : pictures) {
        const QString& identity = identities_.value(picture.row);
        const int occurrence = static_cast<int>(identities_.mid(0, picture.row).count(identity)) + 1;
        keys << face_picture_key(identity, picture.part, occurrence);
    }
    return keys;
}

// Everything under a name this job writes that it would replace, but this album's own faces still
// as written: another album's faces, changed or not, a user's files, faces the record does not
// know. A folder there is left out: the job stops at it before it moves any face in.
QStringList album_output_folder::written_over(const album_face_record& record, std::optional<std::size_t> ours) const {
    QStringList names;
    for (const auto& [name, keys] : keys_on_face_) {
        struct stat entry {};
        if (::lstat(QFile::encodeName(QDir(folder_).filePath(name)).constData(), &entry) != 0 || S_ISDIR(entry.st_mode))
            continue;
        if (ours) {
            const std::vector<recorded_face>& own = record.albums[*ours].faces;
            const auto face = std::find_if(own.begin(), own.end(), [&](const recorded_face& f) { return f.name == name; });
            if (face != own.end() && still_as_written(folder_, *face)) continue;
        }
        names << name;  // in print order, as the faces are kept by name
    }
    return names;
}

// Asked once, saying whose the files are where they are all another album's faces; false for "No".
bool album_output_folder::may_write_over(const album_face_record& record, std::optional<std::size_t> ours) const {
    const QStringList names = written_over(record, ours);
    if (names.isEmpty()) return true;
    QSet<QString> theirs;
    for (std::size_t index = 0; index < record.albums.size(); ++index)
        if (index != ours)
            for (const recorded_face& face : record.albums[index].faces) theirs.insert(face.name);
    const bool all_theirs =
        std::all_of(names.begin(), names.end(), [&](const QString& name) { return theirs.contains(name); });
    return ask_defaulting_no_(all_theirs ? other_albums_faces_question(names) : files_under_written_names_question(names));
}

// The earlier faces of this album that the job does not write again and that it removes once it
// is complete: all of them when it prints the whole album, else those every page of which it
// prints again, so that no page is taken out of the folder. Asked once; "No" keeps them.
void album_output_folder::find_earlier_faces(const recorded_album& album) {
    QSet<QString> printed;
    for (const auto& [name, keys] : keys_on_face_)
        for (const QString& key : keys) printed.insert(key);
    const auto printed_again = [&](const recorded_face& face) {
        return !face.pictures.isEmpty() && std::all_of(face.pictures.begin(), face.pictures.end(),
                                                       [&](const QString& key) { return printed.contains(key); });
    };
    std::vector<recorded_face> earlier;
    QStringList names;
    for (const recorded_face& face : album.faces) {
        if (keys_on_face_.contains(face.name) || !(whole_album_ || printed_again(face))) continue;
        if (!still_as_written(folder_, face)) continue;
        earlier.push_back(face);
        names << face.name;
    }
    names.sort();  // in print order
    if (!names.isEmpty() && ask_(earlier_faces_question(names)))
        earlier_to_remove_.insert(earlier_to_remove_.end(), earlier.begin(), earlier.end());
}

// Another album sharing photos with this one is most often this album made again from a new
// selection, which would otherwise print its photos twice: its faces still as written under names
// this job does not write are offered for removal once the job is complete, one question for
// each album; "No" keeps them. An album sharing no photo is none of this job's concern.
void album_output_folder::find_albums_sharing_photos(const album_face_record& record, std::optional<std::size_t> ours) {
    const QSet<QString> pictures(album_pictures_.begin(), album_pictures_.end());
    for (std::size_t index = 0; index < record.albums.size(); ++index) {
        if (index == ours) continue;
        const recorded_album& album = record.albums[index];
        const QSet<QString> theirs(album.pictures.begin(), album.pictures.end());
        const qsizetype shared = QSet<QString>(theirs).intersect(pictures).size();
        if (shared == 0) continue;
        std::vector<recorded_face> faces;
        QStringList names;
        for (const recorded_face& face : album.faces) {
            if (keys_on_face_.contains(face.name) || !still_as_written(folder_, face)) continue;
            faces.push_back(face);
            names << face.name;
        }
        names.sort();  // in print order
        if (!names.isEmpty() && ask_defaulting_no_(album_sharing_photos_question(names, shared, theirs.size())))
            earlier_to_remove_.insert(earlier_to_remove_.end(), faces.begin(), faces.end());
    }
}

QString album_output_folder::aside_path(const QString& face_path) {
    const auto earlier =
        std::find_if(aside_.begin(), aside_.end(), [&](const aside_face& face) { return face.face_path == face_path; });
    if (earlier != aside_.end()) {
        drop_aside(*earlier);
        aside_.erase(earlier);
    }
    if (aside_.empty()) remove_abandoned_temporaries_of(QFileInfo(folder_), face_names());
    const QString aside = QString::fromStdString(temporary_beside(QFileInfo(face_path).filesystemFilePath()).string());
    aside_.push_back({face_path, aside, -1});
    return aside;
}

// The faces this job writes: a run that ended before moving them in left temporaries of these.
QStringList album_output_folder::face_names() const {
    QStringList names;
    for (const auto& [name, keys] : keys_on_face_) names << name;
    return names;
}

void album_output_folder::written_aside(const QString& face_path) {
    // A job of very many faces leaves the later ones unlocked rather than run out of open files.
    constexpr std::ptrdiff_t most_locked = 256;
    const std::ptrdiff_t locked =
        std::count_if(aside_.begin(), aside_.end(), [](const aside_face& face) { return face.lock >= 0; });
    for (aside_face& face : aside_) {
        if (face.face_path != face_path || locked >= most_locked) continue;
        face.lock = ::open(QFile::encodeName(face.aside).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (face.lock >= 0) ::flock(face.lock, LOCK_EX | LOCK_NB);
    }
}

void album_output_folder::drop_aside(aside_face& face) {
    if (!face.aside.isEmpty()) QFile::remove(face.aside);
    if (face.lock >= 0) ::close(face.lock);
    face.lock = -1;
}

// 0 once the face bears its name, else the system's reason.
int album_output_folder::move_in(aside_face& face) {
    const QByteArray aside = QFile::encodeName(face.aside), place = QFile::encodeName(face.face_path);
    if (::renameat2(AT_FDCWD, aside.constData(), AT_FDCWD, place.constData(), RENAME_EXCHANGE) == 0) {
        face.moved_in = aside_face::moved::exchanged;
        return 0;
    }
    // Nothing bears its name yet, or a file system that cannot exchange two files.
    if (errno != ENOENT && errno != EINVAL && errno != ENOSYS) return errno;
    struct stat entry {};
    const bool replaces = ::lstat(place.constData(), &entry) == 0;
    if (std::rename(aside.constData(), place.constData()) != 0) return errno;
    face.moved_in = aside_face::moved::renamed;
    // What it replaced is gone and cannot be put back: the face stays, though the job stops.
    if (replaces) face.aside.clear();
    return 0;
}

// The face goes back to its hidden name, and the file it replaced to its own. Where that fails
// neither is deleted: the file it replaced stays under the hidden name rather than be lost.
void album_output_folder::move_back(aside_face& face) {
    const QByteArray aside = QFile::encodeName(face.aside), place = QFile::encodeName(face.face_path);
    const bool back = face.aside.isEmpty() ||
                      (face.moved_in == aside_face::moved::exchanged
                           ? ::renameat2(AT_FDCWD, aside.constData(), AT_FDCWD, place.constData(), RENAME_EXCHANGE) == 0
                           : std::rename(place.constData(), aside.constData()) == 0);
    if (!back) face.aside.clear();
    face.moved_in = aside_face::moved::no;
}

// A job that stops then makes no lock file in the folder.
void album_output_folder::wait_for_record() {
    if (!record_lock_) record_lock_ = std::make_unique<face_record_lock>(folder_, false);
}

std::optional<QString> album_output_folder::put_in_place() {
    if (!record_lock_ || !record_lock_->held()) record_lock_ = std::make_unique<face_record_lock>(folder_);
    // A folder at a face's name would stop the faces halfway in: found before any is moved.
    for (const aside_face& face : aside_)
        if (QFileInfo(face.face_path).isDir() && !QFileInfo(face.face_path).isSymLink())
            return unable_to_move_in(face.face_path, EISDIR);
    // A face that cannot be moved in puts back those moved before it: the folder stays as it was,
    // and the faces are deleted with their hidden names when the job stops.
    for (std::size_t face = 0; face < aside_.size(); ++face) {
        if (const int error = move_in(aside_[face]); error != 0) {
            for (std::size_t back = face; back-- > 0;) move_back(aside_[back]);
            return unable_to_move_in(aside_[face].face_path, error);
        }
    }
    QStringList written;
    for (aside_face& face : aside_) {
        written << face.face_path;
        drop_aside(face);  // the file it replaced
    }
    aside_.clear();
    remove_earlier_faces();
    merge_record(written);
    record_lock_.reset();
    return std::nullopt;
}

// Each file is checked again: one changed since the question is no longer the job's to remove.
void album_output_folder::remove_earlier_faces() {
    for (const recorded_face& face : earlier_to_remove_)
        if (still_as_written(folder_, face)) QFile::remove(QDir(folder_).filePath(face.name));
}

// The record as other jobs left it meanwhile, with this album's faces as the job leaves them:
// those it wrote and the earlier ones still there. A name the job wrote is no longer another
// album's. Whether an earlier file is still as it was written is asked only before it is
// removed: reading every face of a shared folder at every job would cost more than the job.
void album_output_folder::merge_record(const QStringList& written) {
    const QString not_recognised =
        QStringLiteral("The earlier faces in %1 could not be recognised and were left as they are.")
            .arg(QDir::toNativeSeparators(folder_));
    face_record_reading reading = read_record();
    if (reading.found == face_record_reading::outcome::not_a_file) {
        record_note_ = not_recognised;
        return;
    }
    if (reading.found == face_record_reading::outcome::damaged) {
        if (const QString problem = keep_damaged_record_aside(folder_); !problem.isEmpty()) {
            record_note_ = not_recognised + '\n' + problem;
            return;
        }
    }
    if (record_unreadable_ || reading.found == face_record_reading::outcome::damaged) record_note_ = not_recognised;
    album_face_record& record = reading.record;
    QSet<QString> written_names;
    recorded_album album{album_pictures_, {}};
    for (const QString& path : written) {
        const QString name = QFileInfo(path).fileName();
        written_names.insert(name);
        album.faces.push_back(fingerprint_face(path, name, keys_on_face_[name]));
    }
    const std::optional<std::size_t> ours = same_album(record, album_pictures_);
    for (std::size_t index = 0; index < record.albums.size(); ++index) {
        std::vector<recorded_face>& faces = record.albums[index].faces;
        std::erase_if(faces, [&](const recorded_face& face) {
            return written_names.contains(face.name) || !QFileInfo::exists(QDir(folder_).filePath(face.name));
        });
        if (index == ours) album.faces.insert(album.faces.begin(), faces.begin(), faces.end());
    }
    if (ours) record.albums[*ours] = album;
    else record.albums.push_back(album);
    std::erase_if(record.albums, [](const recorded_album& entry) { return entry.faces.empty(); });
    if (record.albums.empty() && reading.found == face_record_reading::outcome::none) return;
    const QString problem = write_face_record(folder_, record);
    if (!problem.isEmpty()) record_note_ += (record_note_.isEmpty() ? QString() : QStringLiteral("\n")) + problem;
}

QString album_output_folder::kept_message() const {
    if (aside_.empty()) return {};
    return QStringLiteral("The files in %1 were kept as they were.").arg(QDir::toNativeSeparators(folder_));
}

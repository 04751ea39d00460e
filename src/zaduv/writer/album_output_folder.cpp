#include "zaduv/writer/album_output_folder.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "shared/output_folder.h"
#include "zaduv/writer/face_planning.h"

namespace {

// A hidden name for the file a face replaces, which nothing bears yet: one someone put there is
// passed over, as write_replacing() passes it over for a face.
std::filesystem::path free_name_beside(const std::filesystem::path& face) {
    std::filesystem::path name = temporary_beside(face);
    for (int tries = 1; tries < 100 && identity_of_entry(name); ++tries) name = temporary_beside(face);
    return name;
}

std::optional<quint64> inode_at(const std::filesystem::path& name) {
    const std::optional<entry_identity> entry = identity_of_entry(name);
    return entry ? std::optional<quint64>(entry->inode) : std::nullopt;
}

// The system's reason, as a failed write gives it; empty for none.
QString reason_of(std::error_code error) { return error ? QString::fromStdString(error.message()) : QString(); }

// How many faces a job holds open and locked while they wait to be moved in. A job of more faces
// than a share of the open-file limit leaves the later ones closed, and so unlocked, once written,
// rather than stop at "Too many open files": those a clean-up on another machine of a shared disk
// could take for abandoned, where it cannot see that this process still runs.
std::ptrdiff_t faces_to_hold() {
    constexpr rlim_t most = 256;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return most;
    return static_cast<std::ptrdiff_t>(std::min(most, limit.rlim_cur / 4));
}

// Each picture with which of the rows showing that same picture it is.
QStringList picture_keys(const QStringList& identities, const std::vector<face_picture>& pictures) {
    QStringList keys;
    for (const face_picture& picture : pictures) {
        const QString& identity = identities.value(picture.row);
        const int occurrence = static_cast<int>(identities.mid(0, picture.row).count(identity)) + 1;
        keys << face_picture_key(identity, picture.part, occurrence);
    }
    return keys;
}

// The entry at `name` now, and whose face the record says it is: its album's pictures, its digest.
seen_place place_now(const QString& folder, const QString& name, const album_face_record& record) {
    const std::optional<entry_identity> entry =
        identity_of_entry(QFileInfo(QDir(folder).filePath(name)).filesystemFilePath());
    for (const recorded_album& album : record.albums)
        for (const recorded_face& face : album.faces)
            if (face.name == name) return {entry, album.pictures.join('\n') + '\n' + face.sha256};
    return {entry, {}};
}

// Everything under `names` (those the job writes) that it would replace, but this album's own
// faces still as written: another album's faces, changed or not, a user's files, faces the record
// does not know. A folder there is left out: the job stops at it before it moves any face in.
QStringList written_over(const QString& folder, const std::map<QString, QStringList>& names,
                         const album_face_record& record, std::optional<std::size_t> ours) {
    QStringList over;
    for (const auto& [name, keys] : names) {
        struct stat entry {};
        if (::lstat(QFile::encodeName(QDir(folder).filePath(name)).constData(), &entry) != 0 || S_ISDIR(entry.st_mode))
            continue;
        if (ours) {
            const std::vector<recorded_face>& own = record.albums[*ours].faces;
            const auto face =
                std::find_if(own.begin(), own.end(), [&](const recorded_face& f) { return f.name == name; });
            if (face != own.end() && still_as_written(folder, *face)) continue;
        }
        over << name;  // in print order, as the faces are kept by name
    }
    return over;
}

}  // namespace

album_output_folder::album_output_folder(QString folder, std::function<bool(const QString&)> ask,
                                         std::function<bool(const QString&)> ask_defaulting_no)
    : folder_(std::move(folder)), ask_(std::move(ask)), ask_defaulting_no_(std::move(ask_defaulting_no)),
      record_(folder_) {}

album_output_folder::~album_output_folder() { discard_faces(); }

void album_output_folder::discard_faces() {
    for (const aside_face& face : aside_) faces_.discard(face.temporary);
    aside_.clear();
}

// A record of the program's earlier versions knows a picture by its path, a face's picture as
// "path|part|occurrence": where the path is one of this job's pictures, it is known again by what
// it is. Any other path stays as it is, unread: a record edited by hand may name any file.
face_record_reading album_output_folder::read_record() {
    face_record_reading reading = record_.read();
    const auto identity = [this](const QString& picture) {
        const qsizetype row = files_.indexOf(picture);
        return row < 0 || picture.isEmpty() ? picture : identities_.value(row);
    };
    for (recorded_album& album : reading.record.albums) {
        for (QString& picture : album.pictures) picture = identity(picture);
        for (recorded_face& face : album.faces)
            for (QString& key : face.pictures) {
                const QStringList fields = key.split('|');
                if (fields.size() == 3)
                    key = face_picture_key(identity(fields[0]), fields[1].toLongLong(), fields[2].toInt());
            }
    }
    return reading;
}

bool album_output_folder::prepare(const album_faces_to_write& job) {
    files_ = job.files;
    record_ = job.record.result();
    identities_ = job.identities.result();
    for (qsizetype row = 0; row < job.files.size(); ++row) {
        // Its default pages are the same pictures in every album.
        const QString marker = job.default_markers.value(row);
        if (!job.files[row].isEmpty() && !is_marker(marker, "Defaultf") && !is_marker(marker, "Defaultb"))
            album_pictures_ << identities_[row];
    }
    for (const auto& [name, pictures] : job.faces) keys_on_face_[name] = picture_keys(identities_, pictures);

    // Unlocked: the record is only ever renamed into place whole, and a job that stops before
    // its end leaves not even a lock file behind.
    const face_record_reading reading = read_record();
    // Nothing in the folder is then known for this album's or another's: everything under a name
    // the job writes is asked about, everything else stays.
    record_unreadable_ = reading.unreadable();
    const std::optional<std::size_t> ours = same_album(reading.record, album_pictures_);
    for (const auto& [name, keys] : keys_on_face_) seen_[name] = place_now(folder_, name, reading.record);
    if (!may_write_over(reading.record, ours, written_over(folder_, keys_on_face_, reading.record, ours))) return false;
    if (ours) find_earlier_faces(reading.record.albums[*ours], job.whole_album);
    find_albums_sharing_photos(reading.record, ours);
    return true;
}

// Asked once, saying whose the files are where they are all another album's faces; false for "No".
bool album_output_folder::may_write_over(const album_face_record& record, std::optional<std::size_t> ours,
                                         const QStringList& names) const {
    if (names.isEmpty()) return true;
    QSet<QString> theirs;
    for (std::size_t index = 0; index < record.albums.size(); ++index)
        if (index != ours)
            for (const recorded_face& face : record.albums[index].faces) theirs.insert(face.name);
    const bool all_theirs =
        std::all_of(names.begin(), names.end(), [&](const QString& name) { return theirs.contains(name); });
    return ask_defaulting_no_(all_theirs ? other_albums_faces_question(names)
                                         : files_under_written_names_question(names));
}

// The earlier faces of this album that the job does not write again and that it removes once it
// is complete: all of them when it prints the whole album, else those every page of which it
// prints again, so that no page is taken out of the folder.
void album_output_folder::find_earlier_faces(const recorded_album& album, bool whole_album) {
    QSet<QString> printed;
    for (const auto& [name, keys] : keys_on_face_)
        for (const QString& key : keys) printed.insert(key);
    const auto printed_again = [&](const recorded_face& face) {
        return !face.pictures.isEmpty() && std::all_of(face.pictures.begin(), face.pictures.end(),
                                                       [&](const QString& key) { return printed.contains(key); });
    };
    std::vector<recorded_face> earlier = album.faces;
    if (!whole_album) std::erase_if(earlier, [&](const recorded_face& face) { return !printed_again(face); });
    offer_for_removal(earlier, [this](const QStringList& names) { return ask_(earlier_faces_question(names)); });
}

// Another album sharing photos with this one is most often this album made again from a new
// selection, which would otherwise print its photos twice: its faces are offered for removal, one
// question for each album. An album sharing no photo is none of this job's concern.
void album_output_folder::find_albums_sharing_photos(const album_face_record& record, std::optional<std::size_t> ours) {
    const QSet<QString> pictures(album_pictures_.begin(), album_pictures_.end());
    for (std::size_t index = 0; index < record.albums.size(); ++index) {
        const recorded_album& album = record.albums[index];
        const QSet<QString> theirs(album.pictures.begin(), album.pictures.end());
        const qsizetype shared = QSet<QString>(theirs).intersect(pictures).size();
        if (index != ours && shared > 0)
            offer_for_removal(album.faces, [&](const QStringList& names) {
                return ask_defaulting_no_(album_sharing_photos_question(names, shared, theirs.size()));
            });
    }
}

// Those of `faces` still as written under names this job does not write are removed once it is
// complete where `agreed` to in one question of their names; "No" keeps them.
void album_output_folder::offer_for_removal(std::vector<recorded_face> faces,
                                            const std::function<bool(const QStringList&)>& agreed) {
    std::erase_if(faces, [&](const recorded_face& face) {
        return keys_on_face_.contains(face.name) || !still_as_written(folder_, face);
    });
    QStringList names;
    for (const recorded_face& face : faces) names << face.name;
    names.sort();  // in print order
    if (!names.isEmpty() && agreed(names))
        earlier_to_remove_.insert(earlier_to_remove_.end(), faces.begin(), faces.end());
}

QString album_output_folder::aside_path(const QString& face_path) {
    const auto earlier =
        std::find_if(aside_.begin(), aside_.end(), [&](const aside_face& face) { return face.face_path == face_path; });
    if (earlier != aside_.end()) {
        faces_.discard(earlier->temporary);
        const std::lock_guard lock(written_mutex_);
        written_.erase(earlier->temporary);
        aside_.erase(earlier);
    }
    // A run that ended before moving its faces in left temporaries of the faces this job writes;
    // not while a job cut off before has the files it replaced waiting under such names.
    if (aside_.empty() && !QFileInfo(last_step_note_path(folder_)).exists()) {
        QStringList names;
        for (const auto& [name, keys] : keys_on_face_) names << name;
        remove_abandoned_temporaries_of(QFileInfo(folder_), names);
    }
    const std::filesystem::path temporary = faces_.beside(QFileInfo(face_path).filesystemFilePath());
    aside_.push_back({face_path, temporary});
    if (!hidden_files_) hidden_files_.emplace(folder_);
    return QString::fromStdString(temporary.string());
}

// Listed once made, and only under the name it was made under: a name it could not take is
// someone else's, which no clean-up of this job's files may take. The file it replaces, should it
// wait under another hidden name, is known by the note of the last step, which a clean-up settles
// first.
void album_output_folder::write_aside(const std::filesystem::path& aside,
                                      const std::function<void(std::FILE*)>& write) {
    faces_.write(aside, [&](std::FILE* file) {
        struct stat made {};
        ::fstat(::fileno(file), &made);
        hidden_files_->add(QString::fromStdString(faces_.made(aside).filename().string()), made.st_ino);
        write(file);
        // Read through its own open file: on a folder mounted through FUSE a file just given a name
        // may read as empty by that name for a while.
        std::fflush(file);
        const recorded_face bytes = contents_of(::fileno(file)).value_or(recorded_face{});
        const std::lock_guard lock(written_mutex_);
        written_[aside] = bytes;
    });
}

QString album_output_folder::sync_aside(const QString& aside) { return reason_of(faces_.sync(aside.toStdString())); }

QString album_output_folder::written_aside(const QString& face_path) {
    const auto face =
        std::find_if(aside_.begin(), aside_.end(), [&](const aside_face& f) { return f.face_path == face_path; });
    if (face == aside_.end() || face->held || faces_.made(face->temporary).empty()) return {};
    const auto held = std::count_if(aside_.begin(), aside_.end(), [](const aside_face& other) { return other.held; });
    face->held = held < faces_to_hold();
    return face->held ? QString() : reason_of(faces_.close(face->temporary));
}

void album_output_folder::settle_interrupted_job() {
    // Not waited for: a job holding the record settles it before its own faces move.
    if (const face_record_lock lock(folder_, false, [] { return true; }); lock.held()) settle_under_lock();
    remove_ended_jobs_files(folder_);
}

// What was done is kept for the end message; the reason where the note could not be put out of
// the way of this job, empty otherwise.
QString album_output_folder::settle_under_lock() {
    const interrupted_job earlier = finish_interrupted_job(folder_);
    if (!earlier.settled) return earlier.said;
    if (!earlier.said.isEmpty()) record_note_ = earlier.said;
    return {};
}

void album_output_folder::lock_record(bool make) {
    bool waited = false;
    record_lock_ = std::make_unique<face_record_lock>(folder_, make, cancelled_, [&] {
        waited = true;
        if (status_)
            status_(QStringLiteral("Waiting for another job writing %1 …").arg(QDir::toNativeSeparators(folder_)));
    });
    if (waited && status_) status_({});
}

// A job that stops then makes no lock file in the folder.
void album_output_folder::wait_for_record(std::function<bool()> cancelled, std::function<void(const QString&)> status) {
    cancelled_ = std::move(cancelled);
    status_ = std::move(status);
    if (!record_lock_) lock_record(false);
}

std::optional<QString> album_output_folder::put_in_place() {
    if (!record_lock_ || !record_lock_->still_at_name()) lock_record(true);
    if (record_lock_->given_up()) return QStringLiteral("Process aborted.");
    if (record_lock_->held()) {
        if (const QString problem = settle_under_lock(); !problem.isEmpty()) return problem;
        remove_ended_jobs_files(folder_);
    } else if (QFileInfo(last_step_note_path(folder_)).exists()) {
        // Unlocked, the note may be a running job's: it is neither settled nor written over.
        return QStringLiteral(
                   "No face was moved into %1: another job's faces are being moved in there, or were "
                   "when it was cut off, and the folder's record cannot be locked.")
            .arg(QDir::toNativeSeparators(folder_));
    }
    // A folder at a face's name would stop the faces halfway in: found before any is moved.
    for (const aside_face& face : aside_)
        if (QFileInfo(face.face_path).isDir() && !QFileInfo(face.face_path).isSymLink())
            return QStringLiteral("Unable to write %1\n%2")
                .arg(QDir::toNativeSeparators(face.face_path), std::strerror(EISDIR));
    if (!still_as_asked()) {
        discard_faces();
        return QStringLiteral("Job Aborted by user.");
    }
    const last_step_end end =
        take_last_step(folder_, note_of_moves(), {[this] { return record_under_lock(); }, record_unreadable_});
    record_note_ = message_lines({record_note_, end.merged});
    if (end.cut_off) abandon();
    left_ = end.left;
    if (!end.problem.isEmpty()) return end.problem;
    discard_faces();
    record_lock_.reset();
    return std::nullopt;
}

// Another machine's job or a user may have put files under the job's names since it asked: under
// the record's lock, before the first face moves, whatever is not what the questions saw is named
// in a question of its own; false for "No".
bool album_output_folder::still_as_asked() {
    const face_record_reading reading = read_record();
    QStringList changed;
    for (const auto& [name, seen] : seen_) {
        const seen_place now = place_now(folder_, name, reading.record);
        if (now.entry && (now.entry != seen.entry || now.owner != seen.owner)) changed << name;
    }
    return may_write_over(reading.record, same_album(reading.record, album_pictures_), changed);
}

// Each face by the bytes the job wrote, each file it moves or removes by inode.
last_step_note album_output_folder::note_of_moves() {
    last_step_note note{album_pictures_, {}, {}, false};
    const std::lock_guard lock(written_mutex_);
    for (const aside_face& face : aside_) {
        const std::filesystem::path place = QFileInfo(face.face_path).filesystemFilePath();
        const std::filesystem::path made = faces_.made(face.temporary);
        const QString name = QFileInfo(face.face_path).fileName();
        const recorded_face& bytes = written_[face.temporary];
        note.moves.push_back({QString::fromStdString(made.filename().string()),
                              QString::fromStdString(free_name_beside(place).filename().string()),
                              {name, bytes.size, bytes.sha256, keys_on_face_[name]},
                              inode_at(made).value_or(0),
                              inode_at(place)});
    }
    for (const recorded_face& face : earlier_to_remove_)
        if (const std::optional<quint64> inode =
                inode_at(QFileInfo(QDir(folder_).filePath(face.name)).filesystemFilePath()))
            note.earlier.push_back({face, *inode});
    return note;
}

// Every file as it is and every lock released, as when the job's process ends.
void album_output_folder::abandon() {
    for (const aside_face& face : aside_) faces_.let_go(face.temporary);
    aside_.clear();
    if (hidden_files_) hidden_files_->abandon();
    record_lock_.reset();
}

// Only under the lock: two jobs merging at once would lose one album's entry. A lock file deleted
// or replaced while the faces moved in is locked anew at the name.
std::optional<face_record_reading> album_output_folder::record_under_lock() {
    if (record_lock_->held() && !record_lock_->still_at_name()) lock_record(true);
    return record_lock_->held() ? std::optional(read_record()) : std::nullopt;
}

// Where the job stopped, the record note says only what was done of a job cut off before.
QString album_output_folder::kept_message() const {
    if (aside_.empty()) return record_note_;
    const QString kept =
        QStringLiteral("The files in %1 were kept as they were").arg(QDir::toNativeSeparators(folder_));
    return message_lines({record_note_, left_.isEmpty() ? kept + '.'
                                                        : kept + QStringLiteral(", but for files its faces replaced "
                                                                                "that could not be put back, which "
                                                                                "wait under hidden names: %1.")
                                                                     .arg(left_.join(QStringLiteral(", ")))});
}

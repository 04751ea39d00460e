#include "zaduv/writer/album_last_step.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <atomic>
#include <cstdio>

#include "pdf/replace_file.h"
#include "shared/output_folder.h"
#include "zaduv/writer/album_output_names.h"

namespace {

const QString note_name = QStringLiteral(".zaduv_faces.journal");

QJsonObject move_json(const face_move& move) {
    return {{"aside", move.aside},
            {"kept", move.kept},
            {"replaces", move.replaces},
            {"face_inode", QString::number(move.face_inode)},
            {"replaced_inode", QString::number(move.replaced_inode)}};
}

QJsonObject note_json(const last_step_note& note) {
    album_face_record faces{{{note.pictures, {}}, {{}, note.earlier}}};
    QJsonArray moves;
    for (const face_move& move : note.moves) {
        faces.albums[0].faces.push_back(move.face);
        moves.append(move_json(move));
    }
    return {{"faces", face_record_json(faces)}, {"moves", moves}, {"all_in", note.all_in}};
}

// A hidden name in the folder, as a job gives its faces and the files they replace; never a name
// a hand-edited note could point elsewhere with.
bool is_hidden_name(const QString& name) {
    return name.startsWith('.') && name.endsWith(QStringLiteral(".part")) &&
           path_in_folder(QStringLiteral("."), name).has_value();
}

// A hidden name the job gives the face `face`: never a user's file of another name.
bool is_hidden_name_of(const QString& name, const QString& face) {
    return is_hidden_name(name) && name.startsWith('.' + face + '.');
}

std::optional<last_step_note> note_of(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(bytes, &error).object();
    const std::optional<album_face_record> faces = face_record_from_json(json.value("faces"));
    const QJsonArray moves = json.value("moves").toArray();
    if (error.error != QJsonParseError::NoError || !faces || faces->albums.size() != 2 ||
        faces->albums[0].faces.size() != std::size_t(moves.size()))
        return std::nullopt;
    last_step_note note{faces->albums[0].pictures, {}, faces->albums[1].faces, json.value("all_in").toBool()};
    for (qsizetype index = 0; index < moves.size(); ++index) {
        const QJsonObject move = moves[index].toObject();
        face_move read{move.value("aside").toString(),
                       move.value("kept").toString(),
                       move.value("replaces").toBool(),
                       faces->albums[0].faces[std::size_t(index)],
                       move.value("face_inode").toString().toULongLong(),
                       move.value("replaced_inode").toString().toULongLong()};
        if (!path_in_folder(".", read.face.name) || !is_hidden_name_of(read.aside, read.face.name) ||
            !is_hidden_name_of(read.kept, read.face.name))
            return std::nullopt;
        note.moves.push_back(std::move(read));
    }
    return note;
}

// A plain file, the one of that inode where it is known. By inode alone: another machine of a
// shared disk that made it sees another device number.
bool is_file_of(const QString& path, quint64 inode) {
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0 && S_ISREG(entry.st_mode) &&
           (inode == 0 || entry.st_ino == inode);
}

// Where the file a face replaced waits: it bears `kept` only where it was set aside.
bool is_replaced_file(const QString& path, const face_move& move) {
    return move.replaces && is_file_of(path, move.replaced_inode);
}

void remove_if(const QString& path, bool ours) {
    if (ours) ::unlink(QFile::encodeName(path).constData());
}

bool rename_over(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The file the face replaced back at its place, or the place empty again where it replaced none;
// false where neither can be.
bool undo_move(const QString& folder, const face_move& move) {
    const QDir dir(folder);
    const QString place = dir.filePath(move.face.name), aside = dir.filePath(move.aside),
                  kept = dir.filePath(move.kept);
    if (!still_as_written(folder, move.face)) {
        // Not moved in; where the file it replaces was set aside already, it goes back.
        return !is_replaced_file(kept, move) || QFileInfo::exists(place) || rename_over(kept, place);
    }
    if (is_replaced_file(kept, move)) return rename_over(kept, place);
    if (!move.replaces) return ::unlink(QFile::encodeName(place).constData()) == 0;
    // Exchanged: the file it replaced bears the hidden name.
    return is_replaced_file(aside, move) && rename_over(aside, place);
}

// The names of the faces whose earlier files could not be put back.
QStringList undo_moves(const QString& folder, const last_step_note& note) {
    QStringList not_back;
    for (auto move = note.moves.rbegin(); move != note.moves.rend(); ++move)
        if (!undo_move(folder, *move)) not_back << move->face.name;
    not_back.sort();  // in print order
    return not_back;
}

void remove_hidden_files(const QString& folder, const last_step_note& note) {
    const QDir dir(folder);
    for (const face_move& move : note.moves) {
        const QString aside = dir.filePath(move.aside), kept = dir.filePath(move.kept);
        remove_if(aside, is_file_of(aside, move.face_inode) || is_replaced_file(aside, move));
        remove_if(kept, is_replaced_file(kept, move));
    }
}

QString complete_moves(const QString& folder, const last_step_note& note) {
    remove_hidden_files(folder, note);
    remove_faces_still_as_written(folder, note.earlier);
    recorded_album album{note.pictures, {}};
    for (const face_move& move : note.moves) album.faces.push_back(move.face);
    const QString problem = merge_album_into_record(folder, read_face_record(folder), album, false);
    QFile::remove(last_step_note_path(folder));
    return QStringLiteral("A job cut off while moving its faces into %1 was completed: its faces are in place.")
               .arg(QDir::toNativeSeparators(folder)) +
           (problem.isEmpty() ? QString() : '\n' + problem);
}

}  // namespace

QString last_step_note_path(const QString& folder) { return QDir(folder).filePath(note_name); }

QString write_last_step_note(const QString& folder, const last_step_note& note) {
    return write_json_replacing(last_step_note_path(folder), note_json(note));
}

void remove_faces_still_as_written(const QString& folder, const std::vector<recorded_face>& faces,
                                   const std::function<void()>& removed) {
    for (const recorded_face& face : faces) {
        if (still_as_written(folder, face)) QFile::remove(QDir(folder).filePath(face.name));
        if (removed) removed();
    }
}

// Whether an earlier file is still as it was written is asked only before it is removed: reading
// every face of a shared folder at every job would cost more than the job. A name the job wrote
// is no longer another album's.
QString merge_album_into_record(const QString& folder, face_record_reading reading, recorded_album album,
                                bool known_unreadable, const std::function<void()>& about_to_write) {
    const QString not_recognised =
        QStringLiteral("The earlier faces in %1 could not be recognised and were left as they are.")
            .arg(QDir::toNativeSeparators(folder));
    if (reading.found == face_record_reading::outcome::not_a_file) return not_recognised;
    if (reading.found == face_record_reading::outcome::damaged) {
        if (const QString problem = keep_damaged_record_aside(folder); !problem.isEmpty())
            return not_recognised + '\n' + problem;
    }
    QString note = known_unreadable || reading.found == face_record_reading::outcome::damaged ? not_recognised
                                                                                               : QString();
    album_face_record& record = reading.record;
    QSet<QString> written_names;
    for (const recorded_face& face : album.faces) written_names.insert(face.name);
    const std::optional<std::size_t> ours = same_album(record, album.pictures);
    for (std::size_t index = 0; index < record.albums.size(); ++index) {
        std::vector<recorded_face>& faces = record.albums[index].faces;
        std::erase_if(faces, [&](const recorded_face& face) {
            return written_names.contains(face.name) || !QFileInfo::exists(QDir(folder).filePath(face.name));
        });
        if (index == ours) album.faces.insert(album.faces.begin(), faces.begin(), faces.end());
    }
    if (ours) record.albums[*ours] = album;
    else record.albums.push_back(album);
    std::erase_if(record.albums, [](const recorded_album& entry) { return entry.faces.empty(); });
    if (record.albums.empty() && reading.found == face_record_reading::outcome::none) return note;
    if (about_to_write) about_to_write();
    const QString problem = write_face_record(folder, record);
    if (!problem.isEmpty()) note += (note.isEmpty() ? QString() : QStringLiteral("\n")) + problem;
    return note;
}

interrupted_job finish_interrupted_job(const QString& folder) {
    // A record or a note cut off while it was written, once its writer has ended.
    remove_abandoned_temporaries_of(QFileInfo(folder), {QFileInfo(face_record_path(folder)).fileName(), note_name});
    const QString path = last_step_note_path(folder);
    if (!is_file_of(path, 0)) return {};
    QFile file(path);
    // A note that cannot be read is left for whoever wants to look at it.
    std::optional<last_step_note> note = file.open(QIODevice::ReadOnly) ? note_of(file.readAll()) : std::nullopt;
    file.close();
    if (!note) return {};
    const QString folder_name = QDir::toNativeSeparators(folder);
    if (note->all_in) return {complete_moves(folder, *note), true};
    const QStringList not_back = undo_moves(folder, *note);
    // The files that could not be put back stay under their hidden names, and the note with them.
    if (!not_back.isEmpty())
        return {QStringLiteral("A job cut off while moving its faces into %1 could not be undone: the earlier files "
                               "of %2 wait under hidden names.")
                    .arg(folder_name, not_back.join(QStringLiteral(", "))),
                false};
    remove_hidden_files(folder, *note);
    QFile::remove(path);
    return {QStringLiteral("A job cut off while moving its faces into %1 was undone: the files it replaced are back.")
                .arg(folder_name),
            true};
}

namespace {

const QString list_prefix = QStringLiteral(".zaduv_faces.job-");

}  // namespace

job_hidden_files::job_hidden_files(const QString& folder) {
    static std::atomic<unsigned> lists{0};
    const QString writer = QString::fromStdString(this_writer());
    path_ = QDir(folder).filePath(list_prefix + QStringLiteral("%1-%2").arg(writer).arg(++lists));
    fd_ = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX | LOCK_NB);
}

job_hidden_files::~job_hidden_files() {
    if (fd_ < 0) return;
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

void job_hidden_files::add(const QStringList& names) {
    if (fd_ < 0) return;
    const QByteArray lines = QFile::encodeName(names.join('\n') + '\n');
    // A list cut short lists fewer files: those stay, as a user's own would.
    [[maybe_unused]] const ssize_t written = ::write(fd_, lines.constData(), std::size_t(lines.size()));
}

void job_hidden_files::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void remove_ended_jobs_files(const QString& folder) {
    if (QFileInfo(last_step_note_path(folder)).exists()) return;
    const QDir dir(folder);
    for (const QString& list : dir.entryList({list_prefix + '*'}, QDir::Files | QDir::Hidden)) {
        const std::string writer = list.mid(list_prefix.size()).section('-', 0, 0).toStdString();
        // A job that may still run keeps its files, closed or unlocked as they may be; this
        // process's own lists are told by their lock, which holds here.
        if (writer != this_writer() && !writer_has_ended(QFile::encodeName(folder).toStdString(), writer)) continue;
        const QByteArray path = QFile::encodeName(dir.filePath(list));
        const int fd = ::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat entry {};
        QFile file;
        if (::fstat(fd, &entry) == 0 && S_ISREG(entry.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            file.open(fd, QIODevice::ReadOnly)) {
            // Only names of its own process, as the job gave them.
            for (const QByteArray& line : file.readAll().split('\n'))
                if (const QString name = QFile::decodeName(line);
                    is_hidden_name(name) && is_temporary_by(line.toStdString(), writer))
                    remove_when_unlocked(QFileInfo(dir.filePath(name)).filesystemFilePath());
            ::unlink(path.constData());
        }
        ::close(fd);
    }
}


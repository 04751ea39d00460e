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
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <system_error>

#include "pdf/replace_file.h"
#include "shared/output_folder.h"
#include "zaduv/writer/album_output_names.h"

namespace {

const QString note_name = QStringLiteral(".zaduv_faces.journal");
const QString list_prefix = QStringLiteral(".zaduv_faces.job-");

// The folder's entries on the disk as they are now, so that a power cut keeps the order of the
// renames and removals made before it.
void sync_folder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The album as the job leaves it in the record: its pictures and the faces it moves in.
recorded_album album_written(const last_step_note& note) {
    recorded_album album{note.pictures, {}};
    for (const face_move& move : note.moves) album.faces.push_back(move.face);
    return album;
}

// An inode as text, "" for none: a JSON number loses the low digits of a large inode. Read back,
// anything but "" and a number is 0, which this program never writes.
QString inode_text(std::optional<quint64> inode) { return inode ? QString::number(*inode) : QString(); }
std::optional<quint64> inode_of(const QJsonValue& text) {
    return text == QJsonValue(QString()) ? std::nullopt : std::optional(text.toString().toULongLong());
}

QJsonObject note_json(const last_step_note& note) {
    album_face_record faces{{album_written(note), {}}};
    QJsonArray moves, earlier_inodes;
    for (const face_move& move : note.moves)
        moves.append(QJsonObject{{"aside", move.aside},
                                 {"kept", move.kept},
                                 {"face_inode", inode_text(move.face_inode)},
                                 {"replaced_inode", inode_text(move.replaced_inode)}});
    for (const face_to_remove& earlier : note.earlier) {
        faces.albums[1].faces.push_back(earlier.face);
        earlier_inodes.append(inode_text(earlier.inode));
    }
    return {{"faces", face_record_json(faces)},
            {"moves", moves},
            {"earlier_inodes", earlier_inodes},
            {"all_in", note.all_in}};
}

// A hidden name in the folder, as a job gives its faces and the files they replace; never a name
// a hand-edited note could point elsewhere with.
bool is_hidden_name(const QString& name) {
    return name.startsWith('.') && name.endsWith(QStringLiteral(".part")) &&
           path_in_folder(QStringLiteral("."), name).has_value();
}

// A hidden name the job of process `writer` gives the face `face`: never a user's file of another
// name, nor another job's.
bool is_hidden_name_of(const QString& name, const QString& face, const QString& writer) {
    return is_hidden_name(name) && name.startsWith('.' + face + '.') && name.section('.', -3, -3) == writer &&
           is_temporary_by(QFile::encodeName(name).toStdString(), QFile::encodeName(writer).toStdString());
}

// Only a note as this program writes it: every file it moves or removes known by inode, only faces
// of this folder, only hidden names of the one job that wrote it. Anything else (a note cut short,
// edited by hand, of an earlier version) identifies nothing that may be moved or removed.
std::optional<last_step_note> note_of(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(bytes, &error).object();
    const std::optional<album_face_record> faces = face_record_from_json(json.value("faces"));
    const QJsonArray moves = json.value("moves").toArray(), earlier_inodes = json.value("earlier_inodes").toArray();
    if (error.error != QJsonParseError::NoError || !faces || faces->albums.size() != 2 ||
        faces->albums[0].faces.size() != std::size_t(moves.size()) || moves.isEmpty() ||
        faces->albums[1].faces.size() != std::size_t(earlier_inodes.size()) || !json.value("all_in").isBool())
        return std::nullopt;
    last_step_note note{faces->albums[0].pictures, {}, {}, json.value("all_in").toBool()};
    const QString writer = moves[0].toObject().value("aside").toString().section('.', -3, -3);
    for (qsizetype index = 0; index < moves.size(); ++index) {
        const QJsonObject fields = moves[index].toObject();
        const face_move move{fields.value("aside").toString(), fields.value("kept").toString(),
                             faces->albums[0].faces[index], inode_of(fields.value("face_inode")).value_or(0),
                             inode_of(fields.value("replaced_inode"))};
        if (move.face_inode == 0 || move.replaced_inode == 0 || !is_face_name(move.face.name) ||
            !is_hidden_name_of(move.aside, move.face.name, writer) ||
            !is_hidden_name_of(move.kept, move.face.name, writer))
            return std::nullopt;
        note.moves.push_back(move);
    }
    for (qsizetype index = 0; index < earlier_inodes.size(); ++index) {
        const face_to_remove earlier{faces->albums[1].faces[index], inode_of(earlier_inodes[index]).value_or(0)};
        if (earlier.inode == 0 || !is_face_name(earlier.face.name)) return std::nullopt;
        note.earlier.push_back(earlier);
    }
    return note;
}

QByteArray name_in(const QString& folder, const QString& name) {
    return QFile::encodeName(QDir(folder).filePath(name));
}

// The entry of that inode, never a folder.
bool is_file_of(const QString& folder, const QString& name, std::optional<quint64> inode) {
    struct stat found {};
    return inode && ::lstat(name_in(folder, name).constData(), &found) == 0 && !S_ISDIR(found.st_mode) &&
           found.st_ino == *inode;
}

void remove_file_of(const QString& folder, const QString& name, std::optional<quint64> inode) {
    if (is_file_of(folder, name, inode)) ::unlink(name_in(folder, name).constData());
}

// Where the file the face replaced is now, by its inode: its place, or one of the hidden names.
std::optional<QString> where_replaced(const QString& folder, const face_move& move) {
    for (const QString& name : {move.face.name, move.aside, move.kept})
        if (is_file_of(folder, name, move.replaced_inode)) return name;
    return std::nullopt;
}

// Moved back; nullopt where it is back or gone, else the name it is left under. A face the user
// saved again since is theirs, and stays.
std::optional<QString> move_back(const QString& folder, const face_move& move) {
    const QByteArray place = name_in(folder, move.face.name);
    if (is_file_of(folder, move.face.name, move.face_inode) && still_as_written(folder, move.face)) {
        // Exchanged back where the folder can: the place is never empty meanwhile.
        if (where_replaced(folder, move) == move.aside &&
            rename_entry(name_in(folder, move.aside).constData(), place.constData(), RENAME_EXCHANGE) == 0)
            return std::nullopt;
        remove_file_of(folder, move.face.name, move.face_inode);
    }
    const std::optional<QString> replaced = where_replaced(folder, move);
    if (!replaced || replaced == move.face.name) return std::nullopt;
    if (rename_without_replacing(name_in(folder, *replaced).constData(), place.constData()) == 0) return std::nullopt;
    // Out of the way of every clean-up of hidden names, for the user to look at.
    const kept_aside kept =
        keep_under_free_name(QDir(folder).filePath(*replaced), '.' + move.face.name + ".replaced-%1");
    return kept.problem.isEmpty() ? kept.name : *replaced;
}

// A job cut off at a step of its end by a test, as a kill would cut it off.
struct cut_off_here {};

void step_done() {
    if (album_last_step_test::cut_off && album_last_step_test::cut_off()) throw cut_off_here{};
}

// The face by its path as the job's writer names it: path_in_folder() of the output folder.
QString unable_to_move_in(const QString& folder, const face_move& move, int error) {
    return QStringLiteral("Unable to write ") + path_in_folder(folder, move.face.name).value_or(move.face.name) + '\n' +
           QString::fromStdString(std::generic_category().message(error));
}

// Written whole or not at all, the folder synced after it, and before it where it says every face
// is in, so that a power cut keeps the order the note relies on; why it failed, empty when done.
QString write_last_step_note(const QString& folder, const last_step_note& note) {
    if (note.all_in) sync_folder(folder);
    const QString problem = write_json_replacing(last_step_note_path(folder), note_json(note));
    sync_folder(folder);
    return problem;
}

// The file the face replaces is set aside first where the folder cannot exchange two files, so
// that it can be put back as an exchanged one is. 0, or the system's reason.
int move_face_in(const QString& folder, const face_move& move) {
    const QByteArray place = name_in(folder, move.face.name), aside = name_in(folder, move.aside);
    if (move.replaced_inode) {
        if (rename_entry(aside.constData(), place.constData(), RENAME_EXCHANGE) == 0) return 0;
        if (errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
        if (rename_without_replacing(place.constData(), name_in(folder, move.kept).constData()) != 0 && errno != ENOENT)
            return errno;
    }
    return rename_without_replacing(aside.constData(), place.constData()) == 0 ? 0 : errno;
}

void retire_note(const QString& folder, const last_step_note& note) {
    for (const face_move& move : note.moves) remove_file_of(folder, move.aside, move.face_inode);
    QFile::remove(last_step_note_path(folder));
    sync_folder(folder);
}

// The first `moved` moves undone, last first, then the note retired. A file that cannot go back
// (its place holds a user's file, or the folder refuses) is left under a hidden name no clean-up
// takes: those names.
QStringList undo_moves(const QString& folder, const last_step_note& note, std::size_t moved) {
    QStringList left;
    for (std::size_t move = moved; move-- > 0;)
        if (const std::optional<QString> name = move_back(folder, note.moves[move])) left << *name;
    left.sort();  // in print order
    sync_folder(folder);
    retire_note(folder, note);
    return left;
}

// Whether the folder holds PDFs the job did not write: those an unreadable record leaves unknown.
bool holds_other_pdfs(const QString& folder, const QSet<QString>& written_names) {
    const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    return std::any_of(pdfs.begin(), pdfs.end(), [&](const QString& name) { return !written_names.contains(name); });
}

// The album's entry replaced, every other album's kept, faces no longer in the folder dropped.
// Whether an earlier file is still as it was written is asked only before it is removed: reading
// every face of a shared folder at every job would cost more than the job. A name the job wrote
// is no longer another album's.
QString merge_album_into_record(const QString& folder, const record_to_merge& source, const recorded_album& album,
                                const std::function<void()>& about_to_write) {
    using outcome = face_record_reading::outcome;
    std::optional<face_record_reading> reading = source.read();
    if (!reading)
        return QStringLiteral("The record of the faces in %1 could not be locked and was not updated.")
            .arg(QDir::toNativeSeparators(folder));
    const QString not_recognised =
        QStringLiteral("The earlier faces in %1 could not be recognised and were left as they are.")
            .arg(QDir::toNativeSeparators(folder));
    const QString kept_aside = reading->found == outcome::damaged ? keep_damaged_record_aside(folder) : QString();
    if (reading->found == outcome::not_a_file || !kept_aside.isEmpty())
        return message_lines({not_recognised, kept_aside});
    QSet<QString> written_names;
    for (const recorded_face& face : album.faces) written_names.insert(face.name);
    const QString note = (source.known_unreadable || reading->unreadable()) && holds_other_pdfs(folder, written_names)
                             ? not_recognised
                             : QString();
    album_face_record& record = reading->record;
    for (recorded_album& entry : record.albums)
        std::erase_if(entry.faces, [&](const recorded_face& face) {
            return written_names.contains(face.name) || !QFileInfo::exists(QDir(folder).filePath(face.name));
        });
    // Its entry, where the record has one, holds its earlier faces still there, then those it wrote.
    const std::optional<std::size_t> ours = same_album(record, album.pictures);
    recorded_album& entry = ours ? record.albums[*ours] : record.albums.emplace_back();
    entry.pictures = album.pictures;
    entry.faces.insert(entry.faces.end(), album.faces.begin(), album.faces.end());
    std::erase_if(record.albums, [](const recorded_album& entry) { return entry.faces.empty(); });
    if (record.albums.empty() && reading->found == outcome::none) return note;
    about_to_write();
    const QString problem = write_face_record(folder, record);
    sync_folder(folder);
    return message_lines({note, problem});
}

// Once every face is in, `step` told after each earlier face removed and just before the record is
// written: what the end message adds of the record.
QString complete_moves(const QString& folder, const last_step_note& note, const record_to_merge& record,
                       const std::function<void()>& step) {
    for (const face_move& move : note.moves)
        for (const QString& name : {move.aside, move.kept}) remove_file_of(folder, name, move.replaced_inode);
    for (const face_to_remove& earlier : note.earlier) {
        if (still_as_written(folder, earlier.face)) remove_file_of(folder, earlier.face.name, earlier.inode);
        step();
    }
    sync_folder(folder);
    const QString merged = merge_album_into_record(folder, record, album_written(note), step);
    retire_note(folder, note);
    return merged;
}

// Completed where every face was in, else undone: what the end message says of it.
QString settle(const QString& folder, const last_step_note& note) {
    const QString job =
        QStringLiteral("A job cut off while moving its faces into %1 was ").arg(QDir::toNativeSeparators(folder));
    if (note.all_in) {
        const record_to_merge record{[&] { return std::optional(read_face_record(folder)); }};
        const QString merged = complete_moves(folder, note, record, [] {});
        return message_lines({job + QStringLiteral("completed: its faces are in place."), merged});
    }
    const QStringList left = undo_moves(folder, note, note.moves.size());
    if (left.isEmpty()) return job + QStringLiteral("undone: the files it replaced are back.");
    return job + QStringLiteral(
                     "undone, but for files it replaced that could not be put back, which wait under hidden "
                     "names: %1.")
                     .arg(left.join(QStringLiteral(", ")));
}

}  // namespace

QString last_step_note_path(const QString& folder) { return QDir(folder).filePath(note_name); }

last_step_end take_last_step(const QString& folder, last_step_note note, const record_to_merge& record) {
    try {
        if (const QString problem = write_last_step_note(folder, note); !problem.isEmpty()) return {problem, {}};
        step_done();
        for (std::size_t face = 0; face < note.moves.size(); ++face) {
            if (const int error = move_face_in(folder, note.moves[face]); error != 0)
                return {unable_to_move_in(folder, note.moves[face], error), undo_moves(folder, note, face + 1)};
            step_done();
        }
        note.all_in = true;
        if (const QString problem = write_last_step_note(folder, note); !problem.isEmpty())
            return {problem, undo_moves(folder, note, note.moves.size())};
        step_done();
        return {{}, {}, false, complete_moves(folder, note, record, step_done)};
    } catch (const cut_off_here&) {
        return {QStringLiteral("Process aborted."), {}, true};
    }
}

interrupted_job finish_interrupted_job(const QString& folder) {
    remove_abandoned_temporaries_of(QFileInfo(folder), {QFileInfo(face_record_path(folder)).fileName(), note_name});
    const QString path = last_step_note_path(folder);
    if (!identity_of_entry(QFileInfo(path).filesystemFilePath())) return {};
    QFile file;
    const int fd = open_plain_file(QFile::encodeName(path).constData(), O_RDONLY);
    const std::optional<last_step_note> note =
        fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) ? note_of(file.readAll())
                                                                                    : std::nullopt;
    file.close();
    if (note) return {settle(folder, *note), !QFileInfo::exists(path)};
    // Named in the end message once, and out of the way of the next jobs.
    const kept_aside kept = keep_under_free_name(path, QStringLiteral(".zaduv_faces.damaged-%1.journal"));
    if (!kept.problem.isEmpty()) return {kept.problem, false};
    return {QStringLiteral("The file %1 in %2 is no note of this program's and was kept as %3; nothing was moved or "
                           "removed by it.")
                .arg(note_name, QDir::toNativeSeparators(folder), kept.name)};
}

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

void job_hidden_files::add(const QString& name, quint64 inode) {
    if (fd_ < 0) return;
    const QByteArray lines = QByteArray::number(inode) + ' ' + QFile::encodeName(name) + '\n';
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
        remove_when_unlocked(QFileInfo(dir.filePath(list)).filesystemFilePath(), [&](int fd) {
            QFile file;
            if (!file.open(fd, QIODevice::ReadOnly)) return;
            // Only names of its own process, as the job gave them, and only the files it made there.
            for (const QByteArray& line : file.readAll().split('\n')) {
                const qsizetype space = line.indexOf(' ');
                const QByteArray listed = line.mid(space + 1);
                const QString name = QFile::decodeName(listed);
                if (space > 0 && is_hidden_name(name) && is_temporary_by(listed.toStdString(), writer) &&
                    is_file_of(folder, name, line.left(space).toULongLong()))
                    remove_when_unlocked(QFileInfo(dir.filePath(name)).filesystemFilePath());
            }
        });
    }
}

QString message_lines(QStringList said) {
    said.removeAll(QString());
    return said.join('\n');
}

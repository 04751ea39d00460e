#pragma once
// The per-face files album jobs leave in an output folder, kept in a record beside them, so that
// a later job of the same album can tell its own earlier faces from everything else there: a
// user's own files, whatever their names, and the faces of other albums written into the same
// folder. A file counts as a job's own only while it is byte for byte what the job wrote.
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// One file written face by face: its name in the folder, what it held when written, and the
// pictures on it (see face_picture_key), by which a later job knows the pages it prints again.
struct recorded_face {
    QString name;
    qint64 size = 0;
    QByteArray sha256;  // hex
    QStringList pictures;
};

// One album's faces in the folder. The album is known by its pictures (the image rows, default
// pages left out, each by picture_identity): a list edited since keeps most of them; another
// album shares few of them.
struct recorded_album {
    QStringList pictures;
    std::vector<recorded_face> faces;
};

struct album_face_record {
    std::vector<recorded_album> albums;
};

// The record's file in `folder`.
QString face_record_path(const QString& folder);

// The record of a folder as read: none there, read whole, or something at its name that is no
// record (damaged: cut short, not JSON, values of the wrong kind) or no plain file (a link, a
// pipe), which is never read, written over or written through.
struct face_record_reading {
    enum class outcome { none, read, damaged, not_a_file };
    outcome found = outcome::none;
    album_face_record record;
    bool unreadable() const { return found == outcome::damaged || found == outcome::not_a_file; }
};
face_record_reading read_face_record(const QString& folder);

// Reads a folder's record as read_face_record() does, again only where its file changed since the
// last read: the record is replaced whole, under a new inode, and an edit in place changes its
// size or times.
class face_record_reader {
public:
    explicit face_record_reader(QString folder) : folder_(std::move(folder)) {}
    const face_record_reading& read();

private:
    QString folder_;
    std::array<qint64, 7> version_{};  // of the file last read whole: device, inode, size, times
    face_record_reading last_;
};

// A record as the record's file holds it, and read back from that form: nullopt when damaged.
QJsonObject face_record_json(const album_face_record& record);
std::optional<album_face_record> face_record_from_json(const QJsonValue& json);

// Written to a temporary file and renamed over the record, which must be absent or a plain file;
// why it failed, empty when done.
QString write_face_record(const QString& folder, const album_face_record& record);

// The bytes of `json` written to a temporary file and renamed over `path`; why it failed, empty
// when done.
QString write_json_replacing(const QString& path, const QJsonObject& json);

// `path` renamed, never over another file, to the first name in its folder that `pattern` gives
// for a number (1, 2, …) and nothing bears: the name, or why it could not be renamed.
struct kept_aside {
    QString name;
    QString problem;
};
kept_aside keep_under_free_name(const QString& path, const QString& pattern);

// A damaged record renamed aside to a hidden name of its own beside it, never over another file:
// kept for whoever wants to look at it, and out of the way of the next record. Why it failed,
// empty when done.
QString keep_damaged_record_aside(const QString& folder);

// The folder's record held for one job's read, merge and write, against the jobs of other
// windows, programs and machines writing into the same folder (a lock on a file beside it, which
// a shared disk passes on). `make` false: only a lock file already there is waited for, and none
// is made. While another job holds it, `waiting` is called once and `cancelled` asked at every
// look, true giving the wait up; a lock file deleted, replaced or linked meanwhile is never taken
// for the lock: the one at the name is.
class face_record_lock {
public:
    explicit face_record_lock(const QString& folder, bool make = true, const std::function<bool()>& cancelled = {},
                              const std::function<void()>& waiting = {});
    ~face_record_lock();
    face_record_lock(const face_record_lock&) = delete;
    face_record_lock& operator=(const face_record_lock&) = delete;
    bool held() const { return fd_ >= 0; }
    bool given_up() const { return given_up_; }  // cancelled while another job held it
    // Held, and still the file at the lock's name: one deleted or replaced meanwhile locks nothing
    // another job sees.
    bool still_at_name() const;

private:
    QByteArray path_;
    int fd_ = -1;
    bool given_up_ = false;
};

// The album of `pictures` in the record: the recorded album sharing the most pictures with it,
// provided the shared pictures are at least two thirds of each of the two albums. nullopt when
// none is.
std::optional<std::size_t> same_album(const album_face_record& record, const QStringList& pictures);

// A picture as any job knows it wherever its file lies: its file name, size and the SHA-256 of
// its content, so that the same photos brought again from another folder or machine are the same
// pictures. A file that cannot be read is known by its name and size.
QString picture_identity(const QString& path);

// picture_identity() of each of `files`, empty for an empty one; each file is read once, and the
// files on several threads at once, since a job knows all its pictures before its first question.
QStringList picture_identities(const QStringList& files);

// A picture on a face, as a later job of the edited list still knows it: the picture, its part,
// and which of the list's rows showing that picture it is (a picture listed twice is two pages).
QString face_picture_key(const QString& identity, qint64 part, int occurrence);

// The size and SHA-256 (hex) of what the open file `fd` holds, read from its start without moving
// its offset; nullopt where it cannot be read.
std::optional<recorded_face> contents_of(int fd);

// The file at `path` as it is now, under the name `name`, with the pictures on it.
recorded_face fingerprint_face(const QString& path, const QString& name, const QStringList& pictures);

// The path in `folder` of the face a record names, or nullopt where no face can bear the name: a
// name leading out of the folder, or a hidden name. A face is a PDF under a name the user sees;
// hidden names are the program's own files beside the faces (the record, its lock, the damaged
// records kept aside, a job's notes) and the temporaries of jobs, none of which is ever taken for
// a face, whatever a record edited by hand says.
std::optional<QString> face_path(const QString& folder, const QString& name);
bool is_face_name(const QString& name);  // face_path() gives it a path

// Whether the face's file is still in `folder` as it was written: a plain file of the recorded
// size and content.
bool still_as_written(const QString& folder, const recorded_face& face);

// The question before a job that would remove the earlier faces `names` once it is complete.
QString earlier_faces_question(const QStringList& names);

// The question before a job that would write over the faces `names` of another album.
QString other_albums_faces_question(const QStringList& names);

// The question before a job that would write over the files `names`, not all of them faces of
// another album: a user's files, faces the record does not know.
QString files_under_written_names_question(const QStringList& names);

// The question before a job that leaves another album's faces `names` in the folder, an album
// that shares `shared` of its `photos` photos with this one.
QString album_sharing_photos_question(const QStringList& names, qsizetype shared, qsizetype photos);

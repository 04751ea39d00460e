#pragma once
// The per-face files album jobs leave in an output folder, kept in a record beside them, so that
// a later job of the same album can tell its own earlier faces from everything else there: a
// user's own files, whatever their names, and the faces of other albums written into the same
// folder. A file counts as a job's own only while it is byte for byte what the job wrote.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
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
// pages left out): a list edited since keeps most of them, or is most of them; another album
// shares few or none.
struct recorded_album {
    QStringList pictures;
    std::vector<recorded_face> faces;
};

struct album_face_record {
    std::vector<recorded_album> albums;
};

// The record's file in `folder`.
QString face_record_path(const QString& folder);

// The record of `folder`; empty when there is none or it cannot be read, so that nothing in the
// folder is taken for a job's own.
album_face_record read_face_record(const QString& folder);

// Written to a temporary file and renamed over the record; why it failed, empty when done.
QString write_face_record(const QString& folder, const album_face_record& record);

// The recorded album that is the album of `pictures`: the one sharing the most pictures with it,
// provided they are more than half of the pictures of the smaller of the two. nullopt when none is.
std::optional<std::size_t> same_album(const album_face_record& record, const QStringList& pictures);

// A picture on a face, as a later job of the edited list still knows it: the picture's file, its
// part, and which of the list's rows naming that file it is (a picture listed twice is two pages).
QString face_picture_key(const QString& file, qint64 part, int occurrence);

// The file at `path` as it is now, with the pictures on it.
recorded_face fingerprint_face(const QString& path, const QStringList& pictures);

// Whether the face's file is still in `folder` as it was written: a plain file of the recorded
// size and content.
bool still_as_written(const QString& folder, const recorded_face& face);

// The question before a job that would remove the earlier faces `names` once it is complete.
QString earlier_faces_question(const QStringList& names);

#pragma once
// The folder a per-face album job writes its faces into, often a shop's shared folder holding the
// faces of other albums, a user's own files and earlier faces of the same album. Before the first
// face it reads the folder's record once, tells this album's earlier faces and other albums' faces
// apart and asks about those the job would remove or write over; while the job runs the faces are
// written aside, as hidden files in the folder, so that a job that is cancelled or fails leaves the
// folder exactly as it was; once every face is written, the job's last step (album_last_step.h)
// moves them in.
#include <QFuture>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "pdf/replace_file.h"
#include "zaduv/writer/album_last_step.h"

// A picture on a face: its image row in the album's list and the part of the image.
struct face_picture {
    int row = 0;
    qint64 part = 1;
};

// What a job writes: the album's image rows (the files, and the page-information marker telling
// default pages) and its faces by name with the pictures on each.
struct album_faces_to_write {
    QStringList files;
    // Taken while the job is planned: the identities of `files` (picture_identities()), and the
    // folder's record, which the folder reads again only where it changed since.
    QFuture<QStringList> identities;
    QFuture<face_record_reader> record;
    QStringList default_markers;
    std::map<QString, std::vector<face_picture>> faces;
    bool whole_album = false;  // the job writes every face of the whole album
};

// What a question before the job saw at a face's place.
struct seen_place {
    std::optional<entry_identity> entry;
    QString owner;  // whose face the record said it was
};

class album_output_folder {
public:
    // `ask_defaulting_no` asks the questions whose "Yes" gives up files that are not this album's.
    album_output_folder(QString folder, std::function<bool(const QString&)> ask,
                        std::function<bool(const QString&)> ask_defaulting_no);
    ~album_output_folder();  // faces written aside and not moved in are deleted

    // Reads the record and asks, before anything is written, about every file the job would write
    // over but this album's own faces as written, about this album's earlier faces it would
    // remove and about the faces of each album sharing photos with this one. False when the user
    // answered "No" to writing over files: the job ends.
    bool prepare(const album_faces_to_write& job);

    // The name by which the face whose place is `face_path` is written while the job runs.
    QString aside_path(const QString& face_path);
    // Writes the face of that name as write_replacing() writes a file, as a new hidden file of
    // its own, locked before it bears a name: where its name is taken it takes another.
    void write_aside(const std::filesystem::path& aside, const std::function<void(std::FILE*)>& write);
    // The face written aside under `aside` synced to the disk, from any thread; why it could not be,
    // empty once it is.
    QString sync_aside(const QString& aside);
    // The face written aside for `face_path` is complete; why it could not be kept, empty else.
    QString written_aside(const QString& face_path);

    // Before the job: a job cut off while moving its faces into the folder is completed or undone,
    // unless another job holds the record, which then does it.
    void settle_interrupted_job();

    // Waits until no other job is merging its faces into the folder's record, and holds it until
    // put_in_place() is done or the job stops. While another job holds it `status` tells so, and
    // empty once it is over; `cancelled` true gives the wait up.
    void wait_for_record(std::function<bool()> cancelled, std::function<void(const QString&)> status);
    // Once the job is complete, the last step: every face written aside moved in, the earlier faces
    // the user agreed to removed, the record merged. Files that came under the job's names since
    // its questions are asked about first. Why the faces were not moved in, nullopt when they are.
    std::optional<QString> put_in_place();
    // What the end message adds about the record and a job cut off before; empty when nothing.
    const QString& record_note() const { return record_note_; }
    // What a job that stopped kept, for its message: the folder as it was, or the faces that
    // could not be put back; empty when it wrote no face aside.
    QString kept_message() const;

private:
    struct aside_face {
        QString face_path;
        std::filesystem::path temporary;  // the face's name in `faces_`, made under it or another
        bool held = false;  // open and locked, so that no run on another machine takes it for abandoned
    };
    face_record_reading read_record();
    void find_earlier_faces(const recorded_album& album, bool whole_album);
    bool may_write_over(const album_face_record& record, std::optional<std::size_t> ours,
                        const QStringList& names) const;
    void find_albums_sharing_photos(const album_face_record& record, std::optional<std::size_t> ours);
    void offer_for_removal(std::vector<recorded_face> faces, const std::function<bool(const QStringList&)>& agreed);
    bool still_as_asked();
    std::optional<face_record_reading> record_under_lock();
    void lock_record(bool make);
    QString settle_under_lock();
    last_step_note note_of_moves();
    void abandon();
    void discard_faces();

    QString folder_;
    std::function<bool(const QString&)> ask_;
    std::function<bool(const QString&)> ask_defaulting_no_;
    face_record_reader record_;
    QStringList files_;  // the album's image rows, as the job has them
    QStringList identities_;  // each image row's picture identity; empty for a row without one
    QStringList album_pictures_;
    std::map<QString, QStringList> keys_on_face_;
    bool record_unreadable_ = false;
    // This album's earlier faces, and other albums' faces, that the user agreed to have removed.
    std::vector<recorded_face> earlier_to_remove_;
    std::map<QString, seen_place> seen_;
    std::vector<aside_face> aside_;
    std::mutex written_mutex_;  // faces may be written from the engine's threads
    // Each face's size and digest as the job wrote it, by its name in `faces_`.
    std::map<std::filesystem::path, recorded_face> written_;
    QString record_note_;  // what was done of a job cut off before, then of the record
    QStringList left_;  // the hidden names of files its faces replaced that could not be put back
    std::function<bool()> cancelled_;
    std::function<void(const QString&)> status_;
    std::unique_ptr<face_record_lock> record_lock_;
    std::optional<job_hidden_files> hidden_files_;  // made with the first face written aside
    // After hidden_files_: deleted before their list. Each is synced once written, while the next
    // are written: every face is on the disk before the last step's note names it.
    held_temporaries faces_{temporary_sync::later};
};

#pragma once
// The last step of a per-face job: its faces, written aside under hidden names, take their places
// and its earlier faces go. A job cut off there (killed, a power cut, the user logging out) would
// leave the folder half old and half new, the faces it replaced under hidden names. So before the
// first face moves, the job leaves a note in the folder naming every move it makes, and once every
// face is in, it says so in the note: the next job into the folder, of any album, undoes the moves
// of a job cut off before that point and completes those of a job cut off after it.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "zaduv/writer/album_face_record.h"

// One face's move into the folder, by file names in it: the hidden name the face was written
// under, and the hidden name under which the file it replaces waits where the folder cannot
// exchange two files. `face` is the face as written, under the name of its place.
struct face_move {
    QString aside;
    QString kept;
    bool replaces = false;  // a file bore the face's name when the note was written
    recorded_face face;
    // The inodes of the face written aside and of the file it replaces, so that no clean-up takes
    // what someone else put at a hidden name for either; 0 where unknown (a note of an earlier
    // version), where any plain file there is taken for it.
    quint64 face_inode = 0;
    quint64 replaced_inode = 0;
};

// What a job's last step does, as its note holds it.
struct last_step_note {
    QStringList pictures;  // the album's pictures, as the record knows them
    std::vector<face_move> moves;
    std::vector<recorded_face> earlier;  // removed once every face is in, where still as written
    bool all_in = false;
};

// The note's file in `folder`, a hidden name of the record's family.
QString last_step_note_path(const QString& folder);

// Written whole or not at all, and synced; why it failed, empty when done.
QString write_last_step_note(const QString& folder, const last_step_note& note);

// Each earlier face deleted where it is still as it was written: one changed since is no longer
// the job's to remove. `removed` is told after each.
void remove_faces_still_as_written(const QString& folder, const std::vector<recorded_face>& faces,
                                   const std::function<void()>& removed = {});

// The album `album` merged into the folder's record as other jobs left it: its entry replaced,
// every other album's kept, faces no longer in the folder dropped. `reading` is the record as read
// under the lock; `known_unreadable` that it could not be read before the job. `about_to_write`
// is told just before the record is written. What the end message adds, empty when nothing.
QString merge_album_into_record(const QString& folder, face_record_reading reading, recorded_album album,
                                bool known_unreadable, const std::function<void()>& about_to_write = {});

// What a job cut off in its last step left in `folder` completed or undone, as its note says,
// and every hidden file it made removed (its faces' and the files they replaced, its note, and the
// temporaries of its record and note once their writer has ended). Only for a job holding the
// record's lock, which every job holds from before its note is written until it is deleted: a
// note found then is a job's that no longer runs. `said` is what the end message adds, empty when
// no job was cut off; `settled` false when files it replaced could not be put back, which then
// wait under their hidden names with the note.
struct interrupted_job {
    QString said;
    bool settled = true;
};
interrupted_job finish_interrupted_job(const QString& folder);

// The hidden files a job makes in the folder while it writes its faces, listed one a line in a
// hidden file of its own that the job holds locked while it runs: a job that ended without
// removing them (a kill, a power cut) is known by the list no one holds.
class job_hidden_files {
public:
    explicit job_hidden_files(const QString& folder);
    ~job_hidden_files();  // the list deleted: the job removed its files itself
    job_hidden_files(const job_hidden_files&) = delete;
    job_hidden_files& operator=(const job_hidden_files&) = delete;
    void add(const QStringList& names);
    // Released and left as it is, as when the job's process ends.
    void abandon();

private:
    QString path_;
    int fd_ = -1;
};

// The hidden files of the jobs that ended without removing them, and their lists, removed: only
// names a list holds, only plain files no one holds locked. Not while a job cut off in its last
// step waits to be settled: the files it replaced wait under such names.
void remove_ended_jobs_files(const QString& folder);

// For tests only: the last step as a test sees it.
namespace album_last_step_test {
// Asked after each step (the note written, each face moved in, the note of every face in, each
// earlier face removed, and just before the record is written): true cuts the job off there as a
// kill would, every file staying as it is and every lock released.
inline std::function<bool()> cut_off;
}  // namespace album_last_step_test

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

// One face's move into the folder, by file names in it and by the inodes of the files it moves.
// Where each file is, and so whether a move took place, is known by inode alone: a face written
// again may be byte for byte the file it replaces. Not by device: another machine of a shared disk
// that made a file sees another device number for it.
struct face_move {
    QString aside;  // the hidden name the face was written under
    QString kept;  // where the folder cannot exchange two files, the replaced file's hidden name
    recorded_face face;  // as written, under the name of its place
    quint64 face_inode = 0;
    std::optional<quint64> replaced_inode;  // the file at its place when the note was written
};

// A face the job removes once every face is in, where it is still that file as it was written.
struct face_to_remove {
    recorded_face face;
    quint64 inode = 0;
};

// What a job's last step does, as its note holds it.
struct last_step_note {
    QStringList pictures;  // the album's pictures, as the record knows them
    std::vector<face_move> moves;
    std::vector<face_to_remove> earlier;
    bool all_in = false;
};

// The note's file in `folder`, a hidden name of the record's family.
QString last_step_note_path(const QString& folder);
// The folder's record as other jobs left it, for the last step to merge the album into.
struct record_to_merge {
    std::function<std::optional<face_record_reading>()> read;  // under its lock; nullopt where not held
    bool known_unreadable = false;  // it could not be read before the job
};
// The job's own last step, from `note`: the note written, every face moved in, the note saying so,
// the files the faces replaced and the earlier faces removed, the album merged into `record`, the
// note retired. Where a face cannot be moved in or the note written, the moves made are undone as a
// cut-off job's are: `problem` says why, `left` holds the hidden names of the files not put back.
struct last_step_end {
    QString problem;  // empty once every face is in
    QStringList left;
    bool cut_off = false;
    QString merged = {};  // what the end message adds of the record, once every face is in
};
last_step_end take_last_step(const QString& folder, last_step_note note, const record_to_merge& record);

// What a job cut off in its last step left in `folder` completed or undone, as its note says, and
// its hidden files removed (its faces' and the files they replaced, its note, and the temporaries
// of its record and note once their writer has ended). Only for a job holding the record's lock,
// which every job holds from before its note is written until it is deleted: a note found then is
// a job's that no longer runs. A file at the note's name that is no note this program wrote is
// kept aside and touches nothing. `said` is what the end message adds, empty when no job was cut
// off; `settled` false only where the note could be neither removed nor kept aside.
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
    // Listed with its inode: a file someone else put at the name later is not the job's.
    void add(const QString& name, quint64 inode);
    // Released and left as it is, as when the job's process ends.
    void abandon();

private:
    QString path_;
    int fd_ = -1;
};

// The hidden files of the jobs that ended without removing them, and their lists, removed: only
// names a list holds, only the files of the inodes it holds, only plain files no one holds locked.
// Not while a note waits to be settled: the files its job replaced wait under such names.
void remove_ended_jobs_files(const QString& folder);

// The lines of an end message that say something, one a line.
QString message_lines(QStringList said);

// For tests only: asked at each point of the last step (the note written, each face moved in, the
// note of every face in, each earlier face removed, and just before the record is written), true
// cuts the job off there as a kill would, every file staying as it is and every lock released.
namespace album_last_step_test {
inline std::function<bool()> cut_off;
}  // namespace album_last_step_test

#pragma once
// The output-folder step every writing job takes before its first file: an existing folder is
// replaced only after "Over write <folder> ?" is answered "Yes", then the folder is created.
// Safe on a worker (the question goes through the question layer); shows no message itself, so
// that a failure reaches the user once, in the caller's closing message.
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <system_error>

enum class folder_outcome {
    ready,   // the folder exists and is empty
    kept,    // the user answered "No": the existing folder is left as it was
    failed,  // it could not be deleted or created; problem says why
};

struct output_folder {
    folder_outcome outcome = folder_outcome::ready;
    QString problem;  // "Unable to delete <folder>" or "Unable to create <folder>", the reason below
};

// "Over write <folder> ?" when the folder (or anything of its name) is there; nothing when it is
// not. For a job that asks through a question of its own, before it begins anything.
std::optional<QString> output_folder_question(const QFileInfo& folder);

// The question asked through the question layer: false when the user answers "No" and the folder
// stays; true when it may be replaced, or is not there. For a folder reached through a link, which
// is written into (reached_through_link), the question says what happens there instead:
// "Over write <own_files> in <the folder it leads to> ?", everything else there staying.
// `own_files` names what the job writes as the user knows it: "the JPEGs of p11.pdf".
bool output_folder_may_be_replaced(const QFileInfo& folder, const QString& own_files);

// The folder made new without a question: deleted with everything in it when it is there, then
// created.
output_folder replace_output_folder(const QFileInfo& folder);

// A folder reached through a link to a folder (a shop's hot folder, a share) is the user's, as the
// folder a PDF lies in is: a job writes its new files into it, each in place of its earlier one,
// and keeps the folder itself (its inode, owner, group and mode) and every other file in it. Only
// a folder that no link leads to is replaced whole, by a staged_output_folder.
bool reached_through_link(const QFileInfo& folder);

// What runs of this program that ended before renaming them left in `folder` of the files a job
// writes there, `names` as the user sees them (remove_abandoned_temporaries).
void remove_abandoned_temporaries_of(const QFileInfo& folder, const QStringList& names);

// The folder a job's new files go to, as the user is shown it: for one reached through a link, the
// folder the link leads to, which is the one that takes or refuses them.
QString folder_written(const QFileInfo& folder);

// Why a job's new files cannot go to the folder, told before anything is asked: a file
// (or a link to one) in its place, which only a folder may take and which stays as it is, or a link
// whose folder is not there (an unmounted share), which stays a link. Nothing for a folder, a link
// to one, or nothing of its name.
std::optional<QString> folder_refusal(const QFileInfo& folder);

// A folder's new files written beside it, in a hidden folder of the same parent, that take the
// folder's place only once complete: until put_in_place() the folder is left exactly as it was,
// and new files not put in place are deleted with this object. For a folder of its own or none
// yet: one reached through a link is written into instead (reached_through_link).
// The hidden folder carries a marker naming the folder it is for and the machine it is written
// on, and is locked (flock) while its object lives. A run that ended without deleting it (a crash,
// a power cut) leaves it behind: the next one for the same folder on the same machine deletes it,
// but only when it bears that marker and no one holds its lock, so a user's folder of a like name
// and one that another job is still writing are left alone.
class staged_output_folder {
public:
    explicit staged_output_folder(const QFileInfo& folder);
    ~staged_output_folder();
    staged_output_folder(const staged_output_folder&) = delete;
    staged_output_folder& operator=(const staged_output_folder&) = delete;

    // Empty once the hidden folder is made; else "Unable to create <folder>", or "Unable to replace
    // <folder>" when it is there, and the reason.
    const QString& problem() const { return problem_; }
    // Where the new files are written.
    const QString& path() const { return path_; }
    // The folder (or anything of its name) was there when the new files were begun.
    bool replaces_earlier() const { return earlier_; }
    // Whether a run's new files are to take the folder's place: the run reached its end and wrote
    // every file, or had no earlier folder to keep, whose files then stay as in any other folder.
    bool takes_run(bool ran_to_end, bool every_file_written) const {
        return ran_to_end && (every_file_written || !earlier_);
    }
    // The new files become the folder and the earlier one is deleted. On failure the reason, with
    // the folder as it was.
    std::optional<QString> put_in_place();
    // Empty unless the earlier folder, moved aside by put_in_place(), could not be deleted whole:
    // then "Unable to delete <where it lies>" and the reason.
    const QString& leftover() const { return leftover_; }

private:
    std::error_code make_hidden_folder();

    QString shown_;      // the folder as the user named it, for messages
    QFileInfo folder_;   // where the new files go: the folder, or where its link leads
    bool earlier_ = false;
    QString path_;
    int lock_ = -1;      // the hidden folder, held open and locked
    bool placed_ = false;
    QString problem_;
    QString leftover_;
};

// "The earlier JPEG files in <folder> were kept.": told when a run left an earlier folder as it was.
QString earlier_jpegs_kept(const QFileInfo& folder);

// The first of `files` that lies anywhere inside `folder` (links followed where the paths exist),
// or nullopt: a folder a job replaces must not hold what it reads.
std::optional<QString> file_inside(const QString& folder, const QStringList& files);

// Why the folder must not be replaced: an input of the job lies inside it (links resolved) and
// would be deleted with it. Nothing when none does or the folder is not there.
std::optional<QString> input_inside_folder(const QFileInfo& folder, const QList<QFileInfo>& inputs);

#pragma once
// A print shop's hot folder, which a job's output folder may be a link to, and the hidden files a
// killed run leaves among a user's JPEGs: for the tests of what a job keeps of either.
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <sys/stat.h>

// What makes a folder the one the shop set up, beyond its files: a RIP of the shop's group that
// removes what it printed, and a watcher on the folder, need all of it unchanged.
struct folder_identity {
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;  // with the set-group-id bit
    uid_t owner = 0;
    gid_t group = 0;
    bool operator==(const folder_identity&) const = default;
};

inline folder_identity identity_of(const QString& folder) {
    struct stat entry {};
    if (::stat(QFile::encodeName(folder).constData(), &entry) != 0) return {};
    return {entry.st_dev, entry.st_ino, static_cast<mode_t>(entry.st_mode & 07777), entry.st_uid, entry.st_gid};
}

// Group-writable and set-group-id, as a shop shares its hot folder with its RIP; false when the
// mode cannot be set.
inline bool share_with_group(const QString& folder) {
    return ::chmod(QFile::encodeName(folder).constData(), 02775) == 0;
}

// The number of a process that ran and has ended, as a killed run's has; 0 when none could run.
inline qint64 ended_process() {
    QProcess run;
    run.start(QStringLiteral("true"), {});
    if (!run.waitForStarted(60000)) return 0;
    const qint64 pid = run.processId();
    return run.waitForFinished(60000) ? pid : 0;
}

// The ways a job's output folder reaches a shop's hot folder: a link naming it by its whole path
// or from where the link lies, and a hot folder whose parent takes no new entry (a share mounted
// read-only above it).
struct linked_folder_case {
    const char* why;
    bool relative;
    bool parent_read_only;
};
inline constexpr linked_folder_case linked_folder_cases[] = {
    {"whole path", false, false},
    {"from the link", true, false},
    {"read-only parent", false, true},
};

// Makes `link` a link to the hot folder `hot`, which lies at `hot_from_link` from the link's
// folder; what the link holds, to compare once the job has run.
inline std::filesystem::path link_to_hot_folder(const linked_folder_case& c, const QString& hot,
                                                const char* hot_from_link, const QString& link) {
    const std::filesystem::path target =
        c.relative ? std::filesystem::path(hot_from_link) : std::filesystem::path(hot.toStdString());
    std::filesystem::create_directory_symlink(target, link.toStdString());
    return target;
}

// Whether a process other than this one finds the file locked, as a run on another machine of a
// shared disk would: flock(1) asked for the lock without waiting.
inline bool locked_for_others(const QString& file) {
    QProcess flock;
    flock.start(QStringLiteral("flock"), {"--nonblock", "--exclusive", "--conflict-exit-code", "3", file, "true"});
    return flock.waitForFinished(60000) && flock.exitStatus() == QProcess::NormalExit && flock.exitCode() == 3;
}

// The clean-up's program and arguments, started in a process-number space of its own by unshare.
inline QStringList other_machine_clean_up_in_a_space_of_its_own(const QStringList& arguments) {
    return QStringList{"--pid", "--fork", "--map-root-user", QString::fromUtf8(ZADUV_OTHER_MACHINE_CLEAN_UP)} + arguments;
}

// The clean-up of a second run on another machine, which sees none of this machine's processes,
// for the temporaries of files of these names in `folder`; false when no process-number space of
// its own could be made for it here.
inline bool clean_up_from_another_machine(const QString& folder, const QStringList& names) {
    QProcess run;
    run.start(QStringLiteral("unshare"), other_machine_clean_up_in_a_space_of_its_own(QStringList{folder} + names));
    return run.waitForFinished(60000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

// The clean-up of runs on another machine sweeping `folder` for the temporaries of files of these
// names, again and again from its start until stop(), as a shop's other machines starting runs
// into a shared folder would.
class clean_up_sweeping_from_another_machine {
public:
    clean_up_sweeping_from_another_machine(const QString& folder, const QStringList& names) {
        run_.start(QStringLiteral("unshare"),
                   other_machine_clean_up_in_a_space_of_its_own(QStringList{"--sweeping", folder} + names));
        while (run_.waitForReadyRead(60000))
            if (run_.readAllStandardOutput().contains("sweeping")) {
                sweeping_ = true;
                break;
            }
    }
    ~clean_up_sweeping_from_another_machine() { stop(); }
    clean_up_sweeping_from_another_machine(const clean_up_sweeping_from_another_machine&) = delete;
    clean_up_sweeping_from_another_machine& operator=(const clean_up_sweeping_from_another_machine&) = delete;

    // False when no process-number space of its own could be made for it here.
    bool sweeping() const { return sweeping_; }
    // True when it swept to the end, ended by its input closing.
    bool stop() {
        if (run_.state() == QProcess::NotRunning) return false;
        run_.closeWriteChannel();
        return run_.waitForFinished(60000) && run_.exitStatus() == QProcess::NormalExit && run_.exitCode() == 0;
    }

private:
    QProcess run_;
    bool sweeping_ = false;
};

// What may lie where a job's output folder goes and takes no files (a file of the user's, a link to
// one, an empty file, a link to a share not mounted): the job stops there without a question.
struct not_a_folder_case {
    const char* why;
    const char* link_to;  // where a link in the folder's place leads, from the folder it lies in
    QByteArray bytes;     // of the file in the folder's place, or where the link leads
    bool leads_nowhere;
};
inline const not_a_folder_case not_a_folder_cases[] = {
    {"a file", nullptr, "the user's own file, 34 bytes long", false},
    {"a link to a file", "notes.txt", "the user's own file, 34 bytes long", false},
    {"an empty file", nullptr, "", false},
    {"a link to no folder", "share/hot", "", true},
};

// The one message that stops the job: the folder as the user named it and why, both with native
// separators.
inline QString not_a_folder_message(const not_a_folder_case& c, const QString& folder, const QString& link_target) {
    if (c.leads_nowhere) return "Unable to reach " + folder + "\nThe folder it links to is not there: " + link_target;
    return "Unable to delete " + folder + "\nNot a Directory";
}

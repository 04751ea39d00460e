// A per-face re-run of a 60-face album in a shop's folder, killed with SIGKILL at random moments of
// its last step, where its faces take their places: a kill no test hook places, in a process of its
// own. After each kill another album is run into the folder through the window. The folder must
// then hold the album as it was before the re-run, or as the re-run completed it, with the other
// album's faces beside it, every file byte for byte (hidden ones too) and each face the file it
// should be; the next job's message must say which of the two it made of the cut-off job; and no
// hidden file of the killed job may be left.
//
// The kills are placed by the folder's own events, never by the clock: once the last step's note
// appears, the job is killed after a number of further renames, creates and deletes in the folder,
// drawn at random, so that kills land from the note's first moment to after the record is written.
// Most re-runs write faces byte for byte equal to the earlier ones, as a shop's re-runs do; some
// write faces that differ. The seed is printed with every failure; ZADUV_KILL_SEED replays it.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <algorithm>
#include <csignal>
#include <optional>
#include <random>
#include <set>

#include "album_face_folder_fixture.h"
#include "common/folder_contents.h"

extern char** environ;

namespace {

using folder_state = QMap<QString, QByteArray>;

// Where a job's last step is known to have begun: the note naming every move it makes.
const QString last_step_note = ".zaduv_faces.journal";
// The folder's record of faces, written near the step's end.
const QString face_record = ".zaduv_faces.json";

// Every entry of a folder, hidden ones too, by the SHA-256 of its bytes.
folder_state digests_of(const QString& folder) {
    folder_state digests;
    const folder_state contents = contents_of(folder);
    for (auto entry = contents.begin(); entry != contents.end(); ++entry)
        digests.insert(entry.key(), QCryptographicHash::hash(entry.value(), QCryptographicHash::Sha256).toHex());
    return digests;
}

// The names where two states differ, for a failure a reader can follow.
QString difference(const folder_state& found, const folder_state& expected) {
    QStringList missing, extra, changed;
    for (auto entry = expected.begin(); entry != expected.end(); ++entry)
        if (!found.contains(entry.key())) missing << entry.key();
        else if (found.value(entry.key()) != entry.value()) changed << entry.key();
    for (auto entry = found.begin(); entry != found.end(); ++entry)
        if (!expected.contains(entry.key())) extra << entry.key();
    const auto some = [](const QStringList& names) {
        return names.mid(0, 4).join(", ") + (names.size() > 4 ? QString(" and %1 more").arg(names.size() - 4) : "");
    };
    QStringList said;
    if (!missing.isEmpty()) said << "missing " + some(missing);
    if (!extra.isEmpty()) said << "extra " + some(extra);
    if (!changed.isEmpty()) said << "changed " + some(changed);
    return said.isEmpty() ? "the same" : said.join("; ");
}

std::map<QString, ino_t> inodes_of(const QString& folder, const QStringList& names) {
    std::map<QString, ino_t> inodes;
    for (const QString& name : names) {
        struct stat entry {};
        if (::lstat(QFile::encodeName(folder + "/" + name).constData(), &entry) == 0) inodes[name] = entry.st_ino;
    }
    return inodes;
}

// How a run of the job in its own process ended.
struct job_end {
    bool last_step_begun = false;  // its note appeared in the folder
    bool killed = false;           // ended by the kill, not by itself
    int exit_code = -1;            // where it ended by itself
    int events_in_last_step = 0;   // renames, creates and deletes from the note on, until it ended
    int record_written_at = -1;    // the event of those at which the record took its name
    pid_t pid = 0;
};

// A folder's renames, creates and deletes, as inotify reports them.
class folder_events {
public:
    explicit folder_events(const QString& folder) : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                            IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~folder_events() { ::close(fd_); }
    folder_events(const folder_events&) = delete;
    folder_events& operator=(const folder_events&) = delete;
    int fd() const { return fd_; }
    // Each event waiting, with the name it is about and whether that name came into being.
    void take(const std::function<void(const QString& name, bool appeared)>& seen) {
        alignas(inotify_event) char buffer[64 * 1024];
        ssize_t got = 0;
        while ((got = ::read(fd_, buffer, sizeof buffer)) > 0)
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                seen(QFile::decodeName(event->len ? event->name : ""), event->mask & (IN_CREATE | IN_MOVED_TO));
                at += sizeof(inotify_event) + event->len;
            }
    }

private:
    int fd_;
};

// The per-face job of `arguments` run by the helper program, its output in `log`, `folder`
// watched: from its note's first appearance on, killed with SIGKILL after `kill_after` further
// events of the folder; never killed without.
job_end run_face_job(const QString& folder, const QStringList& arguments, std::optional<int> kill_after,
                     const QString& log) {
    folder_events events(folder);
    std::vector<QByteArray> bytes{ZADUV_ALBUM_FACE_JOB};
    for (const QString& argument : arguments) bytes.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& b : bytes) argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t output;
    posix_spawn_file_actions_init(&output);
    const QByteArray log_path = QFile::encodeName(log);
    posix_spawn_file_actions_addopen(&output, STDOUT_FILENO, log_path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&output, STDOUT_FILENO, STDERR_FILENO);
    job_end end;
    const int spawned = posix_spawn(&end.pid, argv[0], &output, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&output);
    if (spawned != 0) return end;
    // By a descriptor of the process, not its number: a number may be another's once it has ended.
    // Through syscall(): this C library's header declares the calls without C linkage.
    const int process = int(::syscall(SYS_pidfd_open, end.pid, 0));
    const auto kill_when_due = [&] {
        if (end.last_step_begun && kill_after && end.events_in_last_step == *kill_after && !end.killed)
            end.killed = ::syscall(SYS_pidfd_send_signal, process, SIGKILL, nullptr, 0) == 0;
    };
    const auto count = [&](const QString& name, bool appeared) {
        if (end.last_step_begun) ++end.events_in_last_step;
        else end.last_step_begun = appeared && name == last_step_note;
        if (end.last_step_begun && appeared && name == face_record) end.record_written_at = end.events_in_last_step;
        kill_when_due();
    };
    // The child's end is the only way out: a job that hangs is ended by the test's own time limit.
    pollfd watched[] = {{events.fd(), POLLIN, 0}, {process, POLLIN, 0}};
    while (!(watched[1].revents & POLLIN))
        if (::poll(watched, 2, -1) > 0) events.take(count);
        else if (errno != EINTR) break;
    events.take(count);  // what it did before its end was seen
    int status = 0;
    ::waitpid(end.pid, &status, 0);
    ::close(process);
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    end.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return end;
}

// A run of the album again, as the cut-off job runs it: the pictures 1 to `count`, but `dropped`.
struct rerun {
    const char* name;
    int count;
    int dropped;     // 0: none
    const char* look;  // "plain" as the earlier album, or "bordered"
    int rounds;
};
const rerun reruns[] = {
    {"the album run again as it was: every face equal to the earlier one", 60, 0, "plain", 20},
    {"one photo added at the end: the earlier faces equal", 61, 0, "plain", 20},
    {"a border round every picture: every face differs", 60, 0, "bordered", 5},
    {"the second photo dropped: every face but the first under another name", 60, 2, "plain", 5},
};

// What a round may end with, by the folder and the inodes of its faces.
enum class outcome { undone, completed, neither };

const char* name_of(outcome made) {
    return made == outcome::undone ? "undone" : made == outcome::completed ? "completed" : "neither";
}

// The folder as the re-run leaves it complete, with the other album's faces.
struct completed_rerun {
    folder_state folder;
    QStringList faces;
    job_end run;
};

// Where a round's kill falls, by the folder's events from the note on: one round in five as the
// note appears, one in five once the record is written, the others anywhere in the last step.
int kill_point(std::size_t round, const job_end& whole, std::mt19937& random) {
    if (round % 5 == 0) return 0;
    const int from = round % 5 == 1 ? whole.record_written_at : 0;
    return std::uniform_int_distribution<int>(from, whole.events_in_last_step)(random);
}

class album_real_kill : public album_face_folder {
protected:
    void SetUp() override {
        album_face_folder::SetUp();
        for (int k = 1; k <= 61; ++k) pictures << photo(k, QString("card/p%1.jpg").arg(k));
        for (int k : {62, 63}) other << photo(k, QString("other/q%1.jpg").arg(k));
    }
    QStringList pictures_of(const rerun& job) const {
        QStringList chosen = pictures.mid(0, job.count);
        if (job.dropped) chosen.removeAt(job.dropped - 1);
        return chosen;
    }
    job_end run_album(const rerun& job, std::optional<int> kill_after = {}) {
        return run_face_job(out, QStringList{out, job.look} + pictures_of(job), kill_after, path("job.log"));
    }
    QString job_log() const { return QString::fromLocal8Bit(bytes_of(path("job.log"))); }
    void restore(const folder_state& state) {
        empty_out();
        for (auto entry = state.begin(); entry != state.end(); ++entry) write_file(out + "/" + entry.key(), entry.value());
    }
    // The other album, sharing no photo with the first, through the window.
    void run_other_album() {
        window->PushButton9()->click();  // "Clear Saved"
        take_in(other);
        choose_pages("All");
        run();
    }
    QStringList face_names(const rerun& job) const {
        QStringList names;
        const QStringList chosen = pictures_of(job);
        for (int face = 0; face < chosen.size(); ++face)
            names << QString("%1 %2.pdf").arg(face + 1, 2, 10, QChar('0')).arg(QFileInfo(chosen[face]).completeBaseName());
        return names;
    }
    // Every face of the album in its folder, each read by qpdf and drawing the one picture its
    // name says, the other album's two beside them.
    void expect_whole(const rerun& job) {
        face_files expected;
        const QStringList names = face_names(job);
        for (const QString& name : names) expected[name] = {name.section(" p", 1).section('.', 0, 0).toInt()};
        face_files found = faces();
        for (const QString name : {"01 q62.pdf", "02 q63.pdf"}) EXPECT_EQ(found.erase(name), 1u) << name.toStdString();
        EXPECT_EQ(found, expected) << job.name;
    }
    // The folder as it should be after the re-run undone: the other album run through the window
    // after the earlier one.
    folder_state undone_rerun() {
        restore(before);
        run_other_album();
        expect_whole(earlier);
        return digests_of(out);
    }
    completed_rerun completed(const rerun& job) {
        restore(before);
        const job_end whole = run_album(job);
        EXPECT_EQ(whole.exit_code, 0) << job_log().toStdString();
        EXPECT_TRUE(whole.last_step_begun);
        run_other_album();
        expect_whole(job);
        return {digests_of(out), face_names(job), whole};
    }
    // What the folder shows of the cut-off job: its faces all the earlier files, or all the
    // re-run's new ones; by inode, as faces equal byte for byte look the same.
    outcome shown(const folder_state& undone, const completed_rerun& done,
                  const std::map<QString, ino_t>& earlier_inodes) const {
        const folder_state now = digests_of(out);
        std::set<ino_t> earlier_files;
        for (const auto& [name, inode] : earlier_inodes) earlier_files.insert(inode);
        const std::map<QString, ino_t> inodes = inodes_of(out, face_names(earlier) + done.faces);
        const bool all_earlier = std::all_of(earlier_inodes.begin(), earlier_inodes.end(), [&](const auto& face) {
            return inodes.count(face.first) && inodes.at(face.first) == face.second;
        });
        const bool none_earlier = std::none_of(inodes.begin(), inodes.end(), [&](const auto& face) {
            return earlier_files.count(face.second) > 0;
        });
        if (now == undone && all_earlier) return outcome::undone;
        if (now == done.folder && none_earlier) return outcome::completed;
        return outcome::neither;
    }
    QString said(outcome made) const {
        const QString folder = QDir::toNativeSeparators(out);
        return made == outcome::undone
                   ? "A job cut off while moving its faces into " + folder + " was undone: the files it replaced are back."
                   : "A job cut off while moving its faces into " + folder + " was completed: its faces are in place.";
    }
    // What is wrong with the folder and the next job's message after the kill; empty when nothing.
    QString fault_after(const job_end& killed, bool note_left, outcome made) const {
        const QString true_message =
            "2 PDFs created." + (note_left && made != outcome::neither ? "\n" + said(made) : QString());
        const QStringList left = hidden_files_of(killed.pid);
        QStringList faults;
        if (made == outcome::neither || (!note_left && made == outcome::undone))
            faults << QString("the folder is %1").arg(name_of(made));
        if (messages() != true_message) faults << "the next job said: " + QString(messages()).replace('\n', "\n    ");
        if (!left.isEmpty()) faults << "hidden files of the killed job left: " + left.join(", ");
        return faults.join("\n  ");
    }
    QStringList hidden_files_of(pid_t job) const {
        QStringList left;
        for (const QString& name : entries_in(out))
            if (name.startsWith('.') && (name.contains(QString(".%1.").arg(job)) || name.contains(QString("-%1-").arg(job))))
                left << name;
        return left;
    }

    const rerun earlier{"the earlier album", 60, 0, "plain", 0};
    QStringList pictures, other;
    folder_state before;
};

std::uint32_t seed_of_the_run() {
    bool given = false;
    const std::uint32_t seed = qgetenv("ZADUV_KILL_SEED").toUInt(&given);
    return given ? seed : std::random_device{}();
}

TEST_F(album_real_kill, a_re_run_killed_at_random_moments_of_its_last_step_is_settled_by_the_next_job) {
    const std::uint32_t seed = seed_of_the_run();
    SCOPED_TRACE(QString("ZADUV_KILL_SEED=%1").arg(seed).toStdString());
    std::mt19937 random(seed);

    ASSERT_EQ(run_album(earlier).exit_code, 0) << job_log().toStdString();
    before = contents_of(out);
    const folder_state undone = undone_rerun();
    std::vector<completed_rerun> completions;
    std::vector<std::size_t> rounds;
    for (const rerun& job : reruns) {
        completions.push_back(completed(job));
        ASSERT_GT(completions.back().run.record_written_at, 0) << job.name;
        rounds.insert(rounds.end(), std::size_t(job.rounds), completions.size() - 1);
    }
    std::shuffle(rounds.begin(), rounds.end(), random);
    ASSERT_EQ(rounds.size(), 50u);

    const QStringList earlier_faces = face_names(earlier);
    std::map<QString, int> tally;
    for (std::size_t round = 0; round < rounds.size(); ++round) {
        const rerun& job = reruns[rounds[round]];
        const completed_rerun& done = completions[rounds[round]];
        restore(before);
        const std::map<QString, ino_t> earlier_inodes = inodes_of(out, earlier_faces);
        const int kill_after = kill_point(round, done.run, random);
        const job_end end = run_album(job, kill_after);
        ASSERT_TRUE(end.killed ? end.last_step_begun : end.exit_code == 0) << job_log().toStdString();
        const bool note_left = QFileInfo::exists(out + "/" + last_step_note);
        run_other_album();
        const outcome made = shown(undone, done, earlier_inodes);
        const QString fault = fault_after(end, note_left, made);
        ++tally[QString("%1, the note %2, %3%4")
                    .arg(end.killed ? "killed" : "completed before the kill", note_left ? "left" : "gone",
                         name_of(made), fault.isEmpty() ? "" : ", FAILED")];
        if (!fault.isEmpty())
            ADD_FAILURE() << QString("round %1, %2: killed after %3 of %4 events of the last step%5, the note %6\n  %7\n"
                                     "  the folder against undone: %8; against completed: %9")
                                 .arg(round + 1)
                                 .arg(job.name)
                                 .arg(kill_after)
                                 .arg(done.run.events_in_last_step)
                                 .arg(end.killed ? "" : " (it had completed)", note_left ? "left" : "gone", fault,
                                      difference(digests_of(out), undone), difference(digests_of(out), done.folder))
                                 .toStdString();
    }
    for (const auto& [what, count] : tally) std::printf("%3d rounds %s\n", count, qPrintable(what));
}

}  // namespace

// The end of a per-face job in a shop's shared folder, where its faces take their places: a job
// cut off there at every step (a kill, a power cut) is completed or undone by the next job into the
// folder; a folder that cannot exchange two files keeps its faces on a failure as one that can; a
// job waiting for another job's record says so and can be cancelled. Read back after each job:
// every entry of the folder, hidden ones too, byte for byte.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProgressBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <atomic>
#include <csignal>

#include "album_face_folder_fixture.h"
#include "common/folder_contents.h"
#include "pdf/pdf_engine.h"
#include "pdf/replace_file.h"
#include "widgets/job_runner.h"
#include "zaduv/window/album_job_from_window.h"
#include "zaduv/writer/album_last_step.h"
#include "zaduv/writer/album_writer.h"

namespace {

using folder_state = QMap<QString, QByteArray>;

// A process number no process has any longer, as a run killed earlier left in its file names.
pid_t ended_process() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

class album_cut_off : public album_face_folder {
protected:
    void SetUp() override {
        album_face_folder::SetUp();
        for (int k : {1, 2, 3, 4}) first << photo(k, QString("card/p%1.jpg").arg(k));
        for (int k : {5, 6}) second << photo(k, QString("other/q%1.jpg").arg(k));
    }
    void TearDown() override {
        album_last_step_test::cut_off = {};
        folder_calls_test::rename = {};
        album_face_folder::TearDown();
    }
    void new_album(const QStringList& files) {
        window->PushButton9()->click();  // "Clear Saved"
        take_in(files);
        choose_pages("All");
    }
    // The first album in the folder, with a user's hidden files beside it that look like a
    // program's; then the same album in the window, one photo dropped and its pictures made anew,
    // so that every face it writes differs from the earlier one of its name.
    void first_album_then_its_edit() {
        new_album(first);
        run();
        write_file(out + "/.notes.2024.12.part", "the user's notes");
        write_file(out + QString("/.budget.xlsx.%1.3.part").arg(ended_process()), "the user's budget");
        before = contents_of(out);
        drop("p2.jpg");
        type(window->max_res(), "50");
        window->PushButton9()->click();
        edited = job_settings_of(*window);
        edited.zaduv = "p1";  // per-face output: the first picture's name, as the start gives it
    }
    // The edited album's job run as the action button starts it, on an engine of its own, "Yes"
    // answered to removing the earlier faces.
    album_writer_result run_edited(album_writer_callbacks callbacks = {}) {
        pdf_engine engine;
        callbacks.question = [](const QString&) { return true; };
        return album_writer(edited, engine, std::move(callbacks)).run();
    }
    void restore(const folder_state& state) {
        empty_out();
        for (auto entry = state.begin(); entry != state.end(); ++entry) write_file(out + "/" + entry.key(), entry.value());
    }
    // The second album, sharing no photo with the first, run through the window.
    void run_second() {
        new_album(second);
        run();
    }
    QString said(const char* what) const {
        return QString("A job cut off while moving its faces into %1 was %2").arg(QDir::toNativeSeparators(out), what);
    }
    QString waiting() const { return "Waiting for another job writing " + QDir::toNativeSeparators(out) + " …"; }
    QString kept() const { return "The files in " + QDir::toNativeSeparators(out) + " were kept as they were."; }

    QStringList first, second;
    folder_state before;
    album_job_settings edited;
};

// The edited album's job is cut off after each step of its end (its note written, each of its
// three faces moved in, its note of all faces in, each of the three earlier faces removed, the
// record about to be written), a record's temporary of a killed job beside it; then the second
// album is run into the folder. The folder ends as though the edited album's job had never started
// (cut off before every face was in) or had completed (after), with the second album's faces and
// the record to match, and no hidden file of the cut-off job left; the user's stay. The album's
// own next job, cancelled, undoes the cut-off one all the same; a job still holding the record is
// left alone; and a job killed while it wrote its faces aside leaves nothing for good either.
TEST_F(album_cut_off, a_job_cut_off_at_any_step_of_its_end_is_undone_or_completed_by_the_next) {
    first_album_then_its_edit();
    ASSERT_EQ(run_edited().status, "END");
    const folder_state completed = contents_of(out);
    run_second();
    const folder_state expected_completed = contents_of(out);
    restore(before);
    run_second();
    const folder_state expected_undone = contents_of(out);
    ASSERT_NE(expected_completed, expected_undone);

    constexpr int steps = 9;
    constexpr int last_undone = 4;  // the note, then the three faces moved in
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE(step);
        restore(before);
        int done = 0;
        album_last_step_test::cut_off = [&] { return ++done == step; };
        EXPECT_EQ(run_edited().status, "ERROR");
        album_last_step_test::cut_off = {};
        ASSERT_EQ(done, step);
        if (step == steps)
            write_file(out + QString("/..zaduv_faces.json.%1.1.part").arg(ended_process()), "{\"albums\": [");
        ASSERT_NE(contents_of(out), before);
        ASSERT_NE(contents_of(out), completed);
        run_second();
        const bool undone = step <= last_undone;
        EXPECT_EQ(contents_of(out), undone ? expected_undone : expected_completed);
        EXPECT_TRUE(messages().endsWith("\n" + said(undone ? "undone: the files it replaced are back."
                                                           : "completed: its faces are in place.")))
            << messages().toStdString();
    }

    // The edited album's own next job, cancelled at its first face, undoes the cut-off one first:
    // the faces that job replaced are not taken for abandoned temporaries of the cancelled one.
    restore(before);
    int done = 0;
    album_last_step_test::cut_off = [&] { return ++done == 3; };
    run_edited();
    album_last_step_test::cut_off = {};
    std::atomic<bool> cancel{false};
    album_writer_callbacks cancelled_at_first_face;
    cancelled_at_first_face.progress = [&](int pages) { cancel = cancel || pages >= 1; };
    cancelled_at_first_face.cancelled = [&] { return cancel.load(); };
    const album_writer_result cancelled = run_edited(std::move(cancelled_at_first_face));
    EXPECT_EQ(cancelled.message,
              "Process aborted.\n" + said("undone: the files it replaced are back.") + "\n" + kept());
    EXPECT_EQ(contents_of(out), before);

    // A job still moving its faces in (on another machine of the shared disk) holds the record: the
    // next job touches nothing of it, and waits.
    restore(before);
    done = 0;
    album_last_step_test::cut_off = [&] { return ++done == 3; };
    run_edited();
    album_last_step_test::cut_off = {};
    const folder_state cut_off = contents_of(out);
    const int other_job = ::open(QFile::encodeName(out + "/.zaduv_faces.lock").constData(), O_RDWR);
    ASSERT_GE(other_job, 0);
    auto released = qScopeGuard([&] { ::close(other_job); });
    ASSERT_EQ(::flock(other_job, LOCK_EX), 0);
    new_album(second);
    answers.log->messages.clear();
    auto* runner = window->findChild<job_runner*>();
    QSignalSpy idle(runner, &job_runner::idle);
    show_tab_of(window->TabPanel1(), window->action_button());
    QTest::mouseClick(window->action_button(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->progress()->text() == waiting() || !runner->busy(); }, 60000));
    ASSERT_EQ(window->progress()->text(), waiting()) << messages().toStdString();
    folder_state now = contents_of(out);
    // Only hidden files of the waiting job's own beside it.
    now.removeIf([&](auto entry) { return entry.key().startsWith('.') && !cut_off.contains(entry.key()); });
    EXPECT_EQ(now, cut_off);
    released.dismiss();
    ::close(other_job);
    ASSERT_TRUE(!runner->busy() || idle.wait(60000));
    EXPECT_EQ(contents_of(out), expected_undone);

    // A job killed while it wrote its faces aside, of names the next job does not write: its
    // hidden files go, a user's file named like one of them stays.
    restore(before);
    const pid_t killed = ::fork();
    if (killed == 0) {
        job_hidden_files listed(out);
        const QString face = QString(".01 x.pdf.%1.1.part").arg(::getpid());
        listed.add({face, QString(".01 x.pdf.%1.2.part").arg(::getpid())});
        QFile(out + "/" + face).open(QIODevice::WriteOnly);
        ::raise(SIGKILL);
    }
    ASSERT_GT(killed, 0);
    ::waitpid(killed, nullptr, 0);
    ASSERT_EQ(entries_in(out).size(), before.size() + 2);
    const QString look_alike = QString("/.01 x.pdf.%1.1.part").arg(ended_process());
    write_file(out + look_alike, "the user's own");
    run_second();
    folder_state expected = expected_undone;
    expected.insert(look_alike.mid(1), "the user's own");
    EXPECT_EQ(contents_of(out), expected);
}

// Someone's hard links to a file of theirs at the hidden names the edited album's faces would be
// written under, and those under which the files they replace would wait: the job cut off before
// and after every face is in is undone or completed by the next job into the folder, which takes
// none of those links for a file of the cut-off job's; in a folder that cannot exchange two files
// the job completes, each file replaced set aside under a name of its own.
TEST_F(album_cut_off, a_link_at_a_hidden_name_of_a_cut_off_job_stays) {
    first_album_then_its_edit();
    ASSERT_EQ(run_edited().status, "END");
    run_second();
    const folder_state expected_completed = contents_of(out);
    restore(before);
    run_second();
    const folder_state expected_undone = contents_of(out);
    const QByteArray mine = QFile::encodeName(path("mine.txt"));
    write_file(path("mine.txt"), "the customer's own notes.\n");
    // Cut off once the note is written, or once it says every face is in; 0 where it is not cut
    // off but the folder refuses to exchange files.
    for (const int step : {1, 5, 0}) {
        SCOPED_TRACE(step);
        restore(before);
        const std::string probe = temporary_beside((out + "/probe").toStdString()).filename().string();
        const qulonglong next = QString::fromStdString(probe).section('.', -2, -2).toULongLong() + 1;
        QStringList links;
        for (const QString face : {"01 p1.pdf", "02 p3.pdf", "03 p4.pdf"})
            for (qulonglong count = next; count < next + 12; ++count) {
                links << QString(".%1.%2.%3.part").arg(face).arg(::getpid()).arg(count);
                ASSERT_EQ(::link(mine.constData(), QFile::encodeName(out + "/" + links.back()).constData()), 0);
            }
        int done = 0;
        album_last_step_test::cut_off = [&] { return ++done == step; };
        if (step == 0)
            folder_calls_test::rename = [](const char* from, const char* to, unsigned flags) {
                if (!(flags & RENAME_EXCHANGE)) return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
                errno = EINVAL;
                return -1;
            };
        EXPECT_EQ(run_edited().status, step == 0 ? "END" : "ERROR");
        album_last_step_test::cut_off = {};
        folder_calls_test::rename = {};
        run_second();
        folder_state expected = step == 1 ? expected_undone : expected_completed;
        for (const QString& link : links) expected.insert(link, "the customer's own notes.\n");
        EXPECT_EQ(contents_of(out), expected);
        struct stat own {};
        ASSERT_EQ(::stat(mine.constData(), &own), 0);
        EXPECT_EQ(own.st_nlink, 1 + links.size());
        for (const QString& link : links) ASSERT_TRUE(QFile::remove(out + "/" + link));
    }
}

// A folder that cannot exchange two files (many network shares): each file replaced is set aside
// under a hidden name before the face takes its place. The job completes as where files are
// exchanged; a face that cannot be moved in puts every face back, and the message says the folder
// was kept only when it was, else names the face that could not be put back, whose file the next
// job into the folder puts back.
TEST_F(album_cut_off, a_folder_that_cannot_exchange_files_keeps_its_faces_on_a_failure) {
    first_album_then_its_edit();
    ASSERT_EQ(run_edited().status, "END");
    const folder_state completed = contents_of(out);
    restore(before);
    run_second();
    const folder_state second_only = contents_of(out);
    new_album(first);
    drop("p2.jpg");
    type(window->max_res(), "50");

    const QString place = out + "/01 p1.pdf";
    struct Case {
        const char* name;
        const char* failing;  // the face that cannot be moved in; none: every face can
        bool put_back;        // the file the first face replaced can be put back
    };
    const Case cases[] = {
        {"every face can be moved in", nullptr, true},
        {"the last face cannot be moved in", "03 p4.pdf", true},
        {"nor can the first face's file be put back", "03 p4.pdf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restore(before);
        bool first_in = false;  // the first face is in its place: no file goes there again
        folder_calls_test::rename = [&](const char* from, const char* to, unsigned flags) {
            const QString source = QFile::decodeName(from), target = QFile::decodeName(to);
            const bool face_in = source.endsWith(".part") && c.failing && target == out + "/" + c.failing;
            const bool put_back = !c.put_back && first_in && target == place;
            if ((flags & RENAME_EXCHANGE) || face_in || put_back) {
                errno = (flags & RENAME_EXCHANGE) ? EINVAL : EIO;
                return -1;
            }
            const int renamed = ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
            first_in = first_in || (renamed == 0 && target == place);
            return renamed;
        };
        window->PushButton9()->click();
        run();
        folder_calls_test::rename = {};
        if (!c.failing) {
            EXPECT_EQ(contents_of(out), completed);
            continue;
        }
        const QString failed =
            "Unable to write " + QDir::toNativeSeparators(out + "/" + c.failing) + "\nInput/output error\n";
        if (c.put_back) {
            EXPECT_EQ(messages(), failed + kept());
            EXPECT_EQ(contents_of(out), before);
            continue;
        }
        EXPECT_EQ(messages(), failed + "These faces in " + QDir::toNativeSeparators(out) +
                                  " could not be put back as they were: 01 p1.pdf. The files they replaced wait "
                                  "under hidden names for the next job into the folder.");
        EXPECT_FALSE(QFileInfo::exists(place));
        run_second();
        EXPECT_EQ(contents_of(out), second_only);
        EXPECT_TRUE(messages().endsWith("\n" + said("undone: the files it replaced are back.")))
            << messages().toStdString();
        new_album(first);
        drop("p2.jpg");
        type(window->max_res(), "50");
    }
}

// Another job (another program, another machine) holds the folder's record: the job says so in
// the window and moves no face in until it is released; CANCEL ends it while the other job still
// holds the record, with the folder as it was. A job that cannot lock the record at all says that
// the record was not updated.
TEST_F(album_cut_off, a_job_waiting_for_the_record_says_so_and_can_be_cancelled) {
    new_album(first);
    run();
    before = contents_of(out);
    drop("p2.jpg");
    const QString lock = out + "/.zaduv_faces.lock";
    const int other_job = ::open(QFile::encodeName(lock).constData(), O_RDWR);
    ASSERT_GE(other_job, 0);
    auto released = qScopeGuard([&] { ::close(other_job); });
    ASSERT_EQ(::flock(other_job, LOCK_EX), 0);
    auto* runner = window->findChild<job_runner*>();
    const auto start = [&] {
        answers.log->messages.clear();
        window->PushButton9()->click();
        show_tab_of(window->TabPanel1(), window->action_button());
        QTest::mouseClick(window->action_button(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->progress()->text() == waiting() || !runner->busy(); }, 60000));
        ASSERT_EQ(window->progress()->text(), waiting()) << messages().toStdString();
        const auto in_view = [](folder_state state) {
            state.removeIf([](auto entry) { return entry.key().startsWith('.') && entry.key() != ".zaduv_faces.json"; });
            return state;
        };
        EXPECT_EQ(in_view(contents_of(out)), in_view(before)) << "a face moved in while the record was held";
    };
    start();
    QTest::mouseClick(window->PushButton23(), Qt::LeftButton);  // CANCEL
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runner->busy(); }, 60000)) << "the cancel was not seen while waiting";
    EXPECT_EQ(messages(), "Process aborted.\n" + kept());
    EXPECT_EQ(contents_of(out), before);

    start();
    QSignalSpy idle(runner, &job_runner::idle);
    released.dismiss();
    ::close(other_job);
    ASSERT_TRUE(!runner->busy() || idle.wait(60000));
    EXPECT_EQ(messages(), "3 PDFs created.");
    EXPECT_EQ(faces(), face_files({{"01 p1.pdf", {1}}, {"02 p3.pdf", {3}}, {"03 p4.pdf", {4}}}));

    // No lock file can be opened at the lock's name: the faces are written, the record is not.
    const QByteArray record = bytes_of(out + "/.zaduv_faces.json");
    ASSERT_TRUE(QFile::remove(lock));
    ASSERT_TRUE(QDir(out).mkdir(".zaduv_faces.lock"));
    drop("p3.jpg");
    window->PushButton9()->click();
    run();
    EXPECT_EQ(messages(), "2 PDFs created.\nThe record of the faces in " + QDir::toNativeSeparators(out) +
                              " could not be locked and was not updated.");
    EXPECT_EQ(bytes_of(out + "/.zaduv_faces.json"), record);
}

}  // namespace

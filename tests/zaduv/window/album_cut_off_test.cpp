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

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <atomic>
#include <csignal>

#include "album_face_folder_fixture.h"
#include "common/folder_contents.h"
#include "common/fuse_folder.h"
#include "pdf/pdf_engine.h"
#include "pdf/replace_file.h"
#include "widgets/job_runner.h"
#include "zaduv/window/album_job_from_window.h"
#include "zaduv/writer/album_last_step.h"
#include "zaduv/writer/album_writer.h"

namespace {

using folder_state = QMap<QString, QByteArray>;

// A folder that cannot exchange two files (many network shares, FUSE mounts) for the test's stand-in.
void refuse_exchange() {
    folder_calls_test::rename = [](const char* from, const char* to, unsigned flags) {
        if (!(flags & RENAME_EXCHANGE)) return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
        errno = EINVAL;
        return -1;
    };
}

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
    // program's; then the same album in the window, as it was, so that every face it writes is
    // byte for byte the earlier one of its name, or edited: one photo dropped and its pictures
    // made anew, so that every face it writes differs from the earlier one of its name.
    void first_album_then_again(bool edit) {
        new_album(first);
        run();
        write_file(out + "/.notes.2024.12.part", "the user's notes");
        write_file(out + QString("/.budget.xlsx.%1.3.part").arg(ended_process()), "the user's budget");
        before = contents_of(out);
        if (edit) {
            drop("p2.jpg");
            type(window->max_res(), "50");
        }
        window->PushButton9()->click();
        edited = job_settings_of(*window);
        edited.zaduv = "p1";  // per-face output: the first picture's name, as the start gives it
    }
    void first_album_then_its_edit() { first_album_then_again(true); }
    // The folder as the second album leaves it after the album's job had it completed, and had it
    // never started; and how many steps the end of the album's job takes.
    struct next_job_outcomes {
        folder_state completed, undone;
        int steps = 0;
    };
    next_job_outcomes outcomes_of_the_next_job() {
        next_job_outcomes outcomes;
        album_last_step_test::cut_off = [&] { return ++outcomes.steps < 0; };
        EXPECT_EQ(run_edited().status, "END");
        album_last_step_test::cut_off = {};
        run_second();
        outcomes.completed = contents_of(out);
        restore(before);
        run_second();
        outcomes.undone = contents_of(out);
        return outcomes;
    }
    // The album's job from the folder as it was before, cut off after its `step`-th step of its end.
    void cut_off_at(int step) {
        restore(before);
        int done = 0;
        album_last_step_test::cut_off = [&] { return ++done == step; };
        EXPECT_EQ(run_edited().status, "ERROR");
        album_last_step_test::cut_off = {};
        ASSERT_EQ(done, step);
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

// The album's job, its faces byte for byte the earlier ones or all different, is cut off after
// each step of its end (its note written, each face moved in, its note of all faces in, each
// earlier face removed, the record about to be written), a record's temporary of a killed job
// beside it; then the second album is run into the folder. The folder ends as though the album's
// job had never started (cut off before every face was in) or had completed (after), with the
// second album's faces and the record to match, and no hidden file of the cut-off job left; the
// user's stay. So in a folder that exchanges two files, one that refuses to, and one mounted
// through FUSE, as network shares and cloud drives are.
TEST_F(album_cut_off, a_job_cut_off_at_any_step_of_its_end_is_undone_or_completed_by_the_next) {
    enum class folder_kind { exchanges, refuses_exchange, fuse };
    struct Case {
        const char* name;
        bool faces_differ;
        folder_kind folder;
    };
    const Case cases[] = {
        {"faces that differ, files exchanged", true, folder_kind::exchanges},
        {"faces equal to the earlier ones, files exchanged", false, folder_kind::exchanges},
        {"faces that differ, no exchange", true, folder_kind::refuses_exchange},
        {"faces equal to the earlier ones, no exchange", false, folder_kind::refuses_exchange},
        {"faces that differ, a FUSE folder", true, folder_kind::fuse},
        {"faces equal to the earlier ones, a FUSE folder", false, folder_kind::fuse},
    };
    QString not_mounted;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<fuse_folder> mounted;
        out = path(c.name);
        if (c.folder == folder_kind::fuse) {
            mounted.emplace(path(QString(c.name) + " backing"), out);
            not_mounted = mounted->why_not();
            if (!not_mounted.isEmpty()) continue;
        }
        empty_out();
        if (c.folder == folder_kind::refuses_exchange) refuse_exchange();
        first_album_then_again(c.faces_differ);
        const next_job_outcomes next = outcomes_of_the_next_job();
        const int last_undone = 1 + (c.faces_differ ? 3 : 4);  // the note, then each face moved in
        ASSERT_EQ(next.steps, last_undone + 1 + (c.faces_differ ? 3 : 0) + 1);
        for (int step = 1; step <= next.steps; ++step) {
            SCOPED_TRACE(step);
            cut_off_at(step);
            if (step == next.steps)
                write_file(out + QString("/..zaduv_faces.json.%1@%2.1.part")
                                     .arg(ended_process())
                                     .arg(QString::fromStdString(this_writer()).section('@', 1)),
                           "{\"albums\": [");
            ASSERT_NE(contents_of(out), before);
            run_second();
            const bool undone = step <= last_undone;
            EXPECT_EQ(contents_of(out), undone ? next.undone : next.completed);
            EXPECT_TRUE(messages().endsWith("\n" + said(undone ? "undone: the files it replaced are back."
                                                               : "completed: its faces are in place.")))
                << messages().toStdString();
        }
        folder_calls_test::rename = {};
    }
    if (!not_mounted.isEmpty()) GTEST_SKIP() << "no FUSE folder: " << not_mounted.toStdString();
}

// A user saves a face the cut-off job moved in again before the next job, into the same file or
// as a new file in its place: the user's file stays, and the earlier face it replaced, which
// cannot go back, waits under a hidden name that the next job's message names once; the other
// moves are undone, and the jobs after it run as ever.
TEST_F(album_cut_off, a_face_saved_again_before_the_next_job_stays_and_the_file_it_replaced_is_named) {
    struct Case {
        const char* name;
        bool same_file;
        bool exchanges;
    };
    const Case cases[] = {
        {"saved into the same file, files exchanged", true, true},
        {"saved as a new file, files exchanged", false, true},
        {"saved into the same file, no exchange", true, false},
        {"saved as a new file, no exchange", false, false},
    };
    const QByteArray retouched = "%PDF-1.7 the user's retouch\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_out();
        if (!c.exchanges) refuse_exchange();
        first_album_then_its_edit();
        const next_job_outcomes next = outcomes_of_the_next_job();
        cut_off_at(2);  // the note written, the first face moved in
        const QString place = out + "/01 p1.pdf";
        struct stat moved_in {};
        ASSERT_EQ(::stat(QFile::encodeName(place).constData(), &moved_in), 0);
        if (c.same_file) {
            QFile file(place);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(retouched);
        } else {
            write_file(out + "/.user's save", retouched);
            ASSERT_EQ(::rename(QFile::encodeName(out + "/.user's save").constData(), QFile::encodeName(place).constData()), 0);
        }
        struct stat saved {};
        ASSERT_EQ(::stat(QFile::encodeName(place).constData(), &saved), 0);
        ASSERT_EQ(saved.st_ino == moved_in.st_ino, c.same_file);
        run_second();
        folder_state expected = next.undone;
        expected["01 p1.pdf"] = retouched;
        expected[".01 p1.pdf.replaced-1"] = before["01 p1.pdf"];
        EXPECT_EQ(contents_of(out), expected);
        EXPECT_TRUE(messages().endsWith("\n" + said("undone, but for files it replaced that could not be put back, "
                                                    "which wait under hidden names: .01 p1.pdf.replaced-1.")))
            << messages().toStdString();
        run_second();
        EXPECT_EQ(messages(), "2 PDFs created.");
        EXPECT_EQ(contents_of(out), expected);
        folder_calls_test::rename = {};
    }
}

// The album's job cut off after its first face moved in, and its note then edited by hand or cut
// short: the next job takes nothing from it. It keeps the note aside, names it, and removes or
// replaces nothing the note names; the cut-off job's hidden faces go, as those of any ended job.
TEST_F(album_cut_off, a_note_not_as_the_program_writes_it_is_kept_aside_and_acts_on_nothing) {
    first_album_then_its_edit();
    const QString note = out + "/.zaduv_faces.journal";
    const QByteArray mine = "%PDF-1.4 the customer's own\n";
    const QByteArray mine_sha = QCryptographicHash::hash(mine, QCryptographicHash::Sha256).toHex();
    // Every face in, the user's "09 mine.pdf" an earlier face to remove, and the first move's face
    // at a user's hidden file of its kind.
    const auto edited_note = [&](const QString& face_inode, bool inodes_of_earlier) {
        QJsonObject json = QJsonDocument::fromJson(bytes_of(note)).object();
        QJsonObject faces = json["faces"].toObject();
        QJsonArray albums = faces["albums"].toArray();
        QJsonObject earlier = albums[1].toObject();
        earlier["faces"] = QJsonArray{QJsonObject{
            {"name", "09 mine.pdf"}, {"size", QString::number(mine.size())}, {"sha256", QString(mine_sha)}, {"pictures", QJsonArray{}}}};
        albums[1] = earlier;
        faces["albums"] = albums;
        json["faces"] = faces;
        QJsonArray moves = json["moves"].toArray();
        QJsonObject first_move = moves[0].toObject();
        first_move["face_inode"] = face_inode;
        first_move["aside"] = QString(".01 p1.pdf.%1.900.part").arg(first_move["aside"].toString().section('.', -3, -3));
        moves[0] = first_move;
        json["moves"] = moves;
        json["all_in"] = true;
        if (inodes_of_earlier) {
            struct stat own {};
            ::stat(QFile::encodeName(out + "/09 mine.pdf").constData(), &own);
            json["earlier_inodes"] = QJsonArray{QString::number(own.st_ino)};
        } else {
            json.remove("earlier_inodes");
        }
        return QJsonDocument(json).toJson();
    };
    // The note with the file the first face replaced named as `inode`, or not named where undefined.
    const auto with_replaced_inode = [&](const QJsonValue& inode) {
        QJsonObject json = QJsonDocument::fromJson(edited_note("1", true)).object();
        QJsonArray moves = json["moves"].toArray();
        QJsonObject first_move = moves[0].toObject();
        if (inode.isUndefined())
            first_move.remove("replaced_inode");
        else
            first_move["replaced_inode"] = inode;
        moves[0] = first_move;
        json["moves"] = moves;
        return QJsonDocument(json).toJson();
    };
    struct Case {
        const char* name;
        std::function<QByteArray()> note;
    };
    const Case cases[] = {
        {"a face's inode 0, as no version writes", [&] { return edited_note("0", true); }},
        {"a face's inode empty, as only a file replaced may be", [&] { return edited_note("", true); }},
        {"an earlier face's inode missing", [&] { return edited_note("1", false); }},
        {"a replaced file's inode not a number", [&] { return with_replaced_inode("one"); }},
        {"a replaced file's inode a JSON number", [&] { return with_replaced_inode(12345); }},
        {"a replaced file's inode missing", [&] { return with_replaced_inode(QJsonValue::Undefined); }},
        {"a user's file named as a face's hidden name",
         [&] {
             QByteArray edited = edited_note("1", true);
             return edited.replace(".01 p1.pdf.", "09 mine.pdf.");
         }},
        {"cut short", [&] { return bytes_of(note).left(bytes_of(note).size() / 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cut_off_at(2);
        write_file(out + "/09 mine.pdf", mine);
        write_file(out + QString("/.01 p1.pdf.%1.900.part").arg(QString::fromStdString(this_writer())), "the user's hidden look-alike");
        const QJsonArray moves = QJsonDocument::fromJson(bytes_of(note)).object()["moves"].toArray();
        const QByteArray edited = c.note();
        write_file(note, edited);
        // Everything stays but the faces the cut-off job had not moved in, which the list of its
        // hidden files names; the first face stays in its place, the file it replaced beside it.
        folder_state expected = contents_of(out);
        expected.remove(".zaduv_faces.journal");
        expected.insert(".zaduv_faces.damaged-1.journal", edited);
        for (qsizetype move = 1; move < moves.size(); ++move) expected.remove(moves[move]["aside"].toString());
        expected.removeIf([](auto entry) { return entry.key().startsWith(".zaduv_faces.job-"); });
        run_second();
        EXPECT_TRUE(messages().endsWith(
            "\nThe file .zaduv_faces.journal in " + QDir::toNativeSeparators(out) +
            " is no note of this program's and was kept as .zaduv_faces.damaged-1.journal; nothing was moved or "
            "removed by it."))
            << messages().toStdString();
        folder_state now = contents_of(out);
        now.removeIf([](auto entry) { return entry.key().contains(" q"); });  // the second album's faces
        for (folder_state* state : {&now, &expected}) state->remove(".zaduv_faces.json");
        EXPECT_EQ(now, expected);
    }
}

// The edited album's own next job, cancelled at its first face, undoes the cut-off one first: the
// faces that job replaced are not taken for abandoned temporaries of the cancelled one. A job
// still holding the record is left alone; and a job killed while it wrote its faces aside leaves
// nothing for good either.
TEST_F(album_cut_off, a_cut_off_job_is_undone_before_a_cancel_and_left_alone_while_it_holds_the_record) {
    first_album_then_its_edit();
    restore(before);
    run_second();
    const folder_state expected_undone = contents_of(out);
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
        const QString face = QString(".01 x.pdf.%1.1.part").arg(QString::fromStdString(this_writer()));
        QFile(out + "/" + face).open(QIODevice::WriteOnly);
        struct stat made {};
        ::stat(QFile::encodeName(out + "/" + face).constData(), &made);
        listed.add(face, made.st_ino);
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
                links << QString(".%1.%2.%3.part").arg(face).arg(QString::fromStdString(this_writer())).arg(count);
                ASSERT_EQ(::link(mine.constData(), QFile::encodeName(out + "/" + links.back()).constData()), 0);
            }
        int done = 0;
        album_last_step_test::cut_off = [&] { return ++done == step; };
        if (step == 0)
            refuse_exchange();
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
// was kept only when it was, else names the hidden name the file that could not be put back waits
// under, which no later job takes.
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
        // The earlier face waits under a hidden name no clean-up takes, named once; the next job
        // leaves it for the user.
        const QString left = ".01 p1.pdf.replaced-1";
        EXPECT_EQ(messages(), failed + "The files in " + QDir::toNativeSeparators(out) +
                                  " were kept as they were, but for files its faces replaced that could not be put "
                                  "back, which wait under hidden names: " + left + ".");
        EXPECT_FALSE(QFileInfo::exists(place));
        EXPECT_EQ(bytes_of(out + "/" + left), before["01 p1.pdf"]);
        run_second();
        // The record no longer knows the face that is not in its place.
        folder_state expected = second_only, now = contents_of(out);
        expected.remove("01 p1.pdf");
        expected.insert(left, before["01 p1.pdf"]);
        for (folder_state* state : {&now, &expected}) state->remove(".zaduv_faces.json");
        EXPECT_EQ(now, expected);
        EXPECT_EQ(messages(), "2 PDFs created.");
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

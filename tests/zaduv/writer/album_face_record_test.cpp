// The record of per-face files beside them: which recorded album a job's pictures are, and
// which recorded files are still what the job wrote.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "common/pdf_test_support.h"
#include "common/qt_print.h"
#include "zaduv/writer/album_face_record.h"

namespace {

QStringList pictures(const char* prefix, int first, int last) {
    QStringList names;
    for (int k = first; k <= last; ++k) names << QString("/photos/%1%2.jpg").arg(prefix).arg(k);
    return names;
}

// An album is the same album when at least two thirds of the pictures of each are shared: a few
// photos dropped, added or exchanged keep it; a small album made from some photos of a larger
// one, or a second album of the same shoot, is another.
TEST(album_face_record, the_same_album_shares_most_pictures_of_each) {
    album_face_record record;
    record.albums.push_back({pictures("w", 1, 52), {}});
    record.albums.push_back({pictures("h", 1, 4), {}});
    record.albums.push_back({pictures("s", 1, 8), {}});
    record.albums.push_back({pictures("g", 1, 53), {}});
    struct row {
        const char* name;
        QStringList pictures;
        std::optional<std::size_t> album;
    };
    const row rows[] = {
        {"51 of 52: one picture dropped", pictures("w", 2, 52), 0},
        {"ten pictures added", pictures("w", 1, 52) + pictures("x", 1, 10), 0},
        {"five of 52 exchanged", pictures("w", 1, 47) + pictures("x", 1, 5), 0},
        {"the other album", pictures("h", 1, 4), 1},
        {"one of four dropped", pictures("h", 1, 3), 1},
        {"ten of 53: a small copy", pictures("g", 1, 10), std::nullopt},
        {"most pictures dropped", pictures("w", 40, 45), std::nullopt},
        {"two albums of eight sharing five", pictures("s", 1, 5) + pictures("t", 1, 3), std::nullopt},
        {"another album with one picture of the first", pictures("w", 1, 1) + pictures("p", 1, 20), std::nullopt},
        {"half of the other album", pictures("h", 1, 2) + pictures("p", 1, 2), std::nullopt},
        {"no picture", {}, std::nullopt},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(same_album(record, r.pictures), r.album);
    }
}

// A picture is known by what it is: the same file in another folder is the same picture; a file
// of the same name with other content is another.
TEST(album_face_record, a_picture_is_known_by_what_it_is) {
    const pdf_test::scratch_folder scratch;
    const QString folder = QString::fromStdString(scratch.path.string());
    QDir().mkpath(folder + "/stick");
    QDir().mkpath(folder + "/other");
    pdf_test::write_file((folder + "/Bild 01.jpg").toStdString(), "photo one");
    pdf_test::write_file((folder + "/stick/Bild 01.jpg").toStdString(), "photo one");
    pdf_test::write_file((folder + "/other/Bild 01.jpg").toStdString(), "photo 1!!");
    EXPECT_EQ(picture_identity(folder + "/Bild 01.jpg"), picture_identity(folder + "/stick/Bild 01.jpg"));
    EXPECT_NE(picture_identity(folder + "/Bild 01.jpg"), picture_identity(folder + "/other/Bild 01.jpg"));
}

// Two operators share the output folder under their own accounts: the lock file one of them made
// is locked by the other too, so that neither merges the record without it.
TEST(album_face_record, the_lock_another_account_made_is_held_all_the_same) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second account";
    const pdf_test::scratch_folder scratch;
    const QString folder = QString::fromStdString(scratch.path.string());
    std::filesystem::permissions(scratch.path, std::filesystem::perms::all);
    { const face_record_lock made(folder); ASSERT_TRUE(made.held()); }  // by this account, 0644 or less
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        constexpr uid_t nobody = 65534;
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(2);
        const face_record_lock taken(folder);
        ::_exit(taken.held() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A folder whose record another job holds, by a lock of its own on the lock file.
struct record_held_by_another_job {
    const pdf_test::scratch_folder scratch;
    const QString folder = QString::fromStdString(scratch.path.string());
    const QByteArray lock = QFile::encodeName(folder + "/.zaduv_faces.lock");
    int holder = ::open(lock.constData(), O_RDWR | O_CREAT, 0666);
    record_held_by_another_job() { EXPECT_EQ(::flock(holder, LOCK_EX), 0); }
    ~record_held_by_another_job() { release(); }
    void release() {
        if (holder >= 0) ::close(holder);
        holder = -1;
    }
};

// Another job holds the record while this one waits for it: the wait can be given up, and when
// the lock file is replaced meanwhile, the lock taken is the one of the file at the lock's name,
// which a third job locking that file finds taken.
TEST(album_face_record, a_job_waiting_for_the_lock_can_stop_and_takes_the_file_at_its_name) {
    record_held_by_another_job other_job;
    const QString& folder = other_job.folder;
    const QByteArray& lock = other_job.lock;
    {
        int waited = 0;
        const face_record_lock given_up(folder, true, [] { return true; }, [&] { ++waited; });
        EXPECT_FALSE(given_up.held());
        EXPECT_TRUE(given_up.given_up());
        EXPECT_EQ(waited, 1);
    }
    std::promise<void> looked;
    std::atomic<bool> first_look{true};
    std::optional<face_record_lock> taken;
    std::thread waiting([&] {
        taken.emplace(folder, true, [&] {
            if (first_look.exchange(false)) looked.set_value();
            return false;
        });
    });
    ASSERT_EQ(looked.get_future().wait_for(std::chrono::minutes(1)), std::future_status::ready);
    // Replaced by a new file, and the old one then released.
    const QByteArray replacement = QFile::encodeName(folder + "/new lock");
    ::close(::open(replacement.constData(), O_RDWR | O_CREAT, 0666));
    ASSERT_EQ(::rename(replacement.constData(), lock.constData()), 0);
    other_job.release();
    waiting.join();
    ASSERT_TRUE(taken->held());
    const int third_job = ::open(lock.constData(), O_RDWR);
    ASSERT_GE(third_job, 0);
    EXPECT_NE(::flock(third_job, LOCK_EX | LOCK_NB), 0) << "the lock taken is not the file at the lock's name";
    taken.reset();
    EXPECT_EQ(::flock(third_job, LOCK_EX | LOCK_NB), 0);
    ::close(third_job);
}

// The lock file of the job holding the record is deleted, or another put at its name, while this
// job waits: it goes on waiting for the job holding it, which may still be merging the record,
// rather than lock the new file at once and merge beside it; once that job ends it takes the lock
// of the file at the name.
TEST(album_face_record, a_job_waits_for_the_holder_whatever_becomes_of_its_lock_file) {
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "deleted");
        record_held_by_another_job holder;
        const QString& folder = holder.folder;
        const QByteArray& lock = holder.lock;
        std::atomic<int> looks{0};
        std::atomic<bool> returned{false};
        std::optional<face_record_lock> taken;
        std::thread waiting([&] {
            taken.emplace(folder, true, [&] {
                ++looks;
                return false;
            });
            returned = true;
        });
        while (looks == 0) std::this_thread::yield();
        if (replaced) {
            const QByteArray other = QFile::encodeName(folder + "/other lock");
            ::close(::open(other.constData(), O_RDWR | O_CREAT, 0666));
            ASSERT_EQ(::rename(other.constData(), lock.constData()), 0);
        } else {
            ASSERT_EQ(::unlink(lock.constData()), 0);
        }
        // Two more looks: the file at the name has been tried since.
        const int seen = looks;
        while (looks < seen + 2 && !returned) std::this_thread::yield();
        EXPECT_FALSE(returned) << "the lock was taken while the job holding the record still ran";
        holder.release();
        waiting.join();
        ASSERT_TRUE(taken->held());
        const int another_job = ::open(lock.constData(), O_RDWR);
        ASSERT_GE(another_job, 0);
        EXPECT_NE(::flock(another_job, LOCK_EX | LOCK_NB), 0) << "the lock taken is not the file at the lock's name";
        taken.reset();
        ::close(another_job);
    }
}

// A file is the job's own only while it is what the job wrote, in the folder; the record read back
// holds what was written.
TEST(album_face_record, a_face_is_the_jobs_own_while_it_is_as_written) {
    const pdf_test::scratch_folder scratch;
    const QString folder = QString::fromStdString(scratch.path.string());
    const QString face = folder + "/01 p1.pdf";
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(face, "%PDF-1.4 a face");
    album_face_record record;
    record.albums.push_back({{"/photos/p1.jpg"}, {fingerprint_face(face, "01 p1.pdf", {"/photos/p1.jpg|1|1"})}});
    ASSERT_EQ(write_face_record(folder, record), "");
    const album_face_record read = read_face_record(folder).record;
    ASSERT_EQ(read.albums.size(), 1u);
    const recorded_face& recorded = read.albums[0].faces.at(0);
    EXPECT_EQ(recorded.name, "01 p1.pdf");
    EXPECT_EQ(recorded.pictures, QStringList{"/photos/p1.jpg|1|1"});
    EXPECT_TRUE(still_as_written(folder, recorded));

    write(face, "%PDF-1.4 a fac3");  // the same size, other bytes
    EXPECT_FALSE(still_as_written(folder, recorded));
    recorded_face outside = recorded;
    outside.name = "../" + QDir(folder).dirName() + "/01 p1.pdf";
    write(face, "%PDF-1.4 a face");
    EXPECT_TRUE(still_as_written(folder, recorded));
    EXPECT_FALSE(still_as_written(folder, outside)) << "a name leading out of the folder";
    ASSERT_TRUE(QFile::remove(face));
    EXPECT_FALSE(still_as_written(folder, recorded));

    write(folder + "/.zaduv_faces.json", "not a record");
    EXPECT_EQ(read_face_record(folder).found, face_record_reading::outcome::damaged);
}

// The question names the files, the first five of a longer list.
TEST(album_face_record, the_question_names_the_earlier_faces) {
    EXPECT_EQ(earlier_faces_question({"003 Bild 01_1.pdf"}),
              "The output folder holds 1 PDF of an earlier job of this album that this job does not write again "
              "(003 Bild 01_1.pdf). Remove it once the job is complete ?");
    EXPECT_EQ(earlier_faces_question({"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf", "f.pdf", "g.pdf"}),
              "The output folder holds 7 PDFs of an earlier job of this album that this job does not write again "
              "(a.pdf, b.pdf, c.pdf, d.pdf, e.pdf and 2 more). Remove them once the job is complete ?");
}

// A record names a face only by a PDF's name the user sees in the folder: never the program's own
// files beside the faces, a temporary, or anything outside the folder.
TEST(album_face_record, only_a_visible_pdf_in_the_folder_is_a_face) {
    struct row {
        const char* name;
        bool face;
    };
    const row rows[] = {
        {"01 p1.pdf", true},
        {"02 Bild 01.PDF", true},
        {".zaduv_faces.json", false},
        {".zaduv_faces.lock", false},
        {".zaduv_faces.damaged-2.json", false},
        {".01 p1.pdf.4242.1.part", false},
        {".hidden.pdf", false},
        {"../other/01 p1.pdf", false},
        {"sub/01 p1.pdf", false},
        {"back\\slash.pdf", false},
        {"notes.txt", false},
    };
    for (const row& r : rows) {
        EXPECT_EQ(face_path("/shop/out", r.name).has_value(), r.face) << r.name;
        EXPECT_EQ(is_face_name(r.name), r.face) << r.name;
    }
}

// A record read once is read again whenever its file is another: replaced whole, as every job
// writes it, or edited in place by hand to another length.
TEST(album_face_record, a_record_is_read_again_once_its_file_changed) {
    const pdf_test::scratch_folder scratch;
    const QString folder = QString::fromStdString(scratch.path.string());
    const auto record_of_face = [](const char* name) {
        album_face_record record;
        record.albums.push_back({{"/photos/p1.jpg"}, {{name, 10, "digest", {"/photos/p1.jpg|1|1"}}}});
        return record;
    };
    const auto face_read = [](face_record_reader& reader) {
        const face_record_reading& reading = reader.read();
        return reading.found == face_record_reading::outcome::read ? reading.record.albums.at(0).faces.at(0).name
                                                                  : QString();
    };
    face_record_reader reader(folder);
    EXPECT_EQ(reader.read().found, face_record_reading::outcome::none);
    ASSERT_EQ(write_face_record(folder, record_of_face("01 p1.pdf")), "");
    EXPECT_EQ(face_read(reader), "01 p1.pdf");
    EXPECT_EQ(face_read(reader), "01 p1.pdf");
    ASSERT_EQ(write_face_record(folder, record_of_face("02 p1.pdf")), "");  // the same length
    EXPECT_EQ(face_read(reader), "02 p1.pdf");
    QFile file(folder + "/.zaduv_faces.json");
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray edited = file.readAll().replace("02 p1.pdf", "02 p1 edited.pdf");
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(edited), edited.size());
    file.close();
    EXPECT_EQ(face_read(reader), "02 p1 edited.pdf");
    ASSERT_TRUE(QFile::remove(folder + "/.zaduv_faces.json"));
    EXPECT_EQ(reader.read().found, face_record_reading::outcome::none);
}

// The questions about another album's files name them as the question about earlier faces does.
TEST(album_face_record, the_questions_about_other_files_name_them) {
    EXPECT_EQ(album_sharing_photos_question({"02 p1.pdf"}, 1, 2),
              "The output folder holds 1 PDF of an album sharing 1 of its 2 photos with this one (02 p1.pdf). "
              "Remove it once the job is complete ?");
    EXPECT_EQ(album_sharing_photos_question({"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf", "f.pdf"}, 5, 53),
              "The output folder holds 6 PDFs of an album sharing 5 of its 53 photos with this one (a.pdf, b.pdf, "
              "c.pdf, d.pdf, e.pdf and 1 more). Remove them once the job is complete ?");
    EXPECT_EQ(files_under_written_names_question({"02 p2.pdf"}),
              "The output folder holds 1 file under a name this job writes (02 p2.pdf). Replace it with this "
              "album's face ?");
}

}  // namespace

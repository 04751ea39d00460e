// A shop's shared output folder written face by face through the window: several albums of one
// customer, the same photos brought again from another folder, a job that does not complete,
// two jobs at once and a record beside the faces that is damaged or no file. Read back after
// every job: the pictures each PDF draws, and every file, hidden ones too, by its SHA-256.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <atomic>
#include <csignal>
#include <memory>
#include <optional>

#include "album_face_folder_fixture.h"
#include "common/folder_refusing_calls.h"
#include "common/fifo_watch.h"
#include "common/folder_contents.h"
#include "common/fuse_folder.h"
#include "common/file_size_limit.h"
#include "common/open_file_limit.h"
#include "common/read_only_folder.h"
#include "pdf/pdf_engine.h"
#include "pdf/replace_file.h"
#include "widgets/job_runner.h"
#include "zaduv/window/album_job_from_window.h"
#include "zaduv/writer/album_last_step.h"
#include "zaduv/writer/album_writer.h"

namespace {

const QString record = ".zaduv_faces.json";

class album_shared_folder : public album_face_folder {
protected:
    // The photos `numbers` (see photo()) named "<prefix><k>.jpg" in `folder`.
    QStringList photos(const QString& folder, const QString& prefix, const QList<int>& numbers) {
        QStringList files;
        for (int k : numbers) files << photo(k, QString("%1/%2%3.jpg").arg(folder, prefix).arg(k));
        return files;
    }
    // A new album in the window, laid out and pointed at `out`.
    void new_album(const QStringList& files) {
        window->PushButton9()->click();  // "Clear Saved"
        take_in(files);
        choose_pages("All");
    }
    // Every entry of `out`, hidden ones too, by its SHA-256, or what it is when it is no file.
    std::map<QString, QString> everything() const {
        std::map<QString, QString> entries;
        const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        for (const QString& name : QDir(out).entryList(all)) {
            const QFileInfo info(out + "/" + name);
            if (info.isSymLink()) entries[name] = "link to " + info.symLinkTarget();
            else if (!info.isFile()) entries[name] = "no file";
            else entries[name] = QCryptographicHash::hash(QByteArray::fromStdString(pdf_test::read_file(
                                                              info.filePath().toStdString())),
                                                          QCryptographicHash::Sha256).toHex();
        }
        return entries;
    }
    // A picture of noise, whose data no compression makes small.
    QByteArray noisy_jpeg() {
        ensure_magick();
        Magick::Image image{Magick::Geometry{480, 240}, Magick::Color{"grey"}};
        image.addNoise(Magick::ImpulseNoise);
        image.resolutionUnits(Magick::PixelsPerInchResolution);
        image.density(Magick::Geometry(300, 300));
        return QByteArray::fromStdString(encoded_image(image, "JPEG"));
    }
    // The job the action button starts, run on an engine of its own with `callbacks`, so that the
    // test can act at a chosen face of it.
    album_writer_result run_as_started(album_writer_callbacks callbacks) {
        album_job_settings job = job_settings_of(*window);
        job.zaduv = QFileInfo(job.files.value(0)).completeBaseName();  // per-face output: the first picture's name
        pdf_engine engine;
        return album_writer(job, engine, std::move(callbacks)).run();
    }
    QString kept() const { return "The files in " + QDir::toNativeSeparators(out) + " were kept as they were."; }
    // Waits until `count` faces are written aside whole, under hidden names, each ending as a PDF
    // does: faces are written on threads of their own while the next are laid out.
    bool faces_written_aside(qsizetype count) const {
        return QTest::qWaitFor([&] {
            const QStringList aside = QDir(out).entryList({".*.part"}, QDir::Files | QDir::Hidden);
            return count == std::count_if(aside.begin(), aside.end(), [&](const QString& name) {
                       return pdf_test::read_file((out + "/" + name).toStdString()).ends_with("%%EOF\n");
                   });
        }, 60000);
    }
    QString note_not_recognised() const {
        return "The earlier faces in " + QDir::toNativeSeparators(out) +
               " could not be recognised and were left as they are.";
    }
};

// The customer brings the album again on a new stick, one photo left out: the photos are the same
// photos wherever they lie, so the album is the same album, asked about once, and the folder ends
// with its new faces only.
TEST_F(album_shared_folder, the_album_brought_again_from_another_folder_is_the_same_album) {
    struct Case {
        const char* name;
        int left_out;
        face_files again;
        const char* question;
        bool folder_renamed = false;  // else the photos are copied to a new stick
    };
    const Case cases[] = {
        {"the first photo left out, the photos copied to another folder", 1,
         {{"01 Bild 2.pdf", {2}}, {"02 Bild 3.pdf", {3}}, {"03 Bild 4.pdf", {4}}},
         "The output folder holds 4 PDFs of an earlier job of this album that this job does not write again "
         "(01 Bild 1.pdf, 02 Bild 2.pdf, 03 Bild 3.pdf, 04 Bild 4.pdf). Remove them once the job is complete ?"},
        {"the first photo left out, the photos' folder renamed", 1,
         {{"01 Bild 2.pdf", {2}}, {"02 Bild 3.pdf", {3}}, {"03 Bild 4.pdf", {4}}},
         "The output folder holds 4 PDFs of an earlier job of this album that this job does not write again "
         "(01 Bild 1.pdf, 02 Bild 2.pdf, 03 Bild 3.pdf, 04 Bild 4.pdf). Remove them once the job is complete ?",
         true},
        {"a photo in the middle left out", 3,
         {{"01 Bild 1.pdf", {1}}, {"02 Bild 2.pdf", {2}}, {"03 Bild 4.pdf", {4}}},
         "The output folder holds 2 PDFs of an earlier job of this album that this job does not write again "
         "(03 Bild 3.pdf, 04 Bild 4.pdf). Remove them once the job is complete ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_out();
        new_album(photos("card", "Bild ", {1, 2, 3, 4}));
        run();
        ASSERT_EQ(faces(), face_files({{"01 Bild 1.pdf", {1}}, {"02 Bild 2.pdf", {2}}, {"03 Bild 3.pdf", {3}},
                                       {"04 Bild 4.pdf", {4}}}));
        QList<int> brought = {1, 2, 3, 4};
        brought.removeAll(c.left_out);
        QDir(path("stick")).removeRecursively();
        QStringList again;
        if (c.folder_renamed) {
            ASSERT_TRUE(QDir().rename(path("card"), path("stick")));
            for (int k : brought) again << path(QString("stick/Bild %1.jpg").arg(k));
        } else {
            again = photos("stick", "Bild ", brought);
        }
        new_album(again);
        run();
        EXPECT_EQ(answers.log->questions, QStringList{c.question});
        EXPECT_EQ(messages(), "3 PDFs created.");
        EXPECT_EQ(faces(), c.again);
    }
}

// A small copy made from some photos of an album, or a second album of the same shoot, is another
// album: its faces are never offered for removal as this album's. Where it writes a name that
// another album's face bears, it asks first, saying whose they are: "Yes" replaces those faces and
// no other; "No" ends the job with nothing written. Its other faces are asked about as an album
// sharing photos with this one: "No" keeps them.
TEST_F(album_shared_folder, another_album_is_never_taken_for_this_one) {
    struct Case {
        const char* name;
        QList<int> first, second;  // the photos "s<k>.jpg" of a shoot, and "t<k>.jpg" from 9 on
        bool answer;
        QStringList questions;
        face_files second_faces;  // the faces of the second album in the folder afterwards
    };
    const Case cases[] = {
        {"a copy of two of six photos", {1, 2, 3, 4, 5, 6}, {1, 3}, true,
         {"The output folder holds 1 PDF of another album under a name this job writes (01 s1.pdf). Replace it with "
          "this album's face ?",
          "The output folder holds 5 PDFs of an album sharing 2 of its 6 photos with this one (02 s2.pdf, 03 s3.pdf, "
          "04 s4.pdf, 05 s5.pdf, 06 s6.pdf). Remove them once the job is complete ?"},
         {{"01 s1.pdf", {1}}, {"02 s3.pdf", {3}}}},
        {"two albums of eight sharing five", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 9, 10, 11}, false,
         {"The output folder holds 5 PDFs of another album under names this job writes (01 s1.pdf, 02 s2.pdf, "
          "03 s3.pdf, 04 s4.pdf, 05 s5.pdf). Replace them with this album's faces ?"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_out();
        const auto named = [this](const QList<int>& numbers) {
            QStringList files;
            for (int k : numbers) files << photo(k, QString("shoot/%1%2.jpg").arg(k < 9 ? "s" : "t").arg(k));
            return files;
        };
        new_album(named(c.first));
        run();
        const std::map<QString, QString> first = contents(out), first_entries = everything();
        new_album(named(c.second));
        answers.log->answers = {c.answer, false};
        run();
        EXPECT_EQ(answers.log->questions, c.questions);
        const face_files after = faces();
        const std::map<QString, QString> now = contents(out);
        if (!c.answer) {
            EXPECT_EQ(messages(), "Job Aborted by user.");
            EXPECT_EQ(everything(), first_entries);
            continue;
        }
        // The first album's faces under other names stay byte for byte.
        for (const auto& [name, sha] : first)
            if (!c.second_faces.contains(name))
                EXPECT_EQ(now.count(name) ? now.at(name) : "(removed)", sha) << name.toStdString();
        for (const auto& [name, pictures] : c.second_faces) EXPECT_EQ(after.at(name), pictures) << name.toStdString();
        EXPECT_EQ(now.size(), first.size() + c.second_faces.size() - 1);
    }
}

// A recorded album that shares photos with this one but is not taken for it (the customer's photos
// chosen again: new ones in front, some dropped) is asked about once before anything is written,
// "No" the default: "No" keeps its faces and the job runs; "Yes" leaves the folder with this
// album's faces only, no photo printed twice, and the record with this album alone.
TEST_F(album_shared_folder, an_album_sharing_photos_is_asked_about) {
    const QString front = photo(9, "covers/def_front.jpg"), back = photo(10, "covers/def_back.jpg");
    struct Case {
        const char* name;
        bool covers;
        QList<int> first, second;  // the photos "p1" to "p5", and "n1" to "n3" as 6 to 8
        QStringList questions;     // before the second album, the last about the album sharing photos
        face_files second_faces;
    };
    const Case cases[] = {
        {"five photos, then three new ones in front of them", false, {1, 2, 3, 4, 5}, {6, 7, 8, 1, 2, 3, 4, 5},
         {"The output folder holds 5 PDFs of an album sharing 5 of its 5 photos with this one (01 p1.pdf, 02 p2.pdf, "
          "03 p3.pdf, 04 p4.pdf, 05 p5.pdf). Remove them once the job is complete ?"},
         {{"01 n1.pdf", {6}}, {"02 n2.pdf", {7}}, {"03 n3.pdf", {8}}, {"04 p1.pdf", {1}}, {"05 p2.pdf", {2}},
          {"06 p3.pdf", {3}}, {"07 p4.pdf", {4}}, {"08 p5.pdf", {5}}}},
        {"two photos with covers, then the second alone", true, {1, 2}, {2},
         {"The output folder holds 1 PDF of another album under a name this job writes (01 def_front.pdf). Replace it "
          "with this album's face ?",
          "The output folder holds 3 PDFs of an album sharing 1 of its 2 photos with this one (02 p1.pdf, 03 p2.pdf, "
          "04 def_back.pdf). Remove them once the job is complete ?"},
         {{"01 def_front.pdf", {9}}, {"02 p2.pdf", {2}}, {"03 def_back.pdf", {10}}}},
        {"four photos with covers, two dropped", true, {1, 2, 3, 4}, {1, 2},
         {"The output folder holds 3 PDFs of another album under names this job writes (01 def_front.pdf, 02 p1.pdf, "
          "03 p2.pdf). Replace them with this album's faces ?",
          "The output folder holds 3 PDFs of an album sharing 2 of its 4 photos with this one (04 p3.pdf, 05 p4.pdf, "
          "06 def_back.pdf). Remove them once the job is complete ?"},
         {{"01 def_front.pdf", {9}}, {"02 p1.pdf", {1}}, {"03 p2.pdf", {2}}, {"04 def_back.pdf", {10}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_out();
        const auto album = [&](const QList<int>& numbers) {
            QStringList files;
            for (int k : numbers) files << photo(k, QString("card/%1%2.jpg").arg(k <= 5 ? "p" : "n").arg(k <= 5 ? k : k - 5));
            window->PushButton9()->click();
            window->set_default_page_file(true, c.covers ? front : QString());
            window->set_default_page_file(false, c.covers ? back : QString());
            take_in(files, c.covers ? "Default+Default" : "Add Blank/Default");
            choose_pages("All");
        };
        album(c.first);
        run();
        const face_files first = faces();
        const std::map<QString, QString> first_files = contents(out);

        album(c.second);
        answers.log->answers.assign(c.questions.size() - 1, true);
        answers.log->answers.push_back(false);
        run();
        EXPECT_EQ(answers.log->questions, c.questions);
        EXPECT_EQ(answers.log->questions_defaulting_no, c.questions);
        EXPECT_EQ(messages(), QString("%1 PDFs created.").arg(c.second_faces.size()));
        face_files both = c.second_faces;
        both.insert(first.begin(), first.end());
        EXPECT_EQ(faces(), both);
        const std::map<QString, QString> kept = contents(out);
        for (const auto& [name, sha] : first_files)
            if (!c.second_faces.contains(name)) EXPECT_EQ(kept.at(name), sha) << name.toStdString();

        window->PushButton9()->click();
        run();
        EXPECT_EQ(answers.log->questions, QStringList{c.questions.last()});
        EXPECT_EQ(faces(), c.second_faces);
        const QJsonDocument written = QJsonDocument::fromJson(
            QByteArray::fromStdString(pdf_test::read_file((out + "/" + record).toStdString())));
        EXPECT_EQ(written["albums"].toArray().size(), 1);
    }
}

// Before the job starts, every file under a name it writes is named in one question, "No" the
// default, but this album's own faces as the job wrote them: another album's faces, changed or
// not, a user's file named like a face, faces the record does not know. "No" writes nothing.
TEST_F(album_shared_folder, every_file_the_job_would_replace_is_named_first) {
    const QStringList album = photos("card", "p", {1, 2, 3});
    // Other photos of the same names.
    const auto other_album = [this] {
        return QStringList{photo(4, "other/p1.jpg"), photo(5, "other/p2.jpg"), photo(6, "other/p3.jpg")};
    };
    const auto retouch = [this](const QString& name) {
        write_file(out + "/" + name, QByteArray::fromStdString(pdf_test::read_file((out + "/" + name).toStdString())) +
                                         "% retouched\n");
    };
    const QString three_files = "The output folder holds 3 files under names this job writes (01 p1.pdf, 02 p2.pdf, "
                                "03 p3.pdf). Replace them with this album's faces ?";
    const QString other_albums = "The output folder holds 3 PDFs of another album under names this job writes "
                                 "(01 p1.pdf, 02 p2.pdf, 03 p3.pdf). Replace them with this album's faces ?";
    struct Case {
        const char* name;
        std::function<void()> before;
        QString question;
    };
    const Case cases[] = {
        {"another album's face retouched since it was written",
         [&] {
             new_album(other_album());
             run();
             retouch("02 p2.pdf");
         },
         other_albums},
        {"every face of another album under those names retouched",
         [&] {
             new_album(other_album());
             run();
             for (const QString name : {"01 p1.pdf", "02 p2.pdf", "03 p3.pdf"}) retouch(name);
         },
         other_albums},
        {"a user's file named like a face", [&] { write_file(out + "/02 p2.pdf", "the user's own file"); },
         "The output folder holds 1 file under a name this job writes (02 p2.pdf). Replace it with this album's "
         "face ?"},
        {"this album's own face retouched",
         [&] {
             new_album(album);
             run();
             retouch("02 p2.pdf");
         },
         "The output folder holds 1 file under a name this job writes (02 p2.pdf). Replace it with this album's "
         "face ?"},
        {"faces written before the folder had a record",
         [&] {
             new_album(album);
             run();
             ASSERT_TRUE(QFile::remove(out + "/" + record));
         },
         three_files},
        {"a record that cannot be read",
         [&] {
             new_album(album);
             run();
             write_file(out + "/" + record, "GIF89a");
         },
         three_files},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_out();
        c.before();
        const std::map<QString, QString> before = everything();
        new_album(album);
        answers.log->answers = {false};
        run();
        EXPECT_EQ(answers.log->questions, QStringList{c.question});
        EXPECT_EQ(answers.log->questions_defaulting_no, QStringList{c.question});
        EXPECT_EQ(messages(), "Job Aborted by user.");
        EXPECT_EQ(everything(), before);
    }
}

// A record of the earlier form edited by hand: a picture path that is none of the job's pictures
// (a private file outside the folder) is never read and no digest of it is written into the
// record; the program's own hidden files named as faces (the record's lock, a damaged record kept
// aside, a temporary) are never asked about nor removed.
TEST_F(album_shared_folder, a_record_edited_by_hand_takes_no_other_file_for_a_picture_or_a_face) {
    const QStringList files = photos("card", "p", {1, 2, 3, 4, 5, 6});
    new_album(files);
    run();
    const QString private_file = path("private/notes.txt");
    ASSERT_TRUE(QDir().mkpath(path("private")));
    write_file(private_file, "the shop's private notes");
    ASSERT_TRUE(QFile::setPermissions(private_file, QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray private_sha =
        QCryptographicHash::hash("the shop's private notes", QCryptographicHash::Sha256).toHex();
    write_file(out + "/09 notes.pdf", "the user's own file");
    const QStringList hidden = {".zaduv_faces.lock", ".zaduv_faces.damaged-1.json", ".06 p6.pdf.4242.1.part"};
    for (const QString& name : hidden)
        if (!QFileInfo::exists(out + "/" + name)) write_file(out + "/" + name, "kept: " + name.toUtf8());
    const auto recorded = [&](const QString& name, const QString& picture) {
        const QByteArray bytes = QByteArray::fromStdString(pdf_test::read_file((out + "/" + name).toStdString()));
        return QJsonObject{{"name", name},
                           {"size", QString::number(bytes.size())},
                           {"sha256", QString(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())},
                           {"pictures", QJsonArray{picture + "|1|1"}}};
    };
    QJsonArray ours;
    for (int k = 1; k <= 6; ++k) ours.append(recorded(QString("0%1 p%1.pdf").arg(k), files[k - 1]));
    for (const QString& name : hidden) ours.append(recorded(name, files[0]));
    const QJsonObject album{{"pictures", QJsonArray::fromStringList(files)}, {"faces", ours}};
    const QJsonObject other{{"pictures", QJsonArray{private_file}},
                            {"faces", QJsonArray{recorded("09 notes.pdf", private_file)}}};
    write_file(out + "/" + record, QJsonDocument(QJsonObject{{"albums", QJsonArray{album, other}}}).toJson());
    const std::map<QString, QString> before = everything();

    drop("p2.jpg");
    window->PushButton9()->click();
    run();
    EXPECT_EQ(answers.log->questions,
              QStringList{"The output folder holds 5 PDFs of an earlier job of this album that this job does not "
                          "write again (02 p2.pdf, 03 p3.pdf, 04 p4.pdf, 05 p5.pdf, 06 p6.pdf). Remove them once the "
                          "job is complete ?"});
    EXPECT_EQ(faces(), face_files({{"01 p1.pdf", {1}}, {"02 p3.pdf", {3}}, {"03 p4.pdf", {4}}, {"04 p5.pdf", {5}},
                                   {"05 p6.pdf", {6}}, {"09 notes.pdf", {}}}));
    const std::map<QString, QString> after = everything();
    for (const QString& name : hidden + QStringList{"09 notes.pdf"})
        EXPECT_EQ(after.count(name) ? after.at(name) : "(removed)", before.at(name)) << name.toStdString();
    const QByteArray written = QByteArray::fromStdString(pdf_test::read_file((out + "/" + record).toStdString()));
    EXPECT_FALSE(written.contains(private_sha)) << written.toStdString();
    EXPECT_FALSE(written.contains(".zaduv_faces")) << written.toStdString();
}

// A job that stops leaves the folder exactly as it was: the faces it wrote aside go with it, the
// earlier faces stay though the user agreed to their removal, and the message says so. Here the
// job is cancelled once every face is written aside, while it waits for another job merging into
// the folder's record; a job that cannot write its file names that file, not a picture.
TEST_F(album_shared_folder, a_job_that_does_not_complete_leaves_the_folder_as_it_was) {
    new_album(photos("card", "p", {1, 2, 3, 4}));
    run();
    drop("p2.jpg");
    // Another job holds the folder's record.
    const int other_job = ::open((out + "/.zaduv_faces.lock").toLocal8Bit().constData(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(other_job, 0);
    ASSERT_EQ(::flock(other_job, LOCK_EX), 0);
    auto released = qScopeGuard([&] { ::close(other_job); });
    const std::map<QString, QString> before = everything();
    answers.log->questions.clear();
    answers.log->messages.clear();
    window->PushButton9()->click();
    auto* runner = window->findChild<job_runner*>();
    QSignalSpy idle(runner, &job_runner::idle);
    show_tab_of(window->TabPanel1(), window->action_button());
    QTest::mouseClick(window->action_button(), Qt::LeftButton);
    const auto written_aside = [&] {
        return QDir(out).entryList({".*.part"}, QDir::Files | QDir::Hidden).size() == 3;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return written_aside() || !runner->busy(); }, 60000));
    EXPECT_TRUE(written_aside()) << "the job did not wait for the record";
    QTest::mouseClick(window->PushButton23(), Qt::LeftButton);  // CANCEL
    released.dismiss();
    ::close(other_job);
    ASSERT_TRUE(!runner->busy() || idle.wait(60000));
    EXPECT_EQ(earlier_face_questions().size(), 1);
    const QString kept = "The files in " + QDir::toNativeSeparators(out) + " were kept as they were.";
    EXPECT_EQ(messages(), "Process aborted.\n" + kept);
    EXPECT_EQ(everything(), before);

    // A disk that takes no more: the file that could not be written is named, not the picture
    // whose data it could not store.
    type(window->max_res(), "50");  // each picture made again, its data stored aside
    write_file(path("card/p1.jpg"), noisy_jpeg());  // more data than a write buffer holds
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto unlimited = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_DFL);
    });
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = 300;  // less than any picture's data
    setrlimit(RLIMIT_FSIZE, &limit);
    window->PushButton9()->click();
    run();
    setrlimit(RLIMIT_FSIZE, &saved);
    type(window->max_res(), "200");
    EXPECT_TRUE(messages().startsWith("Unable to write " + QDir::toNativeSeparators(out + "/01 p1.pdf") +
                                      "\nThe file size limit set for this program (300 bytes) was reached.\n"))
        << messages().toStdString();
    EXPECT_TRUE(messages().endsWith("\n" + kept))
        << messages().toStdString();
    EXPECT_EQ(everything(), before);

    // A folder of the last face's name: found once the faces are written, before any is moved in.
    ASSERT_TRUE(QDir(out).mkdir("03 p4.pdf"));
    const std::map<QString, QString> with_folder = everything();
    window->PushButton9()->click();
    run();
    EXPECT_EQ(messages(),
              "Unable to write " + QDir::toNativeSeparators(out + "/03 p4.pdf") + "\nIs a directory\n" + kept);
    EXPECT_EQ(everything(), with_folder);
}

// A record the program's earlier version wrote knows the pictures by their paths: the album
// written again from the same folder is still known by it.
TEST_F(album_shared_folder, a_record_of_the_earlier_version_is_still_read) {
    const QStringList files = photos("card", "p", {1, 2, 3});
    new_album(files);
    run();
    QJsonArray recorded;
    for (int k = 1; k <= 3; ++k) {
        const QString name = QString("0%1 p%1.pdf").arg(k);
        const QByteArray bytes = QByteArray::fromStdString(pdf_test::read_file((out + "/" + name).toStdString()));
        const QString sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        recorded.append(QJsonObject{{"name", name},
                                    {"size", QString::number(bytes.size())},
                                    {"sha256", sha256},
                                    {"pictures", QJsonArray{files[k - 1] + "|1|1"}}});
    }
    const QJsonObject album{{"pictures", QJsonArray::fromStringList(files)}, {"faces", recorded}};
    write_file(out + "/" + record, QJsonDocument(QJsonObject{{"albums", QJsonArray{album}}}).toJson());
    drop("p2.jpg");
    window->PushButton9()->click();
    run();
    EXPECT_EQ(earlier_face_questions(),
              QStringList{"The output folder holds 2 PDFs of an earlier job of this album that this job does not "
                          "write again (02 p2.pdf, 03 p3.pdf). Remove them once the job is complete ?"});
    EXPECT_EQ(faces(), face_files({{"01 p1.pdf", {1}}, {"02 p3.pdf", {3}}}));
}

// A job that fails says what stopped it in plain words, and leaves the folder as it was: a file
// size limit set for the program, whether it stops the picture data held aside or the PDF copying
// a picture from its file; a picture gone since the job was set up, without where in the picture
// library the failure was noticed.
TEST_F(album_shared_folder, a_failing_job_says_which_limit_stopped_it) {
    const QStringList files = photos("card", "p", {1, 2});
    new_album(files);
    run();
    window->PushButton9()->click();
    const std::map<QString, QString> before = everything();
    const QString limit_reached = "The file size limit set for this program (300 bytes) was reached.";
    struct Case {
        const char* name;
        std::function<void()> set_up, undo;
        rlim_t limit;  // RLIM_INFINITY: none
        QString message;
    };
    const QByteArray p2 = QByteArray::fromStdString(pdf_test::read_file(files[1].toStdString()));
    const Case cases[] = {
        {"picture data held aside", [&] { type(window->max_res(), "50"); }, [&] { type(window->max_res(), "200"); },
         300, "Unable to write " + QDir::toNativeSeparators(out + "/01 p1.pdf") + "\n" + limit_reached + "\n" + kept()},
        {"a picture copied from its file into the PDF", [] {}, [] {}, 300,
         "Unable to write " + QDir::toNativeSeparators(out + "/01 p1.pdf") + "\n" + limit_reached + "\n" + kept()},
        // Found before any question about the folder, nothing written aside.
        {"a picture gone", [&] { ASSERT_TRUE(QFile::remove(files[1])); }, [&] { write_file(files[1], p2); },
         RLIM_INFINITY, "Unable to read " + files[1] + "\nNo such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set_up();
        {
            file_size_limit limit;
            limit.set(c.limit);
            run();
        }
        c.undo();
        EXPECT_EQ(messages(), c.message);
        EXPECT_EQ(everything(), before);
    }
}

// The temporary folder the picture data waits in while the PDF is made lies on a disk of its own,
// which is full while the output folder's disk has room: the message names that folder.
TEST_F(album_shared_folder, a_full_temporary_folder_is_named) {
    const QString small = path("small disk");
    ASSERT_TRUE(QDir().mkpath(small));
    if (::mount("tmpfs", small.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no disk of its own can be mounted here";
    const auto unmounted = qScopeGuard([&] { ::umount2(small.toLocal8Bit().constData(), MNT_DETACH); });
    {
        QFile filler(small + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    const QByteArray tmpdir = qgetenv("TMPDIR");
    const bool had_tmpdir = qEnvironmentVariableIsSet("TMPDIR");
    const auto restored = qScopeGuard([&] {
        if (had_tmpdir) qputenv("TMPDIR", tmpdir);
        else qunsetenv("TMPDIR");
    });
    qputenv("TMPDIR", small.toLocal8Bit());
    new_album(photos("card", "p", {1, 2}));
    type(window->max_res(), "50");  // each picture made again, its data held aside
    write_file(path("card/p1.jpg"), noisy_jpeg());
    const std::map<QString, QString> before = everything();
    run();
    EXPECT_EQ(messages(), "Unable to write " + QDir::toNativeSeparators(out + "/01 p1.pdf") +
                              "\nNo space is left in the temporary folder " + small +
                              ", where picture data waits until the PDF is written.\n" + kept());
    EXPECT_EQ(everything(), before);
}

// Album A written again waits at its question while album B is written into the same folder for
// the first time: the record keeps B's entry, so B written again later still knows its faces.
TEST_F(album_shared_folder, a_job_waiting_at_its_question_keeps_what_another_job_recorded) {
    const QStringList a = photos("a", "a", {1, 2, 3, 4});
    const QStringList b = photos("b", "b", {5, 6, 7, 8});
    new_album(b);
    album_job_settings album_b = job_settings_of(*window);
    album_b.zaduv = "b5";  // per-face output: the first picture's name, as the start gives it
    new_album(a);
    run();
    drop("a2.jpg");
    answers.log->before_answer = [&] {
        answers.log->before_answer = {};
        pdf_engine engine;
        album_writer_callbacks yes;
        yes.question = [](const QString&) { return true; };
        const album_writer_result written = album_writer(album_b, engine, yes).run();
        EXPECT_EQ(written.status, "END") << written.message.toStdString();
    };
    window->PushButton9()->click();
    run();
    EXPECT_EQ(earlier_face_questions().size(), 1);
    ASSERT_EQ(faces(), face_files({{"01 a1.pdf", {1}}, {"02 a3.pdf", {3}}, {"03 a4.pdf", {4}}, {"01 b5.pdf", {5}},
                                   {"02 b6.pdf", {6}}, {"03 b7.pdf", {7}}, {"04 b8.pdf", {8}}}));

    new_album(b);
    drop("b6.jpg");
    run();
    EXPECT_EQ(earlier_face_questions(),
              QStringList{"The output folder holds 3 PDFs of an earlier job of this album that this job does not "
                          "write again (02 b6.pdf, 03 b7.pdf, 04 b8.pdf). Remove them once the job is complete ?"});
    EXPECT_EQ(faces(), face_files({{"01 a1.pdf", {1}}, {"02 a3.pdf", {3}}, {"03 a4.pdf", {4}}, {"01 b5.pdf", {5}},
                                   {"02 b7.pdf", {7}}, {"03 b8.pdf", {8}}}));
}

// A record that cannot be read is never written over: it is kept aside, the job asks only about
// the files under the names it writes and leaves the earlier faces, and its message says they
// could not be recognised.
TEST_F(album_shared_folder, a_damaged_record_is_kept_aside) {
    struct Case {
        const char* name;
        QByteArray damaged;
    };
    const Case cases[] = {
        {"cut short", "{\"albums\": [{\"pictures\": [\"p1.jpg|1"},
        {"not JSON", "GIF89a"},
        {"values of the wrong kind", "{\"albums\": [{\"pictures\": \"p1.jpg\", \"faces\": 3}]}"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_out();
        new_album(photos("card", "p", {1, 2, 3, 4}));
        run();
        write_file(out + "/" + record, c.damaged);
        const std::map<QString, QString> before = contents(out);
        drop("p2.jpg");
        window->PushButton9()->click();
        run();
        EXPECT_EQ(answers.log->questions, QStringList{"The output folder holds 1 file under a name this job writes "
                                                      "(01 p1.pdf). Replace it with this album's face ?"});
        EXPECT_EQ(messages(), "3 PDFs created.\n" + note_not_recognised());
        for (const QString& earlier : {"02 p2.pdf", "03 p3.pdf", "04 p4.pdf"})
            EXPECT_EQ(contents(out).at(earlier), before.at(earlier)) << earlier.toStdString();
        EXPECT_EQ(QByteArray::fromStdString(pdf_test::read_file((out + "/.zaduv_faces.damaged-1.json").toStdString())),
                  c.damaged);
        const QJsonDocument written = QJsonDocument::fromJson(
            QByteArray::fromStdString(pdf_test::read_file((out + "/" + record).toStdString())));
        EXPECT_EQ(written["albums"][0]["faces"].toArray().size(), 3);
    }
}

// Only a plain file in the folder is the record: a named pipe at its name neither hangs the job nor
// is written, and a link is never written through to the file it leads to.
TEST_F(album_shared_folder, a_pipe_or_a_link_at_the_records_name_is_left_alone) {
    const QString outside = path("outside.txt");
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo((out + "/" + record).toLocal8Bit().constData(), 0600), 0); }},
        {"a link to a file outside the folder",
         [&] { ASSERT_TRUE(QFile::link(outside, out + "/" + record)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_out();
        write_file(outside, "the user's notes");
        c.make();
        const std::map<QString, QString> before = everything();
        new_album(photos("card", "p", {1, 2}));
        run();
        EXPECT_EQ(messages(), "2 PDFs created.\n" + note_not_recognised());
        std::map<QString, QString> after = everything();
        EXPECT_EQ(after.at(record), before.at(record));
        EXPECT_EQ(pdf_test::read_file(outside.toStdString()), "the user's notes");
        EXPECT_EQ(faces(), face_files({{"01 p1.pdf", {1}}, {"02 p2.pdf", {2}}}));
    }
}

// The album of eight photos in the folder, one photo dropped and "Yes" answered to removing the
// earlier faces: CANCEL pressed at the job's first face, at 85 % of it or at its last face leaves
// every file of the folder, hidden ones too, byte for byte as it was, with no file of the job's
// left beside them, and the message says so. The job let run then ends as it would have.
TEST_F(album_shared_folder, a_job_cancelled_part_way_leaves_the_folder_as_it_was) {
    new_album(photos("card", "p", {1, 2, 3, 4, 5, 6, 7, 8}));
    run();
    drop("p2.jpg");
    window->PushButton9()->click();
    const QString question =
        "The output folder holds 7 PDFs of an earlier job of this album that this job does not write again "
        "(02 p2.pdf, 03 p3.pdf, 04 p4.pdf, 05 p5.pdf, 06 p6.pdf and 2 more). Remove them once the job is complete ?";
    const std::map<QString, QString> before = everything();
    struct Case {
        const char* name;
        int face;  // of the job's seven, one page each: CANCEL pressed as its page is laid out
    };
    const Case cases[] = {{"at the first face", 1}, {"at 85 %", 6}, {"at the last face", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> cancel{false};
        QStringList asked;
        bool written_aside = false;  // the faces before it in the folder under hidden names at the cancel
        album_writer_callbacks callbacks;
        callbacks.question = [&](const QString& text) {
            asked << text;
            return true;
        };
        callbacks.progress = [&](int pages) {
            if (pages < c.face || cancel) return;
            written_aside = faces_written_aside(c.face - 1);
            cancel = true;
        };
        callbacks.cancelled = [&] { return cancel.load(); };
        const album_writer_result result = run_as_started(std::move(callbacks));
        EXPECT_EQ(asked, QStringList{question});
        EXPECT_TRUE(written_aside);
        EXPECT_EQ(result.message, "Process aborted.\n" + kept());
        EXPECT_EQ(everything(), before);
    }
    run();
    EXPECT_EQ(answers.log->questions, QStringList{question});
    EXPECT_EQ(faces(), face_files({{"01 p1.pdf", {1}}, {"02 p3.pdf", {3}}, {"03 p4.pdf", {4}}, {"04 p5.pdf", {5}},
                                   {"05 p6.pdf", {6}}, {"06 p7.pdf", {7}}, {"07 p8.pdf", {8}}}));
}

// A job that fails part way leaves the folder as it was, and its message names the file it could
// not write and says what was kept: a disk full from the fifth face on, a file at the last face's
// name that cannot be replaced (held by another program), a folder nothing can be made in, a
// share that cannot keep the fourth face, which it says only when the face is synced.
TEST_F(album_shared_folder, a_job_failing_part_way_names_the_output_and_leaves_the_folder_as_it_was) {
    new_album(photos("card", "p", {1, 2, 3, 4, 5, 6, 7, 8}));
    run();
    drop("p2.jpg");
    window->PushButton9()->click();
    file_size_limit full_disk;
    std::optional<read_only_folder> read_only;
    std::optional<syncs_losing_files> share;
    const QString held = out + "/07 p8.pdf";
    struct Case {
        const char* name;
        std::function<void()> before_run;
        int full_from_face;  // 0: the disk takes every face
        const char* failing;  // the file the message names
    };
    const Case cases[] = {
        {"a disk full from the fifth face on", [] {}, 5, "05 p6.pdf"},
        {"a file that cannot be replaced at the last face's name",
         [&] {
             write_file(held, "the user's own file, open in another program");
             ASSERT_TRUE(set_immutable_flag(held, true)) << "no file can be made unreplaceable here";
         },
         0, "07 p8.pdf"},
        {"a folder nothing can be made in",
         [&] {
             read_only.emplace(out);
             ASSERT_TRUE(read_only->holds());
         },
         0, "01 p1.pdf"},
        {"a share that cannot keep the fourth face", [&] { share.emplace(out.toStdString(), "04 p5.pdf"); }, 0,
         "04 p5.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before_run();
        const auto undone = qScopeGuard([&] {
            set_immutable_flag(held, false);
            QFile::remove(held);
            read_only.reset();
            share.reset();
        });
        const std::map<QString, QString> before = everything();
        album_writer_callbacks callbacks;
        callbacks.question = [](const QString&) { return true; };
        callbacks.progress = [&](int pages) {
            if (!c.full_from_face || pages != c.full_from_face) return;
            ASSERT_TRUE(faces_written_aside(c.full_from_face - 1));
            full_disk.set(300);  // less than any face
        };
        const album_writer_result result = run_as_started(std::move(callbacks));
        full_disk.set(RLIM_INFINITY);
        EXPECT_TRUE(result.message.startsWith("Unable to write " + QDir::toNativeSeparators(out + "/" + c.failing) + "\n"))
            << result.message.toStdString();
        EXPECT_TRUE(result.message.endsWith("\n" + kept())) << result.message.toStdString();
        EXPECT_EQ(everything(), before);
    }
}

// The faces are synced on other threads while the next are written, yet each is on the disk before
// the last step's note names it, and once only: at the note every face is synced, those held open
// until the move-in and those closed once written under a desktop session's open-file limit (the
// album made again: the same faces).
TEST_F(album_shared_folder, every_face_is_synced_before_the_last_steps_note_names_it) {
    QList<int> pages;
    for (int page = 1; page <= 20; ++page) pages << page;
    for (const rlim_t files : {rlim_t(0), rlim_t(64)}) {
        SCOPED_TRACE(files ? "under a limit of 64 open files, 16 faces held" : "every face held");
        new_album(photos("card", "p", pages));
        const syncs_losing_files share(out.toStdString(), "no file is lost");
        std::optional<std::map<std::string, int>> synced_at_note;
        album_last_step_test::cut_off = [&] {
            if (!synced_at_note) synced_at_note = share.syncs();
            return false;
        };
        const auto undone = qScopeGuard([] { album_last_step_test::cut_off = {}; });
        {
            open_file_limit limit;
            if (files) ASSERT_TRUE(limit.set(files));
            run();
        }
        ASSERT_TRUE(synced_at_note);
        std::map<std::string, int> faces_synced;
        for (const auto& [name, count] : *synced_at_note)
            if (name.ends_with(".part") && name.find(".pdf.") != std::string::npos)
                faces_synced[name.substr(1, name.find(".pdf.") + 3)] = count;
        std::map<std::string, int> every_face_once;
        for (const auto& [face, pictures] : faces()) every_face_once[face.toStdString()] = 1;
        EXPECT_EQ(every_face_once.size(), 20u);
        EXPECT_EQ(faces_synced, every_face_once);
    }
}

// Two customers' albums with the company's default covers, their photos named alike by their
// cameras, written into one folder: the second asks once, naming the first's faces it would write
// over and saying whose they are; "No" leaves the folder as it was; "Yes" replaces those faces by
// name and leaves the first's others byte for byte.
TEST_F(album_shared_folder, default_covers_and_photos_named_alike_are_another_albums_faces) {
    const QString front = photo(9, "covers/def_front.jpg"), back = photo(10, "covers/def_back.jpg");
    const auto album_with_covers = [&](const QStringList& files) {
        window->PushButton9()->click();
        window->set_default_page_file(true, front);
        window->set_default_page_file(false, back);
        take_in(files, "Default+Default");
        choose_pages("All");
    };
    album_with_covers(photos("customer a", "Bild 0", {1, 2, 3, 4}));
    run();
    ASSERT_EQ(faces(), face_files({{"01 def_front.pdf", {9}}, {"02 Bild 01.pdf", {1}}, {"03 Bild 02.pdf", {2}},
                                   {"04 Bild 03.pdf", {3}}, {"05 Bild 04.pdf", {4}}, {"06 def_back.pdf", {10}}}));
    const std::map<QString, QString> first = everything();
    QStringList second;
    for (int k = 1; k <= 3; ++k) second << photo(4 + k, QString("customer b/Bild 0%1.jpg").arg(k));
    const QString question = "The output folder holds 4 PDFs of another album under names this job writes "
                             "(01 def_front.pdf, 02 Bild 01.pdf, 03 Bild 02.pdf, 04 Bild 03.pdf). Replace them "
                             "with this album's faces ?";

    album_with_covers(second);
    answers.log->answers = {false};
    run();
    EXPECT_EQ(answers.log->questions, QStringList{question});
    EXPECT_EQ(messages(), "Job Aborted by user.");
    EXPECT_EQ(everything(), first);

    window->PushButton9()->click();
    run();
    EXPECT_EQ(answers.log->questions, QStringList{question});
    EXPECT_EQ(messages(), "5 PDFs created.");
    EXPECT_EQ(faces(), face_files({{"01 def_front.pdf", {9}}, {"02 Bild 01.pdf", {5}}, {"03 Bild 02.pdf", {6}},
                                   {"04 Bild 03.pdf", {7}}, {"05 Bild 04.pdf", {4}}, {"05 def_back.pdf", {10}},
                                   {"06 def_back.pdf", {10}}}));
    const std::map<QString, QString> now = contents(out);
    for (const QString name : {"05 Bild 04.pdf", "06 def_back.pdf"})
        EXPECT_EQ(now.at(name), first.at(name)) << name.toStdString();
}

// The whole album run twice into one folder whose path and photos bear letters beyond ASCII: the
// second run asks only whether to print the pages printed before, and leaves the folder as the
// first left it. A photo dropped then: its earlier faces are known and removed after one question.
TEST_F(album_shared_folder, the_album_run_twice_leaves_the_folder_as_the_first_run_did) {
    out = path("Aufträge/Müller & Söhne");
    ASSERT_TRUE(QDir().mkpath(out));
    new_album({photo(1, "Fotos/Äpfel 1.jpg"), photo(2, "Fotos/Öl 2.jpg"), photo(3, "Fotos/Süß 3.jpg")});
    run();
    ASSERT_EQ(faces(), face_files({{"01 Äpfel 1.pdf", {1}}, {"02 Öl 2.pdf", {2}}, {"03 Süß 3.pdf", {3}}}));
    const std::map<QString, QString> first = everything();

    run();
    EXPECT_EQ(answers.log->questions, QStringList{"1,2,3 already printed. Continue with the Job ?"});
    EXPECT_EQ(messages(), "3 PDFs created.");
    EXPECT_EQ(everything(), first);

    drop("Öl 2.jpg");
    window->PushButton9()->click();
    run();
    EXPECT_EQ(answers.log->questions,
              QStringList{"The output folder holds 2 PDFs of an earlier job of this album that this job does not "
                          "write again (02 Öl 2.pdf, 03 Süß 3.pdf). Remove them once the job is complete ?"});
    EXPECT_EQ(faces(), face_files({{"01 Äpfel 1.pdf", {1}}, {"02 Süß 3.pdf", {3}}}));
}

// Another operator's job (a process of its own) holds the folder's record while this job waits
// to move its faces in, and meanwhile a user copies files in under two of the names it writes:
// before the first face moves, the job names them in a question. "No" ends it with nothing of it
// written and their files as they are; "Yes" replaces them.
TEST_F(album_shared_folder, files_put_under_the_jobs_names_while_it_waits_are_named_before_they_are_replaced) {
    const QStringList album = photos("card", "p", {1, 2, 3});
    const QString waiting = "Waiting for another job writing " + QDir::toNativeSeparators(out) + " …";
    auto* runner = window->findChild<job_runner*>();
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        empty_out();
        new_album(album);
        QProcess other_job;
        other_job.start("flock", {out + "/.zaduv_faces.lock", "-c", "echo held; exec cat"});
        ASSERT_TRUE(other_job.waitForReadyRead(-1)) << "flock did not take the record's lock";
        answers.log->questions.clear();
        answers.log->questions_defaulting_no.clear();
        answers.log->messages.clear();
        answers.log->answers = {yes};
        QSignalSpy idle(runner, &job_runner::idle);
        show_tab_of(window->TabPanel1(), window->action_button());
        QTest::mouseClick(window->action_button(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->progress()->text() == waiting || !runner->busy(); }, 60000));
        ASSERT_EQ(window->progress()->text(), waiting) << messages().toStdString();
        write_file(out + "/01 p1.pdf", "the user's own file");
        write_file(out + "/03 p3.pdf", "%PDF-1.4 another customer's page\n");
        // The user's files and the other job's lock, none of the waiting job's hidden files.
        std::map<QString, QString> before = everything();
        std::erase_if(before, [](const auto& entry) {
            return entry.first.startsWith('.') && entry.first != ".zaduv_faces.lock";
        });
        other_job.closeWriteChannel();
        ASSERT_TRUE(other_job.waitForFinished(-1));
        ASSERT_TRUE(!runner->busy() || idle.wait(60000));
        EXPECT_EQ(answers.log->questions, QStringList{"The output folder holds 2 files under names this job writes "
                                                      "(01 p1.pdf, 03 p3.pdf). Replace them with this album's faces ?"});
        EXPECT_EQ(answers.log->questions_defaulting_no, answers.log->questions);
        if (!yes) {
            EXPECT_EQ(messages(), "Job Aborted by user.");
            EXPECT_EQ(everything(), before);
            continue;
        }
        EXPECT_EQ(messages(), "3 PDFs created.");
        EXPECT_EQ(faces(), face_files({{"01 p1.pdf", {1}}, {"02 p2.pdf", {2}}, {"03 p3.pdf", {3}}}));
    }
}

// Whatever ends a job, its message says what the folder holds: a job whose note a job of another
// operator settled meanwhile (its lock file deleted by a user) and which then fails puts nothing
// back twice and says the folder is as it was; a job replacing every file of a folder whose
// record is damaged does not say that earlier faces were left; a picture deleted after it was
// taken in is reported before any question about the folder.
TEST_F(album_shared_folder, every_end_message_says_what_the_folder_holds) {
    const QStringList album = photos("card", "p", {1, 2, 3, 4});
    struct Case {
        const char* name;
        std::function<void()> before_the_job;  // the album in the folder, then the album in the window
        QStringList questions;
        std::function<QString()> message;
        std::function<void(std::map<QString, QString>&)> changes;  // what the job changes in the folder
    };
    const Case cases[] = {
        {"a note settled by another job meanwhile, then a face that cannot be moved in",
         [&] {
             drop("p2.jpg");
             answers.log->answers = {false};  // the earlier faces stay
             int step = 0;
             album_last_step_test::cut_off = [&, step]() mutable {
                 if (++step == 2) {
                     QFile::remove(out + "/.zaduv_faces.lock");
                     const face_record_lock other_operator(out);
                     finish_interrupted_job(out);
                 }
                 return false;
             };
         },
         {"The output folder holds 3 PDFs of an earlier job of this album that this job does not write again "
          "(02 p2.pdf, 03 p3.pdf, 04 p4.pdf). Remove them once the job is complete ?"},
         [&] {
             // The other job took the faces not yet moved in for a cut-off job's.
             return "Unable to write " + QDir::toNativeSeparators(out + "/02 p3.pdf") +
                    "\nNo such file or directory\n" + kept();
         },
         [](std::map<QString, QString>&) {}},
        {"a damaged record, every file under the job's names replaced",
         [&] { write_file(out + "/" + record, "GIF89a"); },
         {"The output folder holds 4 files under names this job writes (01 p1.pdf, 02 p2.pdf, 03 p3.pdf, "
          "04 p4.pdf). Replace them with this album's faces ?"},
         [] { return QString("4 PDFs created."); },
         [&](std::map<QString, QString>& folder_now) {
             folder_now[".zaduv_faces.damaged-1.json"] = folder_now[record];
         }},
        {"a picture deleted after it was taken in",
         [&] { ASSERT_TRUE(QFile::remove(album[2])); },
         {},
         [&] { return "Unable to read " + album[2] + "\nNo such file or directory"; },
         [](std::map<QString, QString>&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        empty_out();
        new_album(album);
        run();
        c.before_the_job();
        window->PushButton9()->click();  // "Clear Saved": no question about pages printed before
        std::map<QString, QString> expected = everything();
        c.changes(expected);
        run();
        album_last_step_test::cut_off = {};
        EXPECT_EQ(answers.log->questions, c.questions);
        EXPECT_EQ(messages(), c.message());
        std::map<QString, QString> now = everything();
        if (std::string(c.name).starts_with("a damaged record")) {
            // The new faces and record, checked by what they draw.
            for (const QString name : {"01 p1.pdf", "02 p2.pdf", "03 p3.pdf", "04 p4.pdf", ".zaduv_faces.json",
                                       ".zaduv_faces.lock"})
                now.erase(name), expected.erase(name);
            EXPECT_EQ(faces(), face_files({{"01 p1.pdf", {1}}, {"02 p2.pdf", {2}}, {"03 p3.pdf", {3}}, {"04 p4.pdf", {4}}}));
        }
        EXPECT_EQ(now, expected);
        photo(3, "card/p3.jpg");
    }
}

// On a folder mounted through FUSE, as network shares and cloud drives are, the record knows each
// face by the bytes the job wrote: the size and SHA-256 of every face as it lies in the folder,
// so that an edited album run again removes every earlier face.
TEST_F(album_shared_folder, the_record_knows_each_face_by_the_bytes_written_on_a_fuse_folder) {
    const fuse_folder mounted(path("backing"), path("fuse"));
    if (!mounted.why_not().isEmpty()) GTEST_SKIP() << mounted.why_not().toStdString();
    out = path("fuse");
    const QStringList album = photos("card", "p", {1, 2, 3, 4, 5, 6});
    new_album(album);
    run();
    const QJsonArray recorded =
        QJsonDocument::fromJson(bytes_of(path("backing") + "/" + record))["albums"][0]["faces"].toArray();
    ASSERT_EQ(recorded.size(), 6);
    for (const QJsonValue face : recorded) {
        const QByteArray bytes = bytes_of(path("backing") + "/" + face["name"].toString());
        EXPECT_EQ(face["size"].toString(), QString::number(bytes.size())) << face["name"].toString().toStdString();
        EXPECT_EQ(face["sha256"].toString(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }
    drop("p1.jpg");
    window->PushButton9()->click();
    run();
    EXPECT_EQ(faces(), face_files({{"01 p2.pdf", {2}}, {"02 p3.pdf", {3}}, {"03 p4.pdf", {4}}, {"04 p5.pdf", {5}},
                                   {"05 p6.pdf", {6}}}));
}

}  // namespace

// A user's hard link to a file of theirs, a symbolic link to it and a pipe at the hidden names the
// first faces would be written under, and the names after them: each face takes a name of its
// own, the job completes with every face whole, and what the user put there stays as it was.
TEST_F(album_shared_folder, what_a_user_put_at_a_faces_hidden_name_stays) {
    new_album(photos("card", "p", {1, 2, 3, 4}));
    const QByteArray mine = QFile::encodeName(path("mine.txt"));
    write_file(path("mine.txt"), "the customer's own notes.\n");
    const std::string probe = temporary_beside((out + "/probe").toStdString()).filename().string();
    const qulonglong next = QString::fromStdString(probe).section('.', -2, -2).toULongLong() + 1;
    std::vector<std::unique_ptr<fifo_watch>> pipes;
    const QStringList first_faces = {"01 p1.pdf", "02 p2.pdf", "03 p3.pdf"};
    for (qsizetype face = 0; face < first_faces.size(); ++face)
        for (qulonglong count = next; count < next + 9; ++count) {
            const QByteArray name =
                QFile::encodeName(out + QString("/.%1.%2.%3.part").arg(first_faces[face]).arg(QString::fromStdString(this_writer())).arg(count));
            switch ((count + face) % 3) {
                case 0: ASSERT_EQ(::link(mine.constData(), name.constData()), 0); break;
                case 1: ASSERT_EQ(::symlink(mine.constData(), name.constData()), 0); break;
                default:
                    ASSERT_EQ(::mkfifo(name.constData(), 0644), 0);
                    pipes.push_back(std::make_unique<fifo_watch>(QFile::decodeName(name)));
                    ASSERT_TRUE(pipes.back()->holds());
            }
        }
    const std::map<QString, QString> before = everything();
    run();
    EXPECT_EQ(messages(), "4 PDFs created.");
    EXPECT_EQ(faces(), face_files({{"01 p1.pdf", {1}}, {"02 p2.pdf", {2}}, {"03 p3.pdf", {3}}, {"04 p4.pdf", {4}}}));
    for (const std::unique_ptr<fifo_watch>& pipe : pipes) EXPECT_FALSE(pipe->was_read());
    std::map<QString, QString> users = everything();
    std::erase_if(users, [](const auto& entry) { return !entry.first.endsWith(".part"); });
    EXPECT_EQ(users, before);
    struct stat linked {}, own {};
    ASSERT_EQ(::stat(mine.constData(), &own), 0);
    EXPECT_EQ(own.st_nlink, 1 + before.size() / 3);
    for (const auto& [name, what] : before)
        if (::lstat(QFile::encodeName(out + "/" + name).constData(), &linked) == 0 && S_ISREG(linked.st_mode))
            EXPECT_EQ(linked.st_ino, own.st_ino) << name.toStdString();
}

// A job of more faces than it may hold open at once under the open-file limit of a desktop
// session completes, every face whole with its one picture.
TEST_F(album_shared_folder, a_job_of_more_faces_than_it_may_hold_open_completes) {
    constexpr int count = 64;
    QList<int> numbers;
    QStringList expected;
    for (int k = 1; k <= count; ++k) {
        numbers << k;
        expected << QString("%1 p%2.pdf").arg(k, 2, 10, QChar('0')).arg(k);
    }
    new_album(photos("card", "p", numbers));
    open_file_limit limit;
    ASSERT_TRUE(limit.set(64));
    run();
    EXPECT_EQ(messages(), QString("%1 PDFs created.").arg(count));
    const face_files written = faces();
    QStringList names;
    for (const auto& [name, pictures] : written) {
        names << name;
        EXPECT_EQ(pictures.size(), 1) << name.toStdString();
    }
    expected.sort();
    EXPECT_EQ(names, expected);
}

// A per-face album written through the window while the clean-up of runs on another machine sweeps
// its output folder: the faces a job holds closed until they are moved in (past its share of the
// open-file limit), and those of a folder mounted through FUSE, where a lock holds one name only,
// are never taken, whatever the clean-up finds of locks. Read back: the pictures each PDF draws,
// each checked by qpdf, and every entry of the folder, hidden ones too.
#include <QDir>

#include "album_face_folder_fixture.h"
#include "common/folder_contents.h"
#include "common/folder_refusing_calls.h"
#include "common/fuse_folder.h"
#include "common/hot_folder.h"
#include "common/open_file_limit.h"

namespace {

class album_clean_up_elsewhere : public album_face_folder {
protected:
    // An album of `count` photos, one face each, laid out and pointed at `out`; the names of its
    // faces.
    QStringList album_of(int count) {
        QStringList files, faces;
        for (int k = 1; k <= count; ++k) {
            files << photo(k, QString("card/p%1.jpg").arg(k));
            faces << QString("%1 p%2.pdf").arg(k, 2, 10, QChar('0')).arg(k);
        }
        window->PushButton9()->click();  // "Clear Saved"
        take_in(files);
        choose_pages("All");
        return faces;
    }
    // The folder after a job of these faces: the faces and the record of them, nothing hidden of
    // the job, every face whole with its one picture (the larger pictures drawn smaller, at the
    // album's resolution).
    void expect_faces_alone(const QStringList& faces) {
        QStringList written;
        for (const auto& [name, pictures] : this->faces()) {
            written << name;
            EXPECT_EQ(pictures.size(), 1) << name.toStdString();
        }
        QStringList names = faces;
        names.sort();
        EXPECT_EQ(written, names);
        QStringList entries = faces;
        entries << ".zaduv_faces.json" << ".zaduv_faces.lock";
        entries.sort();
        EXPECT_EQ(entries_in(out), entries);
    }
    // The album run under a limit of 64 open files, a desktop session's, while the clean-up sweeps
    // `out` for the temporaries of its faces: every face is whole with its one picture, and the
    // folder holds the faces and the record of them, nothing hidden of the job.
    void run_while_swept(const QStringList& faces) {
        clean_up_sweeping_from_another_machine clean_up(out, faces);
        if (!clean_up.sweeping()) GTEST_SKIP() << "no process-number space of its own could be made here";
        {
            open_file_limit limit;
            ASSERT_TRUE(limit.set(64));
            run();
        }
        EXPECT_TRUE(clean_up.stop());
        EXPECT_EQ(messages(), QString("%1 PDFs created.").arg(faces.size()));
        expect_faces_alone(faces);
    }
};

// 64 faces under a limit of 64 open files: the job holds 16 open and locked, and closes the later
// ones once written, so that they are unlocked until the move-in. A clean-up in a process-number
// space of its own cannot tell that the job still runs, and leaves them.
TEST_F(album_clean_up_elsewhere, faces_closed_until_the_move_in_are_never_taken) {
    run_while_swept(album_of(64));
}

// On a folder mounted through FUSE, which makes no unnamed files: each face is made aside, locked,
// and given its hidden name by a second name, where its lock is not seen.
TEST_F(album_clean_up_elsewhere, faces_on_a_folder_mounted_through_fuse_are_never_taken) {
    const fuse_folder share(path("backing"), path("share"));
    if (!share.why_not().isEmpty()) GTEST_SKIP() << share.why_not().toStdString();
    out = path("share");
    run_while_swept(album_of(24));
}

// A folder that makes no unnamed files, takes no rename that keeps its target or exchanges two
// files and makes no second name of a file, as an exFAT stick or a cloud drive mounted through
// FUSE: the album is written, then written again with its pictures made anew, each earlier face
// set aside under a hidden name of its own while the new one takes its place.
TEST_F(album_clean_up_elsewhere, faces_are_written_where_unnamed_files_no_replace_renames_and_links_are_refused) {
    const QStringList faces = album_of(4);
    const folder_refusing_calls stick;
    run();
    EXPECT_EQ(messages(), "4 PDFs created.");
    expect_faces_alone(faces);
    const std::map<QString, QString> first = contents(out);
    type(window->max_res(), "50");
    window->PushButton9()->click();
    run();
    EXPECT_EQ(messages(), "4 PDFs created.");
    expect_faces_alone(faces);
    const std::map<QString, QString> second = contents(out);
    for (const QString& face : faces) EXPECT_NE(second.at(face), first.at(face)) << face.toStdString();
}

}  // namespace

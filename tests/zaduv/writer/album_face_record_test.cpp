// The record of per-face files beside them: which recorded album a job's pictures are, and
// which recorded files are still what the job wrote.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/pdf_test_support.h"
#include "common/qt_print.h"
#include "zaduv/writer/album_face_record.h"

namespace {

QStringList pictures(const char* prefix, int first, int last) {
    QStringList names;
    for (int k = first; k <= last; ++k) names << QString("/photos/%1%2.jpg").arg(prefix).arg(k);
    return names;
}

// An album edited since it was written keeps most of its pictures; another album shares few.
TEST(album_face_record, the_same_album_shares_most_pictures_with_it) {
    album_face_record record;
    record.albums.push_back({pictures("w", 1, 52), {}});
    record.albums.push_back({pictures("h", 1, 4), {}});
    struct row {
        const char* name;
        QStringList pictures;
        std::optional<std::size_t> album;
    };
    const row rows[] = {
        {"one picture dropped", pictures("w", 2, 52), 0},
        {"ten pictures added", pictures("w", 1, 52) + pictures("x", 1, 10), 0},
        {"most pictures dropped", pictures("w", 40, 45), 0},
        {"twice as many pictures", pictures("h", 1, 3) + pictures("p", 1, 5), 1},
        {"the other album", pictures("h", 1, 4), 1},
        {"another album with one picture of the first", pictures("w", 1, 1) + pictures("p", 1, 20), std::nullopt},
        {"half of the other album", pictures("h", 1, 2) + pictures("p", 1, 2), std::nullopt},
        {"no picture", {}, std::nullopt},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(same_album(record, r.pictures), r.album);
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
    record.albums.push_back({{"/photos/p1.jpg"}, {fingerprint_face(face, {"/photos/p1.jpg|1|1"})}});
    ASSERT_EQ(write_face_record(folder, record), "");
    const album_face_record read = read_face_record(folder);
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
    EXPECT_TRUE(read_face_record(folder).albums.empty());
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

}  // namespace

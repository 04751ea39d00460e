#include <gtest/gtest.h>

#include <QDir>

#include "common/qt_print.h"

#include "zaduv/writer/album_output_names.h"

namespace {

TEST(group_file_name, names_by_typed_selection_or_group) {
    struct row {
        const char* name;
        const char* group;
        bool separated;
        const char* typed;
        const char* file;
    };
    const row rows[] = {
        {"selection left at All", "", false, "All", "Wedding_All.pdf"},
        {"commas become underscores", "", false, "1-4,7", "Wedding_1-4_7.pdf"},
        {"a colon reads 'to'", "", false, "3:9", "Wedding_3 to 9.pdf"},
        {"an emptied selection", "", false, "", "Wedding_.pdf"},
        {"saved by substrate", "Gloss", true, "All", "Wedding_Gloss.pdf"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(group_file_name("Wedding", r.group, r.separated, r.typed), r.file);
    }
}

TEST(face_file_name, split_images_carry_their_part) {
    EXPECT_EQ(face_file_name("/in/a.jpg", 1, 1), "a.pdf");
    EXPECT_EQ(face_file_name("/in/b.jpg", 2, 1), "b_1.pdf");
    EXPECT_EQ(face_file_name("/in/b.jpg", 2, 2), "b_2.pdf");
    EXPECT_EQ(split_page_file_name(12), "Page_12.jpg");
}

// The numbers are as wide as the job's face count, two digits at least, so that byte order and
// natural order agree on them; a half-blank sheet's sides are marked by their side.
TEST(numbered_face_file_name, numbers_faces_as_wide_as_the_jobs_count) {
    struct row { qsizetype faces; int face; const char* name; const char* file; };
    const row rows[] = {
        {1, 1, "a.pdf", "01 a.pdf"},
        {99, 7, "01 Ankunft.pdf", "07 01 Ankunft.pdf"},
        {100, 7, "b_2.pdf", "007 b_2.pdf"},
        {1200, 1200, "c.pdf", "1200 c.pdf"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.file);
        EXPECT_EQ(numbered_face_file_name(r.face, face_number_digits(r.faces), r.name), r.file);
    }
    EXPECT_EQ(sheet_side_file_name("a.pdf", true), "a_front.pdf");
    EXPECT_EQ(sheet_side_file_name("a.pdf", false), "a_back.pdf");
}

// A job's faces take the names the whole album gives the same faces; a face the whole album has
// not, or has fewer times, sorts beside the whole album's face of its anchor page and meets no
// name of the whole album.
TEST(job_face_names, faces_take_the_whole_albums_names) {
    const auto face = [](std::vector<int> pages, const char* name, int anchor) {
        return face_to_name{std::move(pages), name ? std::optional<QString>(name) : std::nullopt, anchor};
    };
    const std::vector<face_to_name> whole = {face({1, 2}, "p1.pdf", 1), face({3, 4}, "p3.pdf", 3),
                                             face({5, 0}, "p5.pdf", 5), face({0, 0}, nullptr, 0)};
    struct row {
        const char* name;
        std::vector<face_to_name> job;
        std::vector<std::optional<QString>> names;
    };
    const row rows[] = {
        {"the whole album", whole, {"01 p1.pdf", "02 p3.pdf", "03 p5.pdf", std::nullopt}},
        {"one face again", {face({3, 4}, "p3.pdf", 3)}, {"02 p3.pdf"}},
        {"a face given twice", {face({3, 4}, "p3.pdf", 3), face({3, 4}, "p3.pdf", 3)}, {"02 p3.pdf", "02-1 p3.pdf"}},
        {"pages the whole album lays out otherwise",
         {face({2, 3}, "p2.pdf", 2), face({4, 5}, "p4.pdf", 4), face({4, 1}, "p4.pdf", 4)},
         {"01-1 p2.pdf", "02-1 p4.pdf", "02-2 p4.pdf"}},
        {"a blank side named after its other side", {face({5, 0}, "p5.pdf", 5), face({0, 0}, "p5_back.pdf", 5)},
         {"03 p5.pdf", "03-1 p5_back.pdf"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(job_face_names(whole, r.job), r.names);
    }
    // Ten faces of the job beside one face of the whole album: their own numbers are as wide as
    // their count, so that they sort in order byte by byte.
    const std::vector<face_to_name> ten(10, face({2, 3}, "p2.pdf", 2));
    const std::vector<std::optional<QString>> names = job_face_names(whole, ten);
    EXPECT_EQ(names.front(), "01-01 p2.pdf");
    EXPECT_EQ(names.back(), "01-10 p2.pdf");
}

TEST(path_in_folder, keeps_every_path_inside_the_folder) {
    const QString folder = QDir::tempPath() + "/out";
    EXPECT_EQ(path_in_folder(folder, "Wedding_All.pdf"), QDir::toNativeSeparators(folder + "/Wedding_All.pdf"));
    EXPECT_FALSE(path_in_folder(folder, ".."));
    EXPECT_FALSE(path_in_folder(folder, "../x.pdf"));
    EXPECT_FALSE(path_in_folder(folder, "sub/x.pdf"));
    EXPECT_FALSE(path_in_folder(folder, ""));
}

}  // namespace

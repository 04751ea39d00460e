// Output names and the page-size survey.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "impose/page_survey.h"

namespace {

// Checks how an output name is derived from its input, when that output is refused, and how a
// page's size is read from its boxes and compared with another's. single_outputs returns one entry
// per input in the same order, and an empty entry stands for an output that would hit another file
// of the job. surveyed_size yields nothing when no usable box exists, and same_size compares two
// of its results within a tolerance. The link test is the one that creates real files.
TEST(page_survey, output_names) {
    // The name is cut at .pdf in either case and what follows is dropped, so my.pdf.backup becomes
    // my_single.pdf; a name without .pdf is kept whole.
    const std::pair<const char*, const char*> cases[] = {
        {"plan.pdf", "plan_single.pdf"},     {"a.pdf.pdf", "a_single.pdf"},      {"scan", "scan_single.pdf"},
        {"REPORT.PDF", "REPORT_single.pdf"}, {"my.pdf.backup", "my_single.pdf"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(single_output_name(in), out) << in;
}

TEST(page_survey, outputs_that_would_overwrite_a_file_of_the_job_are_left_empty) {
    const QDir dir(QStringLiteral("/jobs"));
    const QList<QFileInfo> inputs{QFileInfo(dir, "a.pdf"), QFileInfo(dir, "a.pdf.pdf"), QFileInfo(dir, "b.pdf"),
                                  QFileInfo(dir, "c.pdf"), QFileInfo(dir, "c_single.pdf")};
    // The first claimant keeps a shared name, so a.pdf gets a_single.pdf and a.pdf.pdf gets
    // nothing. An input counts even when it comes later in the list, as c_single.pdf does for
    // c.pdf.
    const auto outputs = single_outputs(inputs);
    ASSERT_EQ(outputs.size(), 5);
    EXPECT_EQ(outputs[0].absoluteFilePath(), "/jobs/a_single.pdf");
    EXPECT_TRUE(outputs[1].filePath().isEmpty()) << "the same output as a.pdf";
    EXPECT_EQ(outputs[2].absoluteFilePath(), "/jobs/b_single.pdf");
    EXPECT_TRUE(outputs[3].filePath().isEmpty()) << "would overwrite the input c_single.pdf";
    EXPECT_EQ(outputs[4].absoluteFilePath(), "/jobs/c_single_single.pdf");
}

// A link to a folder or to a file names the file it points to: an output reached through one
// would still overwrite that input.
TEST(page_survey, an_input_reached_through_a_link_is_not_overwritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path root = dir.path().toStdString();
    std::filesystem::create_directory(root / "jobs");
    // The files have to exist, since a link can be resolved only against the disk; each temporary
    // stream closes at the end of its statement.
    for (const char* name : {"plan.pdf", "plan_single.pdf"}) std::ofstream(root / "jobs" / name) << "%PDF-1.4\n";
    std::filesystem::create_directory_symlink(root / "jobs", root / "folder link");
    std::filesystem::create_symlink(root / "jobs" / "plan_single.pdf", root / "jobs" / "file link.pdf");
    struct Case {
        const char* name;
        std::filesystem::path other_input;
    };
    const Case cases[] = {
        {"through a linked folder", root / "folder link" / "plan_single.pdf"},
        {"through a linked file", root / "jobs" / "file link.pdf"},
    };
    for (const auto& c : cases) {
        // plan.pdf would be written to jobs/plan_single.pdf, and the second input reaches that
        // file under another path, so comparing path text alone would miss the clash.
        const QList<QFileInfo> inputs{QFileInfo(root / "jobs" / "plan.pdf"), QFileInfo(c.other_input)};
        const auto outputs = single_outputs(inputs);
        ASSERT_EQ(outputs.size(), 2) << c.name;
        EXPECT_TRUE(outputs[0].filePath().isEmpty()) << c.name << ": plan_single.pdf is an input";
    }
}

TEST(page_survey, sizes_from_the_crop_box_else_the_media_box) {
    const pdf_rect media{0, 0, 842, 595};
    struct Case {
        const char* name;
        std::optional<pdf_rect> crop;
        int rotation;
        std::optional<std::pair<double, double>> size;
    };
    // Quarter turns swap width and height, and -270 counts as 90: 842 by 595 becomes 595 by 842.
    const Case cases[] = {
        {"crop box", pdf_rect{10, 10, 210, 310}, 0, std::pair{200.0, 300.0}},
        {"no crop box", std::nullopt, 0, std::pair{842.0, 595.0}},
        {"crop box under a point wide", pdf_rect{10, 10, 10.5, 310}, 0, std::pair{842.0, 595.0}},
        {"crop box under a point high: only the width decides", pdf_rect{10, 10, 210, 10.5}, 0, std::pair{200.0, 0.5}},
        {"quarter turn", std::nullopt, 90, std::pair{595.0, 842.0}},
        {"three quarters back", std::nullopt, -270, std::pair{595.0, 842.0}},
        {"half turn", std::nullopt, 180, std::pair{842.0, 595.0}},
    };
    for (const auto& c : cases) {
        const auto page = surveyed_size(media, c.crop, c.rotation);
        ASSERT_TRUE(page) << c.name;
        EXPECT_EQ(std::pair(page->w, page->h), *c.size) << c.name;
        // The rotation comes back as it was given, so -270 is not turned into 90.
        EXPECT_EQ(page->rotation, c.rotation) << c.name;
    }
    EXPECT_FALSE(surveyed_size(pdf_rect{0, 0, 0.5, 100}, std::nullopt, 0));
    EXPECT_FALSE(surveyed_size(std::nullopt, std::nullopt, 0));
    EXPECT_FALSE(surveyed_size(std::nullopt, pdf_rect{0, 0, 0.5, 100}, 0)) << "narrow crop box, no media box";
    EXPECT_TRUE(surveyed_size(std::nullopt, pdf_rect{0, 0, 100, 100}, 0)) << "the crop box needs no media box";
}

TEST(page_survey, sizes_within_the_tolerance_match) {
    const surveyed_page first{595, 842, 0};
    // The tolerance is inclusive and applies to width and height separately: a difference of
    // exactly 1 passes, 1.01 on either one fails.
    EXPECT_TRUE(same_size(first, {596, 841, 0}, 1.0));
    EXPECT_FALSE(same_size(first, {596.01, 842, 0}, 1.0));
    EXPECT_FALSE(same_size(first, {595, 840.99, 0}, 1.0));
}

}  // namespace

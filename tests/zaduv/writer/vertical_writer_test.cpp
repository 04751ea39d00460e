// Whole album jobs of a vertical album: its page selection, output groups, files and ending, and
// the behaviours in which the vertical writer differs from the horizontal one, each of those run
// in both orientations. The output is judged by qpdf, pdfinfo, the page's content operators,
// renders and the files on disk, not by the writer's own code.
#include <gtest/gtest.h>

#include <Magick++.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>

#include "common/jpeg_fixtures.h"
#include "common/pdf_test_support.h"
#include "common/qt_print.h"
#include "pdf/magick_start.h"
#include "pdf/pdf_engine.h"
#include "zaduv/writer/album_job_fixture.h"
#include "zaduv/writer/album_writer.h"

namespace {

using pdf_test::render_page;
using pdf_test::rgb;

// A picture of w x h pixels at 25.4 ppi (a pixel a millimetre): the upper half `top`, the
// lower half `bottom`.
void write_banded_jpeg(const QString& path, int w, int h, const char* top, const char* bottom) {
    ensure_magick();
    Magick::Image img(Magick::Geometry(static_cast<unsigned>(w), static_cast<unsigned>(h)), Magick::Color(bottom));
    img.fillColor(top);
    img.draw(Magick::DrawableRectangle(0, 0, w - 1, h / 2 - 1));
    img.magick("JPEG");
    img.quality(95);
    img.write(path.toStdString());
}

bool is_colour(rgb p, int r, int g, int b) {
    return std::abs(p.r - r) < 50 && std::abs(p.g - g) < 50 && std::abs(p.b - b) < 50;
}
bool is_red(rgb p) { return is_colour(p, 255, 0, 0); }
bool is_blue(rgb p) { return is_colour(p, 0, 0, 255); }

std::size_t count_of(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
}

struct orientation_case {
    const char* hor_ver;
    bool vertical;
};
const orientation_case both[] = {{"Ver", true}, {"Hor", false}};

class vertical_writer_job : public ::testing::Test {
protected:
    // `count` pictures of 100 x 100 mm, each its own album page, laid `columns` to a sheet.
    album_job_settings album(const char* hor_ver, int count, int columns) { return album_in(dir(), hor_ver, count, columns); }
    album_job_settings album_in(const QString& folder, const char* hor_ver, int count, int columns) {
        QDir().mkpath(folder);
        QStringList files;
        for (int k = 0; k < count; ++k) {
            files << folder + QString("/p%1.jpg").arg(k + 1);
            write_banded_jpeg(files.back(), 100, 100, "red", "blue");
        }
        album_job_settings a = picture_album(files, 100, 100, 25, columns, folder);
        a.snapshot.m_hor_ver = hor_ver;
        return a;
    }

    // One picture 100 mm wide and 200 mm high split over two album pages of 100 x 100 mm, laid
    // one above the other on a sheet of one column and two rows.
    album_job_settings split_album(const char* hor_ver) {
        const QString file = dir() + "/tall.jpg";
        write_banded_jpeg(file, 100, 200, "red", "blue");
        album_job_settings a = picture_album({file}, 100, 100, 25, 1, dir());
        album_job_snapshot& s = a.snapshot;
        s.m_hor_ver = hor_ver;
        s.m_height = {200};
        s.m_parts = {2};
        s.m_rows = "2";
        a.pages.pgi = {-1, 0, 0};
        a.pages.pgs = {-1, 1, 2};
        a.pages.pgo = {"", "o", "e"};
        a.pages.total_pages = 2;
        s.m_v4 = {"", ""};
        s.m_v5 = {"", ""};
        a.psel = {"1 2 "};
        s.m_select_pages = ",1,2,";
        return a;
    }

    album_writer_result run(const album_job_settings& a, std::function<bool()> cancelled = {}) {
        pdf_engine engine;
        album_writer_callbacks callbacks;
        callbacks.question = [this](const QString& q) {
            questions << q;
            return answer;
        };
        callbacks.progress = [this](int pv) { progress.push_back(pv); };
        callbacks.cancelled = std::move(cancelled);
        callbacks.variables = [this](const QString& text, const QString& title) -> std::optional<QString> {
            forms << title;
            if (window_closed) return std::nullopt;
            return QString(text).replace("{x}", "filled");
        };
        return album_writer(a, engine, callbacks).run();
    }

    QString dir() const { return QString::fromStdString(folder_.path.string()); }

    // The PDF files in `folder`, by name, each with its page count read by pdfinfo after qpdf
    // has found it clean (-1 when not).
    static std::map<QString, int> pdfs_in(const QString& folder) {
        std::map<QString, int> found;
        for (const QFileInfo& f : QDir(folder).entryInfoList({"*.pdf"}, QDir::Files)) {
            const std::filesystem::path path = f.filePath().toStdString();
            found[f.fileName()] = pdf_test::qpdf_check_clean(path) ? static_cast<int>(pdf_test::page_sizes(path).size()) : -1;
        }
        return found;
    }

    // A folder of its own for each job of a table.
    QString next_job_folder() { return dir() + QString("/job%1").arg(++jobs_); }

    pdf_test::scratch_folder folder_;
    int jobs_ = 0;
    std::vector<int> progress;
    QStringList questions;
    QStringList forms;
    bool answer = true;
    bool window_closed = false;
};

// The two halves of a tall picture go on two album pages, the upper half on the first page; the
// pages lie one above the other, the first in the lowest row.
TEST_F(vertical_writer_job, a_vertical_album_splits_its_picture_across_the_height) {
    const album_writer_result r = run(split_album("Ver"));
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    const std::filesystem::path pdf = r.pdf_out.toStdString();
    EXPECT_TRUE(pdf_test::qpdf_check_clean(pdf));
    EXPECT_TRUE(pdf_test::content_problems(pdf).empty());
    ASSERT_EQ(pdf_test::page_sizes(pdf).size(), 1u);
    EXPECT_NEAR(pdf_test::page_sizes(pdf)[0].first, 283.46, 0.01);
    EXPECT_NEAR(pdf_test::page_sizes(pdf)[0].second, 566.93, 0.01);
    // 72 dpi, rows top down: page 2 (the lower half, blue) above page 1 (the upper half, red).
    const auto sheet = render_page(pdf, 1);
    EXPECT_TRUE(is_blue(sheet.at(140, 30)));
    EXPECT_TRUE(is_blue(sheet.at(140, 250)));
    EXPECT_TRUE(is_red(sheet.at(140, 320)));
    EXPECT_TRUE(is_red(sheet.at(140, 540)));
}

// The same picture in a horizontal album is cut across its width instead: each page shows a
// left or right half, red over blue.
TEST_F(vertical_writer_job, a_horizontal_album_splits_the_same_picture_across_the_width) {
    album_job_settings a = split_album("Hor");
    a.snapshot.m_width = {200};
    a.snapshot.m_height = {100};
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    const auto sheet = render_page(r.pdf_out.toStdString(), 1);
    EXPECT_TRUE(is_red(sheet.at(140, 300)));   // upper half of the page of the lower row
    EXPECT_TRUE(is_blue(sheet.at(140, 540)));
}

// Both albums turn the picture upright by its camera tag. The stored picture is the upright one
// turned by 180 degrees.
TEST_F(vertical_writer_job, the_camera_tag_turns_the_picture_upright_in_each_orientation) {
    for (const orientation_case& c : both) {
        SCOPED_TRACE(c.hor_ver);
        const QString file = dir() + QString("/turned_%1.jpg").arg(c.hor_ver);
        write_file(file, oriented_jpeg(QSize(100, 100), 3, 25));
        album_job_settings a = picture_album({file}, 100, 100, 25, 1, dir());
        a.snapshot.m_hor_ver = c.hor_ver;
        const album_writer_result r = run(a);
        ASSERT_EQ(r.status, "END") << r.message.toStdString();
        const auto page = render_page(r.pdf_out.toStdString(), 1);
        const pdf_test::pixel_box red = pdf_test::box_of(page, [](rgb p) { return is_red(p); });
        ASSERT_FALSE(red.empty());
        const bool red_top_left = red.left < page.width / 2 && red.top < page.height / 2;
        EXPECT_TRUE(red_top_left);
    }
}

// Pictures listed larger than their album pages, on a colour fill: each is cut at its own page,
// so the second page's picture, drawn last, leaves the first page's whole, in each orientation.
// A picture that keeps to its page is drawn without a cut.
TEST_F(vertical_writer_job, a_picture_larger_than_its_page_is_cut_at_the_page_in_each_orientation) {
    for (const orientation_case& c : both) {
        SCOPED_TRACE(c.hor_ver);
        album_job_settings a = album_in(next_job_folder(), c.hor_ver, 2, 2);
        write_banded_jpeg(a.files[0], 100, 100, "red", "red");
        write_banded_jpeg(a.files[1], 100, 100, "lime", "lime");
        a.snapshot.m_v4 = {"Black", "Black"};
        const album_writer_result within = run(a);
        ASSERT_EQ(within.status, "END") << within.message.toStdString();
        EXPECT_EQ(count_of(pdf_test::operator_names(pdf_test::page_operators(within.pdf_out.toStdString(), 1)), "W"), 0u);

        a.snapshot.m_width = {160, 160};
        a.snapshot.m_height = {160, 160};
        const album_writer_result r = run(a);
        ASSERT_EQ(r.status, "END") << r.message.toStdString();
        const std::filesystem::path pdf = r.pdf_out.toStdString();
        EXPECT_TRUE(pdf_test::qpdf_check_clean(pdf));
        EXPECT_EQ(pdf_test::content_problems(pdf), std::vector<std::string>{});
        ASSERT_EQ(pdf_test::page_sizes(pdf).size(), 1u);
        EXPECT_NEAR(pdf_test::page_sizes(pdf)[0].first, 566.93, 0.01) << "two pages of 100 mm side by side";
        EXPECT_EQ(count_of(pdf_test::operator_names(pdf_test::page_operators(pdf, 1)), "W"), 2u);
        // 72 dpi: a millimetre is 2.83 pixels; the pages meet at 283.
        const auto sheet = render_page(pdf, 1);
        const auto is_lime = [](rgb p) { return is_colour(p, 0, 255, 0); };
        for (const int x : {5, 140, 275}) EXPECT_TRUE(is_red(sheet.at(x, 141))) << "first page at " << x;
        for (const int x : {291, 425, 561}) EXPECT_TRUE(is_lime(sheet.at(x, 141))) << "second page at " << x;
    }
}

// The rendering intent of a vertical album holds to the end of the page, over the sheet outline
// too; a horizontal album ends it after the last cell. Either way the page's q and Q balance.
TEST_F(vertical_writer_job, the_rendering_intent_state_ends_with_the_page_only_in_a_vertical_album) {
    for (const orientation_case& c : both) {
        SCOPED_TRACE(c.hor_ver);
        album_job_settings a = album(c.hor_ver, 2, 2);
        a.snapshot.m_render = "Saturation";
        a.snapshot.m_sheet_outline = true;
        a.snapshot.m_gutter_x = 4;
        const album_writer_result r = run(a);
        ASSERT_EQ(r.status, "END") << r.message.toStdString();
        const std::filesystem::path pdf = r.pdf_out.toStdString();
        EXPECT_TRUE(pdf_test::qpdf_check_clean(pdf));
        EXPECT_TRUE(pdf_test::content_problems(pdf).empty());
        const std::vector<std::string> ops = pdf_test::operator_names(pdf_test::page_operators(pdf, 1));
        const auto last_q = std::find(ops.rbegin(), ops.rend(), "Q");
        const auto outline = std::find(ops.rbegin(), ops.rend(), "S");
        ASSERT_NE(last_q, ops.rend());
        ASSERT_NE(outline, ops.rend());
        // Reverse iterators: the one met first lies later on the page.
        EXPECT_EQ(last_q < outline, c.vertical);
        EXPECT_EQ(count_of(ops, "gs"), 1u);
    }
}

// A horizontal album strokes its crop marks and borders in colours of its own; a vertical album
// sets no stroke colour for its crop marks and draws no border.
TEST_F(vertical_writer_job, crop_marks_and_borders_set_their_colours_only_in_a_horizontal_album) {
    for (const orientation_case& c : both) {
        SCOPED_TRACE(c.hor_ver);
        album_job_settings a = album(c.hor_ver, 2, 2);
        a.snapshot.m_cut_marks = true;
        a.snapshot.m_border_stroke = 1;
        const album_writer_result r = run(a);
        ASSERT_EQ(r.status, "END") << r.message.toStdString();
        const std::vector<std::string> ops = pdf_test::operator_names(pdf_test::page_operators(r.pdf_out.toStdString(), 1));
        EXPECT_EQ(count_of(ops, "K"), c.vertical ? 0u : 4u);  // crop marks and border, two cells
    }
}

// "Over write <Split_Jpegs> ?" answered No: the job ends before it deletes or writes anything,
// with each writer's own wording.
TEST_F(vertical_writer_job, no_to_the_split_folder_touches_nothing) {
    for (const orientation_case& c : both) {
        SCOPED_TRACE(c.hor_ver);
        album_job_settings a = album(c.hor_ver, 2, 2);
        a.snapshot.m_save_split = true;
        QDir().mkpath(dir() + "/Split_Jpegs");
        write_file(dir() + "/Split_Jpegs/old.jpg", "old");
        write_file(dir() + "/Wedding_All.pdf", "old album");
        answer = false;
        questions.clear();
        const album_writer_result r = run(a);
        EXPECT_EQ(r.status, "ERROR");
        EXPECT_EQ(r.message, c.vertical ? "Job aborted by user" : "Job Aborted by user.");
        EXPECT_EQ(questions, QStringList{"Over write " + QDir::toNativeSeparators(dir() + "/Split_Jpegs") + " ?"});
        EXPECT_EQ(pdf_test::read_file((dir() + "/Split_Jpegs/old.jpg").toStdString()), "old");
        EXPECT_EQ(pdf_test::read_file((dir() + "/Wedding_All.pdf").toStdString()), "old album");
        EXPECT_TRUE(r.files_written.isEmpty());
    }
}

// Two output groups by substrate whose description still holds a variable: a vertical album
// asks for it again at each group; a horizontal one does not ask.
TEST_F(vertical_writer_job, the_variables_form_comes_at_every_group_only_in_a_vertical_album) {
    for (const orientation_case& c : both) {
        SCOPED_TRACE(c.hor_ver);
        album_job_settings a = album(c.hor_ver, 2, 1);
        a.snapshot.m_desc = "{x}^^^^^^^^";
        a.snapshot.m_dp_textb = "{y}";
        a.snapshot.m_separate_substrate = true;
        a.paper = {"Gloss", "Matt"};
        a.psel = {"1 ", "2 "};
        forms.clear();
        const album_writer_result r = run(a);
        ASSERT_EQ(r.status, "END") << r.message.toStdString();
        EXPECT_EQ(r.files_written.size(), 2);
        // The description is filled at the first group; the back text keeps its "{" and is
        // asked for again.
        const QStringList vertical_forms = {"Data for Job Description", "Data for Default Page Back",
                                            "Data for Default Page Back"};
        EXPECT_EQ(forms, c.vertical ? vertical_forms : QStringList());
    }
}

// The sheet number a description shows on a blank page that opens an output group: a vertical
// album starts it again from 0 at every group, a horizontal one keeps the last group's.
TEST_F(vertical_writer_job, the_sheet_number_starts_again_at_every_group_only_in_a_vertical_album) {
    for (const orientation_case& c : both) {
        SCOPED_TRACE(c.hor_ver);
        album_job_settings a = album(c.hor_ver, 3, 1);
        a.files[1].clear();  // page 2 is a blank page
        album_job_snapshot& s = a.snapshot;
        s.m_desc = "Page [page]^^^^^^^^";
        s.m_desc_margin = 10;
        s.m_font_name = "DejaVu Sans";
        s.m_font_type = "Normal";
        s.m_font_size = 8;
        s.m_running = true;  // the page forms show the sheet number too
        s.m_select_pages_actual = "1-3";
        s.m_separate_substrate = true;
        a.paper = {"Gloss", "Matt"};
        a.psel = {"1 ", "2 3 "};
        const album_writer_result r = run(a);
        ASSERT_EQ(r.status, "END") << r.message.toStdString();
        ASSERT_EQ(r.files_written.size(), 2);
        const std::string text = pdf_test::run("pdftotext " + pdf_test::quoted(r.files_written[1].toStdString()) + " -");
        EXPECT_NE(text.find(c.vertical ? "Page 2 (0)" : "Page 2 (1)"), std::string::npos) << text;
        EXPECT_NE(text.find("Page 3 (2)"), std::string::npos) << text;
    }
}

// Closing the window while the variables form is open stops the job before its files.
TEST_F(vertical_writer_job, a_window_closed_on_the_variables_form_stops_the_job) {
    album_job_settings a = album("Ver", 2, 2);
    a.snapshot.m_desc = "{x}";
    window_closed = true;
    const album_writer_result r = run(a);
    EXPECT_EQ(r.status, "ERROR");
    EXPECT_EQ(r.message, "Process aborted.");
    EXPECT_TRUE(r.files_written.isEmpty());
    EXPECT_FALSE(QFile::exists(dir() + "/Wedding_All.pdf"));
}

// Repeated pages without an album size: a vertical album still gives every page a sheet of its
// own; a horizontal one sizes the album from the first picture and repeats onto one sheet.
TEST_F(vertical_writer_job, repeated_pages_without_album_size_in_each_orientation) {
    for (const orientation_case& c : both) {
        SCOPED_TRACE(c.hor_ver);
        album_job_settings a = album(c.hor_ver, 2, 1);
        a.snapshot.m_alb_wd.clear();
        a.snapshot.m_alb_ht.clear();
        a.snapshot.m_auto_fit = false;
        a.snapshot.m_repeat_pages = true;
        const album_writer_result r = run(a);
        ASSERT_EQ(r.status, "END") << r.message.toStdString();
        EXPECT_TRUE(pdf_test::qpdf_check_clean(r.pdf_out.toStdString()));
        EXPECT_EQ(pdf_test::page_sizes(r.pdf_out.toStdString()).size(), c.vertical ? 2u : 1u);
    }
}

// A cancel seen at a cell stops the job in both orientations: nothing of the group is kept.
TEST_F(vertical_writer_job, cancel_at_a_cell_ends_with_process_aborted_in_each_orientation) {
    for (const orientation_case& c : both) {
        SCOPED_TRACE(c.hor_ver);
        const album_job_settings a = album(c.hor_ver, 4, 1);
        int polls = 0;
        const album_writer_result r = run(a, [&polls] { return ++polls > 4; });
        EXPECT_EQ(r.status, "ERROR");
        EXPECT_EQ(r.message, "Process aborted.");
        EXPECT_TRUE(r.files_written.isEmpty());
        EXPECT_FALSE(QFile::exists(dir() + "/Wedding_All.pdf"));
    }
}

// Without an album size every album page is a sheet of its picture's size: its whole width and
// one part of its height.
TEST_F(vertical_writer_job, without_album_size_every_sheet_takes_its_pictures_size) {
    album_job_settings a = album("Ver", 2, 1);
    album_job_snapshot& s = a.snapshot;
    s.m_alb_wd.clear();
    s.m_alb_ht.clear();
    s.m_auto_fit = false;
    s.m_width = {210, 400};
    s.m_height = {297, 300};
    s.m_parts = {1, 2};
    a.pages.pgi = {-1, 0, 1, 1};
    a.pages.pgs = {-1, 1, 1, 2};
    a.pages.pgo = {"", "o", "e", "o"};
    a.pages.total_pages = 3;
    s.m_v4 = {"", "", ""};
    s.m_v5 = {"", "", ""};
    a.psel = {"1 2 3 "};
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    EXPECT_TRUE(pdf_test::qpdf_check_clean(r.pdf_out.toStdString()));
    const auto sizes = pdf_test::page_sizes(r.pdf_out.toStdString());
    ASSERT_EQ(sizes.size(), 3u);
    const std::pair<double, double> expected[] = {{595.28, 841.89}, {1133.86, 425.2}, {1133.86, 425.2}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(sizes[k].first, expected[k].first, 0.01) << k;
        EXPECT_NEAR(sizes[k].second, expected[k].second, 0.01) << k;
    }
}

// Per-face output of a vertical album: each side is a file of its own, named after its place in
// the print order, its picture and, for a split picture, its part.
TEST_F(vertical_writer_job, per_face_output_names_each_side_after_its_picture_part) {
    album_job_settings a = split_album("Ver");
    a.snapshot.m_combine_jpegs = false;
    a.snapshot.m_rows = "1";
    a.snapshot.m_auto_fit = false;
    a.snapshot.m_sh_wd = "100";
    a.snapshot.m_sh_ht = "100";
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    const QStringList expected = {QDir::toNativeSeparators(dir() + "/01 tall_1.pdf"),
                                  QDir::toNativeSeparators(dir() + "/02 tall_2.pdf")};
    EXPECT_EQ(r.files_written, expected);
    for (const QString& file : r.files_written) EXPECT_TRUE(pdf_test::qpdf_check_clean(file.toStdString()));
    EXPECT_TRUE(is_red(render_page(expected[0].toStdString(), 1).at(140, 140)));
    EXPECT_TRUE(is_blue(render_page(expected[1].toStdString(), 1).at(140, 140)));
}

// ---- A vertical album job's page selection, output groups, output files and ending ----

using file_pages = std::map<QString, int>;  // PDF file name -> sheets, as pdfs_in reads them

const QString printed_3_4 = "3,4 already printed. Continue with the Job ?";
const QStringList one_to_four = {"1", "2", "3", "4"};
const QStringList one_to_six = {"1", "2", "3", "4", "5", "6"};

// Output by substrate, Gloss then Matt: one group of `groups` each.
void by_substrate(album_job_settings& a, const QStringList& groups) {
    a.snapshot.m_separate_substrate = true;
    a.paper = {"Gloss", "Matt"};
    a.psel = groups;
}

// "END" for an empty message, else "ERROR" with it.
void expect_ending(const album_writer_result& r, const char* message) {
    EXPECT_EQ(r.status, *message ? "ERROR" : "END");
    EXPECT_EQ(r.message, message);
}

// The group's pages against the printed-pages memory of earlier jobs: the one question about
// pages printed before, the memory after the job and the sheets written (a page to a sheet).
TEST_F(vertical_writer_job, page_selection_and_printed_pages_memory) {
    struct row {
        const char* name;
        QStringList memory;
        const char* select_pages;  // the group's pages in the comma form
        const char* typed;         // the "Select Pages" field as typed
        QStringList groups;        // by substrate, Gloss then Matt; empty: one group
        bool answer;
        QStringList questions;
        const char* message;  // empty: the job ends with "END"
        QStringList memory_after;
        file_pages files;
    };
    const row rows[] = {
        {"an empty memory asks nothing and records every page", {}, ",1,2,3,4,", "1-4", {}, true, {}, "",
         one_to_four, {{"Wedding_1-4.pdf", 4}}},
        {"No to pages printed before stops the job and records nothing", one_to_four, ",3,4,5,6,", "All", {},
         false, {printed_3_4}, "Job Aborted by user.", one_to_four, {}},
        {"Yes to pages printed before writes every page of the group", one_to_four, ",3,4,5,6,", "All", {}, true,
         {printed_3_4}, "", one_to_six, {{"Wedding_All.pdf", 4}}},
        {"Others leaves the printed pages out without a question", one_to_four, ",3,4,5,6,", "Others", {}, true, {},
         "", one_to_six, {{"Wedding_Others.pdf", 2}}},
        {"Others with every page printed writes no sheet and no file", one_to_four, ",1,2,3,4,", "Others", {}, true,
         {}, "", one_to_four, {}},
        {"a page named twice asks nothing: no earlier job printed it", {}, ",1,2,2,", "1,2,2", {}, true, {}, "",
         {"1", "2"}, {{"Wedding_1_2_2.pdf", 3}}},
        {"a page of an earlier group is printed before for a later group", {}, ",1,2,3,", "All", {"1 2 ", "2 3 "},
         true, {"2 already printed. Continue with the Job ?"}, "", {"1", "2", "3"},
         {{"Wedding_Gloss.pdf", 2}, {"Wedding_Matt.pdf", 2}}},
    };
    for (const row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = next_job_folder();
        album_job_settings a = album_in(folder, "Ver", 6, 1);
        a.printed_pages = row.memory;
        a.snapshot.m_select_pages = row.select_pages;
        a.snapshot.m_select_pages_actual = row.typed;
        if (!row.groups.isEmpty()) by_substrate(a, row.groups);
        answer = row.answer;
        questions.clear();
        const album_writer_result r = run(a);
        EXPECT_EQ(questions, row.questions);
        expect_ending(r, row.message);
        EXPECT_EQ(r.printed_pages, row.memory_after);
        EXPECT_EQ(pdfs_in(folder), row.files);
    }
}

// The output groups: one group with every page, or one per substrate or lamination row that has
// pages, in the order of the list and named after its row.
TEST_F(vertical_writer_job, output_groups_by_substrate_or_lamination) {
    struct row {
        const char* name;
        int pictures;
        QStringList psel;
        bool by_substrate, by_lamination;
        QStringList files_in_order;
        qint64 out_files;
        file_pages files;
        QStringList memory_after;
    };
    const row rows[] = {
        {"without separate outputs one group holds every page", 3, {"1 2 3 "}, false, false,
         {"Wedding_All.pdf"}, 0, {{"Wedding_All.pdf", 3}}, {"1", "2", "3"}},
        {"the unused middle substrate of three is skipped", 3, {"1 ", "", "2 3 "}, true, false,
         {"Wedding_Gloss.pdf", "Wedding_Silk.pdf"}, 2, {{"Wedding_Gloss.pdf", 1}, {"Wedding_Silk.pdf", 2}},
         {"1", "2", "3"}},
        {"groups by lamination take the lamination names", 3, {"1 ", "2 3 "}, false, true,
         {"Wedding_Shiny.pdf", "Wedding_Dull.pdf"}, 2, {{"Wedding_Shiny.pdf", 1}, {"Wedding_Dull.pdf", 2}},
         {"1", "2", "3"}},
        {"with both boxes set every group is named after its substrate", 3, {"1 ", "2 3 "}, true, true,
         {"Wedding_Gloss.pdf", "Wedding_Matt.pdf"}, 2, {{"Wedding_Gloss.pdf", 1}, {"Wedding_Matt.pdf", 2}},
         {"1", "2", "3"}},
        {"a group of page 12 alone holds no page 1", 12, {"12 "}, true, false, {"Wedding_Gloss.pdf"}, 1,
         {{"Wedding_Gloss.pdf", 1}}, {"12"}},
    };
    for (const row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = next_job_folder();
        album_job_settings a = album_in(folder, "Ver", row.pictures, 1);
        a.snapshot.m_separate_substrate = row.by_substrate;
        a.snapshot.m_separate_lamination = row.by_lamination;
        a.paper = {"Gloss", "Matt", "Silk"};
        a.lamination = {"Shiny", "Dull"};
        a.psel = row.psel;
        const album_writer_result r = run(a);
        ASSERT_EQ(r.status, "END") << r.message.toStdString();
        QStringList names;
        for (const QString& file : r.files_written) names << QFileInfo(file).fileName();
        EXPECT_EQ(names, row.files_in_order);
        EXPECT_EQ(r.out_files, row.out_files);
        EXPECT_EQ(r.printed_pages, row.memory_after);
        EXPECT_EQ(pdfs_in(folder), row.files);
    }
}

// The output folder and the names of a vertical album's files; an existing file of that name is
// replaced without a question, but for the faces written one by one, which name it first.
TEST_F(vertical_writer_job, output_folder_and_file_names) {
    struct row {
        const char* name;
        int pictures;
        std::function<void(album_job_settings&)> set;
        file_pages files;  // in the output folder
        QStringList asked = {};
    };
    const auto selection = [](const char* typed, const char* pages) {
        return [typed, pages](album_job_settings& a) {
            a.snapshot.m_select_pages_actual = typed;
            a.snapshot.m_select_pages = pages;
        };
    };
    const row rows[] = {
        {"All names the file after the selection", 2, [](album_job_settings&) {}, {{"Wedding_All.pdf", 2}}},
        {"a typed list turns its commas into underscores", 7, selection("1-4,7", ",1,2,3,4,7,"),
         {{"Wedding_1-4_7.pdf", 5}}},
        {"a colon becomes \" to \"", 5, selection("2:5", ",2,3,4,5,"), {{"Wedding_2 to 5.pdf", 4}}},
        {"groups by substrate are named after their substrate", 2,
         [](album_job_settings& a) { by_substrate(a, {"1 ", "2 "}); }, {{"Wedding_Gloss.pdf", 1}, {"Wedding_Matt.pdf", 1}}},
        {"without Combine Images every sheet is named after its picture", 2,
         [](album_job_settings& a) {
             a.zaduv = "p1";
             a.snapshot.m_combine_jpegs = false;
         },
         {{"01 p1.pdf", 1}, {"02 p2.pdf", 1}},
         {"The output folder holds 2 files under names this job writes (01 p1.pdf, 02 p2.pdf). Replace them with "
          "this album's faces ?"}},
        {"a chosen output folder takes the files", 2,
         [](album_job_settings& a) { a.output_folder = a.default_folder + "/out"; }, {{"Wedding_All.pdf", 2}}},
    };
    for (const row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = next_job_folder();
        album_job_settings a = album_in(folder, "Ver", row.pictures, 1);
        row.set(a);
        const QString output = a.output_folder.isEmpty() ? folder : a.output_folder;
        QDir().mkpath(output);
        // Unreadable as PDF: a file left from before fails the qpdf check.
        for (const auto& [name, sheets] : row.files) write_file(output + "/" + name, "old");
        questions.clear();
        const album_writer_result r = run(a);
        ASSERT_EQ(r.status, "END") << r.message.toStdString();
        EXPECT_EQ(questions, row.asked);
        EXPECT_EQ(pdfs_in(output), row.files);
        if (output != folder) {
            EXPECT_TRUE(pdfs_in(folder).empty());
        }
    }
}

// The "Split_Jpegs" folder of a vertical album: made when missing, replaced after Yes, left alone
// when split pages are not saved. All groups share the one question asked before any file.
TEST_F(vertical_writer_job, split_image_folder_and_its_question) {
    struct row {
        const char* name;
        bool save_split;
        bool folder_before;
        bool two_groups;
        int questions;
        QStringList folder_after;
    };
    const row rows[] = {
        {"not saving split pages leaves the folder as it was", false, true, false, 0, {"old.jpg"}},
        {"a missing folder is made without a question", true, false, false, 0, {"Page_1.jpg", "Page_2.jpg"}},
        {"an existing folder is made anew after Yes", true, true, false, 1, {"Page_1.jpg", "Page_2.jpg"}},
        {"two groups fill the one folder after one question", true, true, true, 1, {"Page_1.jpg", "Page_2.jpg"}},
    };
    for (const row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = next_job_folder();
        album_job_settings a = album_in(folder, "Ver", 2, 1);
        a.snapshot.m_save_split = row.save_split;
        if (row.two_groups) by_substrate(a, {"1 ", "2 "});
        const QString split = folder + "/Split_Jpegs";
        if (row.folder_before) {
            QDir().mkpath(split);
            write_file(split + "/old.jpg", "old");
        }
        answer = true;
        questions.clear();
        const album_writer_result r = run(a);
        ASSERT_EQ(r.status, "END") << r.message.toStdString();
        EXPECT_EQ(questions.size(), row.questions);
        if (row.questions) {
            EXPECT_EQ(questions[0], "Over write " + QDir::toNativeSeparators(split) + " ?");
        }
        EXPECT_EQ(QDir(split).entryList(QDir::Files, QDir::Name), row.folder_after);
    }
}

// The end of a vertical album job: the last file written is copied to the print folder; a
// cancel deletes the file being written (or, between two groups, the one finished last) and
// keeps earlier groups' files.
TEST_F(vertical_writer_job, group_end_and_job_end) {
    using cancel_rule = std::function<bool(const std::vector<int>& progress, const QString& folder)>;
    // The second group has begun (its progress starts again at 0) and drawn a cell.
    const cancel_rule in_second_group = [](const std::vector<int>& p, const QString&) {
        return std::count(p.begin(), p.end(), 0) == 2 && p.back() >= 1;
    };
    const cancel_rule in_last_side = [](const std::vector<int>& p, const QString&) { return p.back() >= 2; };
    const cancel_rule after_first_file = [](const std::vector<int>&, const QString& folder) {
        return QFile::exists(folder + "/Wedding_Gloss.pdf");
    };
    const auto two_substrates = [](album_job_settings& a) { by_substrate(a, {"1 2 ", "3 4 "}); };
    struct row {
        const char* name;
        int pictures;
        std::function<void(album_job_settings&)> set;
        cancel_rule cancel;
        const char* message;  // empty: the job ends with "END"
        file_pages files;
        file_pages print_copies;
    };
    const row rows[] = {
        {"two groups: only the second file goes to the print folder", 4, two_substrates, {}, "",
         {{"Wedding_Gloss.pdf", 2}, {"Wedding_Matt.pdf", 2}}, {{"Wedding_Matt.pdf", 2}}},
        {"a file per sheet: only the last sheet's goes to the print folder", 3,
         [](album_job_settings& a) {
             a.zaduv = "p1";
             a.snapshot.m_combine_jpegs = false;
         },
         {}, "", {{"01 p1.pdf", 1}, {"02 p2.pdf", 1}, {"03 p3.pdf", 1}}, {{"03 p3.pdf", 1}}},
        {"a cancel in the second group keeps the first group's file", 4, two_substrates, in_second_group,
         "Process aborted.", {{"Wedding_Gloss.pdf", 2}}, {}},
        {"a cancel on the last sheet drops the group's file", 2, [](album_job_settings&) {}, in_last_side,
         "Process aborted.", {}, {}},
        {"a cancel between two groups deletes the file finished last", 4, two_substrates, after_first_file,
         "Process aborted.", {}, {}},
        {"a job of empty groups ends at once", 2, [](album_job_settings& a) { by_substrate(a, {"", ""}); }, {}, "",
         {}, {}},
    };
    for (const row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = next_job_folder();
        album_job_settings a = album_in(folder, "Ver", row.pictures, 1);
        row.set(a);
        a.print_folder = folder + "/print";
        QDir().mkpath(a.print_folder);
        progress.clear();
        std::function<bool()> cancelled;
        if (row.cancel) cancelled = [this, &row, folder] { return !progress.empty() && row.cancel(progress, folder); };
        const album_writer_result r = run(a, cancelled);
        expect_ending(r, row.message);
        EXPECT_EQ(pdfs_in(folder), row.files);
        EXPECT_EQ(pdfs_in(a.print_folder), row.print_copies);
        for (const auto& [name, sheets] : row.print_copies)
            EXPECT_EQ(pdf_test::read_file((a.print_folder + "/" + name).toStdString()),
                      pdf_test::read_file((folder + "/" + name).toStdString()));
    }
}

// Without an album size every album page is a sheet of its own: no page is asked about, and no
// variables form comes up.
TEST_F(vertical_writer_job, without_album_size_nothing_is_asked) {
    album_job_settings a = album("Ver", 2, 1);
    a.snapshot.m_alb_wd.clear();
    a.snapshot.m_alb_ht.clear();
    a.snapshot.m_auto_fit = false;
    a.snapshot.m_desc = "{x}^^^^^^^^";
    a.printed_pages = {"1", "2"};
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(forms.isEmpty());
    EXPECT_EQ(r.printed_pages, QStringList({"1", "2"}));
    EXPECT_EQ(pdfs_in(dir()), file_pages({{"Wedding_All.pdf", 2}}));
}

}  // namespace

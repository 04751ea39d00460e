// Whole album jobs of a vertical album, and the behaviours in which the vertical writer differs
// from the horizontal one, each run in both orientations: the output is judged by qpdf, by the
// page's content operators and by renders, not by the writer's own code.
#include <gtest/gtest.h>

#include <Magick++.h>
#include <QDir>
#include <QFile>
#include <algorithm>

#include "common/jpeg_fixtures.h"
#include "common/pdf_test_support.h"
#include "common/qt_print.h"
#include "pdf/magick_start.h"
#include "pdf/pdf_engine.h"
#include "zaduv/album_job_fixture.h"
#include "zaduv/album_writer.h"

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
    album_job_settings album(const char* hor_ver, int count, int columns) {
        QStringList files;
        for (int k = 0; k < count; ++k) {
            files << dir() + QString("/p%1.jpg").arg(k + 1);
            write_banded_jpeg(files.back(), 100, 100, "red", "blue");
        }
        album_job_settings a = picture_album(files, 100, 100, 25, columns, dir());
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
        callbacks.cancelled = std::move(cancelled);
        callbacks.variables = [this](const QString& text, const QString& title) -> std::optional<QString> {
            forms << title;
            if (window_closed) return std::nullopt;
            return QString(text).replace("{x}", "filled");
        };
        return album_writer(a, engine, callbacks).run();
    }

    QString dir() const { return QString::fromStdString(folder_.path.string()); }

    pdf_test::scratch_folder folder_;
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

// A vertical album takes the pixels as the file stores them; a horizontal one turns the picture
// upright by its camera tag. The stored picture is the upright one turned by 180 degrees.
TEST_F(vertical_writer_job, the_camera_tag_turns_only_a_horizontal_album) {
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
        EXPECT_EQ(red_top_left, !c.vertical);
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

// Per-face output of a vertical album: each side is a file of its own, named after its picture
// and, for a split picture, its part.
TEST_F(vertical_writer_job, per_face_output_names_each_side_after_its_picture_part) {
    album_job_settings a = split_album("Ver");
    a.snapshot.m_combine_jpegs = false;
    a.snapshot.m_rows = "1";
    a.snapshot.m_auto_fit = false;
    a.snapshot.m_sh_wd = "100";
    a.snapshot.m_sh_ht = "100";
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    const QStringList expected = {QDir::toNativeSeparators(dir() + "/tall_1.pdf"),
                                  QDir::toNativeSeparators(dir() + "/tall_2.pdf")};
    EXPECT_EQ(r.files_written, expected);
    for (const QString& file : r.files_written) EXPECT_TRUE(pdf_test::qpdf_check_clean(file.toStdString()));
    EXPECT_TRUE(is_red(render_page(expected[0].toStdString(), 1).at(140, 140)));
    EXPECT_TRUE(is_blue(render_page(expected[1].toStdString(), 1).at(140, 140)));
}

}  // namespace

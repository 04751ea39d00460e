/*
 * Runs whole album jobs through album_writer on small pictures in a scratch folder and judges them
 * by what they leave behind: rendered pixels, PDF structure, file names and the state of the
 * folders. The fixture builds a job from a list of colours, each test changes the settings it is
 * about, and run() hands the job to a new engine with callbacks that record progress and
 * questions. Those records are never cleared, so a test that runs two jobs sees both in one list,
 * and a cancel rule that counts progress entries counts from the test's start.
 */
#include <gtest/gtest.h>

#include <Magick++.h>
#include <algorithm>
#include <set>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/file_size_limit.h"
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

// A solid picture, stored as a JPEG at `ppi`.
void write_solid_jpeg(const QString& path, int w, int h, const char* colour, int ppi) {
    // Magick has to be started before the first image object is made, so each helper that draws a
    // picture asks for it itself.
    ensure_magick();
    Magick::Image img(Magick::Geometry(static_cast<unsigned>(w), static_cast<unsigned>(h)), Magick::Color(colour));
    img.magick("JPEG");
    img.quality(95);
    img.resolutionUnits(Magick::PixelsPerInchResolution);
    // The density gives the picture its printed size: 118 x 59 pixels at 30 ppi are 99.9 x 49.95
    // mm, which matches the 100 x 50 mm page.
    img.density(Magick::Geometry(static_cast<unsigned>(ppi), static_cast<unsigned>(ppi)));
    img.write(path.toStdString());
}

// Left half red, right half blue.
void write_two_colour_jpeg(const QString& path, int w, int h) {
    ensure_magick();
    Magick::Image img(Magick::Geometry(static_cast<unsigned>(w), static_cast<unsigned>(h)), Magick::Color("blue"));
    img.fillColor("red");
    // Both corners of the rectangle belong to it, hence the - 1: a width of 472 paints columns 0
    // to 235 red and leaves 236 to 471 blue.
    img.draw(Magick::DrawableRectangle(0, 0, w / 2 - 1, h - 1));
    img.magick("JPEG");
    img.quality(95);
    img.write(path.toStdString());
}

// JPEG coding and rendering shift colours slightly, so each channel may be off by up to 39. The
// pure colours used in these tests differ by 255 in at least one channel and cannot be confused.
bool near(rgb p, int r, int g, int b) { return std::abs(p.r - r) < 40 && std::abs(p.g - g) < 40 && std::abs(p.b - b) < 40; }

class album_writer_job : public ::testing::Test {
protected:
    // Album pages 100 x 50 mm, two to a face side by side; one picture per page.
    album_job_settings album(const QStringList& colours) {
        // Each colour becomes one file, p1.jpg, p2.jpg and so on. Tests build expected output
        // names from these and may overwrite a file in place before the run.
        QStringList files;
        for (int k = 0; k < colours.size(); ++k) {
            files << dir() + QString("/p%1.jpg").arg(k + 1);
            write_solid_jpeg(files.back(), 118, 59, colours[k].toLatin1().constData(), 30);
        }
        return picture_album(files, 100, 50, 30, 2, dir());
    }

    // Makes a new engine and writer for each call, so two jobs in one test share nothing but the
    // folder and the recorded lists. Without a `cancelled` argument the writer gets an empty
    // function, which it must test before use, since calling an empty std::function throws.
    album_writer_result run(const album_job_settings& a, std::function<bool()> cancelled = {}) {
        pdf_engine engine;
        album_writer_callbacks callbacks;
        callbacks.progress = [this](int pv) { progress.push_back(pv); };
        // The reply is read from `answer` when the question is asked, so a test chooses yes or no
        // by setting the member before run().
        callbacks.question = [this](const QString& q) {
            questions << q;
            return answer;
        };
        callbacks.cancelled = std::move(cancelled);
        return album_writer(a, engine, callbacks).run();
    }

    QString dir() const { return QString::fromStdString(folder_.path.string()); }
    // Result paths are compared as text, so the expected ones need the platform's own separators
    // too.
    QString out(const QString& name) const { return QDir::toNativeSeparators(dir() + "/" + name); }

    pdf_test::scratch_folder folder_;
    std::vector<int> progress;
    // Stays empty as long as no job has asked anything, which tests use to prove that a job went
    // ahead, or was refused, without a question.
    QStringList questions;
    bool answer = true;
};

TEST_F(album_writer_job, combined_album_puts_each_picture_in_its_cell) {
    const album_writer_result r = run(album({"red", "lime", "blue", "yellow"}));
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    EXPECT_EQ(r.files_written, QStringList({out("Wedding_All.pdf")}));
    EXPECT_EQ(r.pdf_out, out("Wedding_All.pdf"));
    EXPECT_EQ(r.printed_pages, QStringList({"1", "2", "3", "4"}));
    const std::filesystem::path pdf = r.pdf_out.toStdString();
    EXPECT_TRUE(pdf_test::qpdf_check_clean(pdf));
    EXPECT_EQ(pdf_test::page_sizes(pdf).size(), 2u);
    // 72 dpi: a point a pixel; the sheet is 566.93 x 141.73 points.
    const auto first = render_page(pdf, 1);
    // Each cell is 283.46 points wide, so x = 140 and x = 420 fall near the middle of the left and
    // right cell, and y = 70 near half the height. Later tests sample the same points.
    EXPECT_TRUE(near(first.at(140, 70), 255, 0, 0));
    EXPECT_TRUE(near(first.at(420, 70), 0, 255, 0));
    const auto second = render_page(pdf, 2);
    EXPECT_TRUE(near(second.at(140, 70), 0, 0, 255));
    EXPECT_TRUE(near(second.at(420, 70), 255, 255, 0));
    // A 0 when the group starts, then the running number after each cell: five entries for four
    // pages. The cancel tests depend on this count.
    EXPECT_EQ(progress, std::vector<int>({0, 1, 2, 3, 4}));
}

TEST_F(album_writer_job, a_jpeg_within_the_resolution_goes_in_unchanged) {
    const album_job_settings a = album({"red", "lime"});
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    const std::string pdf = pdf_test::read_file(r.pdf_out.toStdString());
    for (const QString& file : a.files)
        EXPECT_NE(pdf.find(pdf_test::read_file(file.toStdString())), std::string::npos) << file.toStdString();
}

TEST_F(album_writer_job, a_second_job_asks_about_printed_pages_and_no_stops_it_before_any_file) {
    album_job_settings a = album({"red", "lime"});
    const album_writer_result first = run(a);
    ASSERT_EQ(first.status, "END");
    EXPECT_TRUE(questions.isEmpty());
    const std::string before = pdf_test::read_file(first.pdf_out.toStdString());
    // The writer keeps no memory of earlier jobs. The caller has to hand the pages printed before
    // back in, and this list is what makes the second run ask.
    a.printed_pages = first.printed_pages;
    answer = false;
    const album_writer_result second = run(a);
    EXPECT_EQ(questions, QStringList({"1,2 already printed. Continue with the Job ?"}));
    EXPECT_EQ(second.status, "ERROR");
    EXPECT_EQ(second.message, "Job Aborted by user.");
    EXPECT_TRUE(second.files_written.isEmpty());
    EXPECT_EQ(pdf_test::read_file(first.pdf_out.toStdString()), before);
}

TEST_F(album_writer_job, others_prints_only_pages_not_printed_before) {
    album_job_settings a = album({"red", "lime", "blue", "yellow"});
    a.printed_pages = {"1", "2"};
    // Pages 1 and 2 are left out without a question, so 3 and 4 share the one sheet and the blue
    // page 3 moves into its left cell.
    a.snapshot.m_select_pages_actual = "Others";
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(r.files_written, QStringList({out("Wedding_Others.pdf")}));
    EXPECT_EQ(pdf_test::page_sizes(r.pdf_out.toStdString()).size(), 1u);
    EXPECT_TRUE(near(render_page(r.pdf_out.toStdString(), 1).at(140, 70), 0, 0, 255));
}

// A PNG and a 16-bit TIFF brought down to the album's resolution go in as 8-bit Flate images
// of the reduced size, with their own pixels.
TEST_F(album_writer_job, png_and_16_bit_tiff_pictures_go_in_reduced_and_lossless) {
    album_job_settings a = album({"red", "lime"});
    // The PNG is made from a picture with two halves, so the render below can also show an
    // exchanged or smeared half, which a solid colour would hide.
    write_two_colour_jpeg(dir() + "/two.jpg", 472, 236);
    Magick::Image png((dir() + "/two.jpg").toStdString());
    png.magick("PNG");
    a.files[0] = dir() + "/p1.png";
    png.write(a.files[0].toStdString());
    Magick::Image tiff(Magick::Geometry(472, 236), Magick::Color("lime"));
    tiff.magick("TIFF");
    tiff.depth(16);
    a.files[1] = dir() + "/p2.tif";
    tiff.write(a.files[1].toStdString());
    // 472 pixels across 100 mm are 120 ppi, twice the limit set next, so both pictures have to be
    // reduced.
    a.snapshot.m_res = {120, 120};
    a.snapshot.m_max_res = 60;  // 100 x 50 mm at 60 ppi: 237 x 119 pixels
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    const std::filesystem::path pdf = r.pdf_out.toStdString();
    EXPECT_TRUE(pdf_test::qpdf_check_clean(pdf));
    // pdfimages prints a heading and a ruled line before its rows, and mid(2) drops them. Exactly
    // two rows also means that no extra image, such as a mask, came in with the pictures.
    const QStringList images = QString::fromStdString(pdf_test::run("pdfimages -list " + pdf_test::quoted(pdf)))
                                   .split('\n', Qt::SkipEmptyParts)
                                   .mid(2);
    ASSERT_EQ(images.size(), 2) << images.join('\n').toStdString();
    for (const QString& line : images) {
        const QStringList f = line.simplified().split(' ');
        // Fields 3 to 5 of a row are width, height and colour space. 100 mm at 60 ppi are 236.2
        // pixels and 50 mm are 118.1, both rounded up.
        EXPECT_EQ(f.mid(3, 3), QStringList({"237", "119", "rgb"})) << line.toStdString();
        EXPECT_EQ(f.value(7), "8") << line.toStdString();      // bits per component
        EXPECT_EQ(f.value(8), "image") << line.toStdString();  // Flate, not JPEG
    }
    const auto sheet = render_page(pdf, 1);
    // The first picture changes colour at about 142 points, so 60 lies in its red half and 220 in
    // its blue one.
    EXPECT_TRUE(near(sheet.at(60, 70), 255, 0, 0));
    EXPECT_TRUE(near(sheet.at(220, 70), 0, 0, 255));
    EXPECT_TRUE(near(sheet.at(420, 70), 0, 255, 0));
}

// The file is written after its last sheet is laid out, and the share of it written is told as
// the write goes on, up to the whole file.
TEST_F(album_writer_job, finishing_the_file_reports_its_progress_to_the_end) {
    // Both callbacks write into one list, because the test is about their order and two lists
    // would lose it. The shared run() sets no file_written, so the writer is called directly here.
    std::vector<std::string> events;
    album_writer_callbacks callbacks;
    callbacks.progress = [&events](int pv) { events.push_back("cell " + std::to_string(pv)); };
    callbacks.file_written = [&events](int percent) { events.push_back("file " + std::to_string(percent)); };
    pdf_engine engine;
    const album_writer_result r = album_writer(album({"red", "lime", "blue"}), engine, callbacks).run();
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    const auto first_file = std::find_if(events.begin(), events.end(), [](const std::string& e) { return e.starts_with("file"); });
    ASSERT_NE(first_file, events.end());
    // Three pictures on two columns leave the last cell empty, yet the count reaches 4: cells are
    // counted, not pictures.
    EXPECT_EQ(std::vector<std::string>(events.begin(), first_file),
              (std::vector<std::string>{"cell 0", "cell 1", "cell 2", "cell 3", "cell 4"}));
    std::vector<int> percents;
    for (auto e = first_file; e != events.end(); ++e) {
        ASSERT_TRUE(e->starts_with("file ")) << *e << ": a cell after the file was begun";
        percents.push_back(std::stoi(e->substr(5)));
    }
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    // Three different values are the least that show movement between start and end; a writer
    // reporting just 0 and 100 would fail.
    EXPECT_GE(std::set<int>(percents.begin(), percents.end()).size(), 3u) << "the share moves while the file is written";
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(pdf_test::qpdf_check_clean(r.pdf_out.toStdString()));
}

// A grid of 150 x 150 cells on one face: CANCEL stops the job while its cells are still
// being planned, before any picture is drawn or any file is made.
TEST_F(album_writer_job, cancel_stops_the_planning_of_a_very_large_grid) {
    album_job_settings a = album({"red", "lime"});
    a.snapshot.m_alb_wd = "2";
    a.snapshot.m_alb_ht = "2";
    a.snapshot.m_rows = "150";
    a.snapshot.m_columns = "150";
    int polls = 0;
    // The answer stays true from the 200th poll on. With 22500 cells on the face, planning has to
    // poll often enough to reach that number before the first cell is drawn.
    const album_writer_result r = run(a, [&polls] { return ++polls >= 200; });
    EXPECT_EQ(r.status, "ERROR");
    EXPECT_EQ(r.message, "Process aborted.");
    EXPECT_TRUE(r.files_written.isEmpty());
    EXPECT_TRUE(std::none_of(progress.begin(), progress.end(), [](int pv) { return pv > 0; })) << "no cell drawn";
    EXPECT_FALSE(QFileInfo::exists(out("Wedding_All.pdf")));
}

TEST_F(album_writer_job, cancel_drops_the_open_document_and_keeps_the_old_file) {
    const QString old_file = out("Wedding_All.pdf");
    pdf_test::write_file(old_file.toStdString(), "the old album");
    // Three entries are 0, 1 and 2, so the cancel comes after the two cells of the first sheet,
    // when the document is open and holds content. The old file under the same name must still
    // have its own bytes.
    const album_writer_result r = run(album({"red", "lime", "blue", "yellow"}), [this] { return progress.size() >= 3; });
    EXPECT_EQ(r.status, "ERROR");
    EXPECT_EQ(r.message, "Process aborted.");
    EXPECT_TRUE(r.files_written.isEmpty());
    EXPECT_EQ(pdf_test::read_file(old_file.toStdString()), "the old album");
}

// An interrupted copy keeps the header but loses the end of the coded data: passed through, it
// would be a damaged picture in a PDF that looks finished; decoded, one with a grey lower part.
// Some cameras append bytes after the end marker, which lose nothing.
TEST_F(album_writer_job, a_jpeg_cut_short_fails_the_job_and_bytes_after_its_end_do_not) {
    // Keeps everything up to the last start-of-scan marker and half of what follows. With the
    // marker at 600 in a file of 700 bytes, 650 remain. Inside coded data a 0xFF is followed by a
    // zero or a restart marker, so the last FF DA found is a real scan header.
    const auto cut_in_its_data = [](const QByteArray& jpeg) {
        const qsizetype scan = jpeg.lastIndexOf("\xFF\xDA");
        return jpeg.left(scan + (jpeg.size() - scan) / 2);
    };
    // An APP1 segment holding a thumbnail's markers, as camera files carry in their header.
    const auto cut_behind_a_thumbnail = [cut_in_its_data](const QByteArray& jpeg) {
        // The length is passed because the bytes contain zeros, which would end a C string. The
        // segment's own length field, 0x0C, counts 2 + 6 + 4 = 12 bytes. The literal is split
        // after \x0C because the hex escape would otherwise take in the E of Exif.
        const QByteArray thumbnail("\xFF\xE1\x00\x0C" "Exif\0\0" "\xFF\xD8\xFF\xD9", 14);
        // The segment goes directly behind the two bytes of the start marker, so an end marker
        // stands in the header of a file whose real end is gone. A search for any FF D9 would take
        // the file for whole.
        return cut_in_its_data(jpeg.left(2) + thumbnail + jpeg.mid(2));
    };
    const auto trailer = [](qsizetype bytes) {
        return [bytes](const QByteArray& jpeg) { return jpeg + QByteArray(bytes, 'T'); };
    };
    // Failing means no PDF at all. The other two both end well and differ in whether the source
    // bytes, trailer included, are found unchanged in the PDF.
    enum class outcome { fails, passes_through, decoded };
    struct row {
        const char* name;
        std::function<QByteArray(const QByteArray&)> damage;
        // The pictures are at 30 ppi: a limit of 300 lets them through as they are, while 10
        // forces decoding and reduction. Both routes have to notice a cut file.
        int max_res;
        outcome expected;
    };
    const row rows[] = {
        {"cut short, would pass through", cut_in_its_data, 300, outcome::fails},
        {"cut short, decoded to the resolution limit", cut_in_its_data, 10, outcome::fails},
        {"cut short behind a thumbnail's end marker", cut_behind_a_thumbnail, 300, outcome::fails},
        {"a short trailer", trailer(1000), 300, outcome::passes_through},
        {"a trailer longer than the tail looked at", trailer(40 * 1024), 300, outcome::decoded},
        {"a trailer, decoded to the resolution limit", trailer(1000), 10, outcome::decoded},
    };
    for (const row& row : rows) {
        SCOPED_TRACE(row.name);
        album_job_settings a = album({"red", "lime"});
        a.snapshot.m_max_res = row.max_res;
        // The second picture is the damaged one, so a good first picture is in the job when the
        // failure comes.
        const QString damaged = a.files[1];
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = row.damage(file.readAll());
        file.close();
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closing writes out the buffered bytes; the job opens the file by its name and must find
        // all of them.
        file.close();
        // Removes the PDF of an earlier row, so the check that none exists speaks about this row
        // alone, in whatever order the rows stand.
        QFile::remove(out("Wedding_All.pdf"));

        const album_writer_result r = run(a);
        if (row.expected == outcome::fails) {
            EXPECT_EQ(r.status, "ERROR");
            EXPECT_TRUE(r.message.startsWith("Unable to read " + damaged + "\n")) << r.message.toStdString();
            EXPECT_TRUE(r.files_written.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(out("Wedding_All.pdf")));
            continue;
        }
        ASSERT_EQ(r.status, "END") << r.message.toStdString();
        const std::filesystem::path pdf = r.pdf_out.toStdString();
        EXPECT_TRUE(pdf_test::qpdf_check_clean(pdf));
        EXPECT_TRUE(near(render_page(pdf, 1).at(420, 70), 0, 255, 0));
        const bool copied = pdf_test::read_file(pdf).find(bytes.toStdString()) != std::string::npos;
        EXPECT_EQ(copied, row.expected == outcome::passes_through);
    }
}

TEST_F(album_writer_job, per_face_output_names_each_face_after_its_picture_and_part) {
    album_job_settings a = album({"red", "lime"});
    album_job_snapshot& s = a.snapshot;
    // With one column and no combining, each album page is a face of its own and gets its own
    // file.
    s.m_combine_jpegs = false;
    s.m_columns = "1";
    // The second picture is split across two pages.
    s.m_parts[1] = 2;
    s.m_width[1] = 200;
    // The page lists are indexed by page number, with entry 0 as a filler. This adds page 3 from
    // picture index 1, and the next two lines make page 2 that picture's part 1 and page 3 its
    // part 2. All of these lists, the page total and the selection below have to agree.
    a.pages.pgi << 1;
    a.pages.pgs[2] = 1;
    a.pages.pgs << 2;
    a.pages.pgo << "o";
    a.pages.total_pages = 3;
    s.m_v4 << "";
    s.m_v5 << "";
    a.psel = {"1 2 3 "};
    s.m_select_pages = ",1,2,3,";
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    // The name is the face number in two digits and the picture's base name; the part number is
    // added just for the picture that is split.
    EXPECT_EQ(r.files_written, QStringList({out("01 p1.pdf"), out("02 p2_1.pdf"), out("03 p2_2.pdf")}));
    for (const QString& f : r.files_written) EXPECT_TRUE(pdf_test::qpdf_check_clean(f.toStdString()));
}

TEST_F(album_writer_job, split_pages_are_cut_at_the_spine_and_saved_as_jpegs) {
    album_job_settings a = album({"red", "lime"});
    write_two_colour_jpeg(a.files[0], 400, 100);
    album_job_snapshot& s = a.snapshot;
    s.m_parts = {2, 1};
    s.m_width = {200, 100};
    s.m_res = {100, 30};
    // The picture is 400 pixels wide, so each half has 200 before the overlap. Files and parts
    // then shrink to one picture, because both pages come from it.
    a.files.removeLast();
    s.m_parts.removeLast();
    a.pages.pgi = {-1, 0, 0};
    a.pages.pgs = {-1, 1, 2};
    a.pages.pgo = {"", "e", "o"};
    s.m_save_split = true;
    s.m_extend_image = 2.54;  // 10 pixels at 100 ppi
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    const QString split = dir() + "/Split_Jpegs/";
    // 200 pixels of its own half and 10 of overlap make 210; the height gets no overlap.
    EXPECT_EQ(gm_identify(split + "Page_1.jpg", "%wx%h"), "210x100");
    EXPECT_EQ(gm_identify(split + "Page_2.jpg", "%wx%h"), "210x100");
    const QImage left = read_with_qt(split + "Page_1.jpg");
    const QImage right = read_with_qt(split + "Page_2.jpg");
    // The left page holds source columns 0 to 209 and the colour changes at 200, so its column 205
    // is already blue. The right page starts at 190, so its column 5 is still red.
    EXPECT_GT(left.pixelColor(5, 50).red(), 200);
    EXPECT_GT(left.pixelColor(205, 50).blue(), 200);  // the overlap reaches past the middle
    EXPECT_GT(right.pixelColor(5, 50).red(), 200);
    EXPECT_GT(right.pixelColor(205, 50).blue(), 200);
    const auto sheet = render_page(r.pdf_out.toStdString(), 1);
    EXPECT_TRUE(near(sheet.at(140, 70), 255, 0, 0));
    EXPECT_TRUE(near(sheet.at(420, 70), 0, 0, 255));
    EXPECT_TRUE(pdf_test::qpdf_check_clean(r.pdf_out.toStdString()));
}

TEST_F(album_writer_job, a_turned_picture_stands_upright_and_its_split_page_carries_no_turn) {
    album_job_settings a = album({"red", "lime"});
    // EXIF orientation 6 asks the viewer for a quarter turn. The writer has to turn the pixels
    // themselves before it cuts the page.
    write_file(a.files[0], oriented_jpeg(QSize(80, 40), 6, 30));
    a.snapshot.m_save_split = true;
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    const QString page = dir() + "/Split_Jpegs/Page_1.jpg";
    EXPECT_EQ(gm_identify(page, "%wx%h"), "80x40");
    const QString tag = gm_identify(page, "%[EXIF:Orientation]");
    // No tag and the value 1 both mean that no turn is wanted. A 6 left on pixels already turned
    // would make a viewer turn them again.
    EXPECT_TRUE(tag.isEmpty() || tag == "1") << tag.toStdString();
    const QImage upright = read_with_qt(page);
    // The size would be the same after a turn the wrong way, so the colour of the top left corner
    // decides which way up the page stands.
    EXPECT_EQ(upright.pixelColor(5, 5).red() > 200 && upright.pixelColor(5, 5).blue() < 100, true);
}

TEST_F(album_writer_job, refusals_write_nothing) {
    struct row {
        const char* name;
        std::function<void(album_job_settings&)> set;
        const char* message_part;
    };
    const row rows[] = {
        {"no columns", [](album_job_settings& a) { a.snapshot.m_columns = "0"; }, "no album page"},
        {"album name with a separator", [](album_job_settings& a) { a.zaduv = "../Wedding"; }, "../Wedding"},
        {"substrate name with a colon",
         [](album_job_settings& a) {
             a.snapshot.m_separate_substrate = true;
             a.paper = {"C:Gloss"};
         },
         "C:Gloss"},
        {"per-face output with a picture that cannot name its face",
         [](album_job_settings& a) {
             a.snapshot.m_combine_jpegs = false;
             a.snapshot.m_columns = "1";
             // The copy is a readable picture, so its name alone can be the reason for the
             // refusal: the face would be called after it, colon included.
             const QString named = a.default_folder + "/p:2.jpg";
             QFile::copy(a.files[1], named);
             a.files[1] = named;
         },
         "p:2.pdf"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        album_job_settings a = album({"red", "lime"});
        row.set(a);
        const album_writer_result r = run(a);
        EXPECT_EQ(r.status, "ERROR");
        EXPECT_TRUE(r.message.contains(row.message_part)) << r.message.toStdString();
        EXPECT_TRUE(r.files_written.isEmpty());
        // In the last row the first face has a usable name, yet its PDF must not be there either:
        // one bad name refuses the whole job.
        EXPECT_TRUE(QDir(dir()).entryList({"*.pdf"}, QDir::Files).isEmpty());
    }
}

TEST_F(album_writer_job, a_file_that_cannot_be_written_ends_with_error_not_created) {
    album_job_settings a = album({"red", "lime"});
    // The folder does not exist and the writer is not expected to make it; the job has to end in
    // an error with an empty list of written files.
    a.output_folder = dir() + "/missing";
    const album_writer_result r = run(a);
    EXPECT_EQ(r.status, "ERROR");
    EXPECT_TRUE(r.message.startsWith("Unable to")) << r.message.toStdString();
    EXPECT_TRUE(r.files_written.isEmpty());
}

TEST_F(album_writer_job, groups_by_substrate_skip_empty_groups_and_count_files_written) {
    album_job_settings a = album({"red", "lime", "blue", "yellow"});
    a.snapshot.m_separate_substrate = true;
    a.paper = {"Gloss", "Matt", "Silk"};
    // Entry k holds the pages printed on substrate k. The empty middle entry gives Matt no file,
    // and it must not count in out_files.
    a.psel = {"1 2 ", "", "3 4 "};
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    EXPECT_EQ(r.files_written, QStringList({out("Wedding_Gloss.pdf"), out("Wedding_Silk.pdf")}));
    EXPECT_EQ(r.out_files, 2);
    // pdf_out names the last file written, here the Silk one with pages 3 and 4, so its right cell
    // is yellow.
    EXPECT_TRUE(near(render_page(r.pdf_out.toStdString(), 1).at(420, 70), 255, 255, 0));
}

TEST_F(album_writer_job, the_last_file_is_copied_to_the_print_folder_and_a_failed_copy_is_reported) {
    album_job_settings a = album({"red", "lime"});
    QDir(dir()).mkdir("print");
    a.print_folder = dir() + "/print";
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    EXPECT_TRUE(r.print_copy_problem.isEmpty());
    EXPECT_EQ(pdf_test::read_file((dir() + "/print/Wedding_All.pdf").toStdString()),
              pdf_test::read_file(r.pdf_out.toStdString()));
    a.print_folder = dir() + "/no such folder";
    const album_writer_result failed = run(a);
    // The album itself is finished at this point, so a failed copy does not turn the status into
    // an error; it is told in a field of its own.
    EXPECT_EQ(failed.status, "END");
    EXPECT_FALSE(failed.print_copy_problem.isEmpty());
}

TEST_F(album_writer_job, a_print_copy_that_fails_midway_leaves_the_earlier_copy_whole) {
    album_job_settings a = album({"red", "lime"});
    QDir(dir()).mkdir("print");
    a.print_folder = dir() + "/print";
    const std::string earlier = (a.print_folder + "/Wedding_All.pdf").toStdString();
    pdf_test::write_file(earlier, "an earlier job's copy");
    album_writer_result r;
    {
        // The limit is declared inside its own block, so the file reading and qpdf call that
        // follow the job stay outside its scope.
        file_size_limit disk;
        // The album's own file is whole before the copy starts; then the disk fills.
        r = run(a, [&] {
            // The cancel poll serves as a hook into the running job: it always answers no, and
            // from the moment the album file exists it limits further writes to 100 bytes, so the
            // print copy is what fails.
            if (QFileInfo::exists(out("Wedding_All.pdf"))) disk.set(100);
            return false;
        });
    }
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    EXPECT_TRUE(r.print_copy_problem.startsWith("Unable to copy")) << r.print_copy_problem.toStdString();
    EXPECT_EQ(pdf_test::read_file(earlier), "an earlier job's copy");
    // Hidden files are listed too, so a partial copy left under a temporary name would show up
    // here.
    EXPECT_EQ(QDir(a.print_folder).entryList(QDir::Files | QDir::Hidden), QStringList({"Wedding_All.pdf"}));
    EXPECT_TRUE(pdf_test::qpdf_check_clean(r.pdf_out.toStdString()));
}

TEST_F(album_writer_job, colour_fill_surrounds_a_picture_smaller_than_the_page) {
    album_job_settings a = album({"red", "lime"});
    a.snapshot.m_v4[0] = "Black";
    // The cell is 283 points wide and the picture takes the middle half, about 71 to 213. Points
    // 30 and 250 therefore lie in the strips and 140 in the picture.
    a.snapshot.m_width[0] = 50;  // half the page's width, full height: black strips left and right
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    const auto sheet = render_page(r.pdf_out.toStdString(), 1);
    EXPECT_TRUE(near(sheet.at(30, 70), 0, 0, 0));
    EXPECT_TRUE(near(sheet.at(140, 70), 255, 0, 0));
    EXPECT_TRUE(near(sheet.at(250, 70), 0, 0, 0));
}

}  // namespace

namespace {

// Per-face output written aside: a cancel leaves the folder as it was, the faces finished
// before it with the rest.
TEST_F(album_writer_job, cancel_during_a_face_of_per_face_output_leaves_the_folder_as_it_was) {
    album_job_settings a = album({"red", "lime", "blue"});
    a.snapshot.m_combine_jpegs = false;
    a.snapshot.m_columns = "1";
    const QString second = out("02 p2.pdf");
    pdf_test::write_file(second.toStdString(), "the old face");
    // The listing is sorted and includes hidden files, so comparing it afterwards finds a finished
    // first face as well as a leftover temporary file.
    const QStringList before = QDir(dir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // Progress 0 at the group's start, then one per face: the cancel comes inside face two.
    const album_writer_result r = run(a, [this] { return progress.size() >= 3; });
    EXPECT_EQ(r.status, "ERROR");
    // Unlike the cancel of a combined album, this message has a second line, which tells the user
    // that the faces already finished were not kept.
    EXPECT_EQ(r.message, "Process aborted.\nThe files in " + QDir::toNativeSeparators(dir()) + " were kept as they were.");
    EXPECT_TRUE(r.files_written.isEmpty());
    EXPECT_EQ(pdf_test::read_file(second.toStdString()), "the old face");
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
}

TEST_F(album_writer_job, an_existing_split_folder_is_replaced_only_after_yes) {
    album_job_settings a = album({"red", "lime"});
    a.snapshot.m_save_split = true;
    QDir(dir()).mkdir("Split_Jpegs");
    // A file no job would write marks the old folder: it must survive a no, and after a yes its
    // absence shows that the folder was replaced and not just added to.
    pdf_test::write_file((dir() + "/Split_Jpegs/keep.txt").toStdString(), "kept");
    answer = false;
    const album_writer_result refused = run(a);
    EXPECT_EQ(questions, QStringList({"Over write " + QDir::toNativeSeparators(dir() + "/Split_Jpegs") + " ?"}));
    EXPECT_EQ(refused.status, "ERROR");
    EXPECT_EQ(refused.message, "Job Aborted by user.");
    EXPECT_TRUE(QFileInfo::exists(dir() + "/Split_Jpegs/keep.txt"));
    EXPECT_FALSE(QFileInfo::exists(out("Wedding_All.pdf")));
    answer = true;
    // The same job runs again. Its question joins the first in the list, which is why the
    // questions were compared before this point.
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir() + "/Split_Jpegs/keep.txt"));
    EXPECT_TRUE(QFileInfo::exists(dir() + "/Split_Jpegs/Page_1.jpg"));
    EXPECT_TRUE(QFileInfo::exists(dir() + "/Split_Jpegs/Page_2.jpg"));
}

// A split page the disk cannot take stops the job with that page's name, and no cut JPEG is
// left in the folder looking like a page.
TEST_F(album_writer_job, a_split_page_the_disk_cannot_take_stops_the_job_and_leaves_no_cut_page) {
    struct row {
        const char* name;
        const char* picture;
    };
    const row rows[] = {
        {"a JPEG copied as it is", "p1.jpg"},
        {"a PNG written as JPEG", "p1.png"},
    };
    for (const row& row : rows) {
        SCOPED_TRACE(row.name);
        album_job_settings a = album({"red", "lime"});
        // The PNG row starts from the same JPEG, converted below. The two file types take
        // different routes to a split page, a copy and an encoding, and both must clean up after a
        // failed write.
        a.files = {dir() + '/' + row.picture};
        write_solid_jpeg(dir() + "/p1.jpg", 118, 59, "red", 30);
        if (QString(row.picture).endsWith("png")) {
            Magick::Image png((dir() + "/p1.jpg").toStdString());
            png.magick("PNG");
            png.write(a.files[0].toStdString());
        }
        a.pages.pgi = {-1, 0};
        a.pages.pgs = {-1, 1};
        a.pages.pgo = {"", "o"};
        a.pages.total_pages = 1;
        a.psel = {"1 "};
        a.snapshot.m_select_pages = ",1,";
        a.snapshot.m_save_split = true;
        album_writer_result r;
        {
            file_size_limit disk;
            // Set once the source pictures are on the disk, because they would run into the limit
            // themselves.
            disk.set(200);  // a split page here is some 700 bytes
            r = run(a);
        }
        EXPECT_EQ(r.status, "ERROR");
        EXPECT_TRUE(r.message.startsWith("Unable to write " + dir() + "/Split_Jpegs/Page_1.jpg")) << r.message.toStdString();
        EXPECT_EQ(QDir(dir() + "/Split_Jpegs").entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_FALSE(QFileInfo::exists(out("Wedding_All.pdf")));
    }
}

// The pictures of an earlier job's split pages, made into a new album written beside their folder:
// replacing the folder would delete the very pictures the job is about to read.
TEST_F(album_writer_job, a_split_folder_holding_the_albums_pictures_is_not_replaced) {
    album_job_settings a = album({"red", "lime"});
    QDir(dir()).mkdir("Split_Jpegs");
    // Renames each picture and, through the reference, changes the job's own list, so the job
    // reads from the folder it would replace.
    for (QString& file : a.files) {
        const QString moved = dir() + "/Split_Jpegs/" + QFileInfo(file).fileName();
        QFile::rename(file, moved);
        file = moved;
    }
    a.default_folder = dir() + "/Split_Jpegs";
    a.output_folder = dir();
    a.snapshot.m_save_split = true;
    const album_writer_result r = run(a);
    EXPECT_EQ(r.status, "ERROR");
    EXPECT_TRUE(r.message.contains(QDir::toNativeSeparators(dir() + "/Split_Jpegs"))) << r.message.toStdString();
    // The job is refused outright: a question could be answered with yes, and that would cost the
    // pictures.
    EXPECT_TRUE(questions.isEmpty()) << questions.join('\n').toStdString();
    for (const QString& file : a.files) EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out("Wedding_All.pdf")));
}

TEST_F(album_writer_job, the_rendering_intent_is_set_on_every_face) {
    album_job_settings a = album({"red", "lime", "blue"});
    a.snapshot.m_render = "Saturation";
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    const std::filesystem::path qdf = folder_.path / "qdf.pdf";
    // The qdf form writes the PDF's objects out uncompressed, so the intent can be found by a
    // plain text search.
    pdf_test::run("qpdf --qdf --object-streams=disable " + pdf_test::quoted(r.pdf_out.toStdString()) + " " +
                  pdf_test::quoted(qdf));
    const std::string text = pdf_test::read_file(qdf);
    EXPECT_NE(text.find("/RI /Saturation"), std::string::npos);
    // The text search says nothing about single pages, so both faces are also checked to begin by
    // saving the graphics state.
    for (int page = 1; page <= 2; ++page)
        EXPECT_EQ(pdf_test::operator_names(pdf_test::page_operators(r.pdf_out.toStdString(), page)).front(), "q");
}

TEST_F(album_writer_job, sheet_colour_and_a_large_overlap_are_drawn_without_failing) {
    album_job_settings a = album({"red", "lime"});
    a.snapshot.m_v5[0] = "Gray 20";
    a.snapshot.m_parts = {2};
    a.files.removeLast();
    a.pages.pgi = {-1, 0, 0};
    a.pages.pgs = {-1, 1, 2};
    // The overlap is given in millimetres, so this asks for ten times the page's width. Colours
    // are not sampled: the test asks that the job ends normally and that qpdf accepts the file.
    a.snapshot.m_extend_image = 1000;  // far more than half the picture
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    EXPECT_TRUE(pdf_test::qpdf_check_clean(r.pdf_out.toStdString()));
}

}  // namespace

namespace {

TEST_F(album_writer_job, pages_carry_their_descriptions_cut_marks_and_borders) {
    album_job_settings a = album({"red", "lime"});
    album_job_snapshot& s = a.snapshot;
    // The bracketed names are filled in for each page: [page] with its number and [album] with
    // Wedding, as the extracted text shows below.
    s.m_desc = "Page [page] of [album]^^^^^^^^";
    s.m_desc_margin = 10;
    s.m_font_name = "DejaVu Sans";
    s.m_font_type = "Normal";
    s.m_font_size = 8;
    a.default_font = "Nimbus Sans";
    s.m_cut_marks = true;
    s.m_border_stroke = 0.5;
    // Differs from the 0 1 1 0 of the cut marks, so the two kinds of line can be counted apart by
    // the colour each sets.
    s.m_border_color = "1 0 0 0";
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    const std::filesystem::path pdf = r.pdf_out.toStdString();
    EXPECT_TRUE(pdf_test::qpdf_check_clean(pdf));
    const std::string text = pdf_test::run("pdftotext " + pdf_test::quoted(pdf) + " -");
    EXPECT_NE(text.find("Page 1 of Wedding"), std::string::npos) << text;
    EXPECT_NE(text.find("Page 2 of Wedding"), std::string::npos) << text;
    const std::vector<std::string> ops = pdf_test::written(pdf_test::page_operators(pdf, 1));
    // K sets a stroke colour in CMYK. Both album pages share the one sheet, hence two of each.
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "0 1 1 0 K"), 2);  // cut marks, once per page
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "1 0 0 0 K"), 2);  // borders
}

}  // namespace

namespace {

TEST_F(album_writer_job, without_an_album_size_every_page_is_a_sheet_of_its_picture_size) {
    album_job_settings a = album({"red", "lime"});
    album_job_snapshot& s = a.snapshot;
    // An empty album size together with empty counts is what makes each page a sheet of its own.
    s.m_alb_wd.clear();
    s.m_alb_ht.clear();
    s.m_auto_fit = false;
    s.m_rows.clear();
    s.m_columns.clear();
    s.m_width = {100, 160};
    s.m_height = {50, 40};
    s.m_parts = {1, 2};
    // Three pages from two pictures: pages 2 and 3 are parts 1 and 2 of picture index 1, whose 160
    // mm are halved to 80.
    a.pages.pgi = {-1, 0, 1, 1};
    a.pages.pgs = {-1, 1, 1, 2};
    a.pages.pgo = {"", "o", "e", "o"};
    a.pages.total_pages = 3;
    s.m_v4 << "";
    s.m_v5 << "";
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    const auto sizes = pdf_test::page_sizes(r.pdf_out.toStdString());
    ASSERT_EQ(sizes.size(), 3u);
    // 100 / 25.4 x 72 = 283.4646, stored in the PDF with two decimals, so the rounded figure can
    // be compared exactly.
    EXPECT_DOUBLE_EQ(sizes[0].first, 283.46);   // 100 mm
    EXPECT_DOUBLE_EQ(sizes[0].second, 141.73);  // 50 mm
    EXPECT_DOUBLE_EQ(sizes[1].first, 226.77);   // 80 mm: half the split picture
    EXPECT_DOUBLE_EQ(sizes[1].second, 113.39);  // 40 mm
    EXPECT_DOUBLE_EQ(sizes[2].first, 226.77);
    EXPECT_TRUE(pdf_test::qpdf_check_clean(r.pdf_out.toStdString()));
}

TEST_F(album_writer_job, duplex_back_faces_mirror_the_grid) {
    album_job_settings a = album({"red", "lime"});
    album_job_snapshot& s = a.snapshot;
    s.m_auto_fit = false;
    s.m_sh_wd = "150";
    s.m_sh_ht = "50";
    // With a single cell per face, page 2 falls on the back of page 1, which gives the test one
    // front and one back to compare.
    s.m_columns = "1";
    s.m_left_margin = "10";  // 40 mm free on the right of the front's cell
    s.m_top_margin = "0";
    // When the sheet is turned over, left and right change places. The back's cell has to start at
    // 150 - 10 - 100 = 40 mm to lie exactly behind the front's.
    s.m_duplex = true;
    const album_writer_result r = run(a);
    ASSERT_EQ(r.status, "END") << r.message.toStdString();
    const auto front = render_page(r.pdf_out.toStdString(), 1);
    const auto back = render_page(r.pdf_out.toStdString(), 2);
    // Front: the picture from 10 to 110 mm (28 to 312 pt); back: from 40 to 140 mm (113 to 397 pt).
    EXPECT_TRUE(near(front.at(40, 70), 255, 0, 0));
    // 380 lies beyond the front's picture but inside the back's, and 60 the other way round, so a
    // back laid out like the front would fail both checks on it.
    EXPECT_FALSE(near(front.at(380, 70), 0, 255, 0));
    EXPECT_TRUE(near(back.at(380, 70), 0, 255, 0));
    EXPECT_FALSE(near(back.at(60, 70), 0, 255, 0));
}

}  // namespace

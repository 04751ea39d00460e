#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>
#include <gtest/gtest.h>

#include "common/case_names.h"
#include "common/close_window.h"
#include "common/comma_locale.h"
#include "common/drag_events.h"
#include "common/jpeg_fixtures.h"
#include "common/named_controls.h"
#include "common/pdf_test_support.h"
#include "common/recording_answerer.h"
#include "common/unreadable_entries.h"
#include "pdftools/pdf_info.h"
#include "pdftools/pdf_info_analysis.h"
#include "shared/module1.h"
#include "texts/help_windows.h"
#include "widgets/job_runner.h"
#include "widgets/pdf_drop_button.h"

namespace {

using pdf_test::fixture_page;
using pdf_test::sized_page;
using pdf_test::uniform_pages;
using pdf_test::write_fixture;
using pdf_test::write_damaged_pdf;
using pdf_test::write_file;
using pdf_test::protection;
using pdf_test::a4_width_pt;
using pdf_test::a4_height_pt;

// ---- The report text -------------------------------------------------------------------

struct report_case {
    const char* name;
    const char* unit;
    std::vector<page_measure> pages;
    const char* report;
};

void PrintTo(const report_case& c, std::ostream* os) { *os << c.name; }

const report_case report_cases[] = {
    {"three A4 pages, mm", "mm", {{595.28, 841.89, 0}, {595.28, 841.89, 0}, {595.28, 841.89, 0}},
     "Page Size : 210.000 x 297.000 mm\r\rPage Count : 3"},
    {"letter in inches", "in", {{612, 792, 0}}, "Page Size : 8.500 x 11.000 in\r\rPage Count : 1"},
    {"letter in millimetres", "mm", {{612, 792, 0}}, "Page Size : 215.900 x 279.400 mm\r\rPage Count : 1"},
    {"one page is always uniform", "cm", {{595.28, 841.89, 90}}, "Page Size : 21.000 x 29.700 cm\r\rPage Count : 1"},
    {"same size, turned", "mm", {{612, 792, 0}, {612, 792, 90}},
     "Paper Size - Min. : 215.900 x 279.400 mm     Max. : 215.900 x 279.400 mm\r"
     "Page Count : 2     Different Page Orientation\r\r"
     "Page\tSize & Orientation\r"
     "1\t\t215.900 x 279.400\t0\r"
     "2\t\t215.900 x 279.400\t90\r"},
    {"portrait then landscape: extremes per dimension", "in", {{595, 842, 0}, {842, 595, 0}},
     "Paper Size - Min. : 8.260 x 8.260 in     Max. : 11.690 x 11.690 in\r"
     "Page Count : 2\r\r"
     "Page\tSize\r"
     "1\t\t8.260 x 11.690\r"
     "2\t\t11.690 x 8.260\r"},
    {"a tenth of a point is another size", "in", {{612, 792, 0}, {612.1, 792, 0}},
     "Paper Size - Min. : 8.500 x 11.000 in     Max. : 8.500 x 11.000 in\r"
     "Page Count : 2\r\r"
     "Page\tSize\r"
     "1\t\t8.500 x 11.000\r"
     "2\t\t8.500 x 11.000\r"},
    {"unknown unit", "pt", {{612, 792, 0}}, "Page Size : 0.000 x 0.000 pt\r\rPage Count : 1"},
};

class pdf_info_report_text : public ::testing::TestWithParam<report_case> {};

TEST_P(pdf_info_report_text, reads_as_written) {
    const report_case& c = GetParam();
    Module1::pref_unit = c.unit;
    EXPECT_EQ(pdf_info_report(summarize_pages(c.pages)), QString(c.report)) << c.name;
    Module1::pref_unit = "mm";
}

INSTANTIATE_TEST_SUITE_P(cases, pdf_info_report_text, ::testing::ValuesIn(report_cases), named_by<&report_case::name>{});

// ---- The analysis through the engine on real files -------------------------------------

class pdf_info_files : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        if (!Module1::pdfo) Module1::pdfo = std::make_unique<pdf_engine>();
        Module1::pref_unit = "mm";
    }
    std::filesystem::path file(const char* name) const { return dir.filePath(name).toStdString(); }

    QTemporaryDir dir;
};

std::vector<fixture_page> mixed_document() {
    const fixture_page a4 = sized_page(a4_width_pt, a4_height_pt);
    fixture_page turned = a4;
    turned.rotate = 90;
    fixture_page landscape = sized_page(842, 595);
    landscape.rotate = 270;
    fixture_page cropped = sized_page(600, 800);
    cropped.crop = pdf_rect{50, 50, 550, 750};
    return {a4, turned, landscape, cropped};
}

TEST_F(pdf_info_files, measures_visible_size_and_turn_of_every_page) {
    write_fixture(file("mixed.pdf"), mixed_document());
    const pdf_info_analysis analysis = analyze_pdf(*Module1::pdfo, file("mixed.pdf"));
    ASSERT_TRUE(analysis.readable) << analysis.error;
    const pdf_info_results& r = analysis.results;
    EXPECT_EQ(r.page_count, 4);
    // The crop box is what shows; /Rotate never swaps width and height.
    EXPECT_EQ(r.pg_w, (QList<double>{595.28, 595.28, 842, 500}));
    EXPECT_EQ(r.pg_h, (QList<double>{841.89, 841.89, 595, 700}));
    EXPECT_EQ(r.pg_r, (QList<double>{0, 90, 270, 0}));
    EXPECT_TRUE(r.diff_rot);
    EXPECT_TRUE(r.diff_size);
    EXPECT_EQ(pdf_info_report(r),
              "Paper Size - Min. : 176.390 x 209.900 mm     Max. : 297.040 x 297.000 mm\r"
              "Page Count : 4     Different Page Orientation\r\r"
              "Page\tSize & Orientation\r"
              "1\t\t210.000 x 297.000\t0\r"
              "2\t\t210.000 x 297.000\t90\r"
              "3\t\t297.040 x 209.900\t270\r"
              "4\t\t176.390 x 246.940\t0\r");
}

// As in a German user's program: the page boxes keep their fractions (595 x 841 would be 209.900 x 296.690).
TEST_F(pdf_info_files, a4_measures_as_a4_under_a_comma_locale) {
    write_fixture(file("a4.pdf"), uniform_pages(1));
    const comma_decimal_locale german;
    ASSERT_TRUE(german.ready());
    const pdf_info_analysis analysis = analyze_pdf(*Module1::pdfo, file("a4.pdf"));
    ASSERT_TRUE(analysis.readable) << analysis.error;
    EXPECT_EQ(pdf_info_report(analysis.results), "Page Size : 210.000 x 297.000 mm\r\rPage Count : 1");
}

TEST_F(pdf_info_files, owner_password_alone_does_not_stop_reading) {
    write_fixture(file("owner.pdf"), uniform_pages(2), {protection::owner_password});
    const pdf_info_analysis analysis = analyze_pdf(*Module1::pdfo, file("owner.pdf"));
    ASSERT_TRUE(analysis.readable) << analysis.error;
    EXPECT_EQ(pdf_info_report(analysis.results), "Page Size : 210.000 x 297.000 mm\r\rPage Count : 2");
}

struct unreadable_case {
    const char* name;
    void (*make)(const std::filesystem::path&);
};

const unreadable_case unreadable_cases[] = {
    {"user password", [](const std::filesystem::path& f) { write_fixture(f, uniform_pages(1), {protection::user_password}); }},
    {"damaged", write_damaged_pdf},
    {"not a PDF", [](const std::filesystem::path& f) { write_file(f, "plain words, no PDF"); }},
    {"missing", [](const std::filesystem::path&) {}},
    {"no pages", [](const std::filesystem::path& f) { write_fixture(f, {}); }},
};

TEST_F(pdf_info_files, unreadable_files_are_reported_as_such) {
    QStringList reasons;
    for (const unreadable_case& c : unreadable_cases) {
        const auto path = file("bad.pdf");
        std::filesystem::remove(path);
        c.make(path);
        const pdf_info_analysis analysis = analyze_pdf(*Module1::pdfo, path);
        EXPECT_FALSE(analysis.readable) << c.name;
        EXPECT_FALSE(analysis.error.empty()) << c.name;
        // The message as it was, the reason on the line under it.
        EXPECT_EQ(analysis_text(analysis, "bad.pdf"), "Unable to read PDF\r" + QString::fromStdString(analysis.error))
            << c.name;
        reasons << QString::fromStdString(analysis.error);
    }
    EXPECT_TRUE(reasons[0].contains("password")) << "user password: " << reasons[0].toStdString();
    EXPECT_NE(reasons[0], reasons[1]) << "an encrypted file reads unlike a damaged one";
    EXPECT_EQ(reasons[4], "The PDF has no pages");
    // The engine is left ready for the next file.
    write_fixture(file("good.pdf"), uniform_pages(1));
    EXPECT_TRUE(analyze_pdf(*Module1::pdfo, file("good.pdf")).readable);
}

TEST_F(pdf_info_files, what_qpdf_repaired_stands_under_the_report) {
    write_repairable_pdf(file("repaired.pdf"), uniform_pages(2));
    const pdf_info_analysis analysis = analyze_pdf(*Module1::pdfo, file("repaired.pdf"));
    ASSERT_TRUE(analysis.readable) << analysis.error;
    EXPECT_EQ(analysis.results.page_count, 2);
    ASSERT_FALSE(analysis.warnings.empty());
    ASSERT_LE(analysis.warnings.size(), 5u) << "a small repair shows every warning";
    QStringList warnings;
    for (const std::string& warning : analysis.warnings) warnings << QString::fromStdString(warning);
    EXPECT_TRUE(warnings.join(' ').contains("reconstruct")) << warnings.join('\n').toStdString();
    EXPECT_EQ(analysis_text(analysis, "repaired.pdf"),
              "Page Size : 210.000 x 297.000 mm\r\rPage Count : 2\r\r"
              "repaired.pdf was damaged and repaired on reading:\r" + warnings.join('\r'));

    write_fixture(file("sound.pdf"), uniform_pages(2));
    const pdf_info_analysis sound = analyze_pdf(*Module1::pdfo, file("sound.pdf"));
    EXPECT_TRUE(sound.warnings.empty()) << "warnings of the file before do not carry over";
    EXPECT_EQ(analysis_text(sound, "sound.pdf"), "Page Size : 210.000 x 297.000 mm\r\rPage Count : 2");
}

// ---- The window ------------------------------------------------------------------------

class pdf_info_window : public pdf_info_files {
protected:
    void SetUp() override {
        pdf_info_files::SetUp();
        Module1::copyright = "notice";
        Module1::openwindows = {"pdf_info"};
        window = pdf_info::instance();
    }
    void TearDown() override { close_and_flush(window); }
    // Takes the file as "Select" would and lets the analysis run to its end.
    void take(const QString& name) {
        QSignalSpy idle(window->runner(), &job_runner::idle);
        window->take_file(QFileInfo(dir.filePath(name)));
        if (window->runner()->busy()) {
            ASSERT_TRUE(idle.wait(60000));
        }
    }
    QPointer<pdf_info> window;
};

TEST_F(pdf_info_window, opens_empty_and_closing_releases_its_name) {
    EXPECT_EQ(window->windowTitle(), "PDF Information");
    EXPECT_EQ(window->objectName(), "pdf_info");
    EXPECT_TRUE(window->pdf_file()->text().isEmpty());
    EXPECT_FALSE(window->pdf_file()->isEnabled());
    EXPECT_TRUE(window->content()->toPlainText().isEmpty());
    EXPECT_EQ(window->action_button()->text(), "Analyze PDF");
    EXPECT_EQ(window->action_button()->caption_color(), QColor(Qt::black));
    EXPECT_EQ(window->copyright_label()->text(), "notice");
    EXPECT_EQ(pdf_info::instance(), window.data());

    help_pdf_info::instance()->show();
    close_and_flush(window);
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(Module1::openwindows.contains("pdf_info"));
    EXPECT_FALSE(help_pdf_info::is_open());
}

TEST_F(pdf_info_window, controls_carry_their_names_and_captions) {
    const std::vector<named_control> controls = {
        {"help_button", "HELP"},    {"TabPanel1", nullptr},     {"Label1", "PDF Filename"},
        {"pdf_file", nullptr},      {"PushButton16", "Select"}, {"action_button", "Analyze PDF"},
        {"Label11", "Drop pdf files in the above box or Select pdf files"},
        {"Label14", "PDF Properties"}, {"content", nullptr},    {"Canvas1", nullptr},
        {"copyright_label", "notice"},
    };
    expect_named_controls(window, controls);
    EXPECT_EQ(window->TabPanel1()->tabText(0), "PDF INFO");
    EXPECT_EQ(window->size(), QSize(900, 600));
    EXPECT_EQ(window->action_button()->size(), QSize(396, 78));
    EXPECT_EQ(window->content()->size(), QSize(500, 165));
}

TEST_F(pdf_info_window, unreadable_file_never_shows_the_previous_sizes) {
    write_fixture(file("good.pdf"), uniform_pages(3));
    take("good.pdf");
    EXPECT_EQ(window->content()->toPlainText(), "Page Size : 210.000 x 297.000 mm\n\nPage Count : 3");
    EXPECT_EQ(window->pdf_file()->text(), "good.pdf");

    write_file(file("notes.txt"), "not a PDF");
    take("notes.txt");
    const QStringList lines = window->content()->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Unable to read PDF");
    EXPECT_FALSE(lines[1].isEmpty()) << "the reason stands under the message";
    EXPECT_EQ(window->results().page_count, 0);
    EXPECT_EQ(window->results().max_wd, 0);
    EXPECT_TRUE(window->results().pg_w.isEmpty());
    EXPECT_TRUE(window->action_button()->isEnabled());
}

TEST_F(pdf_info_window, uniform_report_after_a_mixed_one_stays_left_aligned) {
    write_fixture(file("mixed.pdf"), mixed_document());
    write_fixture(file("uniform.pdf"), uniform_pages(1));
    take("uniform.pdf");
    EXPECT_EQ(window->content()->alignment(), Qt::AlignHCenter);
    take("mixed.pdf");
    take("uniform.pdf");
    EXPECT_EQ(window->content()->alignment(), Qt::AlignLeft);
}

// Each row's size starts where the head's "Size" does.
TEST_F(pdf_info_window, page_table_sizes_stand_under_their_head) {
    write_fixture(file("mixed.pdf"), mixed_document());
    take("mixed.pdf");
    QTextDocument* report = window->content()->document();
    const auto x_at = [&](int block, int position) {
        QTextCursor cursor(report->findBlockByNumber(block));
        cursor.setPosition(cursor.block().position() + position);
        return window->content()->cursorRect(cursor).left();
    };
    ASSERT_TRUE(report->findBlockByNumber(3).text().startsWith("Page\tSize"));
    const int head = x_at(3, 5);  // after "Page" and its TAB
    EXPECT_EQ(x_at(4, 3), head);  // after "1" and two TABs
    EXPECT_EQ(x_at(7, 3), head);
}

TEST_F(pdf_info_window, notice_line_shows_the_program_notice_at_the_bottom_right) {
    close_and_flush(window);
    Module1::copyright = "(c) notice";
    window = pdf_info::instance();
    const QLabel* label = window->copyright_label();
    EXPECT_EQ(label->text(), "(c) notice");
    EXPECT_EQ(label->geometry(), QRect(450, 570, 400, 20));
}

struct drag_case {
    const char* file;
    QColor caption;
};

const drag_case drag_cases[] = {
    {"/tmp/some.dir/Report.PDF", QColor(0, 255, 0)},
    {"/tmp/a.pdf.copy.pdf", QColor(0, 255, 0)},
    {"/tmp/picture.jpg", QColor(255, 0, 0)},
    {"/tmp/no_extension", QColor(255, 0, 0)},
};

TEST_F(pdf_info_window, drag_colours_the_caption_and_leaving_restores_black) {
    for (const drag_case& c : drag_cases) {
        send_drag(window->action_button(), {QUrl::fromLocalFile(c.file)}, false);
        EXPECT_EQ(window->action_button()->caption_color(), c.caption) << c.file;
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window->action_button(), &leave);
        EXPECT_EQ(window->action_button()->caption_color(), QColor(Qt::black));
    }
}

TEST_F(pdf_info_window, a_drop_of_several_files_analyses_the_first) {
    write_fixture(file("first.pdf"), uniform_pages(2));
    write_fixture(file("second.pdf"), uniform_pages(5));
    QSignalSpy idle(window->runner(), &job_runner::idle);
    send_drag(window->action_button(),
              {QUrl::fromLocalFile(dir.filePath("first.pdf")), QUrl::fromLocalFile(dir.filePath("second.pdf"))}, true);
    ASSERT_TRUE(idle.wait(60000));
    EXPECT_EQ(window->pdf_file()->text(), "first.pdf");
    EXPECT_EQ(window->results().page_count, 2);
    EXPECT_EQ(window->action_button()->caption_color(), QColor(Qt::black));
}

// A picture or an empty file named .pdf, dropped on the button, is named as no PDF under the
// message; a damaged PDF keeps the reader's reason.
TEST_F(pdf_info_window, a_file_that_is_no_pdf_is_named_as_such) {
    struct no_pdf_case {
        const char* name;
        QByteArray bytes;
        const char* reason;  // nullptr: the reader's own
    };
    const no_pdf_case cases[] = {
        {"photo.pdf", plain_jpeg(QSize(40, 30), 72), "photo.pdf is not a PDF file."},
        {"empty.pdf", {}, "empty.pdf is not a PDF file."},
        {"damaged.pdf", "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R\nthis is where the file was cut", nullptr},
    };
    for (const no_pdf_case& c : cases) {
        write_file(file(c.name), std::string_view(c.bytes.constData(), c.bytes.size()));
        QSignalSpy idle(window->runner(), &job_runner::idle);
        send_drag(window->action_button(), {QUrl::fromLocalFile(dir.filePath(c.name))}, true);
        ASSERT_TRUE(idle.wait(60000)) << c.name;
        const QStringList lines = window->content()->toPlainText().split('\n');
        ASSERT_EQ(lines.size(), 2) << c.name;
        EXPECT_EQ(lines[0], "Unable to read PDF") << c.name;
        if (c.reason)
            EXPECT_EQ(lines[1], c.reason);
        else
            EXPECT_FALSE(lines[1].isEmpty() || lines[1].contains("is not a PDF file")) << lines[1].toStdString();
    }
}

// A FIFO or a folder named .pdf is no PDF either: reading a FIFO would keep the window waiting for
// a writer that never comes. The FIFO is watched, so a window that reads it fails this test within
// seconds instead of hanging it.
TEST_F(pdf_info_window, an_entry_that_is_no_file_is_named_as_no_pdf) {
    for (const unreadable_entry kind : {unreadable_entry::fifo, unreadable_entry::folder}) {
        const unreadable_entry_at placed(dir.filePath("pipe.pdf"), kind);
        ASSERT_TRUE(placed.made()) << entry_name(kind);
        QSignalSpy idle(window->runner(), &job_runner::idle);
        send_drag(window->action_button(), {QUrl::fromLocalFile(dir.filePath("pipe.pdf"))}, true);
        ASSERT_TRUE(idle.wait(60000)) << entry_name(kind);
        const QStringList lines = window->content()->toPlainText().split('\n');
        ASSERT_EQ(lines.size(), 2) << entry_name(kind);
        EXPECT_EQ(lines[0], "Unable to read PDF") << entry_name(kind);
        EXPECT_EQ(lines[1], "pipe.pdf is not a PDF file.") << entry_name(kind);
    }
}

TEST_F(pdf_info_window, help_shows_modally) {
    window->show();
    bool help_was_modal = false;
    QTimer::singleShot(0, [&] {
        help_was_modal = QApplication::activeModalWidget() == help_pdf_info::instance();
        help_pdf_info::instance()->close();
    });
    QTest::mouseClick(window->help_button(), Qt::LeftButton);
    EXPECT_TRUE(help_was_modal);
}

TEST_F(pdf_info_window, closing_during_an_analysis_waits_for_its_end) {
    write_fixture(file("long.pdf"), uniform_pages(40, 72, 72));
    window->take_file(QFileInfo(dir.filePath("long.pdf")));
    EXPECT_FALSE(window->action_button()->isEnabled() || window->PushButton16()->isEnabled());
    window->take_file(QFileInfo(dir.filePath("other.pdf")));  // refused while measuring
    EXPECT_EQ(window->pdf_file()->text(), "long.pdf");
    window->close();
    flush_deferred_deletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(Module1::openwindows.contains("pdf_info"));
}

}  // namespace

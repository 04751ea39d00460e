// The program's start: settings folder, start document, title, fonts, mark preferences.
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>

#include "app/main_menu.h"
#include "app/start_up.h"
#include "common/file_encodings.h"
#include "common/file_size_limit.h"
#include "common/read_only_folder.h"
#include "common/unreadable_entries.h"
#include "settings_fixture.h"

namespace {

// The blank A4 start document, line by line: every line ends with CR except the twelfth (LF)
// and the last (nothing).
QByteArray expected_start_document() {
    const char* lines[] = {"%PDF-1.5", "1 0 obj", "<</Type /Catalog /Pages 2 0 R>>", "endobj", "2 0 obj",
                           "<</Count 1/Type/Pages/Kids[3 0 R]>>", "endobj", "3 0 obj",
                           "<</Parent 2 0 R/Contents []/MediaBox[0.0 0.0 595.28 841.89]/Type/Page>>", "endobj",
                           "xref", "0 4", "0000000000 65535 f ", "0000000009 00000 n ", "0000000056 00000 n ",
                           "0000000107 00000 n ", "trailer", "<</Size 4 /Root 1 0 R>>", "startxref", "194",
                           "%%EOF"};
    QByteArray bytes;
    int number = 0;
    for (const char* line : lines) {
        bytes += line;
        ++number;
        if (number == 12) bytes += '\n';
        else if (number < 21) bytes += '\r';
    }
    return bytes;
}

}  // namespace

TEST(launcher_title, names_product_version_and_build) {
    struct Case { app_version version; const char* title; };
    const Case cases[] = {
        {{2, 0, 41, app_version::stage::final}, "Vintrel ZADUV Utilities - Version : 2.0.41 - 64 Bit"},
        {{2, 1, 0, app_version::stage::beta}, "Vintrel ZADUV Utilities - Beta Version : 2.1.0 - 64 Bit"},
        {{3, 0, 7, app_version::stage::alpha}, "Vintrel ZADUV Utilities - Beta Version : 3.0.7 - 64 Bit"},  // any stage not final
    };
    for (const Case& c : cases)
        EXPECT_EQ(launcher_title(QStringLiteral("Vintrel ZADUV"), c.version, QStringLiteral(" - 64 Bit")), c.title);
}

TEST(default_font, prefers_arial_then_helvetica_then_courier) {
    struct Case { QStringList families; const char* chosen; };
    const Case cases[] = {
        {{"DejaVu Sans", "Courier", "Helvetica", "Arial"}, "Arial"},
        {{"DejaVu Sans", "Courier", "Helvetica"}, "Helvetica"},
        {{"DejaVu Sans", "Courier"}, "Courier"},
        {{"DejaVu Sans", "Nimbus Roman"}, "DejaVu Sans"},  // none of the three: the first installed
        {{}, ""},                                           // no font at all
    };
    for (const Case& c : cases) EXPECT_EQ(default_font(c.families), c.chosen) << c.families.join(',').toStdString();
}

using start_up = settings_fixture;

TEST_F(start_up, first_start_makes_the_settings_folder_and_a_byte_exact_start_document) {
    main_menu launcher;
    EXPECT_FALSE(launcher.start_failed());
    EXPECT_TRUE(QFileInfo(settings_folder()).isDir());
    EXPECT_TRUE(QFileInfo(settings_file("default_jpegs")).isDir());
    const QByteArray document = read_file(settings_file("start_pdfo.pdf"));
    EXPECT_EQ(document.size(), 334);
    EXPECT_EQ(document, expected_start_document());
    // Written through a temporary file: nothing else is left behind.
    EXPECT_EQ(QDir(settings_folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"default_jpegs", "start_pdfo.pdf"}));
    EXPECT_TRUE(answers.log->messages.isEmpty());
    EXPECT_TRUE(answers.log->questions.isEmpty());
    EXPECT_NE(Module1::pdfo, nullptr);  // made before the launcher can be shown
}

TEST_F(start_up, records_the_settings_file_locations) {
    main_menu launcher;
    const struct { const QFileInfo& global; const char* name; } locations[] = {
        {Module1::default_jpegs_folder, "default_jpegs"}, {Module1::defaults_folder, "defaults.txt"},
        {Module1::pref_folder, "pref.txt"},               {Module1::zaduv_formats_folder, "zaduv_format.txt"},
        {Module1::opa_pref_folder, "opa_pref.txt"},       {Module1::start_pdf_folder, "start_pdfo.pdf"},
        {Module1::plate_desc_folder, "plate_desc.txt"},
    };
    for (const auto& location : locations)
        EXPECT_EQ(location.global.absoluteFilePath(), QFileInfo(settings_file(location.name)).absoluteFilePath());
    EXPECT_EQ(Module1::actual_product_name, "Vintrel ZADUV");
    EXPECT_EQ(Module1::actual_product_version, "2.0.41");
    EXPECT_EQ(Module1::build_type, " - 64 Bit");
    EXPECT_EQ(Module1::font_types, QStringList({"Normal", "Bold", "Italic", "BoldItalic"}));
}

TEST_F(start_up, keeps_an_existing_start_document_as_it_is) {
    write_settings_file("start_pdfo.pdf", "not a pdf at all");
    main_menu launcher;
    EXPECT_FALSE(launcher.start_failed());
    EXPECT_EQ(read_file(settings_file("start_pdfo.pdf")), QByteArray("not a pdf at all"));
    EXPECT_NE(Module1::pdfo, nullptr);
}

TEST_F(start_up, empties_the_open_window_registry) {
    Module1::openwindows = {"combine"};
    main_menu launcher;
    EXPECT_TRUE(Module1::openwindows.isEmpty());
}

TEST_F(start_up, titles_the_launcher_and_its_tab) {
    main_menu launcher;
    const QString title = "Vintrel ZADUV Utilities - Version : 2.0.41 - 64 Bit";
    EXPECT_EQ(launcher.windowTitle(), title);
    ASSERT_EQ(launcher.menu_panel()->count(), 1);
    EXPECT_EQ(launcher.menu_panel()->tabText(0), title);
    EXPECT_FALSE(Module1::copyright.isEmpty());
    EXPECT_EQ(launcher.copyright_label()->text(), Module1::copyright);
    EXPECT_FALSE(launcher.Canvas1()->pixmap().isNull());
    EXPECT_TRUE(launcher.view_imposed_pdf()->isHidden());
    EXPECT_TRUE(launcher.ignore_bookmarks()->isHidden());
}

TEST_F(start_up, the_notice_fits_the_smallest_notice_label) {
    // The help windows give the notice 141 x 20 in the system font; every other label is wider.
    QLabel label(maker_notice());
    label.setGeometry(0, 0, 141, 20);
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width());
}

TEST_F(start_up, a_settings_folder_that_cannot_be_made_ends_the_program) {
    struct Case { const char* blocked; const char* why; };
    const Case cases[] = {
        {"Vintrel ZADUV", "a file where the settings folder belongs"},
        {"Vintrel ZADUV/default_jpegs", "a file where default_jpegs belongs"},
    };
    for (const Case& c : cases) {
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        QDir().mkpath(QFileInfo(home.filePath(c.blocked)).path());
        QFile blocker(home.filePath(c.blocked));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Module1::pref_unit.clear();
        Module1::start_units.clear();
        answers.log->messages.clear();
        answers.log->questions.clear();

        main_menu launcher;
        EXPECT_TRUE(launcher.start_failed()) << c.why;
        EXPECT_EQ(answers.log->messages, QStringList({"Unable to install application."})) << c.why;
        EXPECT_TRUE(answers.log->questions.isEmpty()) << c.why;  // no unit read, so no save question
        EXPECT_FALSE(QFileInfo::exists(home.filePath("Vintrel ZADUV/pref.txt"))) << c.why;
    }
}

TEST_F(start_up, reads_the_four_lines_of_the_mark_preferences) {
    struct Case { const char* content; const char* opa; const char* cnc; const char* plus; const char* square; };
    const Case cases[] = {
        {"circle settings\r\nL settings\r\nthird\r\n", "circle settings", "L settings", "third", ""},
        {"circle only", "circle only", "", "", ""},  // a single line leaves the other styles empty
        {"a\rb", "a", "b", "", ""},                  // a lone CR ends a line too
        {"1,4.00mm,3.00mm,12.50mm,2.00mm,1,2\n\n1,4mm,3mm,13mm,.35mm,0,0\n1,3mm,3mm,12mm,2mm,2,1\nfifth\n",
         "1,4.00mm,3.00mm,12.50mm,2.00mm,1,2", "", "1,4mm,3mm,13mm,.35mm,0,0", "1,3mm,3mm,12mm,2mm,2,1"},
    };
    for (const Case& c : cases) {
        write_settings_file("opa_pref.txt", c.content);
        main_menu launcher;
        EXPECT_EQ(Module1::opa_pref, c.opa) << c.content;
        EXPECT_EQ(Module1::cnc_pref, c.cnc) << c.content;
        EXPECT_EQ(Module1::plus_pref, c.plus) << c.content;
        EXPECT_EQ(Module1::square_pref, c.square) << c.content;
    }
}

// "opa_pref.txt" saved by another machine's editor, in any of its encodings.
TEST_F(start_up, reads_the_mark_preferences_in_the_encoding_they_were_saved_in) {
    for (const file_encoding encoding : every_file_encoding) {
        write_settings_file("opa_pref.txt", encoded("1,4.00mm,3.00mm,12.50mm,2.00mm,1,2\r\n\r\n"
                                                    "1,4mm,3mm,13mm,.35mm,0,0\r\n1,3mm,3mm,12mm,2mm,2,1\r\n",
                                                    encoding));
        main_menu launcher;
        EXPECT_EQ(Module1::opa_pref, "1,4.00mm,3.00mm,12.50mm,2.00mm,1,2") << encoding_name(encoding);
        EXPECT_EQ(Module1::cnc_pref, "") << encoding_name(encoding);
        EXPECT_EQ(Module1::plus_pref, "1,4mm,3mm,13mm,.35mm,0,0") << encoding_name(encoding);
        EXPECT_EQ(Module1::square_pref, "1,3mm,3mm,12mm,2mm,2,1") << encoding_name(encoding);
        EXPECT_TRUE(answers.log->messages.isEmpty()) << encoding_name(encoding);
    }
}

// A line holding a control character is damaged: its style is left without stored sizes (the
// built-in ones are shown, and a save of another style writes nothing of it back), and the lines
// are named once. A replacement character is text, read as stored.
TEST_F(start_up, mark_preference_lines_holding_no_text_are_skipped_and_reported) {
    const QByteArray circle = "1,5.00mm,4.00mm,11.00mm,1.50mm,1,2\x1b";  // seven fields, then an escape
    const QByteArray l_mark = "1,4mm,3mm,13mm,.35mm,2,1";
    const QByteArray plus = "1,4mm,3mm,13mm,.35m\xEF\xBF\xBD,0,0";  // U+FFFD written as UTF-8
    const QByteArray square = "1,3mm,3mm,12mm,2mm,2\x7F,1";            // DEL
    write_settings_file("opa_pref.txt", circle + "\n" + l_mark + "\n" + plus + "\n" + square + "\n");
    main_menu launcher;
    EXPECT_EQ(Module1::opa_pref, "");
    EXPECT_EQ(Module1::cnc_pref, QString::fromLatin1(l_mark));
    EXPECT_EQ(Module1::plus_pref, QString::fromUtf8(plus));
    EXPECT_EQ(Module1::square_pref, "");
    EXPECT_EQ(answers.log->messages,
              QStringList({"Lines 1, 4 of " + QDir::toNativeSeparators(settings_file("opa_pref.txt")) +
                           " could not be read and were skipped."}));
}

TEST_F(start_up, without_mark_preferences_keeps_what_it_had) {
    Module1::opa_pref = "kept";
    Module1::cnc_pref = "also kept";
    main_menu launcher;
    EXPECT_EQ(Module1::opa_pref, "kept");
    EXPECT_EQ(Module1::cnc_pref, "also kept");
}

// "opa_pref.txt" that cannot be read is reported, and the mark styles stay unread (and so are
// never written over by a save).
TEST_F(start_up, unreadable_mark_preferences_are_reported) {
    for (const unreadable_entry kind : every_unreadable_entry) {
        const unreadable_entry_at placed(settings_file("opa_pref.txt"), kind, "circle\nL\nplus\nsquare\n");
        ASSERT_TRUE(placed.made()) << entry_name(kind);
        answers.log->messages.clear();
        Module1::opa_pref.clear();
        main_menu launcher;
        ASSERT_EQ(answers.log->messages.size(), 1) << entry_name(kind);
        EXPECT_TRUE(answers.log->messages[0].startsWith("Unable to read the REGISTRATION MARKS preferences ")) << entry_name(kind);
        EXPECT_EQ(Module1::opa_pref, "") << entry_name(kind);
        QFile::remove(settings_file("opa_pref.txt.target"));
    }
}

namespace {

// What a start that could not use its start document still gives: the engine, the fonts listed
// from it, and the reason said once.
void expect_a_working_start(const main_menu& launcher, const QStringList& messages, const char* why) {
    EXPECT_FALSE(launcher.start_failed()) << why;
    ASSERT_EQ(messages.size(), 1) << why;
    EXPECT_TRUE(messages[0].startsWith("Unable to use the start document ")) << why;
    EXPECT_NE(Module1::pdfo, nullptr) << why;
    EXPECT_FALSE(Module1::fonts.isEmpty()) << why;
    EXPECT_TRUE(Module1::fonts.contains(Module1::default_font)) << why;
}

}  // namespace

// A start document that is a link (dangling or not), a FIFO or a folder is left as it is: never
// opened, never replaced by a file; the start goes on and says so.
TEST_F(start_up, a_start_document_that_is_no_file_of_its_own_is_left_alone) {
    for (const unreadable_entry kind : every_unreadable_entry) {
        QDir().mkpath(settings_folder());
        const unreadable_entry_at placed(settings_file("start_pdfo.pdf"), kind, expected_start_document());
        ASSERT_TRUE(placed.made())
            << entry_name(kind);
        answers.log->messages.clear();
        Module1::pdfo.reset();
        Module1::fonts.clear();
        {
            main_menu launcher;
            expect_a_working_start(launcher, answers.log->messages, entry_name(kind));
        }
        const QFileInfo entry(settings_file("start_pdfo.pdf"));
        EXPECT_FALSE(entry.isFile() && !entry.isSymLink()) << entry_name(kind) << ": replaced by a file";
        QFile::remove(settings_file("start_pdfo.pdf.target"));
    }
}

// A first start on a full disk cannot write the start document: the program starts all the same,
// and the next start with room writes it.
TEST_F(start_up, a_start_document_that_cannot_be_written_still_starts_the_program) {
    {
        file_size_limit full_disk;
        full_disk.set(0);
        main_menu launcher;
        expect_a_working_start(launcher, answers.log->messages, "a full disk");
    }
    EXPECT_FALSE(QFileInfo::exists(settings_file("start_pdfo.pdf")));
    answers.log->messages.clear();
    main_menu launcher;
    EXPECT_TRUE(answers.log->messages.isEmpty());
    EXPECT_EQ(read_file(settings_file("start_pdfo.pdf")), expected_start_document());
}

// A settings folder that nothing can be made in (read-only medium or rights), without a start
// document: the program starts all the same, and says so once.
TEST_F(start_up, a_read_only_settings_folder_without_a_start_document_still_starts_the_program) {
    QDir().mkpath(settings_file("default_jpegs"));
    write_settings_file("pref.txt", "ignore_bookmarks~0|pref_unit~cm|view_imposed~0\n");
    read_only_folder read_only(settings_folder());
    if (!read_only.holds()) GTEST_SKIP() << "this file system lets this process write into any folder";
    main_menu launcher;
    expect_a_working_start(launcher, answers.log->messages, "a read-only settings folder");
    EXPECT_EQ(Module1::pref_unit, "cm");
    EXPECT_FALSE(QFileInfo::exists(settings_file("start_pdfo.pdf")));
}

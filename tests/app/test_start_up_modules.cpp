// The program as its user starts it, every module registered: whatever stands in place of the
// start document, each module opens from the launcher and works on what the start read.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <sys/resource.h>

#include <csignal>

#include "app/main_menu.h"
#include "combine/combine.h"
#include "common/drag_events.h"
#include "common/file_encodings.h"
#include "common/pdf_test_support.h"
#include "common/qt_print.h"
#include "common/unreadable_entries.h"
#include "impose/single_copy.h"
#include "jpegtools/jpegtools_windows.h"
#include "pdftools/pdf_jpeg.h"
#include "pdftools/pdftools_windows.h"
#include "launcher_driver.h"
#include "modules_fixture.h"
#include "shared/module_windows.h"
#include "widgets/job_runner.h"
#include "widgets/pdf_drop_button.h"
#include "zaduv/window/image_pdf.h"
#include "zaduv/window/zaduv_windows.h"

using start_up_modules = modules_fixture;

// A start document that is a folder, a FIFO or a link: every module opens, and IMAGE to PDF offers
// the fonts the start listed.
TEST_F(start_up_modules, every_module_opens_whatever_stands_in_place_of_the_start_document) {
    for (const unreadable_entry kind : every_unreadable_entry) {
        SCOPED_TRACE(entry_name(kind));
        QDir().mkpath(settings_folder());
        const unreadable_entry_at placed(settings_file("start_pdfo.pdf"), kind, "%PDF-1.5\n%%EOF\n");
        ASSERT_TRUE(placed.made());
        answers.log->messages.clear();
        Module1::pdfo.reset();
        main_menu launcher;
        ASSERT_EQ(answers.log->messages.size(), 1);
        EXPECT_TRUE(answers.log->messages[0].startsWith("Unable to use the start document "));
        for (const launcher_button& button : launcher_buttons) {
            bool opened = false;
            press_and_close(launcher.menu_member(button.index), button.module, [&](QWidget* window) {
                ASSERT_NE(window, nullptr) << button.module;
                opened = true;
                EXPECT_EQ(window->windowTitle(), button.title);
                if (auto* album = dynamic_cast<image_pdf*>(window)) {
                    EXPECT_GT(album->font_name()->count(), 0);
                    EXPECT_EQ(album->font_name()->count(), Module1::fonts.size());
                }
            });
            EXPECT_TRUE(opened) << button.module;
            EXPECT_TRUE(Module1::openwindows.isEmpty()) << button.module;
        }
        EXPECT_EQ(answers.log->messages.size(), 1) << answers.log->messages.join('\n').toStdString();
        QFile::remove(settings_file("start_pdfo.pdf.target"));
        QFile::remove(settings_file("start_pdfo.pdf"));
        QDir(settings_file("start_pdfo.pdf")).removeRecursively();
    }
}

// A mark preferences line holding a control character or DEL never reaches a field or a file: CIRCLE shows its
// built-in sizes, and saving it keeps the sound line and writes nothing of the damaged ones back.
TEST_F(start_up_modules, damaged_mark_preference_lines_reach_no_field_and_no_save) {
    const char content[] = "1,5.00mm,4.00mm,11.00mm,1.50mm,1,2\x01\n\n1,4mm,3mm,13mm,.35mm,2,1\n1,3mm,3mm,12mm,2mm,2\x7f,1\n";
    write_settings_file("opa_pref.txt", QByteArray(content, sizeof content - 1));
    main_menu launcher;
    EXPECT_EQ(answers.log->messages.size(), 1);
    EXPECT_TRUE(answers.log->messages.value(0).startsWith("Lines 1, 4 of ")) << answers.log->messages.value(0).toStdString();
    press_and_close(launcher.menu_member(launcher_buttons[0].index), "image_pdf", [&](QWidget* opened) {
        auto* window = dynamic_cast<image_pdf*>(opened);
        ASSERT_NE(window, nullptr);
        click_tab(window->TabPanel1(), "REGISTRATION MARKS");
        QTest::mouseClick(window->opa_cnc(1), Qt::LeftButton);
        ASSERT_TRUE(window->opa_cnc(1)->isChecked());
        EXPECT_EQ(QStringList({window->opa_dia()->text(), window->s_margin()->text(), window->t_margin()->text(),
                               window->w_margin()->text()}),
                  QStringList({"4.00", "3.00", "12.50", "2.00"}));
        QTest::mouseClick(window->save_opa_button(), Qt::LeftButton);
    });
    EXPECT_EQ(read_file(settings_file("opa_pref.txt")),
              "1,4.00mm,3.00mm,12.50mm,2.00mm,0,0\n\n1,4mm,3mm,13mm,.35mm,2,1\n\n");
    EXPECT_EQ(answers.log->messages.size(), 2);
    EXPECT_EQ(answers.log->messages.value(1), "REGISTRATION MARKS preferences saved.");
}

// A file-size limit set on the program (ulimit -f) fails a write as a full disk does, instead of
// ending the program halfway through a job: PDF to JPEG, opened from the launcher, says why and
// that the earlier JPEGs were kept, and leaves nothing of the new run beside them.
TEST_F(start_up_modules, a_file_size_limit_fails_a_write_instead_of_ending_the_program) {
    QTemporaryDir books;
    ASSERT_TRUE(books.isValid());
    pdf_test::write_fixture(books.filePath("doc.pdf").toStdString(), pdf_test::uniform_pages(2, 72, 72));
    const QString folder = books.filePath("JPEGS from doc");
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto unlimited = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_DFL);
    });
    main_menu launcher;
    press_and_close(launcher.menu_member(131), "pdf_jpeg", [&](QWidget* opened) {
        auto* window = dynamic_cast<pdf_jpeg*>(opened);
        ASSERT_NE(window, nullptr);
        const auto drop_doc = [&] {
            QSignalSpy idle(window->runner(), &job_runner::idle);
            send_drag(window->action_button(), {QUrl::fromLocalFile(books.filePath("doc.pdf"))}, true);
            if (window->runner()->busy()) {
                ASSERT_TRUE(idle.wait(60000));
            }
        };
        ASSERT_NO_FATAL_FAILURE(drop_doc());
        const std::string earlier = pdf_test::read_file(folder.toStdString() + "/doc_2.jpg");
        ASSERT_FALSE(earlier.empty());
        answers.log->messages.clear();
        rlimit limit = saved;
        limit.rlim_cur = 100;  // less than any page's JPEG
        setrlimit(RLIMIT_FSIZE, &limit);
        ASSERT_NO_FATAL_FAILURE(drop_doc());
        setrlimit(RLIMIT_FSIZE, &saved);
        const QString native = QDir::toNativeSeparators(folder);
        EXPECT_EQ(answers.log->messages, QStringList{"Unable to write JPEG files in " + native + " : File too large\n" +
                                                     "The earlier JPEG files in " + native + " were kept."});
        EXPECT_EQ(pdf_test::read_file(folder.toStdString() + "/doc_2.jpg"), earlier);
        QStringList beside = QDir(books.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        beside.sort();
        EXPECT_EQ(beside, (QStringList{"JPEGS from doc", "doc.pdf"}));
    });
}


namespace {

QByteArray utf8_mark() { return QByteArrayLiteral("\xEF\xBB\xBF"); }

// The album defaults as more than one editor or script leaves them.
struct mixed_file_case {
    const char* name;
    QByteArray stored;
    // The line of the other encoding, named for the user to check: with one line of each, a file
    // whose UTF-8 line holds letters Windows-1252 would not write there counts as UTF-8.
    int named_line = 0;
};

QList<mixed_file_case> mixed_file_cases() {
    const QString first = QStringLiteral("co_name~M\u00FCller Fotob\u00FCcher\n");
    const QString second = QStringLiteral("substrate~Gl\u00E4nzend^Matt\n");
    return {
        {"saved twice with the UTF-8 mark", utf8_mark() + utf8_mark() + (first + second).toUtf8()},
        {"joined from two files with the UTF-8 mark", utf8_mark() + first.toUtf8() + utf8_mark() + second.toUtf8()},
        {"saved twice with the UTF-16 mark",
         encoded(QChar(QChar::ByteOrderMark) + first + second, file_encoding::utf16le_with_mark)},
        {"saved in UTF-8 and added to in ANSI", first.toUtf8() + encoded(second, file_encoding::windows_1252), 2},
        {"saved in ANSI and added to in UTF-8", encoded(first, file_encoding::windows_1252) + second.toUtf8(), 1},
    };
}

}  // namespace

// Each line keeps its letters and its key: the company name is shown and saved, and no template
// is made of a line.
TEST_F(start_up_modules, album_defaults_that_several_editors_wrote_keep_every_value) {
    for (const mixed_file_case& c : mixed_file_cases()) {
        SCOPED_TRACE(c.name);
        write_settings_file("zaduv_format.txt", c.stored);
        main_menu launcher;
        press_and_close(launcher.menu_member(launcher_buttons[0].index), "image_pdf", [&](QWidget* opened) {
            auto* window = dynamic_cast<image_pdf*>(opened);
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->co_name()->text(), QStringLiteral("M\u00FCller Fotob\u00FCcher"));
            ASSERT_EQ(window->substrate_list()->rowCount(), 2);
            EXPECT_EQ(window->substrate_list()->item(0, 0)->text(), QStringLiteral("Gl\u00E4nzend"));
            EXPECT_EQ(window->set_names()->count(), 1) << window->set_names()->itemText(1).toStdString();
            window->dp_textb()->selectAll();
            QTest::keyClicks(window->dp_textb(), "Back");
            QTest::mouseClick(window->save_button(), Qt::LeftButton);
        });
        const QByteArray saved = read_file(settings_file("zaduv_format.txt"));
        EXPECT_TRUE(saved.startsWith("co_name~M\xC3\xBCller Fotob\xC3\xBC" "cher\n")) << saved.left(80).toStdString();
        EXPECT_TRUE(saved.contains("\nsubstrate~Gl\xC3\xA4nzend^Matt\n")) << saved.toStdString();
        EXPECT_FALSE(saved.contains(utf8_mark()));
        const QString named = QStringLiteral("Line %1 of %2 is not UTF-8 like the rest of the file and was read as \"ANSI\" "
                                             "(Windows-1252) text: please check it.")
                                  .arg(c.named_line)
                                  .arg(QDir::toNativeSeparators(settings_file("zaduv_format.txt")));
        EXPECT_EQ(answers.log->messages, c.named_line == 0 ? QStringList() : QStringList({named}));
        answers.log->messages.clear();
    }
}

// A picture saved in the place of a settings file has thousands of lines that are no text: the
// message names the first of them and counts the rest, so that it keeps to the screen.
TEST_F(start_up_modules, thousands_of_unreadable_lines_are_counted_not_listed) {
    QByteArray picture_lines;
    for (int i = 0; i < 3000; ++i) picture_lines += QByteArrayLiteral("\xFF\xD8\x01\n");
    write_settings_file("defaults.txt", "SRA3:kind:sheet\n" + picture_lines);
    write_settings_file("zaduv_format.txt", "co_name~Vintrel Print\n" + picture_lines);
    main_menu launcher;
    press_and_close(launcher.menu_member(launcher_buttons[0].index), "image_pdf", [&](QWidget* opened) {
        auto* window = dynamic_cast<image_pdf*>(opened);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->co_name()->text(), "Vintrel Print");
    });
    const QString tail = QStringLiteral(" and 2990 more of %1 could not be read and were skipped.");
    EXPECT_EQ(answers.log->messages,
              QStringList({QStringLiteral("Lines 2, 3, 4, 5, 6, 7, 8, 9, 10, 11") +
                               tail.arg(QDir::toNativeSeparators(settings_file("defaults.txt"))),
                           QStringLiteral("Lines 2, 3, 4, 5, 6, 7, 8, 9, 10, 11") +
                               tail.arg(QDir::toNativeSeparators(settings_file("zaduv_format.txt")))}));
}

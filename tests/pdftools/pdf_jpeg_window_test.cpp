#include <Magick++.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QDir>
#include <QDirIterator>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMimeData>
#include <QProgressBar>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QRegularExpression>
#include <QUrl>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include "common/close_window.h"
#include "common/fifo_watch.h"
#include "common/file_size_limit.h"
#include "common/earlier_folder_kept.h"
#include "common/folder_contents.h"
#include "common/folder_refusing_calls.h"
#include "common/fuse_folder.h"
#include "common/hot_folder.h"
#include "common/jpeg_fixtures.h"
#include "common/modal_driver.h"
#include "common/drag_events.h"
#include "common/named_controls.h"
#include "common/open_file_limit.h"
#include "common/pdf_test_support.h"
#include "common/read_only_folder.h"
#include "common/staging_run.h"
#include "common/recording_answerer.h"
#include "pdf/magick_start.h"
#include "pdf/replace_file.h"
#include "pdftools/pdf_jpeg.h"
#include "pdftools/pdftools_windows.h"
#include "shared/module1.h"
#include "widgets/job_runner.h"
#include "widgets/message_boxes.h"
#include "shared/module_windows.h"
#include "widgets/page_list.h"
#include "widgets/pdf_drop_button.h"

namespace {

using pdf_test::run_tool;
using pdf_test::uniform_pages;
using pdf_test::write_damaged_pdf;
using pdf_test::write_fixture;

// "width height colour-model" as GraphicsMagick reads the file back.
QString identify(const QString& jpeg) {
    return run_tool("gm", {"identify", "-format", "%w %h %[JPEG-Colorspace-Name]", jpeg});
}

// Eleven pages: five of an inch, then six of twenty inches, whose JPEGs are many times larger.
std::vector<pdf_test::fixture_page> small_then_large_pages() {
    std::vector<pdf_test::fixture_page> pages = uniform_pages(5, 72, 72);
    for (const pdf_test::fixture_page& large : uniform_pages(6, 1440, 1440)) pages.push_back(large);
    return pages;
}

// Eleven pages: five of an inch, one of twenty inches, then five of an inch again.
std::vector<pdf_test::fixture_page> small_pages_around_a_large_one() {
    std::vector<pdf_test::fixture_page> pages = uniform_pages(11, 72, 72);
    pages[5] = uniform_pages(1, 1440, 1440).front();
    return pages;
}

// Bytes that hold a small page's JPEG at 20 dpi but not a large one's: a disk that fills up halfway.
constexpr rlim_t halfway_full_disk = 1500;  // they take some 650 and 3 100 bytes

class pdf_jpeg_window : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Module1::engine();
        Module1::copyright = "notice";
        Module1::openwindows = {"pdf_jpeg"};
        Module1::view_imposed = false;
        Module1::files.clear();
        pdf_jpeg::open_result = [this](const QFileInfo& file) { opened << file.fileName(); };
        window = pdf_jpeg::instance();
        window->jpeg_res()->setText("10");
    }
    void TearDown() override {
        close_and_flush(window);
        Module1::view_imposed = false;
    }
    QFileInfo pdf(const QString& name, int pages) {
        write_fixture(dir.filePath(name).toStdString(), uniform_pages(pages, 72, 72));
        return QFileInfo(dir.filePath(name));
    }
    // Takes the files as a drop or the file dialog would and lets the job run to its end.
    void convert(const QList<QFileInfo>& pdfs) {
        QSignalSpy idle(window->runner(), &job_runner::idle);
        window->take_files(pdfs);
        wait_until_idle(idle);
    }
    void wait_until_idle(QSignalSpy& idle) {
        if (window && window->runner()->busy()) {
            ASSERT_TRUE(idle.wait(60000));
        }
    }
    QStringList jpegs_in(const QString& folder) const {
        return QDir(dir.filePath(folder)).entryList({"*.jpg"}, QDir::Files, QDir::Name);
    }
    // The window on screen and active, as the user sees it, so that clicks give the focus.
    void show_window() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // Steps through the colour spaces with the keyboard, as a user does, to the one named.
    void choose_colour_space(const QString& name) {
        QComboBox* cspace = window->cspace();
        QTest::keyClick(cspace, Qt::Key_Home);
        for (int step = 0; step < cspace->count() && cspace->currentText() != name; ++step)
            QTest::keyClick(cspace, Qt::Key_Down);
        ASSERT_EQ(cspace->currentText(), name);
    }
    // Clicks into the page selection, which selects its whole text, and types there.
    void type_resolution(const QString& dpi) {
        QLineEdit* field = window->jpeg_res();
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, dpi);
        ASSERT_EQ(field->text(), dpi);
    }
    // The PDF converted once at 10 dpi into its "JPEGS from" folder, with a file of the user's
    // beside the JPEGs; what the folder holds then.
    QMap<QString, QByteArray> earlier_run(const QFileInfo& doc) {
        drop({doc});
        const QString folder = dir.filePath("JPEGS from " + doc.completeBaseName());
        QFile notes(folder + "/notes.txt");
        EXPECT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("the customer's notes");
        notes.close();
        answers.log->messages.clear();
        return contents_of(folder);
    }
    // A shop's hot folder, shared with its RIP's group, holding the JPEGs of an earlier run of the
    // PDF named `base` and the shop's own files; what it holds then, or nothing when its mode
    // cannot be set.
    QMap<QString, QByteArray> hot_folder_of_earlier_run(const QString& hot, const QString& base, int pages) {
        if (!QDir().mkpath(hot) || !share_with_group(hot)) return {};
        for (int page = 1; page <= pages; ++page)
            write_file(hot + QString("/%1_%2.jpg").arg(base).arg(page, 2, 10, QChar('0')),
                       "the earlier page " + QByteArray::number(page));
        write_file(hot + "/customer-notes.txt", "the customer's notes");
        write_file(hot + "/rip-config.txt", "queue=proof\n");
        return contents_of(hot);
    }
    // "JPEGS from p11" made a link to that hot folder, holding an earlier run of p11.pdf; what the
    // hot folder holds then, or nothing when it could not be made so.
    QMap<QString, QByteArray> linked_hot_folder_of_earlier_run(const QString& hot, int pages) {
        const QMap<QString, QByteArray> shops = hot_folder_of_earlier_run(hot, "p11", pages);
        if (shops.isEmpty() || !QFile::link(hot, dir.filePath("JPEGS from p11"))) return {};
        return shops;
    }
    // A dialog the job showed may have left another window active: the user comes back to this
    // one before clicking into its page selection.
    void type_selection(const QString& keys) {
        ASSERT_NO_FATAL_FAILURE(show_window());
        page_list* field = window->pg_no();
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus() && field->selectedText() == field->text(); }));
        if (keys.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, keys);
    }
    // Drops the PDFs on the action button and lets the job run to its end.
    void drop(const QList<QFileInfo>& pdfs) {
        QList<QUrl> urls;
        for (const QFileInfo& pdf : pdfs) urls << QUrl::fromLocalFile(pdf.absoluteFilePath());
        QSignalSpy idle(window->runner(), &job_runner::idle);
        send_drag(window->action_button(), urls, true);
        wait_until_idle(idle);
    }
    // Answers the "Select Folder" dialog the next drop opens, which shows the PDF's folder, by
    // typing there the name of a folder in it.
    static void choose_in_folder_dialog(const QString& folder) {
        when_modal_shown<QFileDialog>(
            [](QFileDialog* dialog) { return dialog->windowTitle() == "Destination Folder Selection"; },
            [folder](QFileDialog* dialog) {
                auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                if (!name) return dialog->reject();
                name->selectAll();
                QTest::keyClicks(name, folder);
                QTest::keyClick(name, Qt::Key_Return);
            });
    }
    QString native(const QString& name) const { return QDir::toNativeSeparators(dir.filePath(name)); }
    // A hot folder that held `shops` after a run stopped at a page: its JPEGs named before that
    // page's drawn anew (`drawn` as identify() reads them), every other entry as it was.
    static void expect_drawn_before(const QString& hot, const QMap<QString, QByteArray>& shops,
                                    const QString& stopped_at, const QString& drawn) {
        EXPECT_EQ(entries_in(hot), shops.keys());
        for (const QString& name : shops.keys()) {
            if (name.endsWith(".jpg") && name < stopped_at)
                EXPECT_EQ(identify(hot + "/" + name), drawn) << name.toStdString();
            else
                EXPECT_TRUE(bytes_of(hot + "/" + name) == shops.value(name)) << name.toStdString() << " is not as it was";
        }
    }
    static QString canonical(const QString& folder) {
        return QDir::toNativeSeparators(QFileInfo(folder).canonicalFilePath());
    }
    // The question before the JPEGs of p11.pdf are written into the hot folder a link leads to.
    static QString hot_folder_question(const QString& hot) {
        return "Over write the JPEGs of p11.pdf in " + canonical(hot) + " ?\nEverything else there stays.";
    }

    QTemporaryDir dir;
    QPointer<pdf_jpeg> window;
    QStringList opened;
    scoped_answerer answers;
};

TEST_F(pdf_jpeg_window, opens_with_its_defaults_every_time) {
    window->jpeg_res()->setText("300");
    window->cspace()->setCurrentText("GRAY");
    close_and_flush(window);
    EXPECT_FALSE(Module1::openwindows.contains("pdf_jpeg"));

    window = pdf_jpeg::instance();
    EXPECT_EQ(window->windowTitle(), "Duplicate Page");
    EXPECT_EQ(window->objectName(), "pdf_jpeg");
    EXPECT_TRUE(window->pg_no()->text().isEmpty());
    EXPECT_EQ(window->jpeg_res()->text(), "200");
    EXPECT_EQ(window->cspace()->currentText(), "RGB");
    EXPECT_TRUE(window->folder_choice(1)->isChecked());
    EXPECT_EQ(window->fc(), 1);
    EXPECT_TRUE(window->pdf_file()->text().isEmpty());
    EXPECT_FALSE(window->pdf_file()->isEnabled());
    EXPECT_TRUE(window->progress()->isHidden());
    EXPECT_EQ(window->action_button()->text(), "Convert Pages to JPEG");
    EXPECT_EQ(window->action_button()->caption_color(), QColor(Qt::black));
    EXPECT_EQ(window->copyright_label()->text(), "notice");
}

TEST_F(pdf_jpeg_window, controls_carry_their_names_and_captions) {
    const std::vector<named_control> controls = {
        {"help_button", "HELP"},
        {"TabPanel1", nullptr},
        {"Canvas1", nullptr},
        {"Label12", "Convert pages to JPEG"},
        {"pg_no", ""},
        {"Label14", "e.g. 1,5-7,10 or Odd or Even or blank for all pages"},
        {"Label15", "JPEG Resolution"},
        {"jpeg_res", "200"},
        {"Label16", "Color Space"},
        {"cspace", nullptr},
        {"folder_choice_0", "Current Folder"},
        {"folder_choice_1", "Default Folder"},
        {"folder_choice_2", "Select Folder"},
        {"Label1", "PDF Filename"},
        {"pdf_file", ""},
        {"action_button", "Convert Pages to JPEG"},
        {"progress", nullptr},
        {"Label11", "Drop pdf files into the above button or Click the button to select pdf files"},
        {"copyright_label", "notice"},
    };
    close_and_flush(window);
    window = pdf_jpeg::instance();
    expect_named_controls(window, controls);
    EXPECT_EQ(window->TabPanel1()->tabText(0), "PDF TO JPEG");
    EXPECT_EQ(window->size(), QSize(900, 600));
    EXPECT_EQ(window->action_button()->size(), QSize(396, 78));
    EXPECT_EQ(window->progress()->parentWidget(), window->action_button());
    QStringList items;
    for (int i = 0; i < window->cspace()->count(); ++i) items << window->cspace()->itemText(i);
    EXPECT_EQ(items, (QStringList{"RGB", "CMYK", "GRAY"}));
}

TEST_F(pdf_jpeg_window, folder_choice_sets_fc) {
    window->show();
    for (int index : {0, 2, 1}) {
        QTest::mouseClick(window->folder_choice(index), Qt::LeftButton);
        EXPECT_EQ(window->fc(), index);
    }
    EXPECT_EQ(window->findChild<QRadioButton*>("folder_choice_2")->text(), "Select Folder");
}

TEST_F(pdf_jpeg_window, bad_resolution_starts_nothing) {
    const QFileInfo doc = pdf("doc.pdf", 1);
    for (const char* typed : {"-200", "0", "5000", "abc"}) {
        window->jpeg_res()->setText(typed);
        window->take_files({doc});
    }
    EXPECT_EQ(answers.log->messages.size(), 4);
    EXPECT_EQ(answers.log->messages.first(), "JPEG Resolution must be a whole number from 1 to 2400");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("JPEGS from doc")));
}

TEST_F(pdf_jpeg_window, a_running_job_refuses_a_second_start_and_ends_with_one_message) {
    const QFileInfo first = pdf("first.pdf", 3);
    const QFileInfo second = pdf("second.pdf", 2);
    const QFileInfo intruder = pdf("intruder.pdf", 1);
    bool button_enabled = true;
    bool progress_shown = false;
    bool acted = false;
    // Acts at the first page shown while the job converts.
    QObject::connect(window->progress(), &QProgressBar::valueChanged, window, [&](int page) {
        if (acted || page < 1 || window->action_button()->text() != "Converting Pages to JPEG") return;
        acted = true;
        button_enabled = window->action_button()->isEnabled();
        progress_shown = !window->progress()->isHidden();  // the window itself is not on screen
        window->take_files({intruder});
    });
    convert({first, second});

    EXPECT_TRUE(acted);
    EXPECT_FALSE(button_enabled);
    EXPECT_TRUE(progress_shown);
    EXPECT_EQ(jpegs_in("JPEGS from first"), (QStringList{"first_1.jpg", "first_2.jpg", "first_3.jpg"}));
    EXPECT_EQ(jpegs_in("JPEGS from second"), (QStringList{"second_1.jpg", "second_2.jpg"}));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("JPEGS from intruder")));
    EXPECT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"});
    EXPECT_TRUE(window->action_button()->isEnabled());
    EXPECT_EQ(window->action_button()->text(), "Convert Pages to JPEG");
    EXPECT_TRUE(window->progress()->isHidden());
    EXPECT_TRUE(window->pdf_file()->text().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(pdf_jpeg_window, a_drop_converts_its_pdfs_and_opens_the_last_jpeg_when_asked) {
    Module1::view_imposed = true;
    const QFileInfo doc = pdf("doc.pdf", 2);
    window->pg_no()->setText("1");
    // Only files of the PDF type are taken from a drop.
    QSignalSpy idle(window->runner(), &job_runner::idle);
    send_drag(window->action_button(),
              {QUrl::fromLocalFile(doc.absoluteFilePath()), QUrl::fromLocalFile(dir.filePath("photo.jpg"))}, true);
    wait_until_idle(idle);

    EXPECT_EQ(Module1::files, QList<QFileInfo>{doc});
    EXPECT_EQ(jpegs_in("JPEGS from doc"), QStringList{"doc_1.jpg"});
    EXPECT_EQ(opened, QStringList{"doc_1.jpg"});
}

TEST_F(pdf_jpeg_window, nothing_is_opened_when_no_page_was_written) {
    Module1::view_imposed = true;
    window->pg_no()->setText("7");
    convert({pdf("doc.pdf", 2)});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(answers.log->messages, QStringList{"No page selected in doc.pdf"});
}

// The job waits on its question about the second PDF's folder when the window closes: the
// question is answered "No", the job ends there without a message and the window goes.
TEST_F(pdf_jpeg_window, closing_during_a_job_stops_it_and_then_closes) {
    const QFileInfo first = pdf("first.pdf", 2);
    const QFileInfo second = pdf("second.pdf", 2);
    const QFileInfo third = pdf("third.pdf", 2);
    const QString kept = dir.filePath("JPEGS from second/mine.txt");
    QDir().mkpath(QFileInfo(kept).absolutePath());
    QFile(kept).open(QIODevice::WriteOnly);
    answers.log->before_answer = [&] { window->close(); };
    QSignalSpy destroyed(window, &QObject::destroyed);
    window->take_files({first, second, third});
    ASSERT_TRUE(destroyed.wait(60000));
    EXPECT_EQ(answers.log->questions.size(), 1);
    EXPECT_FALSE(Module1::openwindows.contains("pdf_jpeg"));
    EXPECT_TRUE(answers.log->messages.isEmpty());
    EXPECT_EQ(jpegs_in("JPEGS from first"), (QStringList{"first_1.jpg", "first_2.jpg"}));
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("JPEGS from third")));
}

// The same through the program's message box: closing the window takes the open box down too.
TEST_F(pdf_jpeg_window, closing_takes_down_the_open_question_box) {
    auto previous = Module1::set_answerer(std::make_unique<message_box_answerer>());
    const QFileInfo doc = pdf("doc.pdf", 2);
    QDir().mkpath(dir.filePath("JPEGS from doc"));
    QPointer<QMessageBox> shown;
    when_modal_shown<QMessageBox>([](QMessageBox* box) { return box->isVisible(); },
                                  [&](QMessageBox* box) {
                                      shown = box;
                                      window->close();
                                  });
    QSignalSpy destroyed(window, &QObject::destroyed);
    window->take_files({doc});
    ASSERT_TRUE(destroyed.wait(60000));
    EXPECT_TRUE(shown.isNull());  // the box has returned from its exec and is gone
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(QDir(dir.filePath("JPEGS from doc")).isEmpty());
    Module1::set_answerer(std::move(previous));
}

// Every input that could change a job is disabled from the start to the closing message.
TEST_F(pdf_jpeg_window, inputs_stay_disabled_while_the_question_is_open) {
    const QFileInfo doc = pdf("doc.pdf", 2);
    QDir().mkpath(dir.filePath("JPEGS from doc"));
    QStringList enabled;
    answers.log->before_answer = [&] {
        for (QWidget* input : std::initializer_list<QWidget*>{window->action_button(), window->pg_no(),
                                                              window->jpeg_res(), window->cspace(),
                                                              window->folder_choice(0), window->folder_choice(2)})
            if (input->isEnabled()) enabled << input->objectName();
        window->take_files({pdf("intruder.pdf", 1)});
    };
    convert({doc});
    EXPECT_TRUE(enabled.isEmpty()) << enabled.join(' ').toStdString();
    EXPECT_EQ(Module1::files, QList<QFileInfo>{doc});
    EXPECT_EQ(jpegs_in("JPEGS from doc"), (QStringList{"doc_1.jpg", "doc_2.jpg"}));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("JPEGS from intruder")));
    EXPECT_TRUE(window->action_button()->isEnabled());
}

// A second run with nothing to write, a selection of no page or a PDF that can no longer be
// read, asks nothing and leaves the JPEGs of the first run where they are.
TEST_F(pdf_jpeg_window, a_run_with_nothing_to_write_keeps_the_earlier_jpegs) {
    struct again_case {
        const char* name;
        const char* selection;
        bool damaged;
        const char* message_start;
    };
    const again_case cases[] = {
        {"nopage", "7", false, "No page selected in nopage.pdf"},
        {"broken", "", true, "Unable to read PDF broken.pdf\n"},
    };
    ASSERT_NO_FATAL_FAILURE(show_window());
    for (const again_case& c : cases) {
        const QString name = c.name;
        const QFileInfo doc = pdf(name + ".pdf", 3);
        ASSERT_NO_FATAL_FAILURE(type_selection(""));
        drop({doc});
        const QStringList first_run{name + "_1.jpg", name + "_2.jpg", name + "_3.jpg"};
        ASSERT_EQ(jpegs_in("JPEGS from " + name), first_run) << c.name;

        answers.log->questions.clear();
        answers.log->messages.clear();
        if (c.damaged) write_damaged_pdf(doc.absoluteFilePath().toStdString());
        ASSERT_NO_FATAL_FAILURE(type_selection(c.selection));
        drop({doc});
        EXPECT_TRUE(answers.log->questions.isEmpty()) << c.name;
        EXPECT_EQ(jpegs_in("JPEGS from " + name), first_run) << c.name;
        for (const QString& jpeg : first_run)
            EXPECT_EQ(identify(dir.filePath("JPEGS from " + name + "/" + jpeg)), "10 10 RGB") << jpeg.toStdString();
        ASSERT_EQ(answers.log->messages.size(), 1) << c.name;
        const QString message = answers.log->messages.first();
        EXPECT_TRUE(message.startsWith(c.message_start)) << message.toStdString();
    }
}

// "Current Folder" writes beside the PDF, where the customer's own files may lie: they are
// replaced only after "Over write ...?", asked once per PDF; the files this job wrote itself are
// replaced without a question.
TEST_F(pdf_jpeg_window, current_folder_asks_before_replacing_files_it_did_not_write) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    QTest::mouseClick(window->folder_choice(0), Qt::LeftButton);
    ASSERT_EQ(window->fc(), 0);
    const QFileInfo minimal = pdf("minimal.pdf", 2);
    const QString customers = dir.filePath("minimal_1.jpg");
    const QByteArray customers_bytes = plain_jpeg(QSize(300, 200), 72);
    QFile file(customers);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(customers_bytes);
    file.close();
    const QString question = "Over write " + native("minimal_1.jpg") + " ?";

    answers.log->answers = {false};
    drop({minimal});
    EXPECT_EQ(answers.log->questions, QStringList{question});
    EXPECT_EQ(bytes_of(customers), customers_bytes);
    EXPECT_TRUE(identify(customers).startsWith("300 200 ")) << identify(customers).toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("minimal_2.jpg")));
    EXPECT_EQ(answers.log->messages,
              QStringList{"minimal.pdf skipped: its JPEG files in " + QDir::toNativeSeparators(dir.path()) + " were kept"});

    // Yes replaces them; the same PDF twice in one job asks once.
    answers.log->questions.clear();
    answers.log->messages.clear();
    answers.log->answers = {true};
    drop({minimal, minimal});
    EXPECT_EQ(answers.log->questions, QStringList{question});
    EXPECT_EQ(identify(customers), "10 10 RGB");
    EXPECT_EQ(identify(dir.filePath("minimal_2.jpg")), "10 10 RGB");
    EXPECT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"});
}

// A folder that takes no file (here a full disk) fails every page the same way: the PDF stops at
// the first failed write with one line that names the folder and the system's reason.
TEST_F(pdf_jpeg_window, a_folder_that_takes_no_file_stops_the_pdf_with_one_line) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    const QFileInfo doc = pdf("doc.pdf", 40);
    {
        file_size_limit disk;
        disk.set(100);  // less than any page's JPEG
        drop({doc});
    }
    EXPECT_EQ(answers.log->messages,
              QStringList{"Unable to write JPEG files in " + native("JPEGS from doc") + " : File too large"});
    EXPECT_TRUE(QDir(dir.filePath("JPEGS from doc")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// "Yes" to "Over write ... ?" replaces the earlier JPEGs only once every new one is written: a
// disk that fills up halfway leaves the earlier folder byte for byte, takes the new files away
// and says that the earlier ones were kept; a run that writes every page replaces the folder
// wholly. Nothing is left beside it either way.
TEST_F(pdf_jpeg_window, earlier_jpegs_stay_until_every_new_one_is_written) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    write_fixture(dir.filePath("doc.pdf").toStdString(), small_then_large_pages());
    const QFileInfo doc(dir.filePath("doc.pdf"));
    const QString folder = dir.filePath("JPEGS from doc");
    const QMap<QString, QByteArray> earlier = earlier_run(doc);
    ASSERT_EQ(earlier.size(), 12);
    ASSERT_EQ(identify(folder + "/doc_06.jpg"), "200 200 RGB");
    ASSERT_NO_FATAL_FAILURE(type_resolution("20"));
    {
        file_size_limit disk;
        disk.set(halfway_full_disk);
        drop({doc});
    }
    EXPECT_EQ(answers.log->questions, QStringList{"Over write " + native("JPEGS from doc") + " ?"});
    EXPECT_EQ(contents_of(folder), earlier);
    EXPECT_EQ(entries_in(dir.path()),
              (QStringList{"JPEGS from doc", "doc.pdf"}));
    EXPECT_EQ(answers.log->messages,
              QStringList{"Unable to write JPEG files in " + native("JPEGS from doc") + " : File too large\n" +
                          "The earlier JPEG files in " + native("JPEGS from doc") + " were kept."});

    answers.log->messages.clear();
    drop({doc});
    QStringList all_pages;
    for (int page = 1; page <= 11; ++page) all_pages << QString("doc_%1.jpg").arg(page, 2, 10, QChar('0'));
    EXPECT_EQ(entries_in(folder), all_pages);
    EXPECT_EQ(identify(folder + "/doc_01.jpg"), "20 20 RGB");
    EXPECT_EQ(identify(folder + "/doc_11.jpg"), "400 400 RGB");
    EXPECT_EQ(entries_in(dir.path()),
              (QStringList{"JPEGS from doc", "doc.pdf"}));
    EXPECT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"});
}

// In "Current Folder" and "Select Folder" the JPEGs lie among the user's own files and are
// replaced one by one after "Over write ... ?", in page order: a disk that fills up at page 6,
// the one large page among small ones, stops the PDF there. Pages 1 to 5 are new; no page after
// the sixth is replaced, though the drawing threads could still write the small ones; the
// message names the pages whose JPEGs are the earlier run's; nothing hidden is left beside them.
TEST_F(pdf_jpeg_window, a_full_disk_stops_the_pdf_at_the_first_jpeg_it_cannot_write) {
    struct Case { int choice; const char* folder; };
    const Case cases[] = {
        {0, ""},        // beside the PDF
        {2, "proofs"},  // a folder chosen in the dialog
    };
    ASSERT_NO_FATAL_FAILURE(show_window());
    write_fixture(dir.filePath("doc.pdf").toStdString(), small_pages_around_a_large_one());
    const QFileInfo doc(dir.filePath("doc.pdf"));
    for (const Case& c : cases) {
        const QString folder = QDir::cleanPath(dir.filePath(c.folder));
        ASSERT_TRUE(QDir().mkpath(folder));
        QTest::mouseClick(window->folder_choice(c.choice), Qt::LeftButton);
        ASSERT_NO_FATAL_FAILURE(type_resolution("10"));
        if (c.choice == 2) choose_in_folder_dialog(c.folder);
        drop({doc});
        const QMap<QString, QByteArray> earlier = contents_of(folder);
        ASSERT_EQ(earlier.size(), c.choice == 0 ? 12 : 11) << c.choice;  // beside the PDF itself
        answers.log->questions.clear();
        answers.log->messages.clear();
        ASSERT_NO_FATAL_FAILURE(type_resolution("20"));
        if (c.choice == 2) choose_in_folder_dialog(c.folder);
        {
            file_size_limit disk;
            disk.set(halfway_full_disk);
            drop({doc});
        }
        const QString native_folder = QDir::toNativeSeparators(folder);
        EXPECT_EQ(answers.log->questions,
                  QStringList{"Over write " + QDir::toNativeSeparators(folder + "/doc_01.jpg") + " and 10 more ?"});
        EXPECT_EQ(answers.log->messages,
                  QStringList{"Unable to write JPEG files in " + native_folder + " : File too large\n" +
                              "The JPEGs of pages 6–11 are from the earlier run."});
        EXPECT_EQ(entries_in(folder), earlier.keys()) << c.choice;
        for (int page = 1; page <= 11; ++page) {
            const QString name = QString("doc_%1.jpg").arg(page, 2, 10, QChar('0'));
            if (page <= 5)
                EXPECT_EQ(identify(folder + "/" + name), "20 20 RGB") << c.choice << " " << name.toStdString();
            else
                EXPECT_TRUE(bytes_of(folder + "/" + name) == earlier.value(name))
                    << c.choice << " " << name.toStdString() << " is new: " << identify(folder + "/" + name).toStdString();
        }
        for (const QString& name : entries_in(folder))
            if (name.endsWith(".jpg")) QFile::remove(folder + "/" + name);
    }
}

// "Current Folder" and "Select Folder": an earlier JPEG that cannot be replaced, page 5 of 40,
// stops its PDF there. Pages 1 to 4 are new, no page after it is replaced, whichever pages the
// drawing threads had finished, and the message names the selected pages whose JPEGs are the
// earlier run's, in ranges (page 11 is not selected). Page 5 is a folder of the JPEG's name with
// a file in it, or a file that no one may change (only root can make one).
TEST_F(pdf_jpeg_window, a_jpeg_that_cannot_be_replaced_stops_its_pdf_there) {
    struct blocker {
        const char* name;
        std::function<bool(const QString& jpeg)> block;
        int error_code;
        const char* earlier_pages;
    };
    const blocker blockers[] = {
        {"a folder of its name",
         [](const QString& jpeg) { return QFile::remove(jpeg) && QDir().mkpath(jpeg + "/inside"); }, ENOTEMPTY,
         "6–10 and 12–40"},
        {"a file no one may change", [](const QString& jpeg) { return set_immutable_flag(jpeg, true); }, EPERM,
         "5–10 and 12–40"},
    };
    struct destination_case { int choice; const char* folder; };
    const destination_case destinations[] = {{0, ""}, {2, "proofs"}};
    ASSERT_NO_FATAL_FAILURE(show_window());
    const QFileInfo doc = pdf("doc.pdf", 40);
    for (const destination_case& d : destinations) {
        const QString folder = QDir::cleanPath(dir.filePath(d.folder));
        ASSERT_TRUE(QDir().mkpath(folder));
        QTest::mouseClick(window->folder_choice(d.choice), Qt::LeftButton);
        for (const blocker& b : blockers) {
            const std::string where = std::to_string(d.choice) + ", " + b.name;
            ASSERT_NO_FATAL_FAILURE(type_selection(""));
            ASSERT_NO_FATAL_FAILURE(type_resolution("10"));
            if (d.choice == 2) choose_in_folder_dialog(d.folder);
            drop({doc});
            const QString blocked = folder + "/doc_05.jpg";
            const auto unblock = qScopeGuard([&] {
                set_immutable_flag(blocked, false);
                if (QFileInfo(blocked).isDir()) QDir(blocked).removeRecursively();
            });
            // Only root, on a file system that keeps the flag, can make a file no one may change.
            if (!b.block(blocked)) continue;
            const QMap<QString, QByteArray> earlier = contents_of(folder);
            answers.log->questions.clear();
            answers.log->messages.clear();
            ASSERT_NO_FATAL_FAILURE(type_selection("1-10,12-40"));
            ASSERT_NO_FATAL_FAILURE(type_resolution("20"));
            if (d.choice == 2) choose_in_folder_dialog(d.folder);
            drop({doc});
            EXPECT_EQ(answers.log->questions,
                      QStringList{"Over write " + QDir::toNativeSeparators(folder + "/doc_01.jpg") + " and 38 more ?"})
                << where;
            EXPECT_EQ(answers.log->messages,
                      QStringList{"Unable to delete existing doc_05.jpg\nI/O Error Code : " +
                                  QString::number(b.error_code) + "\nThe JPEGs of pages " +
                                  QString::fromUtf8(b.earlier_pages) + " are from the earlier run."})
                << where;
            EXPECT_EQ(entries_in(folder), earlier.keys()) << where;
            for (int page = 1; page <= 40; ++page) {
                const QString name = QString("doc_%1.jpg").arg(page, 2, 10, QChar('0'));
                if (page <= 4)
                    EXPECT_EQ(identify(folder + "/" + name), "20 20 RGB") << where << " " << name.toStdString();
                else
                    EXPECT_TRUE(bytes_of(folder + "/" + name) == earlier.value(name))
                        << where << " " << name.toStdString() << " is new: " << identify(folder + "/" + name).toStdString();
            }
        }
        for (const QString& name : entries_in(folder))
            if (name.endsWith(".jpg")) QFile::remove(folder + "/" + name);
    }
}

// "Current Folder": a page that cannot be drawn (twenty thousand pixels wide at 400 dpi is more
// than a JPEG holds) is named and the PDF goes on with the next page; when the page's earlier JPEG
// stays among the new ones, the message says it is the earlier run's.
TEST_F(pdf_jpeg_window, a_page_that_cannot_be_drawn_is_named_beside_the_new_jpegs) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    QTest::mouseClick(window->folder_choice(0), Qt::LeftButton);
    std::vector<pdf_test::fixture_page> pages = uniform_pages(4, 72, 72);
    pages[1] = uniform_pages(1, 14400, 72).front();
    write_fixture(dir.filePath("doc.pdf").toStdString(), pages);
    const QFileInfo doc(dir.filePath("doc.pdf"));
    drop({doc});
    ASSERT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"});
    const QByteArray earlier = bytes_of(dir.filePath("doc_2.jpg"));
    ASSERT_FALSE(earlier.isEmpty());
    answers.log->messages.clear();
    ASSERT_NO_FATAL_FAILURE(type_resolution("400"));
    drop({doc});
    EXPECT_EQ(answers.log->messages,
              QStringList{"doc.pdf : Page 2 Error\nThe JPEG of page 2 is from the earlier run."});
    EXPECT_EQ(bytes_of(dir.filePath("doc_2.jpg")), earlier);
    for (const char* name : {"doc_1.jpg", "doc_3.jpg", "doc_4.jpg"})
        EXPECT_EQ(identify(dir.filePath(name)), "400 400 RGB") << name;
    EXPECT_EQ(entries_in(dir.path()), (QStringList{"doc.pdf", "doc_1.jpg", "doc_2.jpg", "doc_3.jpg", "doc_4.jpg"}));

    // Without an earlier JPEG of the page there is nothing more to say.
    QFile::remove(dir.filePath("doc_2.jpg"));
    answers.log->messages.clear();
    drop({doc});
    EXPECT_EQ(answers.log->messages, QStringList{"doc.pdf : Page 2 Error"});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("doc_2.jpg")));
}

// A folder that takes no new folder (a read-only share) cannot hold the new JPEGs beside the
// earlier ones: the earlier folder stays as it was and the message says so.
TEST_F(pdf_jpeg_window, a_parent_folder_that_takes_nothing_keeps_the_earlier_jpegs) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    const QFileInfo doc = pdf("doc.pdf", 3);
    const QMap<QString, QByteArray> earlier = earlier_run(doc);
    ASSERT_NO_FATAL_FAILURE(type_resolution("20"));
    {
        const read_only_folder parent(dir.path());
        if (!parent.holds()) GTEST_SKIP() << "no folder here can be made read-only";
        drop({doc});
    }
    EXPECT_EQ(answers.log->questions, QStringList{"Over write " + native("JPEGS from doc") + " ?"});
    EXPECT_EQ(contents_of(dir.filePath("JPEGS from doc")), earlier);
    EXPECT_EQ(entries_in(dir.path()), (QStringList{"JPEGS from doc", "doc.pdf"}));
    expect_replacing_refused_and_earlier_kept(answers.log->messages, native("JPEGS from doc"));
}

// Closing the window while the new JPEGs are written stops the job: the earlier folder stays as
// it was and nothing of the new run is left. The window is closed at the second page, once the
// new files are seen being written beside the earlier ones; the run has 298 pages of twenty
// inches more to draw at 150 dpi, seconds of work, so nothing but the close ends it there.
TEST_F(pdf_jpeg_window, closing_while_new_jpegs_are_written_keeps_the_earlier_ones) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    write_fixture(dir.filePath("doc.pdf").toStdString(), uniform_pages(300, 1440, 1440));
    const QFileInfo doc(dir.filePath("doc.pdf"));
    const QMap<QString, QByteArray> earlier = earlier_run(doc);
    ASSERT_EQ(earlier.size(), 301);
    ASSERT_NO_FATAL_FAILURE(type_resolution("150"));
    bool written_beside = false;
    QObject::connect(window->progress(), &QProgressBar::valueChanged, window, [&](int page) {
        if (page != 2) return;
        written_beside = !QDir(dir.path()).entryList({".JPEGS from doc-*"}, QDir::Dirs | QDir::Hidden).isEmpty();
        window->close();
    });
    QSignalSpy destroyed(window, &QObject::destroyed);
    send_drag(window->action_button(), {QUrl::fromLocalFile(doc.absoluteFilePath())}, true);
    ASSERT_TRUE(destroyed.wait(60000));
    EXPECT_TRUE(written_beside);
    EXPECT_EQ(answers.log->questions, QStringList{"Over write " + native("JPEGS from doc") + " ?"});
    EXPECT_EQ(contents_of(dir.filePath("JPEGS from doc")), earlier);
    EXPECT_EQ(entries_in(dir.path()), (QStringList{"JPEGS from doc", "doc.pdf"}));
}

// A file the system refuses to delete: immutable for root, whom no permission stops, and in a
// folder without write permission for anyone else. False where neither can be made.
bool make_undeletable(const QString& file) {
    if (geteuid() != 0) return chmod(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), 0555) == 0;
    return set_immutable_flag(file, true);
}

void make_deletable(const QString& file) {
    chmod(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), 0755);
    set_immutable_flag(file, false);
}

// The new JPEGs take the earlier folder's place even when the system refuses to delete some of
// the earlier folder: the closing message names the hidden folder that is left and why.
TEST_F(pdf_jpeg_window, an_earlier_folder_that_cannot_be_deleted_is_named) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    const QFileInfo doc = pdf("doc.pdf", 2);
    drop({doc});
    const QString locked = dir.filePath("JPEGS from doc/proofs/locked.txt");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(locked).absolutePath()));
    QFile(locked).open(QIODevice::WriteOnly);
    // Wherever the job leaves it, so that the test's folder can go.
    const auto unlock = qScopeGuard([this] {
        QDirIterator found(dir.path(), {"locked.txt"}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (found.hasNext()) make_deletable(found.next());
    });
    if (!make_undeletable(locked)) GTEST_SKIP() << "no file here can be made undeletable";
    answers.log->messages.clear();
    ASSERT_NO_FATAL_FAILURE(type_resolution("20"));
    drop({doc});
    QStringList left = QDir(dir.path()).entryList({".JPEGS from doc-*-earlier"}, QDir::Dirs | QDir::Hidden);
    ASSERT_EQ(left.size(), 1);
    const QString leftover = dir.filePath(left.first());
    EXPECT_EQ(entries_in(dir.filePath("JPEGS from doc")), (QStringList{"doc_1.jpg", "doc_2.jpg"}));
    EXPECT_EQ(identify(dir.filePath("JPEGS from doc/doc_2.jpg")), "20 20 RGB");
    ASSERT_EQ(answers.log->messages.size(), 1);
    const QStringList lines = answers.log->messages.first().split('\n');
    ASSERT_EQ(lines.size(), 3) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines[0], "PDF converted to JPEGS");
    EXPECT_EQ(lines[1], "Unable to delete " + QDir::toNativeSeparators(leftover));
    EXPECT_FALSE(lines[2].isEmpty());
}

// A page that cannot be drawn (twenty thousand pixels wide at 400 dpi is more than a JPEG holds)
// leaves the earlier folder as it was and names the page; with no earlier folder the pages drawn
// stay, as in any other folder.
TEST_F(pdf_jpeg_window, a_page_that_cannot_be_drawn_keeps_the_earlier_jpegs) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    std::vector<pdf_test::fixture_page> pages = uniform_pages(2, 72, 72);
    pages.push_back(uniform_pages(1, 14400, 72).front());
    write_fixture(dir.filePath("doc.pdf").toStdString(), pages);
    const QFileInfo doc(dir.filePath("doc.pdf"));
    const QString folder = dir.filePath("JPEGS from doc");
    const QMap<QString, QByteArray> earlier = earlier_run(doc);
    ASSERT_EQ(earlier.size(), 4);
    ASSERT_NO_FATAL_FAILURE(type_resolution("400"));
    drop({doc});
    EXPECT_EQ(contents_of(folder), earlier);
    EXPECT_EQ(entries_in(dir.path()), (QStringList{"JPEGS from doc", "doc.pdf"}));
    EXPECT_EQ(answers.log->messages, QStringList{"doc.pdf : Page 3 Error\nThe earlier JPEG files in " +
                                                 native("JPEGS from doc") + " were kept."});

    QDir(folder).removeRecursively();
    answers.log->messages.clear();
    drop({doc});
    EXPECT_EQ(entries_in(folder), (QStringList{"doc_1.jpg", "doc_2.jpg"}));
    EXPECT_EQ(identify(folder + "/doc_2.jpg"), "400 400 RGB");
    EXPECT_EQ(answers.log->messages, QStringList{"doc.pdf : Page 3 Error"});
}

// When the system refuses to move the earlier folder aside, the new files cannot take its place:
// it stays as it was, the new files go, and the message says why and that the earlier ones were
// kept. Only root can make a folder that no one may move.
TEST_F(pdf_jpeg_window, an_earlier_folder_that_cannot_be_moved_is_kept) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    if (geteuid() != 0) GTEST_SKIP() << "only root can make a folder that no one may move";
    const QFileInfo doc = pdf("doc.pdf", 2);
    const QString folder = dir.filePath("JPEGS from doc");
    const QMap<QString, QByteArray> earlier = earlier_run(doc);
    const auto unlock = qScopeGuard([&] { set_immutable_flag(folder, false); });
    if (!set_immutable_flag(folder, true)) GTEST_SKIP() << "no folder here can be made immutable";
    ASSERT_NO_FATAL_FAILURE(type_resolution("20"));
    drop({doc});
    set_immutable_flag(folder, false);
    EXPECT_EQ(contents_of(folder), earlier);
    EXPECT_EQ(entries_in(dir.path()), (QStringList{"JPEGS from doc", "doc.pdf"}));
    expect_replacing_refused_and_earlier_kept(answers.log->messages, native("JPEGS from doc"));
}

// The new "JPEGS from" folder is made as any new folder is made there, the first time and in
// place of an earlier one, so that whoever shares the folder can open the JPEGs.
TEST_F(pdf_jpeg_window, the_new_folder_is_made_as_any_other_folder) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    const QFileInfo doc = pdf("doc.pdf", 2);
    ASSERT_TRUE(QDir(dir.path()).mkdir("made by hand"));
    const auto mode = [](const QString& folder) {
        struct stat status {};
        return stat(QFile::encodeName(folder).constData(), &status) == 0 ? status.st_mode & 07777 : 0u;
    };
    for (int run = 0; run < 2; ++run) {
        drop({doc});
        ASSERT_EQ(entries_in(dir.filePath("JPEGS from doc")), (QStringList{"doc_1.jpg", "doc_2.jpg"}));
        EXPECT_EQ(mode(dir.filePath("JPEGS from doc")), mode(dir.filePath("made by hand"))) << run;
    }
}

// A PDF whose "JPEGS from" folder's name just fits the file system, in bytes, converts into it,
// the first time and over an earlier run, with nothing left beside it.
TEST_F(pdf_jpeg_window, a_folder_name_that_just_fits_takes_the_new_jpegs) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    const QString prefix = "JPEGS from ";
    struct Case { const char* letter; int bytes; };
    const Case cases[] = {
        {"b", 1},              // one byte a letter
        {"\u00e9", 2},         // a letter of two bytes, so a cut name must stop between letters
    };
    for (const Case& c : cases) {
        const QString base = QString::fromUtf8(c.letter).repeated((NAME_MAX - prefix.size()) / c.bytes);
        const QString folder = prefix + base;
        ASSERT_GE(QFile::encodeName(folder).size(), NAME_MAX - 1);
        write_fixture(dir.filePath(base + ".pdf").toStdString(), uniform_pages(2, 72, 72));
        const QFileInfo doc(dir.filePath(base + ".pdf"));
        for (int run = 0; run < 2; ++run) {
            answers.log->messages.clear();
            answers.log->questions.clear();
            drop({doc});
            EXPECT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"}) << c.letter << run;
            const QStringList asked = run == 0 ? QStringList() : QStringList{"Over write " + native(folder) + " ?"};
            EXPECT_EQ(answers.log->questions, asked);
            EXPECT_EQ(entries_in(dir.filePath(folder)), (QStringList{base + "_1.jpg", base + "_2.jpg"}));
            EXPECT_EQ(identify(dir.filePath(folder) + "/" + base + "_2.jpg"), "10 10 RGB");
            EXPECT_EQ(entries_in(dir.path()), (QStringList{folder, base + ".pdf"}));
        }
        QDir(dir.filePath(folder)).removeRecursively();
        QFile::remove(doc.absoluteFilePath());
    }
}

// A file of the user's named as the "JPEGS from" folder, a link to one, an empty one or a link to
// no folder takes no JPEGs: the PDF stops, without a question first, with the folder's name and
// why, and the file stays byte for byte.
TEST_F(pdf_jpeg_window, a_file_in_place_of_the_jpegs_folder_stays_and_stops_the_pdf) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    const QFileInfo doc = pdf("p11.pdf", 11);
    const QString folder = dir.filePath("JPEGS from p11");
    for (const not_a_folder_case& c : not_a_folder_cases) {
        const QString file = c.link_to ? dir.filePath(c.link_to) : folder;
        if (!c.leads_nowhere) write_file(file, c.bytes);
        if (c.link_to) {
            ASSERT_TRUE(QFile::link(c.link_to, folder));
        }
        const QMap<QString, QByteArray> before = contents_of(dir.path());
        answers.log->questions.clear();
        answers.log->messages.clear();
        drop({doc});
        EXPECT_TRUE(answers.log->questions.isEmpty()) << c.why;
        EXPECT_EQ(answers.log->messages,
                  QStringList{not_a_folder_message(c, native("JPEGS from p11"), native(c.link_to ? c.link_to : ""))})
            << c.why;
        EXPECT_EQ(contents_of(dir.path()), before) << c.why;
        EXPECT_EQ(QFileInfo(folder).isSymLink(), c.link_to != nullptr) << c.why;
        QFile::remove(folder);
        QFile::remove(file);
    }
}

// A "JPEGS from" folder that is a link to a shop's hot folder is filled in place: the folder
// itself (inode, owner, group, set-group-id mode) and the shop's files stay, the earlier JPEGs
// give way to the new ones, and nothing hidden is left. So it is whether the link names the
// folder by its whole path or from where it lies, and when the hot folder's parent takes no new
// entry (a share mounted read-only above its hot folder).
TEST_F(pdf_jpeg_window, a_linked_jpegs_folder_is_filled_in_place) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    const QFileInfo doc = pdf("p11.pdf", 11);
    const QString link = dir.filePath("JPEGS from p11");
    const QString hot = dir.filePath("hot/rip");
    for (const linked_folder_case& c : linked_folder_cases) {
        const QMap<QString, QByteArray> shops = hot_folder_of_earlier_run(hot, "p11", 11);
        ASSERT_FALSE(shops.isEmpty()) << c.why;
        const folder_identity identity = identity_of(hot);
        const std::filesystem::path target = link_to_hot_folder(c, hot, "hot/rip", link);
        answers.log->questions.clear();
        answers.log->messages.clear();
        {
            std::optional<read_only_folder> parent;
            if (c.parent_read_only) parent.emplace(dir.filePath("hot"));
            if (parent && !parent->holds()) GTEST_SKIP() << "no folder here can be made read-only";
            drop({doc});
        }
        EXPECT_EQ(answers.log->questions, QStringList{hot_folder_question(hot)}) << c.why;
        EXPECT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"}) << c.why;
        ASSERT_TRUE(QFileInfo(link).isSymLink()) << c.why;
        EXPECT_EQ(std::filesystem::read_symlink(link.toStdString()), target) << c.why;
        EXPECT_TRUE(identity_of(hot) == identity) << c.why;
        EXPECT_EQ(entries_in(hot), shops.keys()) << c.why;
        for (const QString& name : shops.keys()) {
            if (name.endsWith(".txt"))
                EXPECT_EQ(bytes_of(hot + "/" + name), shops.value(name)) << c.why << " " << name.toStdString();
            else
                EXPECT_EQ(identify(hot + "/" + name), "10 10 RGB") << c.why << " " << name.toStdString();
        }
        EXPECT_EQ(entries_in(dir.filePath("hot")), QStringList{"rip"}) << c.why;
        EXPECT_EQ(entries_in(dir.path()), (QStringList{"JPEGS from p11", "hot", "p11.pdf"})) << c.why;
        QFile::remove(link);
        QDir(dir.filePath("hot")).removeRecursively();
    }
}

// A linked "JPEGS from" folder keeps each earlier JPEG until its new one is written: a disk that
// fills up at page 6, the one large page among small ones, stops the PDF there with pages 1 to 5
// new, the later ones the earlier run's and named so, the shop's files as they were and nothing
// hidden left.
TEST_F(pdf_jpeg_window, a_linked_jpegs_folder_keeps_each_earlier_jpeg_until_its_new_one_is_written) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    write_fixture(dir.filePath("p11.pdf").toStdString(), small_pages_around_a_large_one());
    const QFileInfo doc(dir.filePath("p11.pdf"));
    const QString hot = dir.filePath("hot/rip");
    const QMap<QString, QByteArray> shops = hot_folder_of_earlier_run(hot, "p11", 11);
    ASSERT_FALSE(shops.isEmpty());
    ASSERT_TRUE(QFile::link(hot, dir.filePath("JPEGS from p11")));
    ASSERT_NO_FATAL_FAILURE(type_resolution("20"));
    {
        file_size_limit disk;
        disk.set(halfway_full_disk);
        drop({doc});
    }
    EXPECT_EQ(answers.log->questions, QStringList{hot_folder_question(hot)});
    EXPECT_EQ(answers.log->messages,
              QStringList{"Unable to write JPEG files in " + canonical(hot) + " : File too large\n" +
                          "The JPEGs of pages 6\u201311 are from the earlier run."});
    expect_drawn_before(hot, shops, "p11_06.jpg", "20 20 RGB");
}

// A "JPEGS from" link whose folder is not there (a share not mounted) takes no JPEGs: the PDF
// stops with a message that names the missing folder, the link stays as it was, and no folder
// is made in its place or where it leads.
TEST_F(pdf_jpeg_window, a_link_whose_folder_is_not_there_stops_the_pdf_and_stays) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    const QFileInfo doc = pdf("p11.pdf", 11);
    const QString link = dir.filePath("JPEGS from p11");
    const QString share = dir.filePath("share/hot");
    ASSERT_TRUE(QFile::link(share, link));
    drop({doc});
    EXPECT_TRUE(answers.log->questions.isEmpty());
    EXPECT_EQ(answers.log->messages,
              QStringList{"Unable to reach " + native("JPEGS from p11") + "\nThe folder it links to is not there: " +
                          QDir::toNativeSeparators(share)});
    ASSERT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), share);
    EXPECT_EQ(entries_in(dir.path()), (QStringList{"JPEGS from p11", "p11.pdf"}));
}

// A hot folder that takes no file (mounted read-only) stops the PDF with a message that names
// that folder, not the link to it, and keeps every file of the shop's byte for byte.
TEST_F(pdf_jpeg_window, a_read_only_hot_folder_is_named_by_the_message) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    const QFileInfo doc = pdf("p11.pdf", 11);
    const QString hot = dir.filePath("hot/rip");
    const QMap<QString, QByteArray> shops = linked_hot_folder_of_earlier_run(hot, 11);
    ASSERT_FALSE(shops.isEmpty());
    {
        read_only_folder share(hot);
        if (!share.holds()) GTEST_SKIP() << "no folder here can be made read-only";
        drop({doc});
    }
    EXPECT_EQ(answers.log->questions, QStringList{hot_folder_question(hot)});
    ASSERT_EQ(answers.log->messages.size(), 1);
    const QStringList lines = answers.log->messages.first().split('\n');
    ASSERT_EQ(lines.size(), 2) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines[0].startsWith("Unable to write JPEG files in " + canonical(hot) + " : ")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "The JPEGs of pages 1\u201311 are from the earlier run.");
    EXPECT_EQ(contents_of(hot), shops);
}

// A "JPEGS from" link to the folder the PDF lies in is that folder, as "Current Folder" is: a
// file of the user's named as a page's JPEG is replaced only after "Over write <file> ?", and
// "No" keeps every file byte for byte.
TEST_F(pdf_jpeg_window, a_link_to_the_pdfs_own_folder_asks_before_replacing_a_users_file) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    const QFileInfo doc = pdf("p11.pdf", 11);
    write_file(dir.filePath("p11_03.jpg"), "the user's text, named like a page");
    ASSERT_TRUE(QFile::link(".", dir.filePath("JPEGS from p11")));
    const QMap<QString, QByteArray> before = contents_of(dir.path());
    answers.log->answers = {false};
    drop({doc});
    EXPECT_EQ(answers.log->questions, QStringList{"Over write " + native("JPEGS from p11/p11_03.jpg") + " ?"});
    EXPECT_EQ(answers.log->messages,
              QStringList{"p11.pdf skipped: its JPEG files in " + native("JPEGS from p11") + " were kept"});
    EXPECT_EQ(contents_of(dir.path()), before);
}

// A hot folder holding the JPEGs of an earlier, longer run of the PDF (p11_01.jpg to p11_11.jpg)
// takes the new set of its 9 pages (p11_1.jpg to p11_9.jpg); the earlier ones stay as they were,
// and the closing message names them.
TEST_F(pdf_jpeg_window, the_jpegs_of_an_earlier_longer_run_left_in_a_hot_folder_are_named) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    const QFileInfo doc = pdf("p11.pdf", 9);
    const QString hot = dir.filePath("hot/rip");
    const QMap<QString, QByteArray> shops = linked_hot_folder_of_earlier_run(hot, 11);
    ASSERT_FALSE(shops.isEmpty());
    drop({doc});
    EXPECT_EQ(answers.log->messages,
              QStringList{"PDF converted to JPEGS\n11 files named like JPEGs of p11.pdf stay in " + canonical(hot) +
                          ": p11_01.jpg, p11_02.jpg \u2026 p11_11.jpg"});
    QStringList expected = shops.keys();
    for (int page = 1; page <= 9; ++page) expected << QString("p11_%1.jpg").arg(page);
    expected.sort();
    EXPECT_EQ(entries_in(hot), expected);
    for (const QString& name : shops.keys()) EXPECT_EQ(bytes_of(hot + "/" + name), shops.value(name)) << name.toStdString();
    for (int page = 1; page <= 9; ++page)
        EXPECT_EQ(identify(hot + QString("/p11_%1.jpg").arg(page)), "10 10 RGB") << page;
}

// A customer's own menu_2024.jpg in the hot folder is only named like page 2024 of menu.pdf: the
// closing message says so much and no more.
TEST_F(pdf_jpeg_window, a_file_only_named_like_a_page_is_told_by_its_name) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    const QFileInfo doc = pdf("menu.pdf", 3);
    const QString hot = dir.filePath("hot/rip");
    ASSERT_TRUE(QDir().mkpath(hot));
    write_file(hot + "/menu_2024.jpg", "the customer's own picture");
    ASSERT_TRUE(QFile::link(hot, dir.filePath("JPEGS from menu")));
    drop({doc});
    EXPECT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS\nA file named like a JPEG of menu.pdf stays in " +
                                                 canonical(hot) + ": menu_2024.jpg"});
    EXPECT_EQ(bytes_of(hot + "/menu_2024.jpg"), "the customer's own picture");
}

// What a run killed while drawing into the user's folder left there, its hidden temporaries (a
// whole page and an empty one written through a second temporary), goes with the next run for
// that folder: beside the PDF, and in a "JPEGS from" folder reached through a link. Files that
// only look like them stay byte for byte: one of a process still running, names of another form,
// a folder and a link of such a name, and the hidden files of other programs and of other PDFs'
// pages, even of a process that has ended.
TEST_F(pdf_jpeg_window, what_a_killed_run_left_among_the_jpegs_goes_with_the_next_run) {
    struct Case { int choice; const char* folder; };
    const Case cases[] = {{0, ""}, {1, "hot/rip"}};
    ASSERT_NO_FATAL_FAILURE(show_window());
    const QFileInfo doc = pdf("p11.pdf", 11);
    const qint64 killed = ended_process();
    ASSERT_GT(killed, 0);
    const QString pid = QString::number(killed);
    write_file(dir.filePath("keep.txt"), "the user's");
    for (const Case& c : cases) {
        const QString folder = QDir::cleanPath(dir.filePath(c.folder));
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.choice == 1) {
            ASSERT_TRUE(QFile::link(folder, dir.filePath("JPEGS from p11")));
        }
        QTest::mouseClick(window->folder_choice(c.choice), Qt::LeftButton);
        answers.log->messages.clear();
        drop({doc});
        ASSERT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"}) << c.choice;
        const QMap<QString, QByteArray> earlier = contents_of(folder);
        write_file(folder + "/.p11_05.jpg." + pid + ".7350.part", bytes_of(folder + "/p11_05.jpg"));
        write_file(folder + "/..p11_06.jpg." + pid + ".7350.part." + pid + ".7351.part", QByteArray());
        const QMap<QString, QByteArray> look_alikes{
            {".p11_07.jpg.1.3.part", "a run still going"},
            {".p11_08.jpg.part", "the user's"},
            {"p11_09.jpg." + pid + ".1.part", "the user's"},
            {".p11_10.jpg." + pid + ".x.part", "the user's"},
            {".notes.2024.12.part", "the user's notes"},
            {".budget.1999.4.part", "the user's budget"},
            {".budget.xlsx." + pid + ".3.part", "a spreadsheet's save cut short"},
            {".IMG_0001.CR2." + pid + ".2.part", "a camera file's copy cut short"},
            {".p12_03.jpg." + pid + ".4.part", "another PDF's page"},
        };
        for (auto look_alike = look_alikes.begin(); look_alike != look_alikes.end(); ++look_alike)
            write_file(folder + "/" + look_alike.key(), look_alike.value());
        const QString folder_alike = folder + "/.p11_11.jpg." + pid + ".2.part";
        ASSERT_TRUE(QDir().mkpath(folder_alike));
        write_file(folder_alike + "/inside.txt", "the user's");
        const QString link_alike = folder + "/.p11_02.jpg." + pid + ".3.part";
        ASSERT_TRUE(QFile::link(dir.filePath("keep.txt"), link_alike));
        answers.log->questions.clear();
        answers.log->messages.clear();
        ASSERT_NO_FATAL_FAILURE(type_resolution("20"));
        drop({doc});
        EXPECT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"}) << c.choice;
        QStringList left = earlier.keys() + look_alikes.keys() + QStringList{QFileInfo(folder_alike).fileName(),
                                                                              QFileInfo(link_alike).fileName()};
        left.sort();
        EXPECT_EQ(entries_in(folder), left) << c.choice;
        for (auto look_alike = look_alikes.begin(); look_alike != look_alikes.end(); ++look_alike)
            EXPECT_EQ(bytes_of(folder + "/" + look_alike.key()), look_alike.value()) << look_alike.key().toStdString();
        EXPECT_EQ(entries_in(folder_alike), QStringList{"inside.txt"}) << c.choice;
        EXPECT_TRUE(QFileInfo(link_alike).isSymLink()) << c.choice;
        EXPECT_EQ(bytes_of(dir.filePath("keep.txt")), "the user's") << c.choice;
        EXPECT_EQ(identify(folder + "/p11_05.jpg"), "20 20 RGB") << c.choice;
        ASSERT_NO_FATAL_FAILURE(type_resolution("10"));
        QFile::remove(dir.filePath("JPEGS from p11"));
        for (const QString& name : entries_in(folder))
            if (name.contains("p11_")) std::filesystem::remove_all((folder + "/" + name).toStdString());
    }
}

// A page is drawn into one hidden file beside its JPEG, which is renamed to the JPEG once whole;
// never into a hidden file of that hidden file, which a killed run would leave behind as well.
TEST_F(pdf_jpeg_window, a_page_is_drawn_through_one_hidden_file) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    QTest::mouseClick(window->folder_choice(0), Qt::LeftButton);
    const QFileInfo doc = pdf("doc.pdf", 3);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    const auto close_watch = qScopeGuard([watch] { ::close(watch); });
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_CREATE), 0);
    drop({doc});
    EXPECT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"});
    QStringList made;
    alignas(inotify_event) char events[64 * 1024];
    for (ssize_t size; (size = ::read(watch, events, sizeof events)) > 0;)
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len > 0) made << QFile::decodeName(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    ASSERT_EQ(made.size(), 3) << made.join(" | ").toStdString();
    const QRegularExpression one_hidden_file(R"(^\.doc_[123]\.jpg\.\d+@[0-9a-f]+\.\d+\.part$)");
    for (const QString& name : made) EXPECT_TRUE(one_hidden_file.match(name).hasMatch()) << name.toStdString();
    EXPECT_EQ(entries_in(dir.path()), (QStringList{"doc.pdf", "doc_1.jpg", "doc_2.jpg", "doc_3.jpg"}));
}

// A page drawn waits under its hidden name for its turn, and is held locked until it takes its
// JPEG's name: the clean-up of a second run on another machine, which sees none of this machine's
// processes, leaves it, and every page of the 11 is written. The job is held where it reaches page
// 2, which it does with page 1 handed out to be drawn and not yet taken back, when it draws pages
// side by side: page 1 is drawn meanwhile and waits.
TEST_F(pdf_jpeg_window, a_page_waiting_for_its_turn_is_never_taken_by_another_runs_clean_up) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    QTest::mouseClick(window->folder_choice(0), Qt::LeftButton);
    const QFileInfo doc = pdf("p11.pdf", 11);
    write_file(dir.filePath("notes.txt"), "the customer's notes");
    const QMap<QString, QByteArray> before = contents_of(dir.path());
    const QRegularExpression waiting_page(R"(^\.p11_\d\d\.jpg\.\d+@[0-9a-f]+\.\d+\.part$)");
    QStringList waiting;
    QStringList unlocked;
    bool cleaned_up = false;
    pdf_jpeg::on_page_reached = [&](int page) {
        if (page != 2) return;
        const QDir folder(dir.path());
        // Page 1 is in place or drawn whole: a JPEG ends with its end-of-image marker.
        const auto drawn = [&] {
            waiting = entries_in(dir.path()).filter(waiting_page);
            int ended = 0;
            for (const QString& name : waiting) ended += bytes_of(folder.filePath(name)).endsWith("\xFF\xD9");
            return ended == waiting.size() && waiting.size() + jpegs_in(".").size() == 1;
        };
        if (!QTest::qWaitFor(drawn, 60000)) return;
        for (const QString& name : waiting)
            if (!locked_for_others(folder.filePath(name))) unlocked << name;
        QStringList names;
        for (int n = 1; n <= 11; ++n) names << QString("p11_%1.jpg").arg(n, 2, 10, QChar('0'));
        cleaned_up = clean_up_from_another_machine(dir.path(), names);
    };
    const auto no_hook = qScopeGuard([] { pdf_jpeg::on_page_reached = nullptr; });
    drop({doc});
    if (waiting.isEmpty()) GTEST_SKIP() << "pages are drawn one at a time here";
    EXPECT_TRUE(unlocked.isEmpty()) << unlocked.join(" | ").toStdString();
    EXPECT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"});
    QStringList expected = before.keys();
    for (int page = 1; page <= 11; ++page) expected << QString("p11_%1.jpg").arg(page, 2, 10, QChar('0'));
    expected.sort();
    EXPECT_EQ(entries_in(dir.path()), expected);
    for (const QString& name : before.keys()) EXPECT_EQ(bytes_of(dir.filePath(name)), before.value(name));
    for (const QString& jpeg : jpegs_in(".")) EXPECT_EQ(identify(dir.filePath(jpeg)), "10 10 RGB") << jpeg.toStdString();
    if (!cleaned_up) GTEST_SKIP() << "no process-number space of its own could be made here for the second run";
}

// "width height" of every JPEG, in the order given, as one GraphicsMagick run reads them back.
QStringList sizes_of(const QString& folder, const QStringList& jpegs) {
    QStringList files;
    for (const QString& jpeg : jpegs) files << QDir(folder).filePath(jpeg);
    return run_tool("gm", QStringList{"identify", "-format", "%w %h\n"} + files).split('\n', Qt::SkipEmptyParts);
}

// A long PDF behind one slow page, a poster of 100 x 100 inches before 999 pages of an inch,
// converts whole under 256 open files, a common desktop limit: the pages drawn while the poster is
// drawn wait for their turn with their hidden files open, and no more of them than a few per
// drawing thread.
TEST_F(pdf_jpeg_window, a_long_pdf_behind_a_slow_page_converts_under_256_open_files) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    QTest::mouseClick(window->folder_choice(0), Qt::LeftButton);
    std::vector<pdf_test::fixture_page> pages = uniform_pages(1000, 72, 72);
    pages.front() = uniform_pages(1, 7200, 7200).front();
    write_fixture(dir.filePath("long.pdf").toStdString(), pages);
    ASSERT_NO_FATAL_FAILURE(type_resolution("100"));
    {
        open_file_limit desktop;
        ASSERT_TRUE(desktop.set(256));
        drop({QFileInfo(dir.filePath("long.pdf"))});
    }
    EXPECT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"});
    const QStringList jpegs = jpegs_in(".");
    ASSERT_EQ(jpegs.size(), 1000);
    EXPECT_EQ(entries_in(dir.path()), QStringList{"long.pdf"} + jpegs);
    QStringList expected{"10000 10000"};
    for (int page = 2; page <= 1000; ++page) expected << "100 100";
    EXPECT_EQ(sizes_of(dir.path(), jpegs), expected);
}

// No page is ever seen unlocked under a name a clean-up takes: the clean-up of runs on another
// machine, which sees none of this machine's processes, sweeps the folder from before the first page
// to after the last, and all 1 000 pages are written, each whole.
TEST_F(pdf_jpeg_window, a_clean_up_sweeping_from_another_machine_takes_no_page) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    QTest::mouseClick(window->folder_choice(0), Qt::LeftButton);
    write_fixture(dir.filePath("p.pdf").toStdString(), uniform_pages(1000, 72, 72));
    QStringList names;
    for (int page = 1; page <= 1000; ++page) names << QString("p_%1.jpg").arg(page, 4, 10, QChar('0'));
    clean_up_sweeping_from_another_machine clean_up(dir.path(), names);
    if (!clean_up.sweeping()) GTEST_SKIP() << "no process-number space of its own could be made here";
    drop({QFileInfo(dir.filePath("p.pdf"))});
    EXPECT_TRUE(clean_up.stop());
    EXPECT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"});
    EXPECT_EQ(entries_in(dir.path()), QStringList{"p.pdf"} + names);
    EXPECT_EQ(sizes_of(dir.path(), names), QStringList(1000, "10 10"));
}

// Whatever a user put at the names the next temporaries take, a hard link to a file of theirs, a
// link to it and a pipe, stays as it was, and the file too: the pages are written under other
// names and the run goes on to its end. The names are known: the writer (the process's number and
// space) and the count of temporaries it named, which goes on from the one named here.
TEST_F(pdf_jpeg_window, what_a_user_put_at_a_temporarys_name_stays_and_the_run_goes_on) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    QTest::mouseClick(window->folder_choice(0), Qt::LeftButton);
    const QFileInfo doc = pdf("p5.pdf", 5);
    const QString mine = dir.filePath("mine.txt");
    write_file(mine, "the customer's own notes.\n");
    const std::string probe = temporary_beside(dir.filePath("p5_1.jpg").toStdString()).filename().string();
    const QString count = QString::fromStdString(probe).section('.', -2, -2);
    const QString writer = QString::fromStdString(probe).section('.', -3, -3);
    ASSERT_EQ(writer, QString::fromStdString(this_writer()));
    const auto next_name = [&](int page) {
        return dir.filePath(QString(".p5_%1.jpg.%2.%3.part").arg(page).arg(writer).arg(count.toULongLong() + page));
    };
    ASSERT_TRUE(QFile::exists(mine));
    ASSERT_EQ(::link(QFile::encodeName(mine).constData(), QFile::encodeName(next_name(1)).constData()), 0);
    ASSERT_TRUE(QFile::link(mine, next_name(2)));
    ASSERT_EQ(::mkfifo(QFile::encodeName(next_name(3)).constData(), 0644), 0);
    fifo_watch pipe(next_name(3));
    ASSERT_TRUE(pipe.holds());
    const QStringList before = entries_in(dir.path());
    drop({doc});
    EXPECT_FALSE(pipe.was_read());
    EXPECT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"});
    QStringList expected = before;
    for (int page = 1; page <= 5; ++page) expected << QString("p5_%1.jpg").arg(page);
    expected.sort();
    EXPECT_EQ(entries_in(dir.path()), expected);
    EXPECT_EQ(bytes_of(mine), "the customer's own notes.\n");
    EXPECT_EQ(bytes_of(next_name(1)), "the customer's own notes.\n");
    struct stat linked {}, own {}, piped {};
    ASSERT_EQ(::lstat(QFile::encodeName(next_name(1)).constData(), &linked), 0);
    ASSERT_EQ(::lstat(QFile::encodeName(mine).constData(), &own), 0);
    EXPECT_EQ(linked.st_ino, own.st_ino);
    EXPECT_EQ(QFileInfo(next_name(2)).symLinkTarget(), mine);
    ASSERT_EQ(::lstat(QFile::encodeName(next_name(3)).constData(), &piped), 0);
    EXPECT_TRUE(S_ISFIFO(piped.st_mode));
    EXPECT_EQ(sizes_of(dir.path(), jpegs_in(".")), QStringList(5, "10 10"));
}

// Closing the window midway into a linked hot folder, which is filled in place, tells what it
// holds as a failure at that point does: the pages from the one the close came at are the earlier
// run's. The close comes as the job reaches page 40 of 120, and the job hands out no page after it.
TEST_F(pdf_jpeg_window, closing_midway_into_a_linked_hot_folder_names_the_earlier_pages) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    const QFileInfo doc = pdf("doc.pdf", 120);
    const QString hot = dir.filePath("hot/rip");
    ASSERT_TRUE(QDir().mkpath(hot));
    for (int page = 1; page <= 120; ++page)
        write_file(hot + QString("/doc_%1.jpg").arg(page, 3, 10, QChar('0')), "the earlier page " + QByteArray::number(page));
    write_file(hot + "/customer-notes.txt", "the customer's notes");
    const QMap<QString, QByteArray> shops = contents_of(hot);
    ASSERT_TRUE(QFile::link(hot, dir.filePath("JPEGS from doc")));
    const std::function<bool()> stopped = window->runner()->stop_requested();
    QPointer<pdf_jpeg> shown = window;
    pdf_jpeg::on_page_reached = [&](int page) {
        if (page != 40) return;
        QMetaObject::invokeMethod(shown, [shown] { if (shown) shown->close(); }, Qt::QueuedConnection);
        QTest::qWaitFor(stopped, 60000);
    };
    const auto no_hook = qScopeGuard([] { pdf_jpeg::on_page_reached = nullptr; });
    QSignalSpy destroyed(window, &QObject::destroyed);
    send_drag(window->action_button(), {QUrl::fromLocalFile(doc.absoluteFilePath())}, true);
    ASSERT_TRUE(destroyed.wait(60000));
    EXPECT_EQ(answers.log->messages,
              QStringList{"Converting doc.pdf was stopped in " + canonical(hot) + "\n" +
                          "The JPEGs of pages 40\u2013120 are from the earlier run."});
    expect_drawn_before(hot, shops, "doc_040.jpg", "10 10 RGB");
}

// A run ended by a crash leaves its hidden folder beside "JPEGS from doc"; the next run of the same
// PDF deletes it, and leaves alone a folder of the user's that only looks like one.
TEST_F(pdf_jpeg_window, a_hidden_folder_left_by_a_crashed_run_goes_with_the_next_run) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    const QFileInfo doc = pdf("doc.pdf", 2);
    const QString crashed = crashed_staging_run(dir.filePath("JPEGS from doc"));
    ASSERT_FALSE(crashed.isEmpty());
    ASSERT_TRUE(entries_in(crashed).contains("page_1.jpg"));
    const QString look_alike = dir.filePath(".JPEGS from doc-abc123");
    ASSERT_TRUE(QDir().mkpath(look_alike));
    pdf_test::write_file((look_alike + "/doc_1.jpg").toStdString(), "the user's own");
    const QMap<QString, QByteArray> users = contents_of(look_alike);
    drop({doc});
    EXPECT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"});
    EXPECT_FALSE(QFileInfo::exists(crashed));
    EXPECT_EQ(contents_of(look_alike), users);
    EXPECT_EQ(entries_in(dir.path()), (QStringList{".JPEGS from doc-abc123", "JPEGS from doc", "doc.pdf"}));
    EXPECT_EQ(entries_in(dir.filePath("JPEGS from doc")), (QStringList{"doc_1.jpg", "doc_2.jpg"}));
}

// A JPEG shows the page as it prints, in every colour model: of its annotations only those marked
// for print, neither hidden nor invisible, as when the page is imposed or placed; a box with flags
// 0, a reviewer's note and a stamp shown on screen only stay off it. At 72 dpi a pixel is a point,
// and each annotation, a square of black ink, is sampled at its middle.
TEST_F(pdf_jpeg_window, a_jpeg_shows_only_the_annotations_that_print) {
    struct colour_case {
        const char* cspace;
        const char* model;  // as the JPEG stores it
    };
    const colour_case colours[] = {{"RGB", "RGB"}, {"CMYK", "CMYK"}, {"GRAY", "GRAYSCALE"}};
    ASSERT_NO_FATAL_FAILURE(show_window());
    const auto cases = pdf_test::annotation_cases();
    write_fixture(dir.filePath("notes.pdf").toStdString(), {pdf_test::page_of(cases)});
    const QString jpeg = dir.filePath("JPEGS from notes/notes_1.jpg");
    ASSERT_NO_FATAL_FAILURE(type_resolution("72"));
    ensure_magick();
    for (const colour_case& colour : colours) {
        ASSERT_NO_FATAL_FAILURE(choose_colour_space(colour.cspace));
        drop({QFileInfo(dir.filePath("notes.pdf"))});
        ASSERT_EQ(identify(jpeg), QString("470 60 ") + colour.model);
        Magick::Image back(jpeg.toStdString());
        for (const pdf_test::annotation_case& c : cases) {
            const pdf_rect& r = c.annotation.rect;
            const auto ink = channels_at(back, static_cast<int>((r.left + r.right) / 2),
                                         static_cast<int>(60 - (r.bottom + r.top) / 2));
            const bool inked = back.colorSpace() == Magick::CMYKColorspace ? ink[3] > 128 : ink[0] < 128;
            EXPECT_EQ(inked, c.prints) << colour.cspace << ", " << c.name;
        }
    }
    EXPECT_EQ(answers.log->messages, QStringList(3, "PDF converted to JPEGS"));
}

// A form filler that leaves the drawing of its fields to the viewer writes no appearance: the
// field's value prints all the same, as it does when the page is imposed or placed. The field
// lies in rows 50 to 80 and columns 20 to 160 of the JPEG at 72 dpi.
TEST_F(pdf_jpeg_window, a_field_left_for_the_viewer_to_draw_prints_with_its_value) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    pdf_test::write_form_asking_for_appearances(dir.filePath("asking.pdf").toStdString());
    ASSERT_NO_FATAL_FAILURE(type_resolution("72"));
    drop({QFileInfo(dir.filePath("asking.pdf"))});
    ensure_magick();
    Magick::Image back(dir.filePath("JPEGS from asking/asking_1.jpg").toStdString());
    int inked = 0;
    for (int y = 50; y < 80; ++y)
        for (int x = 20; x < 160; ++x) inked += channels_at(back, x, y)[0] < 128;
    EXPECT_GT(inked, 60);  // "Made Here" in 12-point letters
    EXPECT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"});
}

// A file that is no PDF, a picture or an empty file named .pdf, is named as such; a damaged PDF
// keeps the reader's reason.
TEST_F(pdf_jpeg_window, a_file_that_is_no_pdf_is_named_as_such) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    QFile photo(dir.filePath("photo.pdf"));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.write(plain_jpeg(QSize(40, 30), 72));
    photo.close();
    QFile(dir.filePath("empty.pdf")).open(QIODevice::WriteOnly);
    write_damaged_pdf(dir.filePath("damaged.pdf").toStdString());
    drop({QFileInfo(dir.filePath("photo.pdf")), QFileInfo(dir.filePath("empty.pdf")),
          QFileInfo(dir.filePath("damaged.pdf"))});
    ASSERT_EQ(answers.log->messages.size(), 1);
    const QStringList lines = answers.log->messages.first().split('\n');
    ASSERT_EQ(lines.size(), 7) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"Unable to read PDF photo.pdf", "photo.pdf is not a PDF file.",
                                            "Unable to read PDF empty.pdf", "empty.pdf is not a PDF file."}));
    EXPECT_EQ(lines[4], "Unable to read PDF damaged.pdf");
    EXPECT_FALSE(lines[5].isEmpty());
    EXPECT_FALSE(lines[5].contains("is not a PDF file")) << lines[5].toStdString();
    EXPECT_EQ(lines[6], "0 of 3 PDFs converted to JPEGS");
}

// The words the field's hint offers, typed into it, select their pages; a letter held with Alt
// or Meta types nothing.
TEST_F(pdf_jpeg_window, typed_page_words_select_their_pages) {
    struct typed_case {
        const char* typed;
        const char* shown;
        QStringList pages;
    };
    const typed_case cases[] = {
        {"Odd", "Odd", {"doc_1.jpg", "doc_3.jpg", "doc_5.jpg"}},
        {"Even", "Even", {"doc_2.jpg", "doc_4.jpg"}},
        {"All", "All", {"doc_1.jpg", "doc_2.jpg", "doc_3.jpg", "doc_4.jpg", "doc_5.jpg"}},
        {"o", "Odd", {"doc_1.jpg", "doc_3.jpg", "doc_5.jpg"}},
        {"e", "Even", {"doc_2.jpg", "doc_4.jpg"}},
    };
    ASSERT_NO_FATAL_FAILURE(show_window());
    const QFileInfo doc = pdf("doc.pdf", 5);
    for (const typed_case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(type_selection(c.typed));
        EXPECT_EQ(window->pg_no()->text(), c.shown) << c.typed;
        drop({doc});
        EXPECT_EQ(jpegs_in("JPEGS from doc"), c.pages) << c.typed;
    }
    ASSERT_NO_FATAL_FAILURE(type_selection("3-5"));
    QTest::keyClick(window->pg_no(), Qt::Key_A, Qt::AltModifier);
    QTest::keyClick(window->pg_no(), Qt::Key_A, Qt::MetaModifier);
    EXPECT_EQ(window->pg_no()->text(), "3-5");
    drop({doc});
    EXPECT_EQ(jpegs_in("JPEGS from doc"), (QStringList{"doc_3.jpg", "doc_4.jpg", "doc_5.jpg"}));
}

// PDF to JPEG on the folders a shop writes to that are no ordinary disk: a USB stick, a network
// share, a cloud drive, mounted through FUSE.
class pdf_jpeg_on_a_stick : public pdf_jpeg_window {
protected:
    // p11.pdf converted into "Current Folder" beside the customer's notes at 10 dpi, then again at
    // 20 dpi over the first set after "Yes": every page is written each time, read back by
    // GraphicsMagick, and the folder holds nothing else, hidden entries included.
    void convert_twice_into_current_folder(const QString& folder) {
        QTest::mouseClick(window->folder_choice(0), Qt::LeftButton);
        write_fixture((folder + "/p11.pdf").toStdString(), uniform_pages(11, 72, 72));
        write_file(folder + "/notes.txt", "the customer's notes");
        const QFileInfo doc(folder + "/p11.pdf");
        QStringList jpegs;
        for (int page = 1; page <= 11; ++page) jpegs << QString("p11_%1.jpg").arg(page, 2, 10, QChar('0'));
        QStringList expected = QStringList{"notes.txt", "p11.pdf"} + jpegs;
        expected.sort();
        for (const QString dpi : {"10", "20"}) {
            SCOPED_TRACE(dpi.toStdString());
            ASSERT_NO_FATAL_FAILURE(type_resolution(dpi));
            answers.log->questions.clear();
            answers.log->messages.clear();
            answers.log->answers = {true};
            drop({doc});
            EXPECT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"});
            EXPECT_EQ(answers.log->questions.size(), dpi == "10" ? 0 : 1);
            EXPECT_EQ(entries_in(folder), expected);
            EXPECT_EQ(sizes_of(folder, jpegs), QStringList(11, dpi + " " + dpi));
        }
        EXPECT_EQ(bytes_of(folder + "/notes.txt"), "the customer's notes");
    }
};

// A folder that makes no unnamed files, takes no rename that keeps its target and makes no second
// name of a file, as an exFAT stick or a cloud drive mounted through FUSE: every page is written,
// the first time and over the first set.
TEST_F(pdf_jpeg_on_a_stick, pages_are_written_where_unnamed_files_no_replace_renames_and_links_are_refused) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    const folder_refusing_calls stick;
    convert_twice_into_current_folder(dir.path());
}

// The same on a folder mounted through FUSE, as it is, and as an exFAT stick mounted so, which
// makes no second name of a file either.
TEST_F(pdf_jpeg_on_a_stick, pages_are_written_on_a_folder_mounted_through_fuse) {
    const fuse_folder stick(dir.filePath("backing"), dir.filePath("stick"));
    if (!stick.why_not().isEmpty()) GTEST_SKIP() << stick.why_not().toStdString();
    ASSERT_NO_FATAL_FAILURE(show_window());
    ASSERT_NO_FATAL_FAILURE(convert_twice_into_current_folder(dir.filePath("stick")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("stick/exfat")));
    const folder_refusing_calls exfat;
    convert_twice_into_current_folder(dir.filePath("stick/exfat"));
}

// No page is taken by the clean-up of runs on another machine sweeping the folder from before the
// first page to after the last, on a folder mounted through FUSE: there a lock holds one name
// only, and a page made aside is given its hidden name by a second name, where its lock is not
// seen. The clean-up, in a process-number space of its own, cannot tell that the writer ended.
TEST_F(pdf_jpeg_on_a_stick, a_clean_up_sweeping_from_another_machine_takes_no_page_of_a_fuse_folder) {
    const fuse_folder share(dir.filePath("backing"), dir.filePath("share"));
    if (!share.why_not().isEmpty()) GTEST_SKIP() << share.why_not().toStdString();
    ASSERT_NO_FATAL_FAILURE(show_window());
    QTest::mouseClick(window->folder_choice(0), Qt::LeftButton);
    const QString folder = dir.filePath("share");
    write_fixture((folder + "/p.pdf").toStdString(), uniform_pages(400, 72, 72));
    QStringList names;
    for (int page = 1; page <= 400; ++page) names << QString("p_%1.jpg").arg(page, 3, 10, QChar('0'));
    clean_up_sweeping_from_another_machine clean_up(folder, names);
    if (!clean_up.sweeping()) GTEST_SKIP() << "no process-number space of its own could be made here";
    drop({QFileInfo(folder + "/p.pdf")});
    EXPECT_TRUE(clean_up.stop());
    EXPECT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"});
    EXPECT_EQ(entries_in(folder), QStringList{"p.pdf"} + names);
    EXPECT_EQ(sizes_of(folder, names), QStringList(400, "10 10"));
}

// A page drawn and waiting for its turn that someone else removes (a user, the clean-up of an
// earlier version) stops the PDF there for that reason, not as an earlier JPEG that could not be
// deleted: run again over the first set, page 1 is removed while the job is held at page 2.
TEST_F(pdf_jpeg_on_a_stick, a_page_removed_while_it_waits_is_told_as_removed) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    QTest::mouseClick(window->folder_choice(0), Qt::LeftButton);
    const QFileInfo doc = pdf("p11.pdf", 11);
    drop({doc});
    ASSERT_EQ(answers.log->messages, QStringList{"PDF converted to JPEGS"});
    const QMap<QString, QByteArray> first_set = contents_of(dir.path());
    ASSERT_NO_FATAL_FAILURE(type_resolution("20"));
    const QRegularExpression waiting_page(R"(^\.p11_01\.jpg\.\d+(@[0-9a-f]+)?\.\d+\.part$)");
    QStringList removed;
    pdf_jpeg::on_page_reached = [&](int page) {
        if (page != 2) return;
        const QDir folder(dir.path());
        QStringList waiting;
        const auto drawn = [&] {
            waiting = entries_in(dir.path()).filter(waiting_page);
            return waiting.size() == 1 && bytes_of(folder.filePath(waiting.front())).endsWith("\xFF\xD9");
        };
        if (QTest::qWaitFor(drawn, 60000) && QFile::remove(folder.filePath(waiting.front()))) removed = waiting;
    };
    const auto no_hook = qScopeGuard([] { pdf_jpeg::on_page_reached = nullptr; });
    answers.log->messages.clear();
    answers.log->answers = {true};
    drop({doc});
    if (removed.isEmpty()) GTEST_SKIP() << "pages are drawn one at a time here";
    EXPECT_EQ(answers.log->messages,
              QStringList{"Unable to write JPEG files in " + QDir::toNativeSeparators(dir.path()) +
                          " : The page drawn for p11_01.jpg was removed from the folder before it could take its "
                          "name\nThe JPEGs of pages 1\u201311 are from the earlier run."});
    EXPECT_EQ(contents_of(dir.path()), first_set);
}

TEST(pdftools_windows, launcher_reaches_both_single_instances) {
    register_pdftools_windows();
    for (const char* name : {"pdf_info", "pdf_jpeg"}) {
        const module_opener open = registered_module_window(name);
        ASSERT_TRUE(open) << name;
        QWidget* window = open();
        EXPECT_EQ(window->objectName(), name);
        EXPECT_EQ(open(), window);
        close_and_flush(window);
    }
    register_module_window("pdf_info", {});
    register_module_window("pdf_jpeg", {});
}

}  // namespace

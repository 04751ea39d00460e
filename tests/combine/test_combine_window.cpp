// The "COMBINE" window: its start state, the file list, the option rules and the dispatcher.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

#include "combine/combine.h"
#include "common/close_window.h"
#include "common/drag_events.h"
#include "common/folder_contents.h"
#include "common/folder_refusing_calls.h"
#include "common/fuse_folder.h"
#include "common/jpeg_fixtures.h"
#include "common/layered_pdf.h"
#include "common/pdf_test_support.h"
#include "common/recording_answerer.h"
#include "shared/module1.h"
#include "texts/help_windows.h"
#include "widgets/measure_n.h"
#include "widgets/page_list.h"

namespace {

// Each test gets its own temporary folder, a window made after the shared settings are reset, and
// an answerer that logs the messages and questions shown. A test fills the list, ticks a box, runs
// the operation, then compares the log, the window and the files in the folder.
class combine_window : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Module1 is static state that outlives a test, and one test below turns view_imposed on,
        // so the values are set again here, before the window is made.
        Module1::engine();
        Module1::copyright = "notice";
        Module1::openwindows = {"combine"};
        Module1::view_imposed = false;
        Module1::pref_unit = "mm";
        // Takes the place of opening the finished PDF: the name is recorded instead. The lambda
        // keeps a pointer to this fixture, so a new one has to be installed for every test before
        // a run can call it.
        combine::open_result = [this](const QFileInfo& file) { opened << file.fileName(); };
        window = combine::instance();
    }
    // Runs after the tests that close the window themselves too; the QPointer passed on is null
    // then.
    void TearDown() override { close_and_flush(window); }

    // Page i is first_width + i points wide, so a width tells both the file and the page it came
    // from: pdf("b.pdf", 200, 4) has widths 200, 201, 202 and 203. Tests that mix files need first
    // widths far enough apart for that. Using a name again rewrites the file.
    QFileInfo pdf(const QString& name, double first_width, int pages) {
        std::vector<pdf_test::fixture_page> fixture;
        for (int i = 0; i < pages; ++i) fixture.push_back(pdf_test::sized_page(first_width + i, 300));
        pdf_test::write_fixture(dir.filePath(name).toStdString(), fixture);
        return QFileInfo(dir.filePath(name));
    }
    // Goes straight to add_files; the drag and drop path is driven by
    // dropped_pdfs_join_the_list_and_reset_the_options and by combine_by_hand::drop.
    void list(const QList<QFileInfo>& files) { window->add_files(files, true); }
    // setChecked sends toggled when the state changes, and clicked not at all. Ticking a box that
    // is already ticked therefore sets off nothing, and a test that needs the rule to fire has to
    // clear the box first.
    void tick(const char* name) { window->option(name)->setChecked(true); }
    // The spy is in place before the action starts, so an idle signal sent early is not missed. An
    // operation refused at once leaves the runner not busy, and waiting then would use up the full
    // 60 seconds and fail. The ASSERT leaves this helper but not the calling test.
    void run() {
        QSignalSpy idle(window->runner(), &job_runner::idle);
        window->do_action();
        if (window->runner()->busy()) {
            ASSERT_TRUE(idle.wait(60000));
        }
    }
    // The names come back in the order of this array, not in the order of ticking, so a test that
    // expects several must list them in this order.
    QStringList ticked() const {
        QStringList names;
        for (const char* name : {"add_blank", "odd_even", "left_side", "right_side", "last_pdf", "top_side",
                                 "bottom_side", "join_hor", "join_ver", "last_insert", "last_replace", "place"})
            if (window->option(name)->isChecked()) names << name;
        return names;
    }

    QTemporaryDir dir;
    // Turns null when the window is deleted, which is how the closing tests tell a deleted window
    // from a hidden one.
    QPointer<combine> window;
    QStringList opened;
    // A member, so it is in place before SetUp makes the window and lasts until after TearDown has
    // closed it. No message then waits for a real click.
    scoped_answerer answers;
};

TEST_F(combine_window, opens_in_its_start_state) {
    EXPECT_EQ(window->objectName(), "combine");
    EXPECT_EQ(window->windowTitle(), "Combine PDF");
    EXPECT_EQ(window->size(), QSize(900, 600));
    EXPECT_EQ(window->TabPanel1()->count(), 1);
    EXPECT_EQ(window->TabPanel1()->tabText(0), "COMBINE PDF");
    EXPECT_TRUE(window->progress()->isHidden());
    EXPECT_TRUE(window->multiples()->text().isEmpty());
    // The field wakes up with its box: ticking add_blank fills in 2, as
    // one_box_at_a_time_with_its_fields_following_it shows.
    EXPECT_FALSE(window->multiples()->isEnabled());
    EXPECT_EQ(window->scale_factor()->text(), "100");
    EXPECT_EQ(window->align()->count(), 9);
    EXPECT_EQ(window->align()->currentText(), "Left Bottom");
    EXPECT_EQ(window->top_bottom()->count(), 2);
    EXPECT_EQ(window->top_bottom()->currentText(), "as Foreground");
    EXPECT_TRUE(ticked().isEmpty());
    EXPECT_EQ(window->file_list()->topLevelItemCount(), 0);
    EXPECT_EQ(window->file_list()->headerItem()->text(0), "Files to combine");
    EXPECT_TRUE(window->file_list()->headerItem()->text(1).isEmpty());
    EXPECT_FALSE(window->action_button()->isDefault());
}

// SetUp put "combine" in openwindows, so its absence at the end shows that closing took it out.
// The help window is shown first to prove that it goes along with its owner.
TEST_F(combine_window, closing_leaves_the_open_windows_and_closes_its_help) {
    help_combine::instance()->show();
    close_and_flush(window);
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(help_combine::is_open());
    EXPECT_FALSE(Module1::openwindows.contains("combine"));
}

TEST_F(combine_window, rows_move_and_go_only_when_they_exist) {
    list({pdf("b.pdf", 100, 1), pdf("a.pdf", 200, 1), pdf("c.pdf", 300, 1)});
    // Adding files makes the last added row current: row 2 of b, a, c.
    EXPECT_EQ(window->crow(), 2);
    window->PushButton2_Action();  // c up
    // The move turned b, a, c into b, c, a, and the current row followed c.pdf to row 1, so
    // pressing again would move the same file.
    EXPECT_EQ(window->file_list()->topLevelItem(1)->text(0), "c.pdf");
    EXPECT_EQ(window->crow(), 1);
    // Row 7 does not exist among three rows. Removing and moving up must both leave the list alone
    // instead of acting on the nearest row or on a null item.
    window->set_crow(7);
    window->PushButton1_Action();
    window->PushButton2_Action();
    EXPECT_EQ(window->file_list()->topLevelItemCount(), 3);
    window->name_sort()->setChecked(true);
    // Adding no files still goes through add_files, so the rows that stood as b, c, a are in name
    // order afterwards.
    list({});
    EXPECT_EQ(window->file_list()->topLevelItem(0)->text(0), "a.pdf");
    EXPECT_EQ(window->file_list()->topLevelItem(2)->text(0), "c.pdf");
    EXPECT_EQ(window->file_list()->topLevelItem(0)->text(1), QDir::toNativeSeparators(dir.filePath("a.pdf")));
}

TEST_F(combine_window, dropped_pdfs_join_the_list_and_reset_the_options) {
    list({pdf("a.pdf", 100, 1), pdf("b.pdf", 200, 1)});
    tick("odd_even");
    auto c = pdf("c.pdf", 300, 1);
    // Opening for writing is enough to create the file, and the temporary QFile closes it at once.
    // The text file has to exist, so that it is kept out for being no PDF and not for being
    // absent.
    QFile(dir.filePath("notes.txt")).open(QIODevice::WriteOnly);
    send_drag(window->file_list()->viewport(),
              {QUrl::fromLocalFile(c.absoluteFilePath()), QUrl::fromLocalFile(dir.filePath("notes.txt"))}, true);
    ASSERT_EQ(window->file_list()->topLevelItemCount(), 3);
    EXPECT_EQ(window->file_list()->topLevelItem(2)->text(0), "c.pdf");
    EXPECT_EQ(window->crow(), 2);
    EXPECT_TRUE(ticked().isEmpty());
}

// The row rule is applied at the moment of ticking: a box that finds too few rows, or not exactly
// two for inserting and replacing, shows its message and unticks itself. The messages are compared
// letter by letter, and their wording differs from box to box.
TEST_F(combine_window, each_box_checks_the_row_count_when_ticked) {
    struct rule_case {
        int rows;
        const char* box;
        const char* message;  // empty: the tick holds
    };
    const rule_case cases[] = {
        {0, "odd_even", "Atleast two files should be selected."},
        {0, "place", "At least two files should be selected."},
        {0, "add_blank", "Atleast one file should be selected."},
        {1, "add_blank", ""},
        {1, "last_pdf", "Atlease two files should be selected."},
        {1, "last_insert", "Two files should be selected."},
        {3, "last_replace", "Two files should be selected."},
        {3, "join_ver", ""},
        {2, "last_insert", ""},
    };
    for (const auto& c : cases) {
        // The count has to start from nothing each time: the last case needs exactly two rows and
        // comes after one with three.
        window->PushButton5_Action();
        QList<QFileInfo> files;
        for (int i = 0; i < c.rows; ++i) files << pdf(QString("f%1.pdf").arg(i), 100, 1);
        list(files);
        // Cleared after the files are listed, so that what remains in the log comes from the tick
        // alone.
        answers.log->messages.clear();
        tick(c.box);
        EXPECT_EQ(window->option(c.box)->isChecked(), QString(c.message).isEmpty()) << c.box << c.rows;
        EXPECT_EQ(answers.log->messages, QString(c.message).isEmpty() ? QStringList() : QStringList{c.message})
            << c.box << c.rows;
        // A box left ticked would make a later setChecked(true) no change at all, and its rule
        // would not run.
        window->option(c.box)->setChecked(false);
    }
}

TEST_F(combine_window, one_box_at_a_time_with_its_fields_following_it) {
    list({pdf("a.pdf", 100, 1), pdf("b.pdf", 200, 1)});
    tick("place");
    EXPECT_EQ(window->plx()->text(), "0");
    EXPECT_EQ(window->scale_factor()->text(), "100");
    tick("odd_even");
    EXPECT_EQ(ticked(), QStringList{"odd_even"});
    // Ticking odd_even unticks "place", and the unticking empties the fields that belong to it. A
    // box losing its tick to another one has to clean up just as if the user had cleared it.
    EXPECT_TRUE(window->plx()->text().isEmpty());
    EXPECT_FALSE(window->scale_factor()->isEnabled());
    tick("add_blank");
    // A typed 7 does not outlive its box: after clearing and ticking again the field is back at 2.
    window->multiples()->setText("7");
    window->option("add_blank")->setChecked(false);
    tick("add_blank");
    EXPECT_EQ(window->multiples()->text(), "2");
    tick("left_side");
    tick("join_hor");
    EXPECT_EQ(ticked(), QStringList{"join_hor"});
}

TEST_F(combine_window, combine_pdf_concatenates_reports_and_resets) {
    list({pdf("a.pdf", 100, 3), pdf("b.pdf", 200, 4), pdf("c.pdf", 300, 5)});
    tick("add_blank");
    // With this on, the finished output is handed to open_result, which the fixture has replaced
    // by its recorder.
    Module1::view_imposed = true;
    run();
    EXPECT_EQ(answers.log->messages, QStringList{"3 PDFs combined in a_Combined.pdf"});
    auto out = dir.filePath("a_Combined.pdf").toStdString();
    // The multiple is 2, filled in by the tick, and the files are padded one by one: 3 becomes 4,
    // 4 stays 4 and 5 becomes 6, together 14. Padding the joined 12 pages instead would add
    // nothing and give 12.
    EXPECT_EQ(pdf_test::page_widths(out).size(), 14u);
    EXPECT_EQ(window->file_list()->topLevelItemCount(), 0);
    EXPECT_EQ(window->action_button()->text(), "Combine PDF");
    EXPECT_TRUE(window->action_button()->isEnabled());
    EXPECT_EQ(opened, QStringList{"a_Combined.pdf"});
    // The output takes the place of the shared file list, so it is what the rest of the program
    // finds there next.
    EXPECT_EQ(Module1::files, QList<QFileInfo>{QFileInfo(dir.filePath("a_Combined.pdf"))});
    // A second press finds the list empty.
    answers.log->messages.clear();
    run();
    EXPECT_EQ(answers.log->messages, QStringList{"Unable to combine PDFs"});
}

TEST_F(combine_window, the_ticked_box_picks_the_operation_and_its_texts) {
    list({pdf("m.pdf", 100, 20), pdf("s.pdf", 200, 3)});
    tick("last_replace");
    window->replace_page()->setText("10-15");
    run();
    EXPECT_EQ(answers.log->messages, QStringList{"Replaced PDF named m_Replaced.pdf created."});
    // Pages 10 to 15 are six pages, and the whole second file stands in for them: 20 - 6 + 3 = 17.
    EXPECT_EQ(pdf_test::page_widths(dir.filePath("m_Replaced.pdf").toStdString()).size(), 17u);

    answers.log->messages.clear();
    // A run empties the list, so the files have to be listed again before the next one.
    list({pdf("m.pdf", 100, 20), pdf("s.pdf", 200, 3)});
    tick("last_insert");
    window->after()->setText("25");
    run();
    EXPECT_EQ(answers.log->messages,
              QStringList{"\"25\" is not a page of the first PDF: please enter a page from 0 to 20."});
    // A refused run empties the list just as a finished one does.
    EXPECT_EQ(window->file_list()->topLevelItemCount(), 0);
}

// The box was ticked while there were two rows, so its own check passed. Removing a row afterwards
// leaves the tick in place, and the dispatcher has to count again or it would try to join one file
// with nothing.
TEST_F(combine_window, the_dispatcher_counts_the_rows_the_operation_needs) {
    list({pdf("a.pdf", 100, 1), pdf("j.pdf", 50, 1)});
    tick("left_side");
    window->PushButton1_Action();  // the current row, j.pdf, goes
    run();
    EXPECT_EQ(answers.log->messages, QStringList{"Unable to join PDFs"});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("a_Join_left.pdf")));
}

// The typed multiple is cut to a whole number held within the whole numbers' range, and one
// beyond any real document is refused before anything is written.
TEST_F(combine_window, the_blank_page_multiple_is_read_without_wrapping) {
    struct Case {
        const char* typed;
        QStringList messages;
        int output_pages;  // 0: no output
    };
    // The input has one page. "2.9" is cut to 2 and adds one blank; the large negative number adds
    // none, leaving 1 page. 100001 is the first value past the limit, and 99999999999 does not fit
    // in 32 bits but must meet the same refusal.
    const Case cases[] = {
        {"2.9", {"1 PDFs combined in a_Combined.pdf"}, 2},
        {"-99999999999", {"1 PDFs combined in a_Combined.pdf"}, 1},
        {"100001", {"Please enter a multiple of at most 100000 pages."}, 0},
        {"99999999999", {"Please enter a multiple of at most 100000 pages."}, 0},
    };
    for (const auto& c : cases) {
        // An output left by an earlier case would make the check for no output fail, or let a case
        // that wrote nothing pass.
        QFile::remove(dir.filePath("a_Combined.pdf"));
        answers.log->messages.clear();
        list({pdf("a.pdf", 100, 1)});
        tick("add_blank");
        window->multiples()->setText(c.typed);
        run();
        EXPECT_EQ(answers.log->messages, c.messages) << c.typed;
        const auto output = dir.filePath("a_Combined.pdf");
        if (c.output_pages == 0)
            EXPECT_FALSE(QFileInfo::exists(output)) << c.typed;
        else
            EXPECT_EQ(pdf_test::page_widths(output.toStdString()).size(), std::size_t(c.output_pages)) << c.typed;
    }
}

// Closing the window while its job runs has to end the job before the window is gone, and the
// unfinished output must not stay behind.
TEST_F(combine_window, closing_stops_a_running_operation_without_writing) {
    list({pdf("a.pdf", 100, 1)});
    tick("add_blank");
    // The largest multiple accepted: one page and 99999 blanks, enough work for the job to be
    // still going when the window is closed.
    window->multiples()->setText("100000");
    // Called directly, because run() would wait for the job to end.
    window->do_action();
    ASSERT_TRUE(window->runner()->working());
    close_and_flush(window);
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("a_Combined.pdf")));
    // Hidden files are listed as well, so a leftover working file under a dotted name would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.pdf"});
}

TEST_F(combine_window, inputs_are_disabled_while_an_operation_runs) {
    list({pdf("a.pdf", 100, 2), pdf("b.pdf", 200, 3)});
    tick("odd_even");
    // Starts as true, so the test also fails if the question never comes and the hook below never
    // runs.
    bool enabled_while_asked = true;
    // The files have 2 and 3 pages, so interleaving has to ask about repeating pages. The hook
    // looks at the window at that point, in the middle of the operation, which is the one sure
    // moment to catch it running.
    answers.log->before_answer = [&] {
        enabled_while_asked = window->file_list()->isEnabled() || window->action_button()->isEnabled() ||
                              window->option("place")->isEnabled();
    };
    run();
    EXPECT_EQ(answers.log->questions, QStringList{"Uneven page count. Repeat pages ?"});
    EXPECT_FALSE(enabled_while_asked);
    EXPECT_TRUE(window->file_list()->isEnabled());
    EXPECT_EQ(answers.log->messages, QStringList{"Interleaved PDF named a_Combined.pdf created."});
}

// --- What a user does: files dropped on the list, clicks on the boxes, text typed, the button pressed.

class combine_by_hand : public combine_window {
protected:
    // The drop is sent to the viewport because an item view receives its drag events there. The
    // files keep the order given, and the first one becomes the main file.
    void drop(const QList<QFileInfo>& files) {
        QList<QUrl> urls;
        for (const auto& file : files) urls << QUrl::fromLocalFile(file.absoluteFilePath());
        send_drag(window->file_list()->viewport(), urls, true);
    }
    // A click toggles, unlike tick(): on a box that is already ticked it would clear it. Callers
    // that loop over runs check the state first.
    void click_box(const char* name) {
        auto* box = window->option(name);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));  // on the box itself
    }
    // Selects what is there and deletes it before typing, so an empty text leaves the field empty.
    // A disabled field takes no keys, so the box that enables it has to be ticked beforehand.
    void type_into(QLineEdit* field, const QString& text) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    // Waits as run() does, with the spy set before the click, but through the real button: a
    // disabled button would ignore the click and the run would not start.
    void press_combine() {
        QSignalSpy idle(window->runner(), &job_runner::idle);
        QTest::mouseClick(window->action_button(), Qt::LeftButton);
        if (window->runner()->busy()) {
            ASSERT_TRUE(idle.wait(60000));
        }
    }
    // Sorted by name, so that it can be compared with a plain list, and with hidden files
    // included, so that leftovers of a write are seen.
    QStringList files_in_folder() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QFileInfo empty_file(const QString& name) {
        QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
        return QFileInfo(dir.filePath(name));
    }
};

// Once "15-10" gave 27 pages with pages 11 to 14 twice, "7-" the document twice, "3,5" replaced
// page 3 alone and "Insert after" took "2.5" and "3-4", each reported as done. The refusal says
// what to type instead, and nothing after it says the same again.
TEST_F(combine_by_hand, a_text_that_is_no_page_of_the_main_file_is_refused_and_nothing_is_written) {
    struct Case {
        const char* box;
        const char* typed;
        QStringList messages;
    };
    const QString replacing = "\"%1\" is not a page or a range of pages of the first PDF: please enter a page from 1 "
                              "to 20 or a range such as 10-15.";
    // Inserting accepts 0, which means before the first page, while replacing starts at 1 because
    // page 0 has nothing to replace.
    const QString inserting = "\"%1\" is not a page of the first PDF: please enter a page from 0 to 20.";
    const Case cases[] = {
        {"last_replace", "15-10", {replacing.arg("15-10")}},
        {"last_replace", "7-", {replacing.arg("7-")}},
        {"last_replace", "3,5", {replacing.arg("3,5")}},
        {"last_insert", "2.5", {inserting.arg("2.5")}},
        {"last_insert", "3-4", {inserting.arg("3-4")}},
    };
    // Written once for all the cases: a refused run has to leave its inputs usable for the next
    // one.
    const QList<QFileInfo> files{pdf("m.pdf", 100, 20), pdf("s.pdf", 200, 3)};
    for (const auto& c : cases) {
        answers.log->messages.clear();
        drop(files);
        click_box(c.box);
        // Without the tick the field would stay disabled and empty, and the message checked below
        // would be about something else.
        ASSERT_TRUE(window->option(c.box)->isChecked()) << c.box;
        type_into(QString(c.box) == "last_replace" ? window->replace_page() : window->after(), c.typed);
        press_combine();
        EXPECT_EQ(answers.log->messages, c.messages) << c.typed;
        EXPECT_EQ(files_in_folder(), (QStringList{"m.pdf", "s.pdf"})) << c.typed;
    }
}

// Once "Placed PDF named a_Placed.pdf created." came with a copy of a.pdf and nothing placed.
// The refusal is the one message shown.
TEST_F(combine_by_hand, placing_that_would_place_nothing_is_refused_before_writing) {
    struct Case {
        const char* name;
        const char* scale;
        const char* pages;
        QString problem;
    };
    // An empty scale is read as 0 and gets the same text as a typed 0. In the last case the base
    // file has 3 pages, so the range 9-12 meets none of them.
    const Case cases[] = {
        {"scale 0", "0", "", "At a scale of 0 % nothing is placed: please enter a scale above 0 %."},
        {"no scale", "", "", "At a scale of 0 % nothing is placed: please enter a scale above 0 %."},
        {"a negative scale", "-50", "", "At a scale of -50 % nothing is placed: please enter a scale above 0 %."},
        {"pages past the base file", "100", "9-12",
         "In pages \"9-12\" names none of the 3 pages made from a.pdf: nothing would be placed."},
    };
    const QList<QFileInfo> files{pdf("a.pdf", 100, 3), pdf("o.pdf", 50, 1)};
    for (const auto& c : cases) {
        answers.log->messages.clear();
        drop(files);
        if (!window->option("place")->isChecked()) click_box("place");  // it stays ticked after a run
        type_into(window->scale_factor(), c.scale);
        type_into(window->pages(), c.pages);
        press_combine();
        EXPECT_EQ(answers.log->messages, QStringList{c.problem}) << c.name;
        EXPECT_EQ(files_in_folder(), (QStringList{"a.pdf", "o.pdf"})) << c.name;
    }
}

// The horizontal offset as typed, in millimetres: empty is the middle of the page, a text that
// begins with "-" is measured from the right edge, any other text (blanks too) from the left.
TEST_F(combine_by_hand, the_offset_is_read_from_its_first_character) {
    struct Case {
        const char* typed;
        int left_px, right_px;  // the overlay's inked columns on the 200 point wide page
    };
    // One pixel is one point here and the overlay is 50 wide. Empty puts its left edge, not its
    // centre, on the middle: 200 / 2 = 100, so columns 100 to 149. " -5" starts at -14.17 and ends
    // at 35.83, leaving 0 to 35. "-5" starts at 200 - 14.17 = 185.83 and is cut off at column 199.
    // "-0.00" starts at 200; its left is written greater than its right to mark that no ink is
    // expected.
    const Case cases[] = {
        {"", 100, 149},
        {"   ", 0, 49},
        {"0", 0, 49},
        {" -5", 0, 35},   // 5 mm (14.17 points) left of the left edge
        {"-5", 186, 199},  // 5 mm in from the right edge
        {"-0.00", 200, 199},  // on the right edge: off the page
    };
    pdf_test::write_fixture(dir.filePath("base.pdf").toStdString(), {pdf_test::sized_page(200, 300)});
    pdf_test::fixture_page overlay;  // tinted all over
    overlay.media = {0, 0, 50, 40};
    pdf_test::write_fixture(dir.filePath("overlay.pdf").toStdString(), {overlay});
    for (const auto& c : cases) {
        answers.log->messages.clear();
        drop({QFileInfo(dir.filePath("base.pdf")), QFileInfo(dir.filePath("overlay.pdf"))});
        if (!window->option("place")->isChecked()) click_box("place");  // it stays ticked after a run
        type_into(window->plx(), c.typed);
        press_combine();
        // Stops the test here, because a failed run would leave the output of the case before it,
        // and the measurements below would read that one.
        ASSERT_EQ(answers.log->messages, QStringList{"Placed PDF named base_Placed.pdf created."}) << c.typed;
        auto page = pdf_test::render_page(dir.filePath("base_Placed.pdf").toStdString());
        auto inked = pdf_test::box_of(page, pdf_test::is_inked);
        if (c.left_px > c.right_px) {
            EXPECT_TRUE(inked.empty()) << c.typed;
            continue;
        }
        // One pixel of tolerance, since an edge such as 185.83 falls inside a pixel.
        EXPECT_NEAR(inked.left, c.left_px, 1) << c.typed;
        EXPECT_NEAR(inked.right, c.right_px, 1) << c.typed;
        EXPECT_EQ(inked.bottom, 299) << c.typed;  // on the bottom edge: ply stayed "0"
    }
}

// Once the layers of combined files all printed: the pages drew through their files' layers, but
// which of them show and print stayed behind in the files, so every reader drew them all; and a
// main file that opens on its bookmarks gave an output that did not.
TEST_F(combine_by_hand, layers_show_and_print_as_in_their_files_and_the_main_file_opens_as_before) {
    layered_pdf::write_book(dir.filePath("book.pdf").toStdString(), {"Book", 3, false, "/UseOutlines"});
    layered_pdf::write_book(dir.filePath("insert.pdf").toStdString(), {"Insert", 2, true, ""});
    const QFileInfo book(dir.filePath("book.pdf")), insert(dir.filePath("insert.pdf"));
    // The full description expected for one book's three layers, in the order its pages use them.
    // The prefix keeps the layers of the two books apart in a combined output.
    auto layers = [](const std::string& prefix) {
        return std::vector<std::string>{prefix + " notes: on, not printed, follows printing",
                                        prefix + " proof: off, follows printing",
                                        prefix + " die line: on, follows printing, locked"};
    };
    auto panel = [](const std::string& prefix) {
        return prefix + " die line, [\"Review\", " + prefix + " notes, " + prefix + " proof]";
    };
    // Takes the first list by value so that it can be extended and returned. The argument order is
    // the expected order of the layers.
    auto both = [](std::vector<std::string> first, const std::vector<std::string>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    struct Case {
        const char* name;
        QList<QFileInfo> files;
        const char* box;    // none: plain combining
        const char* after;  // the page typed for inserting
        const char* output;
        std::vector<std::string> layers;  // in the order of the pages they first appear on
        std::string panel;
        std::string page_mode;
    };
    // Two orders are at work. Layers follow the pages, so inserting at 0 puts those of "Insert"
    // first. The page mode follows the main file, the first one dropped, so the same case still
    // opens on the bookmarks of "Book".
    const Case cases[] = {
        {"combining", {book, insert}, nullptr, nullptr, "book_Combined.pdf", both(layers("Book"), layers("Insert")),
         panel("Book") + ", " + panel("Insert"), "/UseOutlines"},
        {"a main file that opens plainly", {insert, book}, nullptr, nullptr, "insert_Combined.pdf",
         both(layers("Insert"), layers("Book")), panel("Insert") + ", " + panel("Book"), ""},
        {"inserting after page 2", {book, insert}, "last_insert", "2", "book_Inserted.pdf",
         both(layers("Book"), layers("Insert")), panel("Book") + ", " + panel("Insert"), "/UseOutlines"},
        {"inserting before the first page", {book, insert}, "last_insert", "0", "book_Inserted.pdf",
         both(layers("Insert"), layers("Book")), panel("Insert") + ", " + panel("Book"), "/UseOutlines"},
        // Pages drawn as forms side by side carry no bookmarks to open on.
        {"joining side by side", {book, insert}, "join_hor", nullptr, "book_Join_Hor.pdf",
         both(layers("Book"), layers("Insert")), panel("Book") + ", " + panel("Insert"), ""},
    };
    // Red and yellow are seen on screen but must not come out in print. Were the layer settings
    // lost, both lists would show the same colours.
    const layered_pdf::colours printed{"black", "blue"};
    const layered_pdf::colours viewed{"black", "red", "blue", "yellow"};
    for (const auto& c : cases) {
        answers.log->messages.clear();
        drop(c.files);
        if (c.box) click_box(c.box);
        if (c.after) type_into(window->after(), c.after);
        press_combine();
        const auto out = dir.filePath(c.output).toStdString();
        ASSERT_TRUE(pdf_test::qpdf_check_clean(out)) << c.name;
        EXPECT_EQ(layered_pdf::layers_of(out), c.layers) << c.name;
        EXPECT_EQ(layered_pdf::layer_setting(out, "/Order"), c.panel) << c.name;
        std::vector<std::string> states;  // what mutool reads of the same layers: on or off
        // Keeps the text before the first comma: "Book notes: on, not printed, follows printing"
        // becomes "Book notes: on", the part that mutool reports.
        for (const auto& layer : c.layers) states.push_back(layer.substr(0, layer.find(',')));
        EXPECT_EQ(layered_pdf::mutool_layers(out), states) << c.name;
        EXPECT_EQ(layered_pdf::page_mode_of(out), c.page_mode) << c.name;
        // The first and the last page: in plain combining they come from different files, so the
        // layers of both are put to the test.
        for (int page : {1, static_cast<int>(pdf_test::page_widths(out).size())}) {
            EXPECT_EQ(layered_pdf::printed_colours(out, page), printed) << c.name << " page " << page;
            EXPECT_EQ(layered_pdf::viewed_colours(out, page), viewed) << c.name << " page " << page;
        }
    }
    // The source files are measured the same way, which shows that the expected colours are those
    // of the inputs.
    for (const auto& source : {book, insert}) {
        const auto file = source.absoluteFilePath().toStdString();
        EXPECT_EQ(layered_pdf::printed_colours(file, 1), printed) << file;
        EXPECT_EQ(layered_pdf::viewed_colours(file, 1), viewed) << file;
    }
}

// An output whose pages draw through none of a file's layers lists none of them, and does not
// open on a layers panel or bookmarks it does not have.
TEST_F(combine_by_hand, layers_and_bookmarks_of_pages_replaced_stay_out) {
    struct Case {
        const char* page_mode;
        const char* replaced;
    };
    // The book has three pages, so replacing 1-3 leaves none of them, and with them goes whatever
    // the page mode would open on.
    const Case cases[] = {{"/UseOC", "1-3"}, {"/UseOutlines", "1-3"}};
    for (const auto& c : cases) {
        layered_pdf::write_book(dir.filePath("book.pdf").toStdString(), {"Book", 3, false, c.page_mode});
        drop({QFileInfo(dir.filePath("book.pdf")), pdf("plain.pdf", 100, 2)});
        click_box("last_replace");
        type_into(window->replace_page(), c.replaced);
        press_combine();
        const auto out = dir.filePath("book_Replaced.pdf").toStdString();
        ASSERT_TRUE(pdf_test::qpdf_check_clean(out)) << c.page_mode;
        // Widths 100 and 101 are the two pages of plain.pdf, so no page of the book is left.
        EXPECT_EQ(pdf_test::page_widths(out), (std::vector<double>{100, 101})) << c.page_mode;
        // No layer, no reference to one, no layer settings: the file's objects are written unpacked.
        EXPECT_EQ(pdf_test::read_file(out).find("/OC"), std::string::npos) << c.page_mode;
        EXPECT_TRUE(layered_pdf::layers_of(out).empty()) << c.page_mode;
        EXPECT_TRUE(layered_pdf::mutool_layers(out).empty()) << c.page_mode;
        EXPECT_EQ(layered_pdf::page_mode_of(out), "") << c.page_mode;
    }
}

TEST_F(combine_by_hand, messages_name_the_operation_the_output_and_a_file_that_is_no_pdf) {
    struct Case {
        const char* name;
        // A function and not a ready list, so that the files are made when the case's turn comes.
        // The first case needs a_Combined.pdf as a file and the second as a folder, which could
        // not exist side by side.
        std::function<QList<QFileInfo>()> files;
        const char* box;  // none: plain combining
        QStringList messages;
    };
    const Case cases[] = {
        {"combining each PDF with the last one refused",
         [&] { return QList{pdf("a.pdf", 100, 1), pdf("a_Combined.pdf", 200, 1)}; }, "last_pdf",
         {"The output a_Combined.pdf would replace one of the listed PDFs."}},
        {"an output that cannot be written",
         [&] {
             // A folder stands where the output should go. The subfolder keeps it from being
             // empty, so it can be neither replaced by a rename nor removed by a simple rmdir.
             QDir(dir.path()).mkpath("a_Combined.pdf/kept");
             return QList{pdf("a.pdf", 100, 1), pdf("b.pdf", 200, 1)};
         },
         nullptr, {"Unable to combine PDFs\rUnable to write a_Combined.pdf: Is a directory"}},
        {"an empty file", [&] { return QList{pdf("a.pdf", 100, 1), empty_file("empty.pdf")}; }, nullptr,
         {"Unable to combine PDFs\rempty.pdf is not a PDF file."}},
        {"words", [&] {
             pdf_test::write_file(dir.filePath("notes.pdf").toStdString(), "plain words, no PDF");
             return QList{pdf("a.pdf", 100, 1), QFileInfo(dir.filePath("notes.pdf"))};
         },
         nullptr, {"Unable to combine PDFs\rnotes.pdf is not a PDF file."}},
        {"a picture named .pdf", [&] {
             QFile photo(dir.filePath("photo.pdf"));
             photo.open(QIODevice::WriteOnly);
             photo.write(plain_jpeg(QSize(40, 30), 72));
             // Closed before the list is built, so that the picture's bytes are on disk when the
             // file is read.
             photo.close();
             return QList{pdf("a.pdf", 100, 1), QFileInfo(photo)};
         },
         nullptr, {"Unable to combine PDFs\rphoto.pdf is not a PDF file."}},
    };
    for (const auto& c : cases) {
        // Removes an output that is a file; the folder of the second case is beyond QFile::remove
        // and is cleared at the end of the loop.
        QFile::remove(dir.filePath("a_Combined.pdf"));
        answers.log->messages.clear();
        drop(c.files());
        if (c.box) click_box(c.box);
        press_combine();
        EXPECT_EQ(answers.log->messages, c.messages) << c.name;
        // A write that failed midway must not leave its .part file in the folder.
        for (const auto& name : files_in_folder()) EXPECT_FALSE(name.endsWith(".part")) << c.name;
        QDir(dir.filePath("a_Combined.pdf")).removeRecursively();
    }
}

// COMBINE on the folders a shop writes to that are no ordinary disk: a USB stick, a network share,
// a cloud drive, mounted through FUSE. Two PDFs of `folder` (under the test's folder) combined,
// then again over the first output: the output passes `qpdf --check` with every page each time,
// and the folder holds nothing else, hidden entries included.
class combine_on_a_stick : public combine_by_hand {
protected:
    // The folder must exist under the test's folder beforehand, since the fixtures are written
    // into it. The first round meets no output and the second meets the one just made, so writing
    // a new file and replacing an old one are both covered.
    void combine_twice(const QString& folder) {
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            answers.log->messages.clear();
            // Set anew in each round, so that the second, which finds a_Combined.pdf in place,
            // does not depend on what the first used up.
            answers.log->answers = {true};
            drop({pdf(folder + "/a.pdf", 100, 3), pdf(folder + "/b.pdf", 200, 4)});
            // An ASSERT inside press_combine leaves that helper alone; this wrapper ends the round
            // too, before an unfinished output is examined.
            ASSERT_NO_FATAL_FAILURE(press_combine());
            EXPECT_EQ(answers.log->messages, QStringList{"2 PDFs combined in a_Combined.pdf"});
            const std::string out = dir.filePath(folder + "/a_Combined.pdf").toStdString();
            EXPECT_TRUE(pdf_test::qpdf_check_clean(out));
            EXPECT_EQ(pdf_test::page_widths(out).size(), 7u);
            EXPECT_EQ(entries_in(dir.filePath(folder)), (QStringList{"a.pdf", "a_Combined.pdf", "b.pdf"}));
        }
    }
};

// A folder that makes no unnamed files, takes no rename that keeps its target and makes no second
// name of a file, as an exFAT stick or a cloud drive mounted through FUSE: the output is written,
// the first time and over the first.
TEST_F(combine_on_a_stick, the_output_is_written_where_unnamed_files_no_replace_renames_and_links_are_refused) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("stick"));
    // Has to be a named object: its effect is tied to its lifetime, and a temporary would be gone
    // before combine_twice starts.
    const folder_refusing_calls stick;
    combine_twice("stick");
}

// The same on a folder mounted through FUSE, as it is, and as an exFAT stick mounted so, which
// makes no second name of a file either.
TEST_F(combine_on_a_stick, the_output_is_written_on_a_folder_mounted_through_fuse) {
    const fuse_folder stick(dir.filePath("backing"), dir.filePath("stick"));
    // A machine where the mount cannot be made gives a reason here, and the test is skipped
    // instead of failing.
    if (!stick.why_not().isEmpty()) GTEST_SKIP() << stick.why_not().toStdString();
    ASSERT_NO_FATAL_FAILURE(combine_twice("stick"));
    // A new subfolder, so that the first round there again starts without an output.
    ASSERT_TRUE(QDir(dir.path()).mkpath("stick/exfat"));
    // Made after the first pass, which has to run on the mount as it is. It is also destroyed
    // before the mount, being declared later.
    const folder_refusing_calls exfat;
    combine_twice("stick/exfat");
}

}  // namespace

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <optional>
#include <thread>

#include "common/close_window.h"
#include "common/comma_locale.h"
#include "common/file_size_limit.h"
#include "common/earlier_folder_kept.h"
#include "common/folder_contents.h"
#include "common/folder_refusing_calls.h"
#include "common/fuse_folder.h"
#include "common/hot_folder.h"
#include "common/jpeg_fixtures.h"
#include "common/modal_driver.h"
#include "common/read_only_folder.h"
#include "common/recording_answerer.h"
#include "common/staging_run.h"
#include "jpegtools/jpeg_jpeg.h"
#include "jpegtools/jpeg_jpeg_job.h"
#include "jpegtools/jpegtools_windows.h"
#include "shared/module1.h"
#include "shared/module_windows.h"

namespace {

class jpeg_window : public ::testing::Test {
protected:
    void SetUp() override {
        Module1::pref_unit = "mm";
        Module1::files.clear();
        Module1::openwindows = {"jpeg_jpeg"};
        window = std::make_unique<jpeg_jpeg>();
        window->thread_timer()->setInterval(10);
    }

    QString add(const QString& name, const QByteArray& jpeg) {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        write_file(path, jpeg);
        return path;
    }
    QString text(int row, int column) const { return window->file_list()->item(row, column)->text(); }
    QStringList column_texts(int column) const {
        QStringList texts;
        for (int row = 0; row < window->file_list()->rowCount(); ++row) texts << text(row, column);
        return texts;
    }
    // Three small rows, taken by the file dialog's intake.
    void take_three() {
        QStringList paths;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) paths << add(name, plain_jpeg(QSize(60, 40), 100));
        window->take_chosen_files(paths);
    }
    // Lets the timer follow the job until the window is idle again.
    void wait_for_job_end() {
        QElapsedTimer clock;
        clock.start();
        while (window->job_running() && clock.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(window->job_running());
    }
    QString new_jpegs() const { return dir.filePath("New_Jpegs"); }
    QString native(const QString& name) const { return QDir::toNativeSeparators(dir.filePath(name)); }

    // The window on screen and active, as the user sees it, so that clicks reach it.
    void show_window() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Types the resolution into "Max. Resolution" as the user does.
    void type_max_res(const QString& ppi) {
        auto* field = child<QLineEdit>(window.get(), "max_res");
        field->selectAll();
        QTest::keyClicks(field, ppi);
        ASSERT_EQ(field->text(), ppi);
    }
    // Clicks "Convert JPEG to JPEG".
    void click_convert() { QTest::mouseClick(child<QPushButton>(window.get(), "action_button"), Qt::LeftButton); }
    // Clicks "Convert JPEG to JPEG" and lets the job run to its end.
    void convert() {
        click_convert();
        wait_for_job_end();
    }
    // A small picture and two large ones at 200 ppi, the large ones' JPEGs many times larger.
    void take_small_then_large() {
        window->take_chosen_files({add("Landscape_1.jpg", plain_jpeg(QSize(16, 16), 200)),
                                   add("Landscape_2.jpg", plain_jpeg(QSize(1600, 1200), 200)),
                                   add("Landscape_3.jpg", plain_jpeg(QSize(1600, 1200), 200))});
    }
    // The listed files converted once at 100 ppi into New_Jpegs, with a file of the user's beside
    // the JPEGs; what the folder holds then. The next run writes at 200 ppi.
    QMap<QString, QByteArray> earlier_set() {
        type_max_res("100");
        convert();
        write_file(QDir(new_jpegs()).filePath("notes.txt"), "the customer's notes");
        answers.log->messages.clear();
        answers.log->questions.clear();
        type_max_res("200");
        return contents_of(new_jpegs());
    }
    QStringList inputs_and(const QStringList& others) const {
        QStringList names = QStringList{"Landscape_1.jpg", "Landscape_2.jpg", "Landscape_3.jpg"} + others;
        names.sort();
        return names;
    }

    QTemporaryDir dir;
    scoped_answerer answers;
    std::unique_ptr<jpeg_jpeg> window;
};

}  // namespace

TEST_F(jpeg_window, opens_with_its_defaults_and_names) {
    Module1::pref_unit = "in";
    jpeg_jpeg fresh;
    EXPECT_EQ(fresh.objectName(), "jpeg_jpeg");
    EXPECT_EQ(fresh.windowTitle(), "JPEG to JPEG");
    EXPECT_EQ(fresh.max_res()->text(), "200");
    EXPECT_EQ(fresh.max_quality()->text(), "90");
    EXPECT_EQ(fresh.extend_image()->text(), "0");
    EXPECT_EQ(fresh.unit_label()->text(), "in");
    EXPECT_EQ(fresh.hor_ver()->currentText(), "Hor");
    EXPECT_EQ(fresh.update_frequency()->currentText(), "HIGH");
    EXPECT_FALSE(fresh.split_jpeg()->isChecked());
    EXPECT_FALSE(fresh.progress()->isVisibleTo(&fresh));
    EXPECT_EQ(fresh.file_list()->rowCount(), 0);
    EXPECT_FALSE(fresh.thread_timer()->isActive());
    for (const char* name : {"copyright_label", "help_button", "TabPanel1", "action_button", "progress",
                             "PushButton19", "PushButton4", "PushButton5", "file_list", "PushButton1",
                             "split_jpeg", "hor_ver", "margin_label3", "extend_image", "unit_label",
                             "GroupBox3", "Label43", "max_res", "Label45", "max_quality", "Canvas1",
                             "Label46", "update_frequency", "thread_timer", "write_zaduv", "write_zaduv_ver"})
        EXPECT_NE(fresh.findChild<QObject*>(name), nullptr) << name;
}

TEST_F(jpeg_window, the_notice_line_shows_the_program_notice_at_the_bottom_right) {
    const QString before = Module1::copyright;
    Module1::copyright = "(c) notice";
    jpeg_jpeg fresh;
    const QLabel* label = fresh.copyright_label();
    EXPECT_EQ(label->text(), "(c) notice");
    EXPECT_EQ(label->geometry(), QRect(705, 560, 141, 20));
    Module1::copyright = before;
}

TEST_F(jpeg_window, escape_in_a_field_keeps_the_window_open) {
    window->show();
    take_three();
    QTest::keyClick(window->max_res(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Module1::openwindows, QStringList{"jpeg_jpeg"});
    EXPECT_EQ(window->file_list()->rowCount(), 3);
}

TEST_F(jpeg_window, start_with_an_empty_list_asks_for_jpegs) {
    window->action_button_Action();
    EXPECT_EQ(answers.log->messages, QStringList{"Please select JPEGS to convert"});
    EXPECT_FALSE(window->job_running());
    EXPECT_FALSE(QFileInfo::exists(new_jpegs()));
}

TEST_F(jpeg_window, intake_measures_each_file_in_the_users_unit) {
    struct Case { const char* unit; QByteArray jpeg; QStringList cells; };
    const Case cases[] = {
        {"mm", plain_jpeg({600, 400}, 300), {"50.80", "33.87", "300", "1", "1", "", "50.80", "33.87", "300"}},
        {"cm", plain_jpeg({600, 400}, 300), {"5.08", "3.39", "300", "1", "1", "", "5.08", "3.39", "300"}},
        {"in", plain_jpeg({600, 400}, 300), {"2.00", "1.33", "300", "1", "1", "", "2.00", "1.33", "300"}},
        {"mm", plain_jpeg({720, 360}, 0), {"254.00", "127.00", "72", "1", "1", "", "254.00", "127.00", "72"}},
        {"in", exif_resolution_jpeg({600, 400}, 300), {"2.00", "1.33", "300", "1", "1", "", "2.00", "1.33", "300"}},
    };
    for (const Case& c : cases) {
        Module1::pref_unit = c.unit;
        const QString path = add("photo.jpg", c.jpeg);
        window->file_list()->setRowCount(0);   // as the button does before its dialog
        window->take_chosen_files({path});
        ASSERT_EQ(window->file_list()->rowCount(), 1);
        EXPECT_EQ(text(0, 0), "photo.jpg");
        QStringList cells;
        for (int column = 1; column <= 9; ++column) cells << text(0, column);
        EXPECT_EQ(cells, c.cells) << c.unit;
        EXPECT_EQ(text(0, 10), QDir::toNativeSeparators(path));
        ASSERT_EQ(Module1::files.size(), 1);
        EXPECT_EQ(Module1::files[0].absoluteFilePath(), path);
        EXPECT_EQ(window->parent_folder, dir.path());
        EXPECT_EQ(window->last_folder, dir.path());
    }
}

TEST_F(jpeg_window, folder_intake_takes_only_the_jpegs_lying_in_it) {
    add("pick/one.jpg", plain_jpeg(QSize(32, 32), 100));
    add("pick/two.JPEG", plain_jpeg(QSize(32, 32), 100));
    add("pick/notes.txt", "text");
    add("pick/inner/three.jpg", plain_jpeg(QSize(32, 32), 100));
    window->split_jpeg()->setChecked(true);
    window->take_folder(dir.filePath("pick"));
    EXPECT_EQ(column_texts(0), (QStringList{"one.jpg", "two.JPEG"}));
    EXPECT_EQ(column_texts(4), (QStringList{"2", "2"}));
    EXPECT_EQ(column_texts(5), (QStringList{"1,2", "3,4"}));
    EXPECT_EQ(window->total_pages, 4);
    EXPECT_TRUE(answers.log->messages.isEmpty());
    EXPECT_EQ(window->last_folder, dir.filePath("pick"));
    EXPECT_EQ(Module1::files.size(), 2);
}

TEST_F(jpeg_window, a_drop_adds_rows_and_ignores_what_is_not_a_jpeg) {
    take_three();
    const QString other = add("other/d.jpg", plain_jpeg(QSize(32, 32), 100));
    const QString notes = add("other/notes.txt", "text");
    const QString broken = add("other/broken.jpg", "not a picture");
    window->file_list_DropObject({notes, other, broken});
    EXPECT_EQ(answers.log->messages, (QStringList{"Ignoring file notes.txt", "Ignoring file broken.jpg"}));
    EXPECT_EQ(column_texts(0), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
    EXPECT_EQ(column_texts(5), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(Module1::files.size(), 4);
    EXPECT_EQ(Module1::files[3].absoluteFilePath(), other);
    EXPECT_EQ(window->parent_folder, dir.filePath("other"));
    EXPECT_EQ(window->last_folder, dir.path());
}

TEST_F(jpeg_window, split_box_sets_every_row_and_renumbers) {
    window->split_jpeg()->setChecked(true);   // empty list: nothing changes
    EXPECT_EQ(window->total_pages, 0);
    window->split_jpeg()->setChecked(false);
    take_three();
    window->split_jpeg()->setChecked(true);
    EXPECT_EQ(column_texts(4), (QStringList{"2", "2", "2"}));
    EXPECT_EQ(column_texts(5), (QStringList{"1,2", "3,4", "5,6"}));
    EXPECT_EQ(window->total_pages, 6);
    window->hor_ver()->setCurrentIndex(1);
    window->split_jpeg()->setChecked(false);
    EXPECT_EQ(column_texts(4), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(column_texts(5), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(window->total_pages, 3);
    EXPECT_EQ(window->hor_ver()->currentText(), "Ver");
}

TEST_F(jpeg_window, split_box_guesses_the_direction_from_the_first_two_rows) {
    struct Case { const char *w0, *w1, *h0, *h1, *before, *after; };
    const Case cases[] = {
        {"105.00", "210.00", "148.50", "100.00", "Ver", "Hor"},
        {"210.00", "297.00", "148.50", "297.00", "Hor", "Ver"},
        {"105.00", "210.00", "148.50", "297.00", "Ver", "Hor"},   // width is tested first
        {"210.00", "105.00", "297.00", "148.50", "Ver", "Ver"},   // half: no change
        {"209.97", "419.95", "100.00", "100.00", "Ver", "Ver"},   // not exactly double
    };
    take_three();
    for (const Case& c : cases) {
        window->split_jpeg()->setChecked(false);
        window->file_list()->item(0, 1)->setText(c.w0);
        window->file_list()->item(1, 1)->setText(c.w1);
        window->file_list()->item(0, 2)->setText(c.h0);
        window->file_list()->item(1, 2)->setText(c.h1);
        window->hor_ver()->setCurrentText(c.before);
        window->split_jpeg()->setChecked(true);
        EXPECT_EQ(window->hor_ver()->currentText(), c.after) << c.w0 << " " << c.w1;
    }
}

TEST_F(jpeg_window, editing_a_split_cell_renumbers_at_each_keystroke) {
    take_three();
    window->split_jpeg()->setChecked(true);
    window->file_list_CellClick(1, 4);
    auto* editor = qobject_cast<QLineEdit*>(window->file_list()->indexWidget(window->file_list()->model()->index(1, 4)));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "3");
    EXPECT_EQ(column_texts(5), (QStringList{"1,2", "3,4,5", "6,7"}));
    EXPECT_EQ(window->total_pages, 7);
    EXPECT_EQ(window->crow, 1);
    EXPECT_EQ(window->ccol, 4);
}

TEST_F(jpeg_window, only_split_while_ticked_and_rot_cells_open_for_editing) {
    take_three();
    struct Case { bool ticked; int column; bool opens; };
    const Case cases[] = {{false, 4, false}, {true, 4, true}, {false, 6, true}, {true, 0, false}, {true, 3, false}};
    for (const Case& c : cases) {
        window->split_jpeg()->setChecked(c.ticked);
        window->file_list_CellClick(2, c.column);
        QWidget* editor = window->file_list()->indexWidget(window->file_list()->model()->index(2, c.column));
        EXPECT_EQ(editor != nullptr, c.opens) << "column " << c.column << (c.ticked ? " ticked" : "");
        EXPECT_EQ(window->crow, 2);
        EXPECT_EQ(window->ccol, c.column);
        if (editor) QTest::keyClick(editor, Qt::Key_Return);   // ends the edit
        QApplication::processEvents();
    }
}

TEST_F(jpeg_window, x_removes_the_row_of_the_last_clicked_cell) {
    window->PushButton1_Action();   // empty list: nothing
    take_three();
    window->file_list()->item(1, 4)->setText("2");
    window->file_list_CellClick(1, 0);
    window->PushButton1_Action();
    EXPECT_EQ(column_texts(0), (QStringList{"a.jpg", "c.jpg"}));
    EXPECT_EQ(column_texts(5), (QStringList{"1", "2"}));
    EXPECT_EQ(Module1::files.size(), 2);
    EXPECT_EQ(Module1::files[1].fileName(), "c.jpg");
    window->PushButton1_Action();   // the row that moved up
    EXPECT_EQ(column_texts(0), QStringList{"a.jpg"});
    window->PushButton1_Action();   // crow 1 is past the end now
    EXPECT_EQ(column_texts(0), QStringList{"a.jpg"});
    window->PushButton5_Action();
    EXPECT_EQ(window->file_list()->rowCount(), 0);
    EXPECT_TRUE(Module1::files.isEmpty());
}

TEST_F(jpeg_window, extend_image_converts_a_typed_unit) {
    window->extend_image()->setText("1in");
    EXPECT_EQ(window->extend_image()->text(), "25.40");
}

// The overlap typed with a decimal comma, as print shops in comma-decimal countries type it, is
// read with its fraction.
TEST_F(jpeg_window, extend_image_reads_a_typed_decimal_comma) {
    const comma_decimal_locale german;
    ASSERT_TRUE(german.ready());
    for (const auto& [typed, shown] : {std::pair{"2,5", "2.5"}, std::pair{"0,5cm", "5.00"}}) {
        window->extend_image()->selectAll();
        QTest::keyClicks(window->extend_image(), typed);
        EXPECT_EQ(window->extend_image()->text(), shown) << typed;
    }
}

TEST_F(jpeg_window, a_job_runs_on_the_worker_and_reports_what_it_wrote) {
    window->take_chosen_files({add("a.jpg", oriented_jpeg(QSize(64, 48), 6, 200)),
                               add("b.jpg", plain_jpeg(QSize(64, 48), 100)),
                               add("c.jpg", plain_jpeg(QSize(64, 48), 200))});
    window->file_list()->item(0, 4)->setText("2");
    window->file_list()->item(1, 6)->setText("90");
    window->max_res()->setText("200.9");
    window->action_button_Action();
    ASSERT_TRUE(window->job_running());
    EXPECT_FALSE(window->action_button()->isEnabled());
    EXPECT_FALSE(window->PushButton5()->isEnabled());
    EXPECT_TRUE(window->progress()->isEnabled());   // the bar stays live over the disabled button
    window->PushButton5_Action();   // refused while the job runs
    EXPECT_EQ(window->file_list()->rowCount(), 3);
    EXPECT_EQ(window->snapshot.m_max_res, 200);
    EXPECT_EQ(window->snapshot.m_parts, (QList<int>{2, 1, 1}));
    EXPECT_EQ(window->snapshot.m_rot, (QList<int>{0, 90, 0}));

    wait_for_job_end();
    EXPECT_EQ(answers.log->messages, QStringList{"4 New Jpegs saved in New_Jpegs folder"});
    EXPECT_TRUE(answers.log->questions.isEmpty());
    EXPECT_EQ(QDir(new_jpegs()).entryList(QDir::Files), (QStringList{"a_1.jpg", "a_2.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(gm_identify(QDir(new_jpegs()).filePath("b.jpg"), "%w %h"), "96 128");   // doubled, turned
    EXPECT_FALSE(window->progress()->isVisibleTo(window.get()));
    EXPECT_FALSE(window->thread_timer()->isActive());
    EXPECT_TRUE(window->action_button()->isEnabled());
}

TEST_F(jpeg_window, existing_new_jpegs_is_replaced_only_on_yes) {
    window->take_chosen_files({add("a.jpg", plain_jpeg(QSize(32, 32), 100))});
    const QString keep = add("New_Jpegs/keep.txt", "mine");
    answers.log->answers = {false};
    window->action_button_Action();
    wait_for_job_end();
    EXPECT_EQ(answers.log->questions, QStringList{"Over write " + QDir::toNativeSeparators(new_jpegs()) + " ?"});
    EXPECT_TRUE(answers.log->messages.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(keep));

    answers.log->answers = {true};
    window->action_button_Action();
    wait_for_job_end();
    EXPECT_FALSE(QFileInfo::exists(keep));
    EXPECT_EQ(QDir(new_jpegs()).entryList(QDir::Files), QStringList{"a.jpg"});
}

TEST_F(jpeg_window, refused_starts_touch_nothing) {
    struct Case { const char* why; QString input; const char* max_res; const char* message_start; };
    const QString inside = add("New_Jpegs/in.jpg", plain_jpeg(QSize(32, 32), 100));
    const Case cases[] = {
        {"input inside New_Jpegs", inside, "200", "in.jpg lies in "},
        {"resolution without a number", add("a.jpg", plain_jpeg(QSize(32, 32), 100)), "abc",
         "Max. Resolution must be from 1 to 2400"},
    };
    for (const Case& c : cases) {
        answers.log->messages.clear();
        window->take_chosen_files({c.input});
        window->parent_folder = dir.path();   // New_Jpegs beside the first intake
        window->max_res()->setText(c.max_res);
        window->action_button_Action();
        ASSERT_EQ(answers.log->messages.size(), 1) << c.why;
        EXPECT_TRUE(answers.log->messages[0].startsWith(c.message_start)) << answers.log->messages[0].toStdString();
        EXPECT_TRUE(answers.log->questions.isEmpty()) << c.why;
        EXPECT_FALSE(window->job_running()) << c.why;
        EXPECT_TRUE(QFileInfo::exists(inside)) << c.why;
    }
}

TEST_F(jpeg_window, rows_without_an_output_folder_do_not_start) {
    take_three();
    window->file_list_DropObject({add("notes.txt", "text")});
    ASSERT_EQ(window->file_list()->rowCount(), 3);
    answers.log->messages.clear();
    window->action_button_Action();
    EXPECT_EQ(answers.log->messages, QStringList{"No folder for New_Jpegs. Please select the JPEGS to convert again."});
    EXPECT_FALSE(window->job_running());
}

// A first run stopped by the close leaves no New_Jpegs at all: the files it wrote would look like
// a whole set.
TEST_F(jpeg_window, closing_during_a_first_job_leaves_no_new_jpegs) {
    QStringList paths;
    for (int i = 1; i <= 6; ++i) paths << add(QString("p%1.jpg").arg(i), plain_jpeg(QSize(2000, 1500), 200));
    window->take_chosen_files(paths);
    QSemaphore second_file_begun;
    jpeg_jpeg::on_file_begun = [&](int file_number) {
        if (file_number != 2) return;
        window->write_zaduv()->cancel();
        second_file_begun.release();
    };
    window->action_button_Action();
    ASSERT_TRUE(window->job_running());
    ASSERT_TRUE(second_file_begun.tryAcquire(1, 60000));
    window->close();
    jpeg_jpeg::on_file_begun = nullptr;
    EXPECT_FALSE(window->job_running());
    EXPECT_TRUE(Module1::openwindows.isEmpty());
    EXPECT_TRUE(answers.log->messages.isEmpty());
    EXPECT_EQ(entries_in(dir.path()), (QStringList{"p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg", "p6.jpg"}));
}

// The user clicks and drops while the job asks about New_Jpegs: the job converts what was listed
// when it started, and the list stays as it was.
TEST_F(jpeg_window, clicks_and_drops_during_the_question_change_nothing) {
    take_three();
    add("New_Jpegs/old.jpg", plain_jpeg(QSize(32, 32), 100));
    const QString late = add("late/d.jpg", plain_jpeg(QSize(32, 32), 100));
    QStringList rows_seen;
    answers.log->before_answer = [&] {
        window->file_list_DropObject({late});
        QTest::mouseClick(window->PushButton5(), Qt::LeftButton);
        window->PushButton5_Action();
        window->file_list_CellClick(0, 0);
        window->PushButton1_Action();
        QTest::mouseClick(window->split_jpeg(), Qt::LeftButton);
        rows_seen = column_texts(0);
    };
    window->action_button_Action();
    wait_for_job_end();
    EXPECT_EQ(answers.log->questions.size(), 1);
    EXPECT_EQ(rows_seen, (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(column_texts(0), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(Module1::files.size(), 3);
    EXPECT_EQ(QDir(new_jpegs()).entryList(QDir::Files), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(answers.log->messages, QStringList{"3 New Jpegs saved in New_Jpegs folder"});
}

TEST(jpeg_jpeg_registry, the_launcher_opens_the_single_window) {
    register_jpeg_jpeg_window();
    const module_opener open = registered_module_window("jpeg_jpeg");
    ASSERT_TRUE(open);
    QWidget* first = open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "jpeg_jpeg");
    EXPECT_EQ(open(), first);
    delete first;
    QWidget* again = open();
    EXPECT_NE(again, nullptr);
    delete again;
    register_module_window("jpeg_jpeg", {});
}

// A file named New_Jpegs, a link to one, an empty one or a link to no folder takes no JPEGs: the
// start stops, without a question first, with the folder's name and why; the file stays byte for
// byte.
TEST_F(jpeg_window, a_file_named_new_jpegs_stops_the_start) {
    window->take_chosen_files({add("a.jpg", plain_jpeg(QSize(32, 32), 100))});
    for (const not_a_folder_case& c : not_a_folder_cases) {
        const QString file = c.link_to ? dir.filePath(c.link_to) : new_jpegs();
        if (!c.leads_nowhere) add(c.link_to ? c.link_to : "New_Jpegs", c.bytes);
        if (c.link_to) {
            ASSERT_TRUE(QFile::link(c.link_to, new_jpegs()));
        }
        const QMap<QString, QByteArray> before = contents_of(dir.path());
        answers.log->questions.clear();
        answers.log->messages.clear();
        window->action_button_Action();
        wait_for_job_end();
        EXPECT_TRUE(answers.log->questions.isEmpty()) << c.why;
        // One failure, one message: the folder, then why.
        EXPECT_EQ(answers.log->messages,
                  QStringList{not_a_folder_message(c, native("New_Jpegs"), native(c.link_to ? c.link_to : ""))})
            << c.why;
        EXPECT_EQ(contents_of(dir.path()), before) << c.why;
        QFile::remove(new_jpegs());
        QFile::remove(file);
    }
}

// A New_Jpegs that leads to the folder of the photos themselves would take JPEGs in place of the
// photos: the start stops and says so, and nothing in the folder changes.
TEST_F(jpeg_window, a_new_jpegs_leading_to_the_photos_folder_stops_the_start) {
    take_three();
    ASSERT_TRUE(QFile::link(".", new_jpegs()));
    const QMap<QString, QByteArray> before = contents_of(dir.path());
    window->action_button_Action();
    wait_for_job_end();
    EXPECT_TRUE(answers.log->questions.isEmpty());
    EXPECT_EQ(answers.log->messages, QStringList{"New_Jpegs leads to the folder of the photos"});
    EXPECT_EQ(contents_of(dir.path()), before);
}

// Bytes that hold the small picture's JPEG but not a large one's: a disk that fills up halfway.
constexpr rlim_t halfway_full_disk = 1500;

// "Yes" to "Over write ... ?" replaces the earlier New_Jpegs only once every new JPEG is written:
// a disk that fills up after the first leaves the earlier set byte for byte, takes the new file
// away and says so; a run that writes every file then replaces the folder wholly. Nothing is left
// beside it either way.
TEST_F(jpeg_window, a_full_disk_keeps_the_earlier_new_jpegs) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    take_small_then_large();
    const QMap<QString, QByteArray> earlier = earlier_set();
    ASSERT_EQ(earlier.keys(), (QStringList{"Landscape_1.jpg", "Landscape_2.jpg", "Landscape_3.jpg", "notes.txt"}));
    {
        file_size_limit disk;
        disk.set(halfway_full_disk);
        convert();
    }
    EXPECT_EQ(answers.log->questions, QStringList{"Over write " + native("New_Jpegs") + " ?"});
    EXPECT_EQ(contents_of(new_jpegs()), earlier);
    EXPECT_EQ(entries_in(dir.path()), inputs_and({"New_Jpegs"}));
    EXPECT_EQ(answers.log->messages,
              QStringList{"0 New Jpegs saved in New_Jpegs folder\nUnable to convert Landscape_2.jpg, Landscape_3.jpg\n"
                          "Landscape_2.jpg : File too large\nLandscape_3.jpg : File too large\n"
                          "The earlier JPEG files in " + native("New_Jpegs") + " were kept."});

    answers.log->messages.clear();
    convert();
    EXPECT_EQ(entries_in(new_jpegs()), (QStringList{"Landscape_1.jpg", "Landscape_2.jpg", "Landscape_3.jpg"}));
    EXPECT_EQ(gm_identify(QDir(new_jpegs()).filePath("Landscape_3.jpg"), "%w %h"), "1600 1200");
    EXPECT_EQ(entries_in(dir.path()), inputs_and({"New_Jpegs"}));
    EXPECT_EQ(answers.log->messages, QStringList{"3 New Jpegs saved in New_Jpegs folder"});
}

// A parent folder that takes no new folder (a read-only share) cannot hold the new JPEGs beside
// the earlier ones: the earlier set stays as it was and the message says so.
TEST_F(jpeg_window, a_parent_folder_that_takes_nothing_keeps_the_earlier_new_jpegs) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    take_small_then_large();
    const QMap<QString, QByteArray> earlier = earlier_set();
    {
        const read_only_folder parent(dir.path());
        if (!parent.holds()) GTEST_SKIP() << "no folder here can be made read-only";
        convert();
    }
    EXPECT_EQ(answers.log->questions, QStringList{"Over write " + native("New_Jpegs") + " ?"});
    EXPECT_EQ(contents_of(new_jpegs()), earlier);
    EXPECT_EQ(entries_in(dir.path()), inputs_and({"New_Jpegs"}));
    expect_replacing_refused_and_earlier_kept(answers.log->messages, native("New_Jpegs"));
}

// A job stopped at its second file keeps the earlier set byte for byte and says so; the files
// written before the stop go.
TEST_F(jpeg_window, a_cancelled_run_keeps_the_earlier_new_jpegs) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    take_small_then_large();
    const QMap<QString, QByteArray> earlier = earlier_set();
    jpeg_jpeg::on_file_begun = [this](int file_number) {
        if (file_number == 2) window->write_zaduv()->cancel();
    };
    convert();
    jpeg_jpeg::on_file_begun = nullptr;
    EXPECT_EQ(contents_of(new_jpegs()), earlier);
    EXPECT_EQ(entries_in(dir.path()), inputs_and({"New_Jpegs"}));
    EXPECT_EQ(answers.log->messages, QStringList{"0 New Jpegs saved in New_Jpegs folder\nThe earlier JPEG files in " +
                                                 native("New_Jpegs") + " were kept."});
}

// Closing the window while the new JPEGs are written stops the job: the earlier set stays as it
// was and nothing of the new run is left. The job waits at its second file until the close has
// asked it to stop, so the close, not the end of the job, comes first.
TEST_F(jpeg_window, closing_the_window_keeps_the_earlier_new_jpegs) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    take_small_then_large();
    const QMap<QString, QByteArray> earlier = earlier_set();
    const std::function<bool()> stopped = window->write_zaduv()->stop_requested();
    QSemaphore second_file_begun;
    bool written_beside = false;
    jpeg_jpeg::on_file_begun = [&](int file_number) {
        if (file_number != 2) return;
        written_beside = !QDir(dir.path()).entryList({".New_Jpegs-*"}, QDir::Dirs | QDir::Hidden).isEmpty();
        second_file_begun.release();
        while (!stopped()) std::this_thread::yield();
    };
    click_convert();
    // The question about New_Jpegs is answered on this thread meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second_file_begun.tryAcquire(); }, 60000));
    window->close();
    jpeg_jpeg::on_file_begun = nullptr;
    EXPECT_TRUE(written_beside);
    EXPECT_FALSE(window->job_running());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(Module1::openwindows.isEmpty());
    EXPECT_TRUE(answers.log->messages.isEmpty());
    EXPECT_EQ(contents_of(new_jpegs()), earlier);
    EXPECT_EQ(entries_in(dir.path()), inputs_and({"New_Jpegs"}));
}

// A New_Jpegs that is a link to a shop's hot folder is filled in place, whether the link names it
// by its whole path or from where the link lies, and when the hot folder's parent takes no new
// entry: the folder itself (inode, owner, group, set-group-id mode) and the shop's files stay as
// they were, an earlier JPEG of a listed file gives way to the new one, and nothing hidden is left
// beside them.
TEST_F(jpeg_window, a_linked_new_jpegs_is_filled_in_place) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    take_small_then_large();
    for (const linked_folder_case& c : linked_folder_cases) {
        const QString hot = dir.filePath("hot/rip");
        add("hot/rip/Landscape_2.jpg", "the earlier Landscape_2");
        add("hot/rip/old.jpg", plain_jpeg(QSize(32, 32), 100));
        add("hot/rip/notes.txt", "the customer's notes");
        ASSERT_TRUE(share_with_group(hot)) << c.why;
        const QMap<QString, QByteArray> shops = contents_of(hot);
        const folder_identity identity = identity_of(hot);
        const std::filesystem::path target = link_to_hot_folder(c, hot, "hot/rip", new_jpegs());
        answers.log->questions.clear();
        answers.log->messages.clear();
        {
            std::optional<read_only_folder> parent;
            if (c.parent_read_only) parent.emplace(dir.filePath("hot"));
            if (parent && !parent->holds()) GTEST_SKIP() << "no folder here can be made read-only";
            convert();
        }
        EXPECT_EQ(answers.log->questions,
                  QStringList{"Over write the JPEGs of the listed photos in " +
                              QDir::toNativeSeparators(QFileInfo(hot).canonicalFilePath()) +
                              " ?\nEverything else there stays."})
            << c.why;
        EXPECT_EQ(answers.log->messages, QStringList{"3 New Jpegs saved in New_Jpegs folder"}) << c.why;
        ASSERT_TRUE(QFileInfo(new_jpegs()).isSymLink()) << c.why;
        EXPECT_EQ(std::filesystem::read_symlink(new_jpegs().toStdString()), target) << c.why;
        EXPECT_TRUE(identity_of(hot) == identity) << c.why;
        EXPECT_EQ(entries_in(hot),
                  (QStringList{"Landscape_1.jpg", "Landscape_2.jpg", "Landscape_3.jpg", "notes.txt", "old.jpg"}))
            << c.why;
        EXPECT_EQ(gm_identify(hot + "/Landscape_2.jpg", "%w %h"), "1600 1200") << c.why;
        for (const char* name : {"notes.txt", "old.jpg"})
            EXPECT_EQ(bytes_of(hot + "/" + name), shops.value(name)) << c.why << " " << name;
        EXPECT_EQ(entries_in(dir.filePath("hot")), QStringList{"rip"}) << c.why;
        EXPECT_EQ(entries_in(dir.path()), inputs_and({"New_Jpegs", "hot"})) << c.why;
        QFile::remove(new_jpegs());
        QDir(dir.filePath("hot")).removeRecursively();
    }
}

// What a run killed while writing into a linked New_Jpegs left there, the hidden temporary of a
// listed file's JPEG, goes with the next run; the hidden files of other programs and of other
// photos' JPEGs stay byte for byte, even of a process that has ended.
TEST_F(jpeg_window, a_linked_new_jpegs_loses_only_what_a_killed_run_of_its_jpegs_left) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    take_small_then_large();
    const QString hot = dir.filePath("hot/rip");
    const qint64 killed = ended_process();
    ASSERT_GT(killed, 0);
    const QString pid = QString::number(killed);
    add("hot/rip/.Landscape_2.jpg." + pid + ".4.part", "a JPEG cut short by a kill");
    const QMap<QString, QByteArray> others{
        {".notes.2024.12.part", "the user's notes"},
        {".budget.xlsx." + pid + ".3.part", "a spreadsheet's save cut short"},
        {".IMG_0001.CR2." + pid + ".2.part", "a camera file's copy cut short"},
        {".Portrait_1.jpg." + pid + ".5.part", "another photo's JPEG"},
        {"notes.txt", "the customer's notes"},
    };
    for (auto other = others.begin(); other != others.end(); ++other) add("hot/rip/" + other.key(), other.value());
    ASSERT_TRUE(QFile::link(hot, new_jpegs()));
    convert();
    EXPECT_EQ(answers.log->messages, QStringList{"3 New Jpegs saved in New_Jpegs folder"});
    QStringList expected = others.keys() + QStringList{"Landscape_1.jpg", "Landscape_2.jpg", "Landscape_3.jpg"};
    expected.sort();
    EXPECT_EQ(entries_in(hot), expected);
    for (auto other = others.begin(); other != others.end(); ++other)
        EXPECT_EQ(bytes_of(hot + "/" + other.key()), other.value()) << other.key().toStdString();
    EXPECT_EQ(gm_identify(hot + "/Landscape_2.jpg", "%w %h"), "1600 1200");
}

// A long list behind one slow photo: a file is begun no more than a few files per worker past the
// first one not yet written, so the files encoded and waiting for their turn, and the memory they
// hold, stay as few whatever the length of the list. Each file, as it is begun, finds the file that
// many places before it written into the linked New_Jpegs, which takes the files as they are written.
TEST_F(jpeg_window, a_file_is_begun_no_further_ahead_of_the_first_one_not_yet_written) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    QStringList paths{add("photo_00.jpg", plain_jpeg(QSize(6000, 4000), 200))};
    for (int n = 1; n <= 60; ++n) paths << add(QString("photo_%1.jpg").arg(n, 2, 10, QChar('0')), plain_jpeg(QSize(16, 16), 200));
    window->take_chosen_files(paths);
    const QString hot = dir.filePath("hot");
    ASSERT_TRUE(QDir().mkpath(hot));
    ASSERT_TRUE(QFile::link(hot, new_jpegs()));
    jpeg_jpeg_settings settings;
    QList<QFileInfo> files;
    for (const QString& path : paths) {
        files << QFileInfo(path);
        settings.m_res << 200;
        settings.m_parts << 1;
    }
    const int ahead = jpeg_jpeg_job(settings, files).workers() * jpeg_jpeg_job::files_ahead_per_worker;
    if (ahead >= paths.size() - 1) GTEST_SKIP() << "so many workers here that every file may be begun at once";
    QStringList begun_too_early;
    jpeg_jpeg::on_file_begun = [&](int file_number) {
        const int written_by_then = file_number - 1 - ahead;
        if (written_by_then >= 0 && !QFileInfo::exists(hot + QFileInfo(paths[written_by_then]).fileName().prepend('/')))
            begun_too_early << QString::number(file_number);
    };
    const auto no_hook = qScopeGuard([] { jpeg_jpeg::on_file_begun = nullptr; });
    convert();
    EXPECT_TRUE(begun_too_early.isEmpty()) << begun_too_early.join(' ').toStdString();
    EXPECT_EQ(answers.log->messages, QStringList{"61 New Jpegs saved in New_Jpegs folder"});
    EXPECT_EQ(entries_in(hot).size(), 61);
    EXPECT_EQ(gm_identify(hot + "/photo_00.jpg", "%w %h"), "6000 4000");
}

// A New_Jpegs link whose folder is not there (a share not mounted) takes no JPEGs: the start
// stops with a message that names the missing folder, the link stays, and nothing is made.
TEST_F(jpeg_window, a_new_jpegs_link_whose_folder_is_not_there_stops_the_start) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    take_small_then_large();
    const QString share = dir.filePath("share/hot");
    ASSERT_TRUE(QFile::link(share, new_jpegs()));
    convert();
    EXPECT_EQ(answers.log->messages,
              QStringList{"Unable to reach " + native("New_Jpegs") + "\nThe folder it links to is not there: " +
                          QDir::toNativeSeparators(share)});
    ASSERT_TRUE(QFileInfo(new_jpegs()).isSymLink());
    EXPECT_EQ(QFileInfo(new_jpegs()).symLinkTarget(), share);
    EXPECT_EQ(entries_in(dir.path()), inputs_and({"New_Jpegs"}));
}

// A run ended by a crash leaves its hidden folder beside New_Jpegs; the next run for the same
// folder deletes it, and leaves alone a folder of the user's that only looks like one.
TEST_F(jpeg_window, a_hidden_folder_left_by_a_crashed_run_goes_with_the_next_run) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    take_small_then_large();
    const QString crashed = crashed_staging_run(new_jpegs());
    ASSERT_FALSE(crashed.isEmpty());
    ASSERT_TRUE(entries_in(crashed).contains("page_1.jpg"));
    const QString look_alike = add(".New_Jpegs-abc123/mine.jpg", plain_jpeg(QSize(32, 32), 100));
    const QMap<QString, QByteArray> users = contents_of(QFileInfo(look_alike).absolutePath());
    convert();
    EXPECT_EQ(answers.log->messages, QStringList{"3 New Jpegs saved in New_Jpegs folder"});
    EXPECT_FALSE(QFileInfo::exists(crashed));
    EXPECT_EQ(contents_of(QFileInfo(look_alike).absolutePath()), users);
    EXPECT_EQ(entries_in(dir.path()), inputs_and({".New_Jpegs-abc123", "New_Jpegs"}));
    EXPECT_EQ(entries_in(new_jpegs()), (QStringList{"Landscape_1.jpg", "Landscape_2.jpg", "Landscape_3.jpg"}));
}

namespace {

// JPEG to JPEG on the folders a shop writes to that are no ordinary disk: a USB stick, a network
// share, a cloud drive, mounted through FUSE.
class jpeg_on_a_stick : public jpeg_window {
protected:
    // Three photos of `folder` converted into its New_Jpegs at 100 ppi, then again at 200 ppi over
    // the first set after "Yes": every JPEG is written each time, read back by GraphicsMagick, and
    // the folders hold nothing else, hidden entries included.
    void convert_twice_into_new_jpegs(const QString& folder) {
        QTest::mouseClick(window->PushButton5(), Qt::LeftButton);  // "NEW": an empty list
        QStringList photos;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            photos << folder + "/" + name;
            write_file(photos.back(), plain_jpeg(QSize(60, 40), 100));
        }
        window->take_chosen_files(photos);
        const QStringList jpegs{"a.jpg", "b.jpg", "c.jpg"};
        for (const QString ppi : {"100", "200"}) {
            SCOPED_TRACE(ppi.toStdString());
            ASSERT_NO_FATAL_FAILURE(type_max_res(ppi));
            answers.log->questions.clear();
            answers.log->messages.clear();
            answers.log->answers = {true};
            ASSERT_NO_FATAL_FAILURE(convert());
            EXPECT_EQ(answers.log->messages, QStringList{"3 New Jpegs saved in New_Jpegs folder"});
            EXPECT_EQ(answers.log->questions.size(), ppi == "100" ? 0 : 1);
            EXPECT_EQ(entries_in(folder), QStringList({"New_Jpegs"}) + jpegs);
            EXPECT_EQ(entries_in(folder + "/New_Jpegs"), jpegs);
            for (const QString& jpeg : jpegs)
                EXPECT_EQ(gm_identify(folder + "/New_Jpegs/" + jpeg, "%w %h"), ppi == "100" ? "60 40" : "120 80")
                    << jpeg.toStdString();
        }
    }
};

// A folder that makes no unnamed files, takes no rename that keeps its target and makes no second
// name of a file, as an exFAT stick or a cloud drive mounted through FUSE: every JPEG is written,
// the first time and over the first set.
TEST_F(jpeg_on_a_stick, new_jpegs_are_written_where_unnamed_files_no_replace_renames_and_links_are_refused) {
    ASSERT_NO_FATAL_FAILURE(show_window());
    const folder_refusing_calls stick;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("stick")));
    convert_twice_into_new_jpegs(dir.filePath("stick"));
}

// The same on a folder mounted through FUSE, as it is, and as an exFAT stick mounted so, which
// makes no second name of a file either.
TEST_F(jpeg_on_a_stick, new_jpegs_are_written_on_a_folder_mounted_through_fuse) {
    const fuse_folder stick(dir.filePath("backing"), dir.filePath("stick"));
    if (!stick.why_not().isEmpty()) GTEST_SKIP() << stick.why_not().toStdString();
    ASSERT_NO_FATAL_FAILURE(show_window());
    ASSERT_NO_FATAL_FAILURE(convert_twice_into_new_jpegs(dir.filePath("stick")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("stick/exfat")));
    const folder_refusing_calls exfat;
    convert_twice_into_new_jpegs(dir.filePath("stick/exfat"));
}

// No JPEG is taken by the clean-up of runs on another machine sweeping a linked New_Jpegs, filled
// in place, on a folder mounted through FUSE, where a lock holds one name only.
TEST_F(jpeg_on_a_stick, a_clean_up_sweeping_from_another_machine_takes_no_jpeg_of_a_fuse_folder) {
    const fuse_folder share(dir.filePath("backing"), dir.filePath("share"));
    if (!share.why_not().isEmpty()) GTEST_SKIP() << share.why_not().toStdString();
    ASSERT_NO_FATAL_FAILURE(show_window());
    QStringList photos, names;
    for (int n = 1; n <= 40; ++n) {
        names << QString("photo_%1.jpg").arg(n, 2, 10, QChar('0'));
        photos << add(names.back(), plain_jpeg(QSize(400, 300), 200));
    }
    window->take_chosen_files(photos);
    const QString hot = dir.filePath("share/rip");
    ASSERT_TRUE(QDir().mkpath(hot));
    ASSERT_TRUE(QFile::link(hot, new_jpegs()));
    clean_up_sweeping_from_another_machine clean_up(hot, names);
    if (!clean_up.sweeping()) GTEST_SKIP() << "no process-number space of its own could be made here";
    convert();
    EXPECT_TRUE(clean_up.stop());
    EXPECT_EQ(answers.log->messages, QStringList{"40 New Jpegs saved in New_Jpegs folder"});
    EXPECT_EQ(entries_in(hot), names);
    for (const QString& name : names) EXPECT_EQ(gm_identify(hot + "/" + name, "%w %h"), "400 300") << name.toStdString();
}

}  // namespace

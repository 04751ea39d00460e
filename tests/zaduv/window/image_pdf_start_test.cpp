// The album job start in its window: the questions and their answers, the album-name dialog,
// the description variables, the locked inputs and the job's inputs taken from the window.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "album_window_fixture.h"
#include "description_editor_typing.h"
#include "table_clicks.h"
#include "common/comma_locale.h"
#include "common/jpeg_fixtures.h"
#include "common/modal_driver.h"
#include "common/qt_print.h"
#include "widgets/job_runner.h"
#include "zaduv/model/album_intake.h"
#include "zaduv/window/album_job_from_window.h"
#include "zaduv/model/album_pages.h"
#include "zaduv/window/list_cells.h"

namespace {

QByteArray bytes_of(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class album_job_start_window : public album_window {
protected:
    void SetUp() override {
        album_window::SetUp();
        for (QLineEdit* field : {window->sh_wd(), window->sh_ht(), window->rows(), window->columns(),
                                 window->desc(), window->dp_textf(), window->dp_textb()})
            field->clear();
        window->duplex()->setChecked(false);
    }
    // Image rows as the intake leaves them, each with its input file, and the pages numbered.
    void add_images(const QStringList& names) {
        QTableWidget* list = window->file_list();
        for (const QString& name : names) {
            const int row = list->rowCount();
            list->insertRow(row);
            const QStringList cells = {name, "200.00", "150.00", "300", "1", "", "200.00", "150.00", "300",
                                       "/photos/" + name, ""};
            for (int column = 0; column < cells.size(); ++column) set_cell(list, row, column, cells[column]);
            Module1::files << QFileInfo("/photos/" + name);
        }
        // The album goes where an intake would send it; without a folder it is refused at once.
        window->data.default_folder = folder();
        window->show_pages();
    }
    void add_pages(int count) {
        QStringList names;
        for (int page = 1; page <= count; ++page) names << QString("p%1.jpg").arg(page);
        add_images(names);
    }
    // Saved by substrate with the substrates "Gloss" and "Silk", the pages' substrates as given.
    void save_by_substrate(const QStringList& page_substrates) {
        window->substrate_list()->setRowCount(2);
        set_cell(window->substrate_list(), 0, 0, "Gloss");
        set_cell(window->substrate_list(), 1, 0, "Silk");
        window->data.paper = {"Gloss", "Silk"};
        window->separate_substrate()->setChecked(true);
        for (int row = 0; row < page_substrates.size(); ++row) set_cell(window->var_list(), row, 2, page_substrates[row]);
    }
    void mark_warning(int row) { set_row_style(window->file_list(), row, true, std::nullopt); }
    // The start ends with the album-name dialog's "CANCEL", which starts no job.
    void cancel_the_album_name() {
        window->combine_jpegs()->setChecked(true);
        when_dialog_shown("get_zaduv_name", [this](QDialog* dialog) {
            ++name_dialogs;
            dialog->findChild<QPushButton*>("PushButton2")->click();
        });
    }
    void expect_no_job_and_inputs_back() {
        EXPECT_TRUE(window->action_button()->isEnabled());
        EXPECT_TRUE(window->file_list()->isEnabled());
        EXPECT_TRUE(window->progress()->isHidden());
        EXPECT_FALSE(window->thread_timer()->isActive());
    }
    // Presses the action button of an album named after its first image, whose description
    // variables are filled, and returns once the job's end has been shown.
    void run_job() {
        QSignalSpy idle(runner(), &job_runner::idle);
        window->action_button()->click();
        ASSERT_TRUE(runner()->busy()) << "no job started: " << answers.log->messages.join('\n').toStdString();
        ASSERT_TRUE(idle.wait(60000));
    }
    job_runner* runner() const { return window->findChild<job_runner*>(); }
    // Pictures of 600 x 300 pixels at 150 ppi taken in as the file dialog does, for album pages
    // of 100 x 50 mm, a picture a page. The album size given to an empty list ticks "Check
    // Sizes" and "Split Images": both are cleared after it, so that no picture is split unmeasured.
    void take_in_pictures(int count) {
        window->alb_wd()->setText("100");
        window->alb_ht()->setText("50");
        window->check_size()->setChecked(false);
        window->split_jpeg()->setChecked(false);
        QStringList paths;
        for (int k = 1; k <= count; ++k) {
            paths << folder() + QString("/p%1.jpg").arg(k);
            write_file(paths.back(), plain_jpeg({600, 300}, 150));
        }
        window->take_in_images(paths, image_pdf::intake_mode::replace);
    }
    void name_album(const QString& name) {
        window->combine_jpegs()->setChecked(true);
        when_dialog_shown("get_zaduv_name", [name](QDialog* dialog) {
            dialog->findChild<QLineEdit*>("zaduv_name")->setText(name);
            dialog->findChild<QPushButton*>("PushButton1")->click();
        });
    }
    QString output(const QString& name) const { return folder() + "/" + name; }
    int name_dialogs = 0;
};

TEST_F(album_job_start_window, warnings_are_counted_and_no_ends_the_start) {
    add_pages(3);
    mark_warning(0);
    mark_warning(2);
    answers.log->answers = {false};
    window->action_button()->click();
    EXPECT_EQ(answers.log->questions, QStringList{"There are 2 warnings. Proceed ?"});
    EXPECT_TRUE(answers.log->messages.isEmpty());
    expect_no_job_and_inputs_back();
}

TEST_F(album_job_start_window, yes_to_the_warning_goes_on_to_the_album_name) {
    add_pages(2);
    mark_warning(1);
    cancel_the_album_name();
    window->action_button()->click();
    EXPECT_EQ(answers.log->questions, QStringList{"There is one warning. Proceed ?"});
    EXPECT_EQ(name_dialogs, 1);
    EXPECT_EQ(Module1::user_input, "");
    expect_no_job_and_inputs_back();
}

TEST_F(album_job_start_window, the_blank_page_question_by_duplex_transparent_and_count) {
    struct Case { bool duplex, trans; int pages; bool asks; };
    const Case cases[] = {
        {false, false, 3, false}, {true, false, 3, true}, {true, false, 4, false},
        {true, true, 4, true},    {true, true, 3, false},
    };
    for (const Case& c : cases) {
        Module1::files.clear();
        window->file_list()->setRowCount(0);
        window->duplex()->setChecked(c.duplex);
        window->trans()->setChecked(c.trans);
        window->data.paper = {"Transparent"};
        add_pages(c.pages);
        const qsizetype pages_counted = window->data.pages.total_pages;
        answers.log->questions.clear();
        answers.log->answers = {false};
        if (!c.asks) cancel_the_album_name();
        window->action_button()->click();
        const QStringList asked = c.asks ? QStringList{"Number of pages are not even. Add blank page at the end ?"}
                                         : QStringList{};
        EXPECT_EQ(answers.log->questions, asked) << c.duplex << c.trans << c.pages;
        EXPECT_EQ(window->data.pages.total_pages, pages_counted) << "No adds nothing";
        EXPECT_EQ(Module1::files.size(), c.pages);
        if (!c.asks) ASSERT_EQ(name_dialogs, 1) << "the start went on to the album name";
        name_dialogs = 0;
        expect_no_job_and_inputs_back();
    }
}

TEST_F(album_job_start_window, yes_adds_the_blank_page_at_the_end_and_ends_the_start) {
    window->duplex()->setChecked(true);
    add_pages(3);
    window->data.cor_wd = 210;
    window->data.cor_ht = 0;
    window->action_button()->click();
    ASSERT_EQ(window->file_list()->rowCount(), 4);
    EXPECT_EQ(row_texts(window->file_list(), 3),
              QStringList({"", "210.00", "150.00", "72", "1", "4", "210.00", "150.00", "72", "", ""}));
    EXPECT_EQ(window->data.crow, 3);
    EXPECT_EQ(window->total()->text(), "4");
    ASSERT_EQ(Module1::files.size(), 4);
    EXPECT_TRUE(Module1::files.last().filePath().isEmpty());
    EXPECT_EQ(answers.log->messages, QStringList{"Blank page added. Please check all Page Information and proceed"});
    expect_no_job_and_inputs_back();
}

TEST_F(album_job_start_window, pages_whose_substrate_has_no_group_are_reported) {
    add_pages(3);
    save_by_substrate({"Silk", "Matt", "Silk"});
    answers.log->answers = {false};
    window->action_button()->click();
    EXPECT_EQ(answers.log->messages, QStringList{});
    EXPECT_EQ(answers.log->questions,
              QStringList{"Page 2 has a substrate that is not in the substrate list; saved with the first substrate. "
                          "Proceed ?"});
    expect_no_job_and_inputs_back();

    window->combine_jpegs()->setChecked(false);
    answers.log->answers = {true};
    run_job();
    EXPECT_EQ(window->data.psel, QStringList({"2 ", "1 3 "})) << "Yes: the page joins the first group";
}

TEST_F(album_job_start_window, cancel_in_the_album_name_dialog_starts_no_job) {
    add_pages(2);
    window->desc()->setText("Order {order}");
    cancel_the_album_name();
    window->action_button()->click();
    EXPECT_EQ(name_dialogs, 1);
    EXPECT_EQ(Module1::user_input, "");
    EXPECT_EQ(window->desc()->text(), "Order {order}") << "no variables asked";
    EXPECT_EQ(window->data.handover.job_status, "");
    expect_no_job_and_inputs_back();
}

// The dialog opens on "zaduv" with the window's layout; an empty name is refused and the dialog
// stays; the name, order number and customer typed then reach the job.
TEST_F(album_job_start_window, the_album_name_dialog_names_the_job) {
    add_pages(2);
    window->combine_jpegs()->setChecked(true);
    window->rows()->setText("3");
    QStringList shown;
    when_dialog_shown("get_zaduv_name", [&](QDialog* dialog) {
        const auto field = [dialog](const char* name) { return dialog->findChild<QLineEdit*>(name); };
        shown << field("zaduv_name")->text() << field("nrows")->text() << field("ncols")->text();
        field("zaduv_name")->clear();
        dialog->findChild<QPushButton*>("PushButton1")->click();
        shown << QString::number(dialog->isVisible());
        field("zaduv_name")->setText("Wedding");
        field("order_no")->setText("A1");
        field("cust_name")->setText("Ann");
        dialog->findChild<QPushButton*>("PushButton1")->click();
    });
    run_job();
    EXPECT_EQ(shown, QStringList({"zaduv", "3", "Auto", "1"}));
    ASSERT_GE(answers.log->messages.size(), 1);
    EXPECT_EQ(answers.log->messages.front(), "The album name may not be empty.");
    EXPECT_EQ(Module1::user_input, "Wedding~A1~Ann");
    EXPECT_EQ(window->data.zaduv, "Wedding");
    EXPECT_EQ(window->data.order, "A1");
    EXPECT_EQ(window->data.customer, "Ann");
}

TEST_F(album_job_start_window, the_first_image_names_the_album_unless_its_name_cannot_name_a_file) {
    window->combine_jpegs()->setChecked(false);
    add_images({"Smith:wedding.jpg", "b.jpg"});
    window->action_button()->click();
    EXPECT_EQ(Module1::user_input, "Smith:wedding");
    ASSERT_EQ(answers.log->messages.size(), 1);
    EXPECT_TRUE(answers.log->messages.front().startsWith("The album name \"Smith:wedding\" may not contain"));
    expect_no_job_and_inputs_back();
}

// Every input that could change the job is locked while the start asks; "CANCEL" stays usable,
// and a control the window had disabled for its own reasons is still disabled afterwards.
TEST_F(album_job_start_window, inputs_are_locked_while_the_start_asks) {
    add_pages(2);
    mark_warning(0);
    window->print_folder_name()->setEnabled(false);
    QStringList enabled_while_asked;
    answers.log->answers = {false};
    answers.log->before_answer = [&] {
        for (QWidget* input : std::initializer_list<QWidget*>{window->action_button(), window->file_list(),
                                                              window->var_list(), window->desc(), window->rows(),
                                                              window->substrate_list(), window->select_pages(),
                                                              window->combine_jpegs(), window->ex_pages()})
            if (input->isEnabled()) enabled_while_asked << input->objectName();
        EXPECT_TRUE(window->PushButton23()->isEnabled());
    };
    window->action_button()->click();
    EXPECT_EQ(enabled_while_asked, QStringList{});
    expect_no_job_and_inputs_back();
    EXPECT_TRUE(window->desc()->isEnabled());
    EXPECT_FALSE(window->print_folder_name()->isEnabled());
}

TEST_F(album_job_start_window, all_turns_to_others_while_part_of_the_album_is_written) {
    add_pages(10);
    window->data.pdf_pages_saved = {"1", "2", "3"};
    window->select_pages()->setText("1-2");
    window->select_pages()->setText("All");
    EXPECT_EQ(window->select_pages()->text(), "Others");
    window->select_pages()->clear();
    QTest::keyClick(window->select_pages(), Qt::Key_A);
    EXPECT_EQ(window->select_pages()->text(), "Others") << "the key a puts in \"All\"";
    window->data.pdf_pages_saved.clear();
    window->select_pages()->setText("All");
    EXPECT_EQ(window->select_pages()->text(), "All");
}

// The job's copy of the window: numbers read the same under a comma-decimal locale, truncated
// where whole numbers are wanted, lists copied column by column and the groups built.
TEST_F(album_job_start_window, the_job_settings_copy_the_window) {
    const comma_decimal_locale german;
    ASSERT_TRUE(german.ready());
    add_images({"a.jpg", "b.jpg", "c.jpg"});
    set_cell(window->file_list(), 1, 4, "2");
    set_cell(window->file_list(), 2, 10, "Defaultb");
    window->show_pages();
    window->max_res()->setText("200.9");
    window->max_quality()->setText("85");
    window->gutter_x()->setText("");
    window->gutter_y()->setText("3.25");
    window->bind_margin()->setText("12.50");
    window->rows()->setText("2");
    window->select_pages()->setText("2-3");
    window->hor_ver()->setCurrentText("Ver");
    save_by_substrate({"Gloss", "Gloss", "silk", "Gloss"});
    window->data.pdf_pages_saved = {"1"};
    window->data.m_output_folder_name = "/albums/out";
    window->combine_jpegs()->setChecked(true);
    Module1::user_input = "Wedding~A12~Ann";

    const album_job_settings job = job_settings_of(*window);
    const album_job_snapshot& s = job.snapshot;
    EXPECT_EQ(s.m_max_res, 200);
    EXPECT_EQ(s.m_max_quality, 85);
    EXPECT_EQ(s.m_gutter_x, 0);
    EXPECT_EQ(s.m_gutter_y, 3.25);
    EXPECT_EQ(s.m_bind_margin, 12.5);
    EXPECT_EQ(s.m_rows, "2");
    EXPECT_EQ(s.m_hor_ver, "Ver");
    EXPECT_EQ(s.m_select_pages_actual, "2-3");
    EXPECT_EQ(s.m_select_pages, ",2,3,");
    EXPECT_TRUE(s.m_separate_substrate);
    EXPECT_EQ(s.m_width, (QVector<double>{200, 200, 200}));
    EXPECT_EQ(s.m_parts, (QVector<qint64>{1, 2, 1}));
    EXPECT_EQ(s.m_res, (QVector<qint64>{300, 300, 300}));
    EXPECT_EQ(s.m_default, QStringList({"", "", "Defaultb"}));
    EXPECT_EQ(s.m_v1, QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(s.m_v2, QStringList({"Gloss", "Gloss", "silk", "Gloss"}));
    EXPECT_EQ(job.psel, QStringList({"1 2 4 ", "3 "}));
    EXPECT_EQ(job.pages.total_pages, 4);
    EXPECT_EQ(job.files, QStringList({"/photos/a.jpg", "/photos/b.jpg", "/photos/c.jpg"}));
    EXPECT_EQ(job.zaduv, "Wedding");
    EXPECT_EQ(job.order, "A12");
    EXPECT_EQ(job.customer, "Ann");
    EXPECT_EQ(job.unit, "mm");
    EXPECT_EQ(job.output_folder, "/albums/out");
    EXPECT_EQ(job.printed_pages, QStringList{"1"});
    EXPECT_EQ(job.colour_names.size(), job.colour_values.size());
    EXPECT_FALSE(job.colour_names.isEmpty());
}

// Each description text with a variable gets its own form, in order; the job takes the filled
// text after "OK" and the text with its variables after "Cancel"; the window keeps its variables.
TEST_F(album_job_start_window, description_variables_are_filled_text_by_text) {
    window->combine_jpegs()->setChecked(false);
    add_images({"a.jpg"});
    window->desc()->setText("Size {w}");
    window->dp_textf()->setText("Front {f}");
    window->dp_textb()->setText("Back");
    QStringList titles;
    when_dialog_shown("get_variables", [&titles](QDialog* form) {
        titles << form->windowTitle();
        auto* list = form->findChild<QTableWidget*>("var_list");
        QTest::keyClicks(list->indexWidget(list->model()->index(0, 1)), "10");
        when_dialog_shown("get_variables", [&titles](QDialog* second) {
            titles << second->windowTitle();
            second->findChild<QPushButton*>("PushButton2")->click();
        });
        form->findChild<QPushButton*>("PushButton1")->click();
    });
    run_job();
    EXPECT_EQ(titles, QStringList({"Data for Job Description", "Data for Default Page Front"}));
    EXPECT_EQ(window->desc()->text(), "Size {w}");
    EXPECT_EQ(window->dp_textf()->text(), "Front {f}");
    EXPECT_EQ(window->dp_textb()->text(), "Back");
    EXPECT_EQ(window->data.snapshot.m_desc, "Size 10");
    EXPECT_EQ(window->data.snapshot.m_dp_textf, "Front {f}");
}

TEST_F(album_job_start_window, an_album_named_after_its_image_keeps_the_whole_name) {
    window->combine_jpegs()->setChecked(false);
    Module1::user_input = "May~June";
    const album_job_settings job = job_settings_of(*window);
    EXPECT_EQ(job.zaduv, "May~June");
    EXPECT_EQ(job.order, "");
}

// While the job runs the window shows its progress and keeps its inputs locked; once it has
// ended, one message tells the outcome, the printed-pages memory comes back from the job and
// the window is ready for the next job.
TEST_F(album_job_start_window, a_launched_job_is_followed_to_its_end) {
    window->combine_jpegs()->setChecked(false);
    add_images({"Smith.jpg", "b.jpg", "c.jpg"});
    window->data.pdf_pages_saved = {"9"};
    EXPECT_FALSE(window->thread_timer()->isActive()) << "no tick before a job";
    QSignalSpy idle(runner(), &job_runner::idle);
    window->action_button()->click();
    ASSERT_TRUE(runner()->busy()) << answers.log->messages.join("|").toStdString();
    EXPECT_EQ(window->data.handover.job_status, "START");
    EXPECT_TRUE(window->thread_timer()->isActive());
    EXPECT_FALSE(window->progress()->isHidden());
    EXPECT_EQ(window->progress()->maximum(), 3);
    EXPECT_FALSE(window->action_button()->isEnabled());
    EXPECT_FALSE(window->file_list()->isEnabled());
    EXPECT_EQ(window->data.zaduv, "Smith");
    EXPECT_EQ(window->data.psel, QStringList{"1 2 3 "});
    EXPECT_EQ(window->data.snapshot.m_width.size(), 3);
    ASSERT_TRUE(idle.wait(60000));
    EXPECT_EQ(answers.log->messages.size(), 1);
    EXPECT_TRUE(window->data.handover.job_status == "END" || window->data.handover.job_status == "ERROR");
    EXPECT_TRUE(window->data.pdf_pages_saved.contains("9"));
    expect_no_job_and_inputs_back();
}

// Closing the window during a job stops the job and waits for it; no end is shown.
TEST_F(album_job_start_window, closing_during_a_job_stops_it_and_closes) {
    window->combine_jpegs()->setChecked(false);
    add_images({"a.jpg", "b.jpg"});
    QSignalSpy destroyed(window, &QObject::destroyed);
    window->action_button()->click();
    ASSERT_TRUE(runner()->busy());
    window->close();
    flush_deferred_deletes();
    EXPECT_EQ(destroyed.size(), 1);
    EXPECT_FALSE(Module1::openwindows.contains("image_pdf"));
    EXPECT_TRUE(answers.log->messages.isEmpty());
}

// A close asked for while the start's album-name dialog is open waits for the dialog, then the
// window closes without starting the job.
TEST_F(album_job_start_window, closing_while_the_album_is_named_closes_after_the_dialog) {
    add_pages(2);
    window->combine_jpegs()->setChecked(true);
    QSignalSpy destroyed(window, &QObject::destroyed);
    when_dialog_shown("get_zaduv_name", [this](QDialog* dialog) {
        window->close();
        EXPECT_FALSE(window.isNull()) << "the close waits for the start";
        dialog->findChild<QPushButton*>("PushButton1")->click();
    });
    window->action_button()->click();
    flush_deferred_deletes();
    EXPECT_EQ(destroyed.size(), 1);
    EXPECT_TRUE(answers.log->messages.isEmpty());
}

// ---- jobs run to their end ----------------------------------------------------------------------

// Notes what the progress bar shows when the job's end is told.
class bar_watching_answerer : public recording_answerer {
public:
    bar_watching_answerer(std::shared_ptr<log> l, const QProgressBar* bar) : recording_answerer(std::move(l)), bar_(bar) {}
    void tell(const QString& message) override {
        shown << (bar_->isVisible() ? QString("%1 of %2").arg(bar_->value()).arg(bar_->maximum()) : QString("hidden"));
        recording_answerer::tell(message);
    }
    QStringList shown;

private:
    const QProgressBar* bar_;
};

// Runs `run_job` and gives what the bar showed when the job's end was told.
QStringList bar_at_the_end(const QProgressBar* bar, std::shared_ptr<recording_answerer::log> log,
                           const std::function<void()>& run_job) {
    auto watching = std::make_unique<bar_watching_answerer>(std::move(log), bar);
    bar_watching_answerer* watcher = watching.get();
    auto fixture_answerer = Module1::set_answerer(std::move(watching));
    run_job();
    QStringList shown = watcher->shown;
    Module1::set_answerer(std::move(fixture_answerer));
    return shown;
}

TEST_F(album_job_start_window, a_combined_album_is_written_and_named_in_the_end_message) {
    take_in_pictures(4);
    name_album("Wedding");
    window->show();
    EXPECT_EQ(bar_at_the_end(window->progress(), answers.log, [this] { run_job(); }), QStringList{"4 of 4"})
        << "the bar holds the pages laid out while the end is told";
    EXPECT_EQ(answers.log->messages, QStringList{"PDF Wedding_All.pdf created with 4 pages."});
    EXPECT_TRUE(pdf_test::qpdf_check_clean(output("Wedding_All.pdf").toStdString()));
    EXPECT_EQ(window->data.pdf_pages_saved, QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(window->data.handover.job_status, "END");
}

// Three pages two to a face leave a blank cell on the last sheet: the bar still ends full.
TEST_F(album_job_start_window, the_bar_ends_full_when_the_last_sheet_has_a_blank_cell) {
    take_in_pictures(3);
    QTest::keyClicks(window->rows(), "1");
    QTest::keyClicks(window->columns(), "2");
    name_album("Wedding");
    window->show();
    EXPECT_EQ(bar_at_the_end(window->progress(), answers.log, [this] { run_job(); }), QStringList{"3 of 3"});
    EXPECT_EQ(answers.log->messages, QStringList{"PDF Wedding_All.pdf created with 3 pages."});
    EXPECT_EQ(pdf_test::page_sizes(output("Wedding_All.pdf").toStdString()).size(), 2u);
}

TEST_F(album_job_start_window, a_vertical_album_runs_the_same_way) {
    window->hor_ver()->setCurrentText("Ver");
    take_in_pictures(2);
    name_album("Wedding");
    run_job();
    EXPECT_EQ(answers.log->messages, QStringList{"PDF Wedding_All.pdf created with 2 pages."});
    EXPECT_TRUE(pdf_test::qpdf_check_clean(output("Wedding_All.pdf").toStdString()));
}

TEST_F(album_job_start_window, per_face_output_counts_the_files_written) {
    take_in_pictures(3);
    window->combine_jpegs()->setChecked(false);
    run_job();
    const QStringList written = QDir(folder()).entryList({"*.pdf"});
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(answers.log->messages, QStringList{QString::number(written.size()) + " PDFs created."});
    for (const QString& file : written) EXPECT_TRUE(pdf_test::qpdf_check_clean(output(file).toStdString())) << file.toStdString();
}

// "CANCEL" while the job asks about pages printed before: the job stops at its next test of the
// flag, tells "Process aborted." and the album written by the first job stays as it was.
TEST_F(album_job_start_window, cancel_stops_the_job_and_keeps_the_earlier_file) {
    take_in_pictures(2);
    name_album("Wedding");
    run_job();
    const QByteArray first = bytes_of(output("Wedding_All.pdf"));
    answers.log->messages.clear();
    answers.log->before_answer = [this] { window->PushButton23()->click(); };
    name_album("Wedding");
    run_job();
    EXPECT_EQ(answers.log->questions, QStringList{"1,2 already printed. Continue with the Job ?"});
    EXPECT_EQ(answers.log->messages, QStringList{"Process aborted."});
    EXPECT_EQ(bytes_of(output("Wedding_All.pdf")), first);
    EXPECT_EQ(window->data.handover.job_status, "ERROR");
    expect_no_job_and_inputs_back();
}

// Closing the window while the job waits on its question: the question is answered "No", the job
// ends, the window goes and no message follows.
TEST_F(album_job_start_window, closing_at_the_jobs_question_ends_without_a_hang) {
    take_in_pictures(2);
    window->data.pdf_pages_saved = {"1"};
    name_album("Wedding");
    QSignalSpy destroyed(window, &QObject::destroyed);
    answers.log->before_answer = [this] { window->close(); };
    window->action_button()->click();
    ASSERT_TRUE(destroyed.wait(60000));
    EXPECT_EQ(answers.log->questions.size(), 1);
    EXPECT_TRUE(answers.log->messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(output("Wedding_All.pdf")));
}

// ---- what the user typed is kept; checks come first ------------------------------------------

void press(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }


std::string pdf_text(const QString& pdf) { return pdf_test::run("pdftotext " + pdf_test::quoted(pdf.toStdString()) + " -"); }

// The value typed in the variables form is the job's only: the next job asks again and prints
// its own value, and the window and the stored defaults and template keep the variable.
TEST_F(album_job_start_window, a_description_variable_stays_a_variable_from_job_to_job) {
    take_in_pictures(2);
    type_in_description_editor(window->PushButton20(), {"Shot by {Photographer}"});
    const QString description = "Shot by {Photographer}^^^^^^^^";
    ASSERT_EQ(window->desc()->text(), description);
    int forms = 0;
    for (const QString photographer : {"Anna", "Ben"}) {
        SCOPED_TRACE(photographer.toStdString());
        name_album("Wedding");
        when_dialog_shown("get_variables", [&forms, photographer](QDialog* form) {
            ++forms;
            auto* list = form->findChild<QTableWidget*>("var_list");
            QTest::keyClicks(list->indexWidget(list->model()->index(0, 1)), photographer);
            press(form->findChild<QPushButton*>("PushButton1"));
        });
        run_job();
        EXPECT_EQ(window->desc()->text(), description);
        const std::string text = pdf_text(output("Wedding_All.pdf"));
        EXPECT_NE(text.find("Shot by " + photographer.toStdString()), std::string::npos) << text;
    }
    EXPECT_EQ(forms, 2);
    window->new_set()->setText("Studio");
    press(window->save_template());
    const QString stored = QString::fromUtf8(bytes_of(Module1::zaduv_formats_folder.filePath()));
    EXPECT_TRUE(stored.contains("\nDesc~" + description + "\n")) << stored.toStdString();
    EXPECT_TRUE(stored.contains("\rStudio*desc*" + description + "\r")) << stored.toStdString();
}

// The symbols zbarimg decodes from the first page rendered at 300 dpi, "type:data" each.
QStringList decoded_codes(const QString& pdf) {
    const QString prefix = pdf + "-300dpi";
    pdf_test::run("pdftoppm -r 300 -f 1 -l 1 -singlefile -png " + pdf_test::quoted(pdf.toStdString()) + " " +
                  pdf_test::quoted(prefix.toStdString()));
    const QString found = QString::fromStdString(
        pdf_test::run("zbarimg --quiet " + pdf_test::quoted((prefix + ".png").toStdString()) + " 2>/dev/null"));
    const qsizetype first = found.indexOf("QR-Code:");  // what comes before is no symbol
    return first < 0 ? QStringList() : found.mid(first).trimmed().split("QR-Code:", Qt::SkipEmptyParts);
}

// A QR code of three lines ("*" parts them) on the default front page, kept in a template: once
// the template is applied, the next album's code holds the album, the customer and the order.
TEST_F(album_job_start_window, a_template_applied_keeps_every_line_of_the_qr_code) {
    type_in_description_editor(window->olap_label3(), {"[qr][album]*[customer]*[order]"});
    window->new_set()->setText("Studio");
    press(window->save_template());
    window->dp_textf()->setText("forgotten");
    window->set_names()->setCurrentIndex(window->set_names()->findText("Studio"));
    ASSERT_EQ(window->dp_textf()->text(), "[qr][album]*[customer]*[order]^^^^^^^^");

    take_in_pictures(2);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    press(window->edit_button());
    QTableWidget* list = window->file_list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0, 0)).center());
    ASSERT_EQ(cell_text(list, 0, 10), "Defaultf");  // "Set as Front default page ?" answered Yes
    when_dialog_shown("get_zaduv_name", [](QDialog* dialog) {
        dialog->findChild<QLineEdit*>("zaduv_name")->setText("Wedding");
        dialog->findChild<QLineEdit*>("order_no")->setText("A17");
        dialog->findChild<QLineEdit*>("cust_name")->setText("Ann Lee");
        press(dialog->findChild<QPushButton*>("PushButton1"));
    });
    window->combine_jpegs()->setChecked(true);
    run_job();
    EXPECT_EQ(decoded_codes(output("Wedding_All.pdf")), QStringList{"Wedding\nAnn Lee\nA17"});
}

TEST_F(album_job_start_window, duplex_sides_on_one_substrate_in_another_letter_case_pass) {
    add_pages(2);
    save_by_substrate({"Gloss", "gloss"});
    window->duplex()->setChecked(true);
    cancel_the_album_name();
    press(window->action_button());
    EXPECT_EQ(answers.log->messages, QStringList{});
    EXPECT_EQ(name_dialogs, 1) << "the start went on to the album name";
}

// Saving by substrate or lamination with an empty list is refused with the other start checks,
// before the album is named or any question is asked.
TEST_F(album_job_start_window, saving_by_a_material_without_names_is_refused_at_the_start) {
    add_pages(2);
    window->combine_jpegs()->setChecked(false);
    for (const bool by_substrate : {true, false}) {
        SCOPED_TRACE(by_substrate);
        window->substrate_list()->setRowCount(0);
        window->lamination_list()->setRowCount(0);
        window->data.paper.clear();
        window->data.lamination.clear();
        window->separate_substrate()->setChecked(by_substrate);
        window->separate_lamination()->setChecked(!by_substrate);
        window->separate_substrate()->setChecked(by_substrate);
        Module1::user_input = "not named";
        answers.log->messages.clear();
        press(window->action_button());
        EXPECT_EQ(answers.log->messages,
                  QStringList{by_substrate ? "The substrate may not be empty." : "The lamination may not be empty."});
        EXPECT_EQ(Module1::user_input, "not named");
        EXPECT_TRUE(answers.log->questions.isEmpty());
        expect_no_job_and_inputs_back();
    }
}

// In edit mode Return on a size cell left as it was keeps the row's warning mark; a value
// changed there clears it.
TEST_F(album_job_start_window, return_on_an_unchanged_cell_keeps_the_warning_mark) {
    add_images({"a.jpg"});
    mark_warning(0);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    press(window->edit_button());
    QTableWidget* list = window->file_list();
    const auto edit_width = [list](const QString& typed) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0, 1)).center());
        const QPointer<QLineEdit> editor = qobject_cast<QLineEdit*>(list->indexWidget(list->model()->index(0, 1)));
        ASSERT_FALSE(editor.isNull());
        if (!typed.isEmpty()) {
            editor->selectAll();
            QTest::keyClicks(editor, typed);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        // The list takes the text once the key has been handled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor.isNull(); }));
    };
    edit_width("");
    EXPECT_TRUE(list->item(0, 0)->font().bold());
    EXPECT_TRUE(list->item(0, 1)->font().bold());
    edit_width("180");
    EXPECT_NE(list->item(0, 1)->text(), "200.00");
    EXPECT_FALSE(list->item(0, 0)->font().bold());
    EXPECT_FALSE(list->item(0, 1)->font().bold());
}

// A vertical album draws its sheet description in the colour space its sheet began with, RGB;
// a horizontal album draws it in CMYK. "[r]" is red either way.
TEST_F(album_job_start_window, a_vertical_albums_sheet_description_is_drawn_in_rgb) {
    struct colour_case {
        const char* hor_ver;
        const char* drawn;
        const char* not_drawn;
    };
    for (const colour_case& c : {colour_case{"Ver", "1 0 0 rg", "0 1 1 0 k"}, colour_case{"Hor", "0 1 1 0 k", "1 0 0 rg"}}) {
        SCOPED_TRACE(c.hor_ver);
        window->hor_ver()->setCurrentText(c.hor_ver);
        take_in_pictures(2);
        type_in_description_editor(window->PushButton20(), {"", "", "", "", "", "", "[r]SHEET"});
        name_album("Wedding");
        run_job();
        const QString pdf = output("Wedding_All.pdf");
        ASSERT_TRUE(pdf_test::qpdf_check_clean(pdf.toStdString()));
        EXPECT_NE(pdf_text(pdf).find("SHEET"), std::string::npos);
        const std::vector<std::string> ops = pdf_test::written(pdf_test::page_operators(pdf.toStdString(), 1));
        EXPECT_NE(std::find(ops.begin(), ops.end(), c.drawn), ops.end());
        EXPECT_EQ(std::find(ops.begin(), ops.end(), c.not_drawn), ops.end());
    }
}

// The blank page the start adds, a "+Blank" row and a move keep every PAGE INFO value with its
// page: the job's output groups and the blank page's colour are read back from its files.
TEST_F(album_job_start_window, page_info_values_stay_with_their_pages_into_the_job) {
    window->show();
    window->substrate_list()->setRowCount(2);
    set_cell(window->substrate_list(), 0, 0, "Gloss");
    set_cell(window->substrate_list(), 1, 0, "Silk");
    window->data.paper = {"Gloss", "Silk"};
    window->substrate_picker()->clear();
    window->substrate_picker()->addItems(window->data.paper);
    window->separate_substrate()->setChecked(true);
    window->duplex()->setChecked(true);
    window->change_fb()->setChecked(false);
    take_in_pictures(2);
    click_table_cell(window->TabPanel1(), window->file_list(), 1, name_column);
    window->PushButton17()->click();   // "+Blank" before p2: p1, blank, p2
    window->fill_color_picker()->setCurrentText("Red");
    click_table_cell(window->TabPanel1(), window->var_list(), 1, sheet_colour_column);
    window->substrate_picker()->setCurrentText("Silk");
    click_table_cell(window->TabPanel1(), window->var_list(), 2, substrate_column);
    click_table_cell(window->TabPanel1(), window->file_list(), 0, name_column);
    QTest::mouseClick(window->UpDownArrows1()->down_button(), Qt::LeftButton);  // blank, p1, p2

    answers.log->answers = {true};   // "Add blank page at the end ?"
    window->action_button()->click();
    ASSERT_EQ(answers.log->messages, QStringList{"Blank page added. Please check all Page Information and proceed"});
    EXPECT_EQ(column_texts(window->var_list(), substrate_column), QStringList({"Gloss", "Gloss", "Silk", "Gloss"}));
    EXPECT_EQ(column_texts(window->var_list(), sheet_colour_column), QStringList({"Red", "", "", ""}));

    // The user checks the new page and gives it the substrate of its sheet's other side.
    click_table_cell(window->TabPanel1(), window->var_list(), 3, substrate_column);
    name_album("Wedding");
    run_job();
    ASSERT_EQ(answers.log->messages.size(), 2) << answers.log->messages.join('\n').toStdString();
    const auto gloss = output("Wedding_Gloss.pdf").toStdString();
    const auto silk = output("Wedding_Silk.pdf").toStdString();
    ASSERT_TRUE(pdf_test::qpdf_check_clean(gloss));
    ASSERT_TRUE(pdf_test::qpdf_check_clean(silk));
    EXPECT_EQ(pdf_test::page_sizes(gloss).size(), 2u) << "the red blank page and p1";
    EXPECT_EQ(pdf_test::page_sizes(silk).size(), 2u) << "p2 and the added blank page";
    const auto centre_of = [](const std::string& pdf, int page) {
        const pdf_test::image picture = pdf_test::render_page(pdf, page);
        return picture.at(picture.width / 2, picture.height / 2);
    };
    const pdf_test::rgb red_page = centre_of(gloss, 1), picture = centre_of(silk, 1), blank = centre_of(silk, 2);
    EXPECT_GT(red_page.r, 200);
    EXPECT_LT(red_page.g, 80) << "the first sheet, the red blank page, is red";
    EXPECT_NEAR(picture.g, 153, 10) << "p2 in Silk";
    EXPECT_GT(blank.g, 240) << "the added blank page has no colour";
}

}  // namespace

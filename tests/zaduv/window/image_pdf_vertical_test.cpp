// A vertical album job from the window: pictures taken in through the file dialog, "Ver" chosen,
// the action button pressed, and the PDF files judged by qpdf and by their page sizes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>

#include "album_window_job.h"
#include "common/jpeg_fixtures.h"
#include "common/modal_driver.h"
#include "common/qt_print.h"
#include "widgets/job_runner.h"

namespace {

class vertical_album_window : public album_window_job {
protected:
    void SetUp() override {
        album_window_job::SetUp();
        window->hor_ver()->setCurrentText("Ver");
    }
    job_runner* runner() const { return window->findChild<job_runner*>(); }
};

// Without album size and without "Combine Images" every album page is a sheet and a file of its
// own, sized from its picture: a picture split in two gives two sheets of half its height.
TEST_F(vertical_album_window, a_vertical_job_runs_from_the_window_to_its_files) {
    const QString whole = folder() + "/whole.jpg";
    const QString tall = folder() + "/tall.jpg";
    write_file(whole, plain_jpeg(QSize(200, 100), 254));  // 20 x 10 mm
    write_file(tall, plain_jpeg(QSize(200, 400), 254));   // 20 x 40 mm: two pages of 20 x 20 mm
    pick_files({whole, tall});
    ASSERT_EQ(Module1::files.size(), 2);
    window->combine_jpegs()->setChecked(false);
    // "Split" typed as 2: the tall picture goes over two pages.
    QTableWidgetItem* split = window->file_list()->item(1, 4);
    split->setText("2");
    window->file_list_CellTextChange(split);
    ASSERT_EQ(window->data.pages.total_pages, 3);

    QSignalSpy idle(runner(), &job_runner::idle);
    window->action_button()->click();
    ASSERT_TRUE(runner()->busy()) << answers.log->messages.join("|").toStdString();
    ASSERT_TRUE(idle.wait(60000));
    EXPECT_EQ(window->data.handover.job_status, "END") << answers.log->messages.join("|").toStdString();

    const QString dir = QDir::toNativeSeparators(folder()) + QDir::separator();
    struct sheet {
        QString file;
        double height_pt;
    };
    const sheet expected[] = {{"01 whole.pdf", 28.35}, {"02 tall_1.pdf", 56.69}, {"03 tall_2.pdf", 56.69}};
    for (const sheet& e : expected) {
        const std::string file = (dir + e.file).toStdString();
        SCOPED_TRACE(file);
        ASSERT_TRUE(QFileInfo::exists(dir + e.file));
        EXPECT_TRUE(pdf_test::qpdf_check_clean(file));
        const auto sizes = pdf_test::page_sizes(file);
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_NEAR(sizes[0].first, 56.69, 0.01);  // 20 mm: every picture's whole width
        EXPECT_NEAR(sizes[0].second, e.height_pt, 0.01);
    }
    EXPECT_EQ(answers.log->messages, QStringList({"3 PDFs created."}));
}

// The description still holds a variable when the job starts ("Cancel" in the start's form): the
// worker asks for it again. Closing the window while that form is open stops the job at once,
// without waiting for the form, and the window closes with nothing written.
TEST_F(vertical_album_window, closing_the_window_on_the_workers_variables_form_stops_the_job) {
    const QString picture = folder() + "/p.jpg";
    write_file(picture, plain_jpeg(QSize(200, 200), 254));
    pick_files({picture});
    window->combine_jpegs()->setChecked(false);
    window->alb_wd()->setText("20");
    window->alb_ht()->setText("20");
    window->desc()->setText("For {customer}");
    when_dialog_shown("get_variables", [](QDialog* form) { form->reject(); });
    answers.log->before_answer = [this] { window->close(); };

    QSignalSpy destroyed(window, &QObject::destroyed);
    window->action_button()->click();
    ASSERT_TRUE(runner()->busy()) << answers.log->messages.join("|").toStdString();
    if (destroyed.isEmpty()) destroyed.wait(10000);
    flush_deferred_deletes();
    EXPECT_EQ(destroyed.size(), 1);
    EXPECT_EQ(answers.log->variables_titles, QStringList{"Data for Job Description"});
    EXPECT_TRUE(answers.log->messages.isEmpty());
    EXPECT_TRUE(QDir(folder()).entryList({"*.pdf"}, QDir::Files).isEmpty());
}

}  // namespace

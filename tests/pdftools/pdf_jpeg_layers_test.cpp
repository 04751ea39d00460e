// A shop's layered files as they go through the program: combined by COMBINE or imposed by IMPOSE,
// then made JPEGs by PDF to JPEG, each window driven as a user drives it; the JPEGs read back by
// GraphicsMagick.
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>

#include "combine/combine.h"
#include "common/close_window.h"
#include "common/drag_events.h"
#include "common/layered_pdf.h"
#include "common/pdf_test_support.h"
#include "common/recording_answerer.h"
#include "impose/single_copy.h"
#include "pdftools/pdf_jpeg.h"
#include "shared/module1.h"
#include "widgets/job_runner.h"
#include "widgets/pdf_drop_button.h"

namespace {

QList<QUrl> urls_of(const std::vector<std::filesystem::path>& files) {
    QList<QUrl> urls;
    for (const auto& file : files) urls << QUrl::fromLocalFile(QString::fromStdString(file.string()));
    return urls;
}

// Lets the job a window started run to its end.
void wait_for_the_job(job_runner* runner, QSignalSpy& idle) {
    if (runner->busy()) {
        ASSERT_TRUE(idle.wait(60000));
    }
}

class layered_files_to_jpegs : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Module1::engine();
        Module1::copyright = "notice";
        Module1::view_imposed = false;
        Module1::pref_unit = "mm";
        Module1::files.clear();
        combine::open_result = [](const QFileInfo&) {};
        single_copy::open_result = [](const QFileInfo&) {};
        pdf_jpeg::open_result = [](const QFileInfo&) {};
    }
    std::filesystem::path path(const QString& name) const { return dir.filePath(name).toStdString(); }

    // The files dropped on the COMBINE list, then its button clicked.
    void combine_files(const std::vector<std::filesystem::path>& files) {
        Module1::openwindows = {"combine"};
        QPointer<combine> window = combine::instance();
        send_drag(window->file_list()->viewport(), urls_of(files), true);
        ASSERT_EQ(window->file_list()->topLevelItemCount(), static_cast<int>(files.size()));
        QSignalSpy idle(window->runner(), &job_runner::idle);
        QTest::mouseClick(window->action_button(), Qt::LeftButton);
        ASSERT_NO_FATAL_FAILURE(wait_for_the_job(window->runner(), idle));
        close_and_flush(window);
    }
    // The file dropped on the IMPOSE window's button.
    void impose_file(const std::filesystem::path& file) {
        Module1::openwindows = {"single_copy"};
        QPointer<single_copy> window = single_copy::instance();
        QSignalSpy idle(window->runner(), &job_runner::idle);
        send_drag(window->action_button(), urls_of({file}), true);
        ASSERT_NO_FATAL_FAILURE(wait_for_the_job(window->runner(), idle));
        close_and_flush(window);
    }
    // The PDF dropped on the PDF to JPEG window's button, at 72 dpi typed as a user types it.
    void convert_to_jpegs(const std::filesystem::path& file) {
        Module1::openwindows = {"pdf_jpeg"};
        QPointer<pdf_jpeg> window = pdf_jpeg::instance();
        QLineEdit* resolution = window->jpeg_res();
        QTest::keyClick(resolution, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(resolution, "72");
        ASSERT_EQ(resolution->text(), "72");
        QSignalSpy idle(window->runner(), &job_runner::idle);
        send_drag(window->action_button(), urls_of({file}), true);
        ASSERT_NO_FATAL_FAILURE(wait_for_the_job(window->runner(), idle));
        close_and_flush(window);
    }
    // What each JPEG PDF to JPEG made of the PDF shows, page by page.
    std::vector<layered_pdf::colours> jpeg_pages(const QString& base, int pages) const {
        std::vector<layered_pdf::colours> shown;
        for (int page = 1; page <= pages; ++page)
            shown.push_back(layered_pdf::jpeg_colours(path(QString("JPEGS from %1/%1_%2.jpg").arg(base).arg(page))));
        return shown;
    }

    QTemporaryDir dir;
    scoped_answerer answers;
};

// The program's PDF to JPEG drew a layer of one file as shown or hidden as another file's layer
// of the same name was: page 1 without its "Notes", pages 2 and 3 with the "Notes" set off.
TEST_F(layered_files_to_jpegs, combined_layers_of_one_name_print_by_their_own_state) {
    const auto files = layered_pdf::write_notes_job(path(""));
    ASSERT_NO_FATAL_FAILURE(combine_files(files));
    const auto combined = path("a_Combined.pdf");
    ASSERT_TRUE(pdf_test::qpdf_check_clean(combined));
    EXPECT_EQ(layered_pdf::layers_of(combined), layered_pdf::notes_job_layers());
    EXPECT_TRUE(layered_pdf::layer_dictionaries_differ(combined));
    for (int page = 1; page <= 3; ++page)
        EXPECT_EQ(layered_pdf::viewed_colours(combined, page), layered_pdf::notes_job_pages[page - 1]) << page;
    ASSERT_NO_FATAL_FAILURE(convert_to_jpegs(combined));
    EXPECT_EQ(jpeg_pages("a_Combined", 3), layered_pdf::notes_job_pages);
    EXPECT_EQ(answers.log->messages, (QStringList{"3 PDFs combined in a_Combined.pdf", "PDF converted to JPEGS"}));
}

// A received file whose two layers of one name have equal dictionaries, one on and one off: as
// it came, and imposed.
TEST_F(layered_files_to_jpegs, a_received_files_equal_layers_print_by_their_own_state) {
    const auto received = path("received.pdf");
    layered_pdf::write_two_notes(received);
    ASSERT_FALSE(layered_pdf::layer_dictionaries_differ(received));
    ASSERT_NO_FATAL_FAILURE(convert_to_jpegs(received));
    EXPECT_EQ(jpeg_pages("received", 1), std::vector<layered_pdf::colours>{layered_pdf::two_notes_page});
    ASSERT_NO_FATAL_FAILURE(impose_file(received));
    const auto imposed = path("received_single.pdf");
    ASSERT_TRUE(pdf_test::qpdf_check_clean(imposed));
    EXPECT_EQ(layered_pdf::layers_of(imposed), (std::vector<std::string>{"Notes: on", "Notes: off"}));
    EXPECT_TRUE(layered_pdf::layer_dictionaries_differ(imposed));
    auto sheet = layered_pdf::two_notes_page;
    sheet.insert("black");  // the sheet's press marks
    EXPECT_EQ(layered_pdf::viewed_colours(imposed, 1), sheet);
    ASSERT_NO_FATAL_FAILURE(convert_to_jpegs(imposed));
    EXPECT_EQ(jpeg_pages("received_single", 1), std::vector<layered_pdf::colours>{sheet});
    EXPECT_EQ(answers.log->messages, (QStringList{"PDF converted to JPEGS", "Imposed PDF received_single.pdf created.",
                                                  "PDF converted to JPEGS"}));
}

}  // namespace

// The parts every module window is built from: the frame and the PDF drop box.
#include <QDragLeaveEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

#include "common/drag_events.h"
#include "common/named_controls.h"
#include "common/pdf_test_support.h"
#include "shared/module1.h"
#include "widgets/pdf_drop_button.h"
#include "widgets/window_parts.h"

namespace {

TEST(module_frame, a_fixed_window_with_one_tab_help_logo_and_notice) {
    QWidget window;
    const module_frame frame = build_module_frame(&window, "album", "Album", "ALBUM");
    expect_named_controls(&window, {{"TabPanel1", nullptr}, {"Canvas1", nullptr}, {"help_button", "HELP"},
                                    {"copyright_label", ""}});
    EXPECT_EQ(window.objectName(), "album");
    EXPECT_EQ(window.windowTitle(), "Album");
    EXPECT_EQ(window.size(), QSize(900, 600));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(frame.tab_panel->count(), 1);
    EXPECT_EQ(frame.tab_panel->tabText(0), "ALBUM");
    EXPECT_EQ(frame.canvas->parentWidget(), frame.tab);
    window.setAttribute(Qt::WA_DeleteOnClose, false);   // a stack object must not delete itself

    const QString program_notice = std::exchange(Module1::copyright, "notice");
    open_module_frame(frame);
    EXPECT_EQ(frame.copyright_label->text(), "notice");
    Module1::copyright = program_notice;
}

struct caption_case {
    const char* file;
    QColor caption;
};

TEST(pdf_drop_button, caption_turns_green_for_a_pdf_name_and_red_for_any_other) {
    const caption_case cases[] = {
        {"/w/Report.PDF", QColor(0, 255, 0)},
        {"/w/a.pdf.copy.pdf", QColor(0, 255, 0)},
        {"/w/pdf", QColor(255, 0, 0)},          // a name without an extension
        {"/w/scan.pdf.jpg", QColor(255, 0, 0)},  // the last extension counts
    };
    // The colour follows from the name: Report.PDF counts as a PDF, so the letter case of the
    // extension does not matter.
    for (const caption_case& c : cases) EXPECT_EQ(drag_caption_color(QFileInfo(c.file)), c.caption) << c.file;
}

TEST(pdf_drop_button, a_drop_hands_on_only_the_pdf_files_in_their_order) {
    QTemporaryDir dir;
    for (const char* name : {"b.pdf", "notes.txt", "a.pdf"}) pdf_test::write_fixture(dir.filePath(name).toStdString(), {});
    pdf_drop_button button("Drop");
    QSignalSpy dropped(&button, &pdf_drop_button::pdfs_dropped);
    // b.pdf is dropped before a.pdf, so a handler that sorted the names would fail the order
    // checks below.
    send_drag(&button, {QUrl::fromLocalFile(dir.filePath("notes.txt")), QUrl::fromLocalFile(dir.filePath("b.pdf")),
                        QUrl::fromLocalFile(dir.filePath("a.pdf"))}, true);
    // Stops the test when nothing was emitted, because first() needs a signal in the list.
    ASSERT_EQ(dropped.count(), 1);
    const auto pdfs = dropped.first().first().value<QList<QFileInfo>>();
    ASSERT_EQ(pdfs.size(), 2);
    EXPECT_EQ(pdfs[0].fileName(), "b.pdf");
    EXPECT_EQ(pdfs[1].fileName(), "a.pdf");
    EXPECT_EQ(button.caption_color(), QColor(Qt::black));

    send_drag(&button, {QUrl::fromLocalFile(dir.filePath("notes.txt"))}, true);
    // The spy keeps counting across both drops, so 1 means the second one emitted no signal.
    EXPECT_EQ(dropped.count(), 1) << "a drop without a PDF hands on nothing";
}

}  // namespace

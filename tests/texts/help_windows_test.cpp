#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "common/case_names.h"
#include "common/close_window.h"
#include "shared/module1.h"
#include "texts/help_windows.h"

namespace {

template <class W>
help_window* open_instance() {
    return W::instance();
}

// What a user sees of each help window: its title, the number of lines and lines that prove
// the text came through unchanged, slips of the pen and trailing blanks included.
struct help_case {
    const char* class_name;
    help_window* (*open)();
    bool (*is_open)();
    void (*close_if_open)();
    const char* title;
    int line_count;
    int probe_line;  // 1-based
    const char* probe_text;
};

void PrintTo(const help_case& c, std::ostream* os) { *os << c.class_name << ", line " << c.probe_line; }

const help_case cases[] = {
    {"help_single", open_instance<help_single>, help_single::is_open, help_single::close_if_open,
     "SINGLE COPY - Help", 59, 35, "      and tick the Auto Page Size box to calculate the appropriate paer size."},
    {"help_single", open_instance<help_single>, help_single::is_open, help_single::close_if_open,
     "SINGLE COPY - Help", 59, 4, "     Repeat pages to fill up a sheet if necessary "},
    {"help_combine", open_instance<help_combine>, help_combine::is_open, help_combine::close_if_open,
     "COMBINE - Help", 49, 21, "    \u201CFiles to Combine\u201D list box or Select the required files directly."},
    {"help_combine", open_instance<help_combine>, help_combine::is_open, help_combine::close_if_open,
     "COMBINE - Help", 49, 43, "     the second pdfo."},
    {"help_pdf_info", open_instance<help_pdf_info>, help_pdf_info::is_open, help_pdf_info::close_if_open,
     "HELP PDF INFO - Help", 20, 9,
     " 1. Drag and Drop the PDF file into the \u201CAdd Text to PDF\u201D box or select the PDF file."},
    {"help_pdf_info", open_instance<help_pdf_info>, help_pdf_info::is_open, help_pdf_info::close_if_open,
     "HELP PDF INFO - Help", 20, 20,
     "     The output PDF file will be created with \u201C_Std\u201D suffixed to the input file name. "},
};

class help_windows : public ::testing::TestWithParam<help_case> {};

void close_and_settle(const help_case& c) {
    c.close_if_open();
    flush_deferred_deletes();
}

TEST_P(help_windows, shows_title_text_and_notice) {
    const help_case& c = GetParam();
    Module1::copyright = "(c) test notice";
    help_window* w = c.open();
    EXPECT_EQ(w->objectName(), c.class_name);
    EXPECT_EQ(w->windowTitle(), c.title);
    EXPECT_EQ(w->size(), QSize(600, 400));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());

    const QStringList lines = w->TextArea1()->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), c.line_count);
    EXPECT_EQ(lines.front(), "USES :");
    EXPECT_EQ(lines.at(c.probe_line - 1), QString::fromUtf8(c.probe_text));
    EXPECT_EQ(w->findChild<QPlainTextEdit*>("TextArea1"), w->TextArea1());
    EXPECT_EQ(w->TextArea1()->geometry(), QRect(20, 14, 560, 366));
    EXPECT_EQ(w->findChild<QLabel*>("copyright_label")->text(), "(c) test notice");
    close_and_settle(c);
}

// The label sits under the text area's right end; a notice longer than its 141 pixels grows
// leftwards instead of being cut.
TEST_P(help_windows, notice_sits_under_the_right_end_of_the_text_area) {
    const help_case& c = GetParam();
    Module1::copyright = "(c) notice";
    help_window* w = c.open();
    const QLabel* label = w->copyright_label();
    const QRect text_area = w->TextArea1()->geometry();
    EXPECT_EQ(label->text(), "(c) notice");
    EXPECT_EQ(label->size(), QSize(141, 20));
    EXPECT_EQ(label->geometry().right(), text_area.right());
    EXPECT_EQ(label->geometry().top(), text_area.bottom() + 1);
    close_and_settle(c);
}

TEST_P(help_windows, typing_changes_nothing) {
    const help_case& c = GetParam();
    help_window* w = c.open();
    w->show();
    const QString before = w->TextArea1()->toPlainText();
    QTest::keyClicks(w->TextArea1(), "typed");
    QTest::keySequence(w->TextArea1(), QKeySequence::Paste);
    EXPECT_EQ(w->TextArea1()->toPlainText(), before);
    close_and_settle(c);
}

TEST_P(help_windows, exists_once_and_closing_destroys_it) {
    const help_case& c = GetParam();
    help_window* first = c.open();
    EXPECT_EQ(c.open(), first);
    EXPECT_TRUE(c.is_open());
    close_and_settle(c);
    EXPECT_FALSE(c.is_open());
    close_and_settle(c);  // closing when none is open creates none
    EXPECT_FALSE(c.is_open());
}

TEST_P(help_windows, shows_modally_until_closed) {
    const help_case& c = GetParam();
    help_window* w = c.open();
    bool was_modal = false;
    QTimer::singleShot(0, [&] {
        was_modal = QApplication::activeModalWidget() == w;
        w->close();
    });
    w->exec();
    EXPECT_TRUE(was_modal);
    flush_deferred_deletes();
    EXPECT_FALSE(c.is_open());
}

INSTANTIATE_TEST_SUITE_P(all, help_windows, ::testing::ValuesIn(cases), [](const auto& info) {
    return case_name(std::string(info.param.class_name) + " line " + std::to_string(info.param.probe_line));
});

}  // namespace

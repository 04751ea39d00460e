// The album window's page numbering through its lists and check boxes.
#include <gtest/gtest.h>

#include "album_window_fixture.h"
#include "common/qt_print.h"
#include "zaduv/window/list_cells.h"

#include <QAbstractItemDelegate>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Drives the album window's file list, check boxes and buttons, and compares the page numbers,
// side marks and per-page values that come out of them. File rows carry a name in column 0 and a
// split in column 4. Numbering with show_pages() turns the splits into page numbers in column 5,
// one var_list row for each page and the lists in data.pages. The first fixture adds bare rows.
// The second starts with three numbered files and keeps Module1::files in the same order as the
// rows, so moves and removals can be checked on both.
class album_pages_window : public album_window {
protected:
    // Appends rows after those already listed. splits is read with the index of names, so it must
    // be at least as long.
    void add_rows(const QStringList& names, const QStringList& splits) {
        QTableWidget* list = window->file_list();
        for (int row = 0; row < names.size(); ++row) {
            list->insertRow(list->rowCount());
            set_cell(list, list->rowCount() - 1, 0, names[row]);
            set_cell(list, list->rowCount() - 1, 4, splits[row]);
        }
    }
};

TEST_F(album_pages_window, numbering_fills_pages_page_info_and_the_count) {
    window->data.paper = {"Gloss", "Silk"};
    window->data.lamination = {};
    window->duplex()->setChecked(true);
    add_rows({"a.jpg", "b.jpg", "c.jpg"}, {"1", "2", "0"});
    window->show_pages();
    // The splits 1, 2 and 0 give page 1 to the first file, pages 2 and 3 to the second and no page
    // to the third.
    EXPECT_EQ(column_texts(window->file_list(), 5), QStringList({"1", "2,3", ""}));
    EXPECT_EQ(window->total()->text(), "3");
    // Entry 0 is a filler, so a page's number is its index: pages 1 and 3 are odd sides, page 2 an
    // even one.
    EXPECT_EQ(window->data.pages.pgo, QStringList({"", "o", "e", "o"}));
    ASSERT_EQ(window->var_list()->rowCount(), 3);
    // Row 2 is page 3, the second page of b.jpg. It takes the first paper name, and with no
    // laminations on offer that column stays empty.
    EXPECT_EQ(row_texts(window->var_list(), 2), QStringList({"b.jpg", "3", "Gloss", "", "", "", "", "", ""}));
}

TEST_F(album_pages_window, even_start_rewrites_the_sides_without_renumbering) {
    window->duplex()->setChecked(false);
    window->even_start()->setChecked(true);   // nothing numbered yet: nothing to rewrite
    EXPECT_TRUE(window->data.pages.pgo.isEmpty());
    window->even_start()->setChecked(false);
    add_rows({"a.jpg", "b.jpg"}, {"1", "2"});
    window->show_pages();
    window->even_start()->setChecked(true);
    EXPECT_EQ(window->data.pages.pgo, QStringList({"", "e", "o", "e"}));   // even without duplex
    // Numbering again without duplex marks all three pages "o", although the even start box is
    // still checked. The swapped sides above therefore come from the toggle alone.
    window->show_pages();
    EXPECT_EQ(window->data.pages.pgo, QStringList({"", "o", "o", "o"}));
}

TEST_F(album_pages_window, a_split_edit_keeps_the_values_of_pages_that_remain) {
    add_rows({"a.jpg", "b.jpg"}, {"1", "1"});
    window->show_pages();
    set_cell(window->var_list(), 0, 6, "gold foil");
    set_cell(window->var_list(), 1, 6, "matt");
    set_cell(window->file_list(), 0, 4, "2");
    window->show_pages();
    EXPECT_EQ(column_texts(window->var_list(), 6), QStringList({"gold foil", "gold foil", "matt"}))
        << "a.jpg's new second page takes a.jpg's values, b.jpg takes its values to page 3";
    // Numbering again with unchanged splits must not shift the values a second time.
    window->show_pages();
    EXPECT_EQ(column_texts(window->var_list(), 6), QStringList({"gold foil", "gold foil", "matt"}));
}

TEST_F(album_pages_window, duplex_sets_one_side_and_change_front_and_back) {
    // A check box signals only a change, so switching off first makes the next line a real toggle
    // whatever state the window opened in.
    window->duplex()->setChecked(false);
    window->duplex()->setChecked(true);
    window->one_side()->setChecked(true);
    EXPECT_TRUE(window->one_side()->isEnabled());
    EXPECT_TRUE(window->change_fb()->isChecked());
    window->duplex()->setChecked(false);
    EXPECT_FALSE(window->one_side()->isEnabled());
    EXPECT_FALSE(window->one_side()->isChecked());
    EXPECT_FALSE(window->change_fb()->isChecked());
}

}  // namespace

namespace {

// Starts each test with splits 1, 2 and 1, which number as page 1, pages 2 and 3, and page 4.
// Module1::files is appended to, so row and file indexes agree only if it was empty before.
class album_list_edits : public album_window {
protected:
    void SetUp() override {
        album_window::SetUp();
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            QTableWidget* list = window->file_list();
            const int row = list->rowCount();
            list->insertRow(row);
            set_cell(list, row, 0, name);
            set_cell(list, row, 4, row == 1 ? "2" : "1");
            Module1::files << QFileInfo(QString("/photos/") + name);
        }
        // The bold name is a mark that the move test can follow from row 0 to row 1.
        window->file_list()->item(0, 0)->setFont(QFont("Sans", 9, QFont::Bold));
        window->show_pages();
    }
    QStringList names() const { return column_texts(window->file_list(), 0); }
    QStringList files() const {
        QStringList names;
        for (const QFileInfo& file : Module1::files) names << file.fileName();
        return names;
    }
};

TEST_F(album_list_edits, moves_carry_the_row_its_file_and_its_marks) {
    window->data.crow = 0;
    window->UpDownArrows1()->down_button()->click();
    EXPECT_EQ(names(), QStringList({"b.jpg", "a.jpg", "c.jpg"}));
    EXPECT_EQ(files(), names());
    EXPECT_EQ(window->data.crow, 1);
    EXPECT_TRUE(window->file_list()->item(1, 0)->font().bold());
    // The order b, a, c has splits 2, 1, 1, so the move also has to renumber: pages 1 and 2, then
    // 3, then 4.
    EXPECT_EQ(column_texts(window->file_list(), 5), QStringList({"1,2", "3", "4"}));
    window->UpDownArrows1()->up_button()->click();
    window->UpDownArrows1()->up_button()->click();   // already the first row: nothing
    EXPECT_EQ(names(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(window->data.crow, 0);
}

TEST_F(album_list_edits, removal_takes_the_current_row_and_renumbers) {
    window->data.crow = 1;
    window->PushButton1()->click();
    EXPECT_EQ(names(), QStringList({"a.jpg", "c.jpg"}));
    EXPECT_EQ(files(), names());
    EXPECT_EQ(window->total()->text(), "2");
    // Maps a page to its file row behind a filler at index 0: page 1 belongs to row 0 and page 2
    // to row 1, the row c.jpg moved up to.
    EXPECT_EQ(window->data.pages.pgi, QVector<qint64>({-1, 0, 1}));
    window->data.crow = 5;   // no such row
    window->PushButton1()->click();
    EXPECT_EQ(names().size(), 2);
}

}  // namespace

namespace {

// Typing into a cell as the user does: the editor opened by a click, the text, then committed.
void type_into(image_pdf* window, int row, int column, const QString& text) {
    QTableWidget* list = window->file_list();
    window->file_list_CellClick(row, column);
    auto* editor = list->findChild<QLineEdit*>();
    // A failed assertion leaves only this helper, so the calling test checks the cell itself
    // before it goes on.
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    // Emitted by hand, because no Enter key or change of focus ends the editing here.
    emit list->itemDelegate()->commitData(editor);
}

TEST_F(album_list_edits, a_changed_split_renumbers_and_keeps_page_info) {
    window->edit_button()->click();   // edit mode on
    ASSERT_TRUE(window->edit_mode());
    {
        // "Split" opens for typing; the rows keep their own values, so the typed one is the only change.
        const QSignalBlocker rows_as_they_are(window->split_jpeg());
        window->split_jpeg()->setChecked(true);
    }
    set_cell(window->var_list(), 0, 6, "gold foil");
    window->file_list()->item(0, 4)->setFont(QFont("Sans", 9, QFont::Bold));   // a flagged row
    type_into(window, 0, 4, "2");
    ASSERT_EQ(cell_text(window->file_list(), 0, 4), "2");
    // No show_pages() call stands between the typing and this check: committing the split
    // renumbers by itself, from four pages to five.
    EXPECT_EQ(column_texts(window->file_list(), 5), QStringList({"1,2", "3,4", "5"}));
    EXPECT_EQ(window->total()->text(), "5");
    EXPECT_EQ(cell_text(window->var_list(), 0, 6), "gold foil");
    EXPECT_FALSE(window->file_list()->item(0, 0)->font().bold());   // the warning is taken back
}

TEST_F(album_list_edits, a_click_on_a_name_sets_the_default_page_mark) {
    window->edit_button()->click();
    answers.log->answers = {false, true};   // not the front page, the back page
    window->file_list_CellClick(2, 0);
    EXPECT_EQ(cell_text(window->file_list(), 2, 10), "Defaultb");
    EXPECT_TRUE(window->file_list()->item(2, 1)->font().italic());
    EXPECT_EQ(window->data.crow, 2);
}

}  // namespace

namespace {

TEST_F(album_list_edits, the_action_button_shows_the_first_refusal_and_keeps_the_layout_flag) {
    window->data.custom_layout = true;
    window->sh_wd()->setText("300");
    window->sh_ht()->setText("");
    window->action_button()->click();
    // Only one message is expected, and the layout flag has to survive the refusal.
    EXPECT_EQ(answers.log->messages, QStringList({"Invalid Sheet Size"}));
    EXPECT_TRUE(window->data.custom_layout);
    window->sh_ht()->setText("200");
    window->rows()->setText("");
    window->columns()->setText("");
    window->data.default_folder = folder();   // where an intake of the pictures would write
    // Called directly for its result, which a click would discard. The messages are printed if it
    // refuses.
    EXPECT_TRUE(window->action_button_Action()) << answers.log->messages.join(" | ").toStdString();
    EXPECT_FALSE(window->data.custom_layout);
}

}  // namespace

// Rows removed from the album's image list with "x" after a click on them: the list and the
// job's pictures stay one and the same, whatever the list does with its current cell.
#include "album_window_job.h"

#include "zaduv/window/list_cells.h"

namespace {

const QStringList five_colours = {"red", "lime", "blue", "yellow", "magenta"};

class album_row_removal : public album_window_job {
protected:
    void SetUp() override {
        album_window_job::SetUp();
        window->check_size()->setChecked(false);
    }
    // Five pictures, one colour each, taken in through the file dialog.
    void pick_five() {
        QStringList files;
        for (const QString& colour : five_colours) files << solid_picture(colour + ".jpg", colour.toLatin1().constData());
        pick_files(files);
        ASSERT_EQ(window->file_list()->rowCount(), 5);
    }
    QStringList names() const { return column_texts(window->file_list(), 0); }
    QStringList file_names() const {
        QStringList names;
        for (const QFileInfo& file : Module1::files) names << file.fileName();
        return names;
    }
    // The colours that reach the sheets of a combined album of the list as it stands.
    QStringList printed() {
        name_album("Wedding");
        if (!run_job()) return {"no job"};
        return page_colours(path("Wedding_All.pdf"));
    }
};

TEST_F(album_row_removal, x_removes_the_clicked_row_and_only_its_picture_is_left_out) {
    struct Case { const char* name; int row; };
    const Case cases[] = {{"first row", 0}, {"middle row", 2}, {"last row", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->PushButton9()->click();   // "Clear Saved" on PAGE INFO: a new album each time
        pick_five();
        click_row(c.row);
        press_x();
        QStringList left = five_colours;
        left.removeAt(c.row);
        QStringList left_files;
        for (const QString& colour : left) left_files << colour + ".jpg";
        EXPECT_EQ(names(), left_files);
        EXPECT_EQ(file_names(), left_files);
        answers.log->messages.clear();
        EXPECT_EQ(printed(), left);
        EXPECT_EQ(messages(), "PDF Wedding_All.pdf created with 4 pages.");
    }
}

// A removal leaves no row current: a second "x" removes nothing until a row is clicked again.
TEST_F(album_row_removal, a_second_x_without_a_click_removes_nothing) {
    pick_five();
    click_row(1);
    press_x();
    press_x();
    EXPECT_EQ(names(), QStringList({"red.jpg", "blue.jpg", "yellow.jpg", "magenta.jpg"}));
    click_row(3);
    press_x();
    EXPECT_EQ(names(), QStringList({"red.jpg", "blue.jpg", "yellow.jpg"}));
    EXPECT_EQ(file_names(), names());
    EXPECT_EQ(printed(), QStringList({"red", "blue", "yellow"}));
}

// The row that moves up into the removed row's place is not shown chosen: "x" acts on none until
// a row is clicked.
TEST_F(album_row_removal, after_x_no_row_is_shown_chosen) {
    pick_five();
    for (const int row : {1, 3, 0}) {
        SCOPED_TRACE(row);
        click_row(row);
        ASSERT_FALSE(window->file_list()->selectedItems().isEmpty());
        press_x();
        EXPECT_EQ(window->file_list()->selectedItems(), QList<QTableWidgetItem*>());
        EXPECT_EQ(window->file_list()->currentRow(), -1);
    }
    EXPECT_EQ(names(), QStringList({"blue.jpg", "yellow.jpg"}));
}

// The arrow keys move the list's selection, not the row "x" acts on: that is the row clicked.
TEST_F(album_row_removal, arrow_keys_leave_the_clicked_row_the_one_removed) {
    pick_five();
    click_row(1);
    QTest::keyClick(window->file_list(), Qt::Key_Down);
    QTest::keyClick(window->file_list(), Qt::Key_Down);
    ASSERT_EQ(window->file_list()->currentRow(), 3);
    press_x();
    EXPECT_EQ(names(), QStringList({"red.jpg", "blue.jpg", "yellow.jpg", "magenta.jpg"}));
    EXPECT_EQ(file_names(), names());
    EXPECT_EQ(printed(), QStringList({"red", "blue", "yellow", "magenta"}));
}

}  // namespace

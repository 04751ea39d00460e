// The album window's image-list buttons and the PAGE INFO tab, driven through their controls.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "album_window_fixture.h"
#include "table_clicks.h"
#include "common/drag_events.h"
#include "common/qt_print.h"
#include "zaduv/model/album_list_edits.h"
#include "zaduv/window/list_cells.h"
#include "zaduv/model/page_info_edits.h"

namespace {

// The tests fill the image list with made-up rows, work the window's buttons, boxes and cells, and
// compare the texts of two tables: the image list, with one row per picture or blank, and the page
// list, with one row per page. A row's split number decides how many pages it gives. The fixtures
// build on each other: the first makes rows, the second adds four known pages and clicks on the
// page table, the third adds helpers that set values and print the pages as short texts. The
// pictures need not exist on disk, as the rows carry their sizes as text.
struct image_row_texts { const char* name; const char* width; const char* height; const char* split; };

class album_list_window : public album_window {
protected:
    // The window is shown because the tests send clicks and keys to places inside its tables.
    void SetUp() override {
        album_window::SetUp();
        window->show();
    }
    // The dialog function is shared by all tests, so a replacement set in one test is taken back
    // here before the window's own clean-up.
    void TearDown() override {
        album_file_dialogs::open_file = saved_open_file;
        album_window::TearDown();
    }
    // Image rows of 300 ppi whose initial sizes are the sizes shown, their files in Module1::files.
    void add_rows(std::initializer_list<image_row_texts> rows) {
        QTableWidget* list = window->file_list();
        for (const image_row_texts& r : rows) {
            const int row = list->rowCount();
            list->insertRow(row);
            // The cells run in column order: name, width, height, resolution, split, pages, the
            // initial width, height and resolution, path, and a last empty one. The pages cell
            // stays empty here because show_pages numbers the rows.
            const QStringList cells = {r.name, r.width, r.height, "300", r.split, "", r.width, r.height, "300",
                                       QString("/photos/") + r.name, ""};
            for (int column = 0; column < cells.size(); ++column) set_cell(list, row, column, cells[column]);
            // One file per row, in the same order, since the window's edits change both lists
            // together.
            Module1::files << QFileInfo(QString("/photos/") + r.name);
        }
        // Called once, after the rows and files are complete, so that the page table and the total
        // cover them all.
        window->show_pages();
    }
    QStringList column(int c) const { return column_texts(window->file_list(), c); }
    QStringList page_column(int c) const { return column_texts(window->var_list(), c); }
    QStringList files() const {
        QStringList names;
        for (const QFileInfo& file : Module1::files) names << file.fileName();
        return names;
    }
    // The editor a click in edit mode opened on a cell of the image list.
    QLineEdit* editor_after_click(int row, int c) {
        // The click handler is called directly, so no cell position is needed. The result is null
        // when the click opened no line editor, and callers have to check it first.
        window->file_list_CellClick(row, c);
        QTableWidget* list = window->file_list();
        return qobject_cast<QLineEdit*>(list->indexWidget(list->model()->index(row, c)));
    }

    // Taken when the fixture is constructed, before a test body can replace the function.
    const decltype(album_file_dialogs::open_file) saved_open_file = album_file_dialogs::open_file;
};

TEST_F(album_list_window, return_in_a_size_cell_recalculates_the_row) {
    add_rows({{"a.jpg", "100.00", "150.00", "1"}, {"b.jpg", "100.00", "150.00", "1"}});
    window->edit_button()->click();
    QLineEdit* editor = editor_after_click(1, width_column);
    ASSERT_NE(editor, nullptr);
    editor->setText("70");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the list may take the typed text after the key
    // The new resolution is 300 * 100 / 70 = 428.57, rounded to 429. The height then comes from
    // that rounded value: 150 * 300 / 429 = 104.90, not the 105 that plain proportion would give.
    EXPECT_EQ(row_texts(window->file_list(), 1).mid(1, 3), QStringList({"70", "104.90", "429"}));
    EXPECT_EQ(row_texts(window->file_list(), 0).mid(1, 3), QStringList({"100.00", "150.00", "300"}));

    editor = editor_after_click(0, res_column);
    ASSERT_NE(editor, nullptr);
    editor->setText("200");
    QTest::keyClick(editor, Qt::Key_Tab);   // leaving by Tab recalculates nothing
    // The typed 200 stays in its cell, but width and height keep their values because only Return
    // recalculates.
    EXPECT_EQ(row_texts(window->file_list(), 0).mid(1, 3), QStringList({"100.00", "150.00", "200"}));
    QTableWidget* list = window->file_list();
    EXPECT_EQ(list->indexWidget(list->model()->index(0, split_column)), nullptr) << "Tab opens no other cell";
}

TEST_F(album_list_window, split_takes_small_whole_numbers_only) {
    add_rows({{"a.jpg", "100.00", "150.00", "1"}});
    window->edit_button()->click();
    window->split_jpeg()->setChecked(true);
    QLineEdit* editor = editor_after_click(0, split_column);
    ASSERT_NE(editor, nullptr);
    // The selection makes the first accepted digit replace the number already in the cell.
    editor->selectAll();
    QTest::keyClicks(editor, "-3.5x");
    // The minus sign, the point and the letter are refused one by one, which leaves the digits 3
    // and 5.
    EXPECT_EQ(editor->text(), "35");
    // A further 0 would make 350, above the limit, so the key is refused and the text stays.
    QTest::keyClicks(editor, "0");
    EXPECT_EQ(editor->text(), "35") << "more than " << max_split_parts << " parts";
}

TEST_F(album_list_window, split_images_rewrites_every_row_and_guesses_the_direction) {
    add_rows({{"a.jpg", "100.00", "80.00", "1"}, {"b.jpg", "200.00", "160.00", "1"}, {"c.jpg", "100.00", "80.00", "3"}});
    window->hor_ver()->setCurrentIndex(1);
    window->split_jpeg()->setChecked(true);
    // Each row gets 2, even c.jpg, which had 3. Clearing the box later gives 1 everywhere and does
    // not bring the 3 back.
    EXPECT_EQ(column(split_column), QStringList({"2", "2", "2"}));
    EXPECT_EQ(column(pages_column), QStringList({"1,2", "3,4", "5,6"}));
    EXPECT_EQ(window->total()->text(), "6");
    // The second row is compared with the first: 200.00 is twice 100.00. Its own proportions, 200
    // to 160, play no part.
    EXPECT_EQ(window->hor_ver()->currentText(), "Hor") << "the second row twice as wide";
    window->split_jpeg()->setChecked(false);
    EXPECT_EQ(column(split_column), QStringList({"1", "1", "1"}));
    EXPECT_EQ(window->total()->text(), "3");
}

TEST_F(album_list_window, split_images_keeps_the_page_info_of_pages_that_still_show_their_image) {
    add_rows({{"a.jpg", "100.00", "80.00", "1"}, {"b.jpg", "100.00", "80.00", "1"}});
    // The remarks go straight into the page table, where each picture still has one page. The
    // split then moves b.jpg from page 2 to pages 3 and 4.
    set_cell(window->var_list(), 0, remarks_column, "gold foil");
    set_cell(window->var_list(), 1, remarks_column, "matt");
    window->split_jpeg()->setChecked(true);
    EXPECT_EQ(page_column(page_name_column), QStringList({"a.jpg", "a.jpg", "b.jpg", "b.jpg"}));
    EXPECT_EQ(page_column(remarks_column), QStringList({"gold foil", "gold foil", "matt", "matt"}))
        << "b.jpg takes its values to its first page, now page 3, and each new half its picture's";
}

TEST_F(album_list_window, split_images_on_an_empty_list_changes_only_the_box) {
    window->split_jpeg()->setChecked(true);
    EXPECT_EQ(window->file_list()->rowCount(), 0);
    EXPECT_EQ(window->total()->text(), "0");
}

TEST_F(album_list_window, blank_on_a_fresh_window_is_page_1) {
    window->PushButton17()->click();
    ASSERT_EQ(window->file_list()->rowCount(), 1);
    // No album size is set yet, so the blank row measures 0.00 x 0.00, but it still counts as one
    // page.
    EXPECT_EQ(row_texts(window->file_list(), 0),
              QStringList({"", "0.00", "0.00", "72", "1", "1", "0.00", "0.00", "72", "", ""}));
    EXPECT_EQ(window->total()->text(), "1");
    ASSERT_EQ(Module1::files.size(), 1);
    EXPECT_TRUE(Module1::files[0].filePath().isEmpty());
}

TEST_F(album_list_window, blank_goes_in_at_the_current_row_or_at_the_end) {
    add_rows({{"a.jpg", "1", "1", "1"}, {"b.jpg", "1", "1", "1"}, {"c.jpg", "1", "1", "1"},
              {"d.jpg", "1", "1", "1"}, {"e.jpg", "1", "1", "1"}});
    // The blank row's size comes from these two values, here 210.00 x 297.00.
    window->data.cor_wd = 210;
    window->data.cor_ht = 297;
    window->split_jpeg()->setChecked(true);
    // The blank goes in before row 2, which pushes c.jpg down. The current row stays 2 and is now
    // the blank itself.
    window->data.crow = 2;
    window->PushButton17()->click();
    EXPECT_EQ(column(name_column), QStringList({"a.jpg", "b.jpg", "", "c.jpg", "d.jpg", "e.jpg"}));
    EXPECT_EQ(row_texts(window->file_list(), 2).mid(1, 4), QStringList({"210.00", "297.00", "72", "1"}));
    EXPECT_EQ(files(), QStringList({"a.jpg", "b.jpg", "", "c.jpg", "d.jpg", "e.jpg"}));
    EXPECT_EQ(window->data.crow, 2);
    // 5 * 2 + 1 = 11: a blank row has one part even while the split box is checked.
    EXPECT_EQ(window->total()->text(), "11") << "five split images and one blank page";
    window->at_end()->setChecked(true);
    window->PushButton17()->click();
    // Six rows were there, so the appended one has index 6 and becomes the current row.
    EXPECT_EQ(window->data.crow, 6);
    EXPECT_EQ(column(name_column).last(), "");
    window->at_end()->setChecked(false);
    // A current row past the end counts as the end: with seven rows present, the blank becomes row
    // 7.
    window->data.crow = 40;   // the current row was removed long ago
    window->PushButton17()->click();
    EXPECT_EQ(window->file_list()->rowCount(), 8);
    EXPECT_EQ(window->data.crow, 7);
    EXPECT_EQ(Module1::files.size(), 8);
}

TEST_F(album_list_window, clearing_combine_images_clears_the_options_of_a_combined_album) {
    for (QCheckBox* box : {window->centre_page(), window->head(), window->duplex(), window->cut_marks()})
        box->setChecked(true);
    window->combine_jpegs()->setChecked(false);
    // The list also holds two boxes that were not checked above, because clearing the combination
    // has to leave all six off.
    for (QCheckBox* box : {window->centre_page(), window->head(), window->duplex(), window->cut_marks(),
                           window->change_fb(), window->one_side()})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_FALSE(window->row_col()->isEnabled());
    EXPECT_FALSE(window->one_side()->isEnabled());
    // These two are cleared but stay enabled, so they can still be chosen for an album that is not
    // combined.
    EXPECT_TRUE(window->duplex()->isEnabled());
    EXPECT_TRUE(window->cut_marks()->isEnabled());
    window->combine_jpegs()->setChecked(true);
    // Combining again does not bring back the options that were cleared.
    EXPECT_FALSE(window->duplex()->isChecked());
}

// Adds the PAGE INFO tab with four pages: a.jpg is page 1, b.jpg with two parts is pages 2 and 3,
// and c.jpg is page 4. Table rows count from 0, so page 3 is row 2.
class album_page_info_window : public album_list_window {
protected:
    void SetUp() override {
        album_list_window::SetUp();
        window->data.paper = {"Gloss", "Silk"};
        window->substrate_picker()->clear();
        window->substrate_picker()->addItems({"Gloss", "Silk"});
        // New pages start with Gloss while the picker stands on Silk, so a cell that reads Silk
        // was set by a click.
        window->substrate_picker()->setCurrentText("Silk");
        add_rows({{"a.jpg", "1", "1", "1"}, {"b.jpg", "1", "1", "2"}, {"c.jpg", "1", "1", "1"}});
        // The tab has to be in front before its table can take clicks.
        window->TabPanel1()->setCurrentWidget(window->var_list()->parentWidget());
    }
    void click_cell(int row, int c) { click_table_cell(window->TabPanel1(), window->var_list(), row, c); }
    void click_header(int c) {
        QHeaderView* header = window->var_list()->horizontalHeader();
        // The section's position is relative to the visible part of the header, so it also holds
        // when the table is scrolled; 5 pixels further lies inside the section.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(c) + 5, 5));
    }
};

TEST_F(album_page_info_window, a_click_gives_the_substrate_to_both_sides_of_the_sheet) {
    window->change_fb()->setChecked(true);
    click_cell(0, substrate_column);
    // Pages 1 and 2 are the front and back of the first sheet, so a click on page 1 sets both.
    // Pages 3 and 4 belong to the next sheet and keep Gloss.
    EXPECT_EQ(page_column(substrate_column), QStringList({"Silk", "Silk", "Gloss", "Gloss"}));
    EXPECT_EQ(window->var_list()->currentRow(), 0);
}

TEST_F(album_page_info_window, a_header_press_gives_every_page_and_never_sorts) {
    click_header(substrate_column);
    EXPECT_EQ(page_column(substrate_column), QStringList({"Silk", "Silk", "Silk", "Silk"}));
    click_header(page_name_column);
    // The numbers still run from 1 to 4, so the press on the name header moved no row.
    EXPECT_EQ(page_column(page_number_column), QStringList({"1", "2", "3", "4"}));
}

TEST_F(album_page_info_window, a_remark_is_typed_in_place) {
    click_cell(2, remarks_column);
    QTableWidget* table = window->var_list();
    EXPECT_NE(table->indexWidget(table->model()->index(2, remarks_column)), nullptr) << "an editor is open";
}

TEST_F(album_page_info_window, clear_data_keeps_only_names_and_page_numbers) {
    window->trans()->setChecked(true);
    set_cell(window->var_list(), 1, remarks_column, "gold foil");
    set_cell(window->var_list(), 2, sheet_image_column, "/bg/sky.jpg");
    window->PushButton10()->click();
    ASSERT_EQ(window->var_list()->rowCount(), 4);
    // The clearing empties even the default Gloss, but the transparent sheet is entered again on
    // page 1 because its box is still checked.
    EXPECT_EQ(row_texts(window->var_list(), 0), QStringList({"a.jpg", "1", "Transparent", "", "", "", "", "", ""}));
    EXPECT_EQ(row_texts(window->var_list(), 2), QStringList({"b.jpg", "3", "", "", "", "", "", "", ""}));
    EXPECT_EQ(window->total()->text(), "4");
}

// Clicks and keys on both lists: the values set on PAGE INFO stay with the picture and part, or
// the blank row, they were set on; a new part of a picture takes the picture's values, and pages
// of rows new to the album get the defaults.
class album_page_values : public album_page_info_window {
protected:
    // With both boxes off, a click on a page cell changes that page alone, which the expected
    // texts in these tests rely on.
    void SetUp() override {
        album_page_info_window::SetUp();
        window->change_fb()->setChecked(false);
        window->all_pages()->setChecked(false);
    }
    // Makes the row current in the image list; the move, remove and blank buttons then act on it.
    void click_image_row(int row) { click_table_cell(window->TabPanel1(), window->file_list(), row, name_column); }
    void type_remark(int page_row, const QString& text) {
        click_cell(page_row, remarks_column);
        QTableWidget* table = window->var_list();
        QWidget* editor = table->indexWidget(table->model()->index(page_row, remarks_column));
        // A failed ASSERT leaves only this helper, not the calling test, so the test's own checks
        // still run after it.
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the list takes the typed text after the key
    }
    void give_fill_colour(int page_row, const QString& colour) {
        // The colour is chosen first because the click gives the cell whatever the picker shows at
        // that moment.
        window->fill_color_picker()->setCurrentText(colour);
        click_cell(page_row, fill_colour_column);
    }
    // "name substrate fill remark" of every page, in page order.
    QStringList pages() const {
        QStringList shown;
        // Empty values still leave their joining space, so a page with a remark and no fill reads
        // "c.jpg Gloss  foil" with two spaces. Trimming removes the space before a blank page's
        // substrate and those after the last value.
        for (const QStringList& row : all_rows(window->var_list()))
            shown << QStringList({row[page_name_column], row[substrate_column], row[fill_colour_column],
                                  row[remarks_column]}).join(' ').trimmed();
        return shown;
    }
};

TEST_F(album_page_values, values_follow_their_picture_through_moves_blanks_and_removals) {
    click_cell(2, substrate_column);            // b.jpg's second part: Silk
    type_remark(3, "foil");                     // c.jpg
    click_image_row(1);
    window->PushButton17()->click();            // "+Blank" before b.jpg: page 2
    // The blank now holds page row 1 and b.jpg's parts have moved to rows 2 and 3. The Silk set on
    // the second part has to move with it.
    give_fill_colour(1, "Red");
    EXPECT_EQ(pages(), QStringList({"a.jpg Gloss", "Gloss Red", "b.jpg Gloss", "b.jpg Silk", "c.jpg Gloss  foil"}));

    // The image list is now a.jpg, blank, b.jpg, c.jpg, so c.jpg is image row 3 although it is
    // page 5.
    click_image_row(3);                         // c.jpg up before b.jpg
    QTest::mouseClick(window->UpDownArrows1()->up_button(), Qt::LeftButton);
    EXPECT_EQ(pages(), QStringList({"a.jpg Gloss", "Gloss Red", "c.jpg Gloss  foil", "b.jpg Gloss", "b.jpg Silk"}));

    click_image_row(0);                         // a.jpg removed
    QTest::mouseClick(window->PushButton1(), Qt::LeftButton);
    EXPECT_EQ(pages(), QStringList({"Gloss Red", "c.jpg Gloss  foil", "b.jpg Gloss", "b.jpg Silk"}));

    // Both blanks have an empty name and path, so these cannot tell them apart. Red has to stay
    // with the first blank, and the new one must not take it.
    window->at_end()->setChecked(true);         // a second blank page at the end gets the defaults
    window->PushButton17()->click();
    click_image_row(0);                         // the red blank page moves below c.jpg
    QTest::mouseClick(window->UpDownArrows1()->down_button(), Qt::LeftButton);
    EXPECT_EQ(pages(), QStringList({"c.jpg Gloss  foil", "Gloss Red", "b.jpg Gloss", "b.jpg Silk", "Gloss"}));
    // The page numbers follow the new order; they do not travel with the pictures as the other
    // values do.
    EXPECT_EQ(column_texts(window->var_list(), page_number_column), QStringList({"1", "2", "3", "4", "5"}));
}

TEST_F(album_page_values, a_split_change_keeps_the_parts_that_stay_and_the_transparent_sheet_is_page_1) {
    click_cell(0, substrate_column);            // a.jpg: Silk
    type_remark(1, "first half");               // b.jpg, part 1
    window->split_jpeg()->setChecked(true);     // every row gives two pages
    // a.jpg had one part, so its new half copies Silk. b.jpg already had two parts, so its second
    // keeps its own values and does not take the remark of the first.
    EXPECT_EQ(pages(), QStringList({"a.jpg Silk", "a.jpg Silk", "b.jpg Gloss  first half", "b.jpg Gloss",
                                    "c.jpg Gloss", "c.jpg Gloss"}));
    window->split_jpeg()->setChecked(false);
    // One part per row is left: the second parts go, and the first parts keep what was set on
    // them.
    EXPECT_EQ(pages(), QStringList({"a.jpg Silk", "b.jpg Gloss  first half", "c.jpg Gloss"}));

    window->trans()->setChecked(true);
    window->at_end()->setChecked(true);
    window->PushButton17()->click();            // any renumbering takes the transparent sheet in
    // Transparent is shown in place of the Silk set on page 1. The comparison stops after three
    // pages, before the blank added at the end.
    EXPECT_EQ(pages().mid(0, 3), QStringList({"a.jpg Transparent", "b.jpg Gloss  first half", "c.jpg Gloss"}));
    window->trans()->setChecked(false);
    window->PushButton17()->click();
    EXPECT_EQ(pages().first(), "a.jpg Silk")
        << "the page gets back what was set for it: the transparent sheet's value is no substrate of a page";
}

TEST_F(album_page_info_window, at_most_one_save_by_option) {
    window->separate_lamination()->setChecked(true);
    window->separate_substrate()->setChecked(true);
    EXPECT_FALSE(window->separate_lamination()->isChecked());
    // Clearing one box does not check the other again, so both can be off.
    window->separate_substrate()->setChecked(false);
    EXPECT_FALSE(window->separate_lamination()->isChecked());
    window->separate_lamination()->setChecked(true);
    EXPECT_FALSE(window->separate_substrate()->isChecked());
}

TEST_F(album_page_info_window, the_background_image_by_dialog_and_by_drop) {
    album_file_dialogs::open_file = [](QWidget*, const QString&, const QString& filter) {
        EXPECT_TRUE(filter.contains("*.jpg"));
        return QString("/bg/sky.jpg");
    };
    QTest::mouseClick(window->bg_name(), Qt::LeftButton);
    EXPECT_EQ(window->bg_name()->text(), "sky.jpg");
    // Despite its name, bg_folder holds the full path of the image, with the platform's
    // separators; the field shows the file name alone.
    EXPECT_EQ(window->data.bg_folder, QDir::toNativeSeparators("/bg/sky.jpg"));

    window->fill_color_picker()->setCurrentText("Jpeg");
    click_cell(1, fill_colour_column);
    // With "Jpeg" chosen, a click writes two cells: the file name as the fill colour and the full
    // path in the fill image column.
    EXPECT_EQ(cell_text(window->var_list(), 1, fill_colour_column), "sky.jpg");
    EXPECT_EQ(cell_text(window->var_list(), 1, fill_image_column), window->data.bg_folder);

    // An empty result stands for a cancelled dialog. Here it clears the background image, where
    // cancelling the choice of album images keeps the list.
    album_file_dialogs::open_file = [](QWidget*, const QString&, const QString&) { return QString(); };
    QTest::mouseClick(window->bg_name(), Qt::LeftButton);
    EXPECT_EQ(window->bg_name()->text(), "");
    EXPECT_EQ(window->data.bg_folder, "");

    // The PNG comes first and is passed over; of the two JPEG files the earlier one is taken.
    send_drag(window->bg_name(), {QUrl::fromLocalFile("/bg/notes.png"), QUrl::fromLocalFile("/bg/sea.jpg"),
                                  QUrl::fromLocalFile("/bg/sun.jpeg")}, true);
    EXPECT_EQ(window->bg_name()->text(), "sea.jpg") << "the first JPEG of the drop";
    send_drag(window->bg_name(), {QUrl::fromLocalFile("/bg/notes.png")}, true);
    EXPECT_EQ(window->bg_name()->text(), "sea.jpg") << "no JPEG: nothing changes";
    QMimeData png;
    png.setUrls({QUrl::fromLocalFile("/bg/notes.png")});
    // The event is built here so that its accepted state can be read after delivery. It only
    // points to the mime data, which therefore has to outlive it.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &png, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->bg_name(), &enter);
    EXPECT_FALSE(enter.isAccepted()) << "the field refuses a drag without a JPEG";
}

TEST_F(album_page_info_window, the_colour_choice_sets_the_hidden_colour_field) {
    struct Case { const char* entry; const char* fill_col; };
    const Case cases[] = {{"Gray 20", "0 0 0 .2"}, {"White", "0 0 0 0"}, {"Jpeg", "Jpeg"}};
    for (const Case& c : cases) {
        window->fill_color_picker()->setCurrentText(c.entry);
        EXPECT_EQ(window->fill_col()->text(), c.fill_col) << c.entry;
    }
    // Index -1 leaves the picker with no entry and an empty text, which counts as "Jpeg".
    window->fill_color_picker()->setCurrentIndex(-1);   // a template with no entry
    EXPECT_EQ(window->fill_col()->text(), "Jpeg");
}

TEST_F(album_page_info_window, clear_saved_empties_the_record_and_selects_all) {
    window->data.pdf_pages_saved = {"1", "2", "3"};
    window->select_pages()->setText("1,5-7");
    window->PushButton9()->click();
    EXPECT_TRUE(window->data.pdf_pages_saved.isEmpty());
    EXPECT_EQ(window->select_pages()->text(), "All");
}

TEST_F(album_page_info_window, a_job_works_on_a_copy_and_gives_its_pages_back) {
    window->data.pdf_pages_saved = {"1"};
    // The job gets its own list, so clearing the window's record while the job runs does not
    // change what the job was given.
    const QStringList given = window->printed_pages_for_job();
    window->PushButton9()->click();   // "Clear Saved" while the job runs
    QStringList job_record = given;
    job_record << "2" << "3";
    // Only the pages beyond those given are added: {1, 2, 3} without {1} leaves 2 and 3. Taking
    // over the whole job record would bring back page 1, which was cleared meanwhile.
    window->take_printed_pages(given, job_record);
    EXPECT_EQ(window->data.pdf_pages_saved, QStringList({"2", "3"}));
}

}  // namespace

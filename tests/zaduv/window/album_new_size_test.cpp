// The album's image rows follow a new album size or "Hor"/"Ver" chosen after the intake, and a
// job whose pictures would print out of proportion without the warning "Check Sizes" asks for is
// refused before anything is asked. Driven through the window as a user does; where each picture
// lies is read back from the PDF with `mutool trace`.
#include "album_window_job.h"

#include <vector>

#include "common/drag_events.h"
#include "description_editor_typing.h"
#include "placed_pictures.h"
#include "shown_dialogs.h"
#include "table_clicks.h"
#include "zaduv/model/album_pages.h"
#include "zaduv/model/album_intake.h"
#include "zaduv/window/list_cells.h"

namespace {

::testing::AssertionResult on_its_page(const placed_picture& p) {
    const double slack = 0.1;
    if (p.x >= -slack && p.y >= -slack && p.x + p.width <= p.page_width + slack && p.y + p.height <= p.page_height + slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << p.width << " x " << p.height << " at " << p.x << ", " << p.y << " on a page of "
                                         << p.page_width << " x " << p.page_height;
}

constexpr double points_per_mm = 72 / 25.4;

class album_new_size : public album_window_job {
protected:
    // Album pages of `width` x `height` mm, rows checked against them and split as asked.
    void album_page(const QString& width, const QString& height, bool split) {
        type(window->alb_wd(), width);
        type(window->alb_ht(), height);
        tick(window->check_size(), true);
        tick(window->split_jpeg(), split);
    }
    // Photos of 3:2, 300 x 200 pixels at 30 ppi: 254.00 x 169.33 mm.
    QStringList landscape_photos() { return {solid_picture("red.jpg", "red", 300, 200), solid_picture("blue.jpg", "blue", 300, 200)}; }
    // A photo of 2:3, 200 x 300 pixels at 30 ppi: 169.33 x 254.00 mm.
    QStringList portrait_photo() { return {solid_picture("lime.jpg", "lime", 200, 300)}; }
    QStringList sizes(int row) const { return row_texts(window->file_list(), row).mid(width_column, 4); }
    QStringList column(int column) const { return column_texts(window->file_list(), column); }
    // The refusal of the first row, red.jpg, stretched over an album page of `page` mm unannounced.
    static QString stretched_unannounced(const QString& page) {
        return "Row 1, red.jpg, would be printed out of its proportion on its album page of " + page +
               " mm without a warning. Please check its sizes, or take the pictures in again.";
    }
    // Every picture of the album `name` printed stretched over its album page of width x height mm.
    void expect_stretched_over_their_pages(const QString& name, double width, double height) {
        const std::vector<placed_picture> pictures = print_album(name);
        ASSERT_EQ(pictures.size(), 2u);
        for (const placed_picture& picture : pictures) {
            EXPECT_NEAR(picture.width, width * points_per_mm, 0.1);
            EXPECT_NEAR(picture.height, height * points_per_mm, 0.1);
        }
    }
    void clear_log() {
        answers.log->messages.clear();
        answers.log->questions.clear();
    }
    void type_remark(int page_row, const QString& text) {
        click_table_cell(window->TabPanel1(), window->var_list(), page_row, remarks_column);
        QTableWidget* table = window->var_list();
        QWidget* editor = table->indexWidget(table->model()->index(page_row, remarks_column));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return cell_text(table, page_row, remarks_column) == text; }));
        show_tab_of(window->TabPanel1(), window->file_list());
    }
    // The album printed as `name`: where its pictures lie, each checked to lie whole on its sheet.
    std::vector<placed_picture> print_album(const QString& name) {
        name_album(name);
        EXPECT_TRUE(run_job()) << messages().toStdString();
        const std::vector<placed_picture> pictures = placed_pictures(path(name + "_All.pdf"));
        for (const placed_picture& picture : pictures) EXPECT_TRUE(on_its_page(picture));
        return pictures;
    }
};

// Taken in under "Hor" with split pictures, landscape photos fill two facing pages of 150 x 200
// mm. Under "Ver" they fill one page each, half its height, as if taken in under "Ver": the
// album prints them so, every picture whole on its page and in its proportion.
TEST_F(album_new_size, ver_chosen_after_the_intake_prints_as_an_intake_under_ver) {
    choose_direction("Hor");
    album_page("150", "200", true);
    window->blanks()->setFocus();
    for (int step = 0; step < 3; ++step) QTest::keyClick(window->blanks(), Qt::Key_Down);
    ASSERT_EQ(window->blanks()->currentText(), "Blank+Blank");
    pick_files(landscape_photos());
    ASSERT_EQ(column(name_column), QStringList({"", "red.jpg", "blue.jpg", ""}));
    ASSERT_EQ(sizes(1), QStringList({"300.00", "200.00", "25", "2"}));
    tick(window->all_pages(), false);
    type_remark(1, "foil");   // red.jpg's first part
    type_remark(5, "back");   // the blank page after the pictures
    clear_log();

    choose_direction("Ver");
    EXPECT_EQ(column(name_column), QStringList({"", "red.jpg", "blue.jpg", ""})) << "the rows stay in their order";
    EXPECT_EQ(sizes(0), QStringList({"150.00", "200.00", "72", "1"}));
    EXPECT_EQ(sizes(1), QStringList({"150.00", "100.00", "51", "1"}));
    EXPECT_EQ(sizes(2), QStringList({"150.00", "100.00", "51", "1"}));
    EXPECT_EQ(window->total()->text(), "4");
    EXPECT_EQ(column_texts(window->var_list(), remarks_column), QStringList({"", "foil", "", "back"}));
    EXPECT_EQ(column_texts(window->var_list(), fill_colour_column), QStringList({"", "White", "White", ""}))
        << "the pictures lie on white where they leave the page";
    EXPECT_TRUE(messages().startsWith("WARNING : red.jpg not in Proportion.\rWARNING : blue.jpg not in Proportion."))
        << messages().toStdString();
    EXPECT_EQ(answers.log->questions, QStringList());
    const std::vector<placed_picture> changed = print_album("Changed");

    pick_files(landscape_photos());
    const std::vector<placed_picture> direct = print_album("Direct");

    ASSERT_EQ(changed.size(), 2u);
    ASSERT_EQ(direct.size(), 2u);
    for (std::size_t k = 0; k < changed.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(changed[k].width, 150 * points_per_mm, 0.1);
        EXPECT_NEAR(changed[k].height, 100 * points_per_mm, 0.1);
        EXPECT_NEAR(changed[k].x, direct[k].x, 0.01);
        EXPECT_NEAR(changed[k].y, direct[k].y, 0.01);
        EXPECT_NEAR(changed[k].width, direct[k].width, 0.01);
        EXPECT_NEAR(changed[k].height, direct[k].height, 0.01);
    }
}

// Taken in for album pages of 300 x 200 mm, the photos fill them; a width of 200 typed after
// the intake fits them to 200 mm across, reported not in proportion, and they print so.
TEST_F(album_new_size, a_width_typed_after_the_intake_prints_every_picture_on_its_page) {
    for (const Qt::Key end : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(end == Qt::Key_Tab ? "Tab" : "Return");
        // Tab moves the focus only in the active window.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.data()));
        QFile::remove(path("Wedding_All.pdf"));
        choose_direction("Hor");
        album_page("300", "200", false);
        pick_files(landscape_photos());
        ASSERT_EQ(sizes(0), QStringList({"300.00", "200.00", "25", "1"}));
        clear_log();

        type(window->alb_wd(), "200", end);
        EXPECT_EQ(sizes(0), QStringList({"200.00", "133.33", "38", "1"}));
        EXPECT_EQ(sizes(1), QStringList({"200.00", "133.33", "38", "1"}));
        EXPECT_TRUE(messages().startsWith("WARNING : red.jpg not in Proportion.")) << messages().toStdString();
        const std::vector<placed_picture> pictures = print_album("Wedding");
        ASSERT_EQ(pictures.size(), 2u);
        for (const placed_picture& picture : pictures) {
            EXPECT_NEAR(picture.width, 200 * points_per_mm, 0.1);
            EXPECT_NEAR(picture.height, 133.33 * points_per_mm, 0.1);
        }
    }
}

// Fitted into a number of sheets, the album pages shrink as the number is typed; once it is
// entered the rows are measured for the new pages as the intake would measure them, so a photo
// fitted across a taller page keeps its proportion instead of being stretched over the page.
TEST_F(album_new_size, rows_fitted_into_sheets_are_measured_for_the_fitted_pages) {
    choose_direction("Ver");
    album_page("150", "200", false);
    type(window->sh_wd(), "320");
    type(window->sh_ht(), "450");
    pick_files(landscape_photos());
    ASSERT_EQ(sizes(0), QStringList({"150.00", "100.00", "51", "1"}));
    clear_log();

    type(window->fit_page(), "1");
    const double album_width = Module1::val(window->alb_wd()->text());
    ASSERT_LT(album_width, 150);
    EXPECT_EQ(sizes(0).mid(0, 2), QStringList({Module1::two_decimal_text(album_width),
                                                Module1::two_decimal_text(album_width * 200 / 300)}));
    EXPECT_TRUE(messages().startsWith("WARNING : red.jpg not in Proportion.")) << messages().toStdString();
    const std::vector<placed_picture> pictures = print_album("Fitted");
    ASSERT_EQ(pictures.size(), 2u);
    for (const placed_picture& picture : pictures) {
        EXPECT_NEAR(picture.width, album_width * points_per_mm, 0.1);
        EXPECT_NEAR(picture.width / picture.height, 1.5, 0.01) << "the photo keeps its proportion";
    }
}

// A binding margin lies beside the spine: left of a right-hand page and right of a left-hand one
// on sheets printed on both sides, left of every page on sheets printed on one. "Duplex" ticked
// or cleared after the intake places it so, as if it had been chosen before the pictures came in.
TEST_F(album_new_size, duplex_changed_after_the_intake_puts_the_binding_margin_beside_the_spine) {
    const double margin = 10 * points_per_mm;
    for (const bool duplex : {true, false}) {
        SCOPED_TRACE(duplex ? "Duplex ticked" : "Duplex cleared");
        choose_direction("Hor");
        album_page("150", "100", false);
        type(window->bind_margin(), "10");
        tick(window->duplex(), !duplex);
        pick_files(landscape_photos() << solid_picture("yellow.jpg", "yellow", 300, 200)
                                      << solid_picture("cyan.jpg", "cyan", 300, 200));
        tick(window->duplex(), duplex);
        const std::vector<placed_picture> pictures = print_album(duplex ? "Both" : "One");
        ASSERT_EQ(pictures.size(), 4u);
        for (std::size_t page = 0; page < pictures.size(); ++page) {
            SCOPED_TRACE(page + 1);
            const bool right_hand = !duplex || page % 2 == 0;
            EXPECT_NEAR(pictures[page].page_width, 160 * points_per_mm, 0.1);
            EXPECT_NEAR(pictures[page].x, right_hand ? margin : 0, 0.1);
        }
    }
}

// Split pictures whose sizes point to a vertical album turn "Hor" into "Ver" at the intake: the
// rows are then measured for "Ver", as an intake under "Ver" measures them, and print whole and
// in proportion on their pages.
TEST_F(album_new_size, a_direction_guessed_at_the_intake_measures_the_rows_for_it) {
    choose_direction("Hor");
    album_page("150", "200", true);
    // A panorama of 3:1 and a portrait photo of 2:3.
    pick_files({solid_picture("red.jpg", "red", 900, 300), solid_picture("lime.jpg", "lime", 200, 300)});
    ASSERT_EQ(window->hor_ver()->currentText(), "Ver");
    EXPECT_EQ(sizes(0), QStringList({"150.00", "50.00", "152", "1"}));
    EXPECT_EQ(sizes(1), QStringList({"133.33", "200.00", "38", "1"}));
    const std::vector<placed_picture> pictures = print_album("Guessed");
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_NEAR(pictures[0].width, 150 * points_per_mm, 0.1);
    EXPECT_NEAR(pictures[0].width / pictures[0].height, 3, 0.01) << "the panorama keeps its proportion";
}

// Sizes typed into a row since the intake are measured again only when the one question about
// them is answered Yes; the other rows follow the new size either way.
TEST_F(album_new_size, sizes_typed_into_a_row_are_replaced_only_after_one_question) {
    const QStringList measured = {"200.00", "133.33", "38", "1"};
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        choose_direction("Hor");
        album_page("300", "200", false);
        pick_files(landscape_photos());
        type_row_width(0, "150");
        const QStringList typed = sizes(0);
        clear_log();
        answers.log->answers = {answer};
        type(window->alb_wd(), "200");
        EXPECT_EQ(answers.log->questions,
                  QStringList{"The sizes typed into row 1 do not follow the new album size. Measure them again ?"});
        EXPECT_EQ(sizes(0), answer ? measured : typed);
        EXPECT_EQ(sizes(1), measured);
    }
}

// Fitted into a number of sheets, the album pages change with every key; sizes typed into a row
// stay through them all, and are replaced only when the one question about them is answered Yes.
TEST_F(album_new_size, sizes_typed_into_a_row_stay_while_sheets_to_fit_into_are_typed) {
    for (const bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        window->fit_page()->clear();
        choose_direction("Ver");
        album_page("150", "200", false);
        type(window->sh_wd(), "320");
        type(window->sh_ht(), "450");
        pick_files(landscape_photos());
        type_row_width(0, "120");
        const QStringList typed = sizes(0);
        clear_log();
        answers.log->answers = {answer};
        type(window->fit_page(), "1");
        ASSERT_EQ(window->alb_wd()->text(), "148.50");
        EXPECT_EQ(answers.log->questions,
                  QStringList{"The sizes typed into row 1 do not follow the new album size. Measure them again ?"});
        EXPECT_EQ(sizes(0), answer ? QStringList({"148.50", "99.00", "51", "1"}) : typed);
        EXPECT_EQ(sizes(1), QStringList({"148.50", "99.00", "51", "1"}));
    }
}

// A new intake keeps nothing of the last one's reports: the same photos taken in again without
// "Check Sizes" are listed and judged as in a new window, none of them counted as reported not in
// proportion, so their pages are not given the white fill of a report never shown for them, and
// they print stretched over their pages, as pages without a fill print them.
TEST_F(album_new_size, pictures_taken_in_again_keep_nothing_of_the_last_intakes_reports) {
    choose_direction("Ver");
    album_page("150", "200", false);
    pick_files(landscape_photos());
    ASSERT_EQ(column_texts(window->var_list(), fill_colour_column), QStringList({"White", "White"}));
    tick(window->check_size(), false);
    pick_files(landscape_photos());
    EXPECT_EQ(sizes(0), QStringList({"254.00", "169.33", "30", "1"}));
    EXPECT_EQ(column_texts(window->var_list(), fill_colour_column), QStringList({"", ""}));
    expect_stretched_over_their_pages("Again", 150, 200);
}

// The job completes an album page height cleared after the intake from the first row: split
// photos that this page would stretch out of their proportion unannounced are refused, naming
// the row, before anything is asked.
TEST_F(album_new_size, a_picture_stretched_over_a_page_the_job_completes_is_refused_first) {
    choose_direction("Hor");
    album_page("150", "200", true);
    pick_files(landscape_photos());
    ASSERT_EQ(sizes(0), QStringList({"300.00", "200.00", "25", "2"}));
    QTest::mouseClick(window->alb_ht(), Qt::LeftButton);
    QTest::keyClick(window->alb_ht(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window->alb_ht(), Qt::Key_Delete);
    QTest::keyClick(window->alb_ht(), Qt::Key_Return);
    ASSERT_EQ(window->alb_ht()->text(), "");
    tick(window->combine_jpegs(), true);
    expect_refused_before_anything_is_asked(stretched_unannounced("150.00 x 169.33"));
    EXPECT_TRUE(QDir(folder()).entryList({"*.pdf"}).isEmpty());
}

// "NEW" starts an album that knows nothing of the last one's reports: a photo the last album
// reported not in proportion, dropped into the list afterwards without "Check Sizes", is listed
// and judged as in a new window, its page not given the white fill of a report never shown for
// it: it prints stretched over its page.
TEST_F(album_new_size, pictures_dropped_in_after_new_keep_nothing_of_the_last_albums_reports) {
    choose_direction("Ver");
    album_page("150", "200", false);
    pick_files(landscape_photos());
    ASSERT_EQ(column_texts(window->var_list(), fill_colour_column), QStringList({"White", "White"}));
    QTest::mouseClick(window->PushButton5(), Qt::LeftButton);
    ASSERT_EQ(window->file_list()->rowCount(), 0);
    choose_direction("Ver");
    album_page("150", "200", false);
    tick(window->check_size(), false);
    tick(window->duplex(), false);
    send_drag(window->file_list()->viewport(), {QUrl::fromLocalFile(path("red.jpg"))}, true);
    ASSERT_EQ(column(name_column), QStringList({"red.jpg"}));
    EXPECT_EQ(column_texts(window->var_list(), fill_colour_column), QStringList({""}));
    const std::vector<placed_picture> pictures = print_album("Dropped");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NEAR(pictures[0].width, 150 * points_per_mm, 0.1);
    EXPECT_NEAR(pictures[0].height, 200 * points_per_mm, 0.1);
}

// Whatever the rows hold, a picture prints: without "Check Sizes" stretched over its album page
// as asked, and listed beyond its page cut at the page, never beyond its sheet.
TEST_F(album_new_size, a_picture_stretched_unchecked_or_typed_beyond_its_page_prints_on_its_sheet) {
    struct Case {
        const char* album;
        const char* album_height;  // of album pages 150 mm wide
        bool check_sizes;
        bool portrait;  // a portrait photo, else two landscape ones
        QString typed_width;  // typed into the first row after the intake; empty: none
        double placed_width, placed_height;  // mm
    };
    const Case cases[] = {
        {"Unchecked", "200", false, false, "", 150, 200},
        // Not in proportion with the page, the picture is printed at its listed size, on white.
        {"Beyond", "100", true, true, "300", 300, 448.24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.album);
        choose_direction("Hor");
        album_page("150", c.album_height, false);
        tick(window->check_size(), c.check_sizes);
        pick_files(c.portrait ? portrait_photo() : landscape_photos());
        if (!c.typed_width.isEmpty()) type_row_width(0, c.typed_width);
        name_album(c.album);
        ASSERT_TRUE(run_job()) << messages().toStdString();
        const std::vector<placed_picture> pictures = placed_pictures(path(QString(c.album) + "_All.pdf"));
        ASSERT_FALSE(pictures.empty());
        const double page_height = Module1::val(c.album_height);
        for (const placed_picture& picture : pictures) {
            EXPECT_NEAR(picture.width, c.placed_width * points_per_mm, 0.1);
            EXPECT_NEAR(picture.height, c.placed_height * points_per_mm, 0.1);
            EXPECT_TRUE(shown_on_its_page(picture));
            EXPECT_NEAR(picture.shown.width(), 150 * points_per_mm, 0.1);
            EXPECT_NEAR(picture.shown.height(), page_height * points_per_mm, 0.1);
        }
    }
}

// "Split Images" cleared after the intake fits every photo into one album page, as an intake
// without it fits them, reported not in proportion and printed so; ticked again, they fill two
// facing pages once more, in proportion, and the white fills of the report go with it.
TEST_F(album_new_size, split_images_changed_after_the_intake_measures_the_rows_for_it) {
    const QString resolution_25 = "WARNING : red.jpg has a Low Resolution of 25\rWARNING : blue.jpg has a Low Resolution of 25";
    choose_direction("Hor");
    album_page("150", "200", true);
    pick_files(landscape_photos());
    ASSERT_EQ(sizes(0), QStringList({"300.00", "200.00", "25", "2"}));
    clear_log();

    tick(window->split_jpeg(), false);
    EXPECT_EQ(sizes(0), QStringList({"150.00", "100.00", "51", "1"}));
    EXPECT_EQ(sizes(1), QStringList({"150.00", "100.00", "51", "1"}));
    EXPECT_EQ(window->total()->text(), "2");
    EXPECT_EQ(answers.log->messages,
              QStringList({"WARNING : red.jpg not in Proportion.\rWARNING : blue.jpg not in Proportion.\rSelect Fill "
                           "Color option in Page Info",
                           "WARNING : red.jpg has a Low Resolution of 51\rWARNING : blue.jpg has a Low Resolution of 51"}));
    EXPECT_EQ(column_texts(window->var_list(), fill_colour_column), QStringList({"White", "White"}));
    const std::vector<placed_picture> pictures = print_album("One");
    ASSERT_EQ(pictures.size(), 2u);
    for (const placed_picture& picture : pictures) {
        EXPECT_NEAR(picture.width, 150 * points_per_mm, 0.1);
        EXPECT_NEAR(picture.height, 100 * points_per_mm, 0.1);
    }

    clear_log();
    tick(window->split_jpeg(), true);
    EXPECT_EQ(sizes(0), QStringList({"300.00", "200.00", "25", "2"}));
    EXPECT_EQ(sizes(1), QStringList({"300.00", "200.00", "25", "2"}));
    EXPECT_EQ(window->hor_ver()->currentText(), "Hor");
    EXPECT_EQ(window->total()->text(), "4");
    EXPECT_EQ(answers.log->messages, QStringList{resolution_25}) << "in proportion again";
    EXPECT_EQ(column_texts(window->var_list(), fill_colour_column), QStringList({"", "", "", ""}));
}

// Split photos that point to a vertical album turn "Hor" into "Ver" at the intake: the warnings
// come once, for the rows as measured for "Ver", not first for "Hor" and then again.
TEST_F(album_new_size, a_direction_guessed_at_the_intake_warns_once_for_the_direction_it_keeps) {
    choose_direction("Hor");
    album_page("150", "200", true);
    clear_log();
    // A panorama of 3:1 and a portrait photo of 2:3.
    pick_files({solid_picture("red.jpg", "red", 900, 300), solid_picture("lime.jpg", "lime", 200, 300)});
    ASSERT_EQ(window->hor_ver()->currentText(), "Ver");
    EXPECT_EQ(answers.log->messages,
              QStringList({"WARNING : red.jpg not in Proportion.\rWARNING : lime.jpg not in Proportion.\rSelect Fill "
                           "Color option in Page Info",
                           "WARNING : lime.jpg has a Low Resolution of 38"}));
    EXPECT_EQ(answers.log->questions, QStringList());
    EXPECT_EQ(window->file_list()->selectionModel()->selectedRows().value(0).row(), 0);
    EXPECT_EQ(column_texts(window->var_list(), fill_colour_column), QStringList({"White", "White"}));
}

// What the user set on PAGE INFO for split photos outlives "Ver" (each photo one page) and "Hor"
// again: each half gets back its own substrate, lamination and remark, the white fills that "Ver"
// gave for its report go with the report, and a fill the user chose stays. The album then saves
// by substrate, each sheet on one substrate, as the user set it.
TEST_F(album_new_size, page_info_survives_ver_and_hor_again_and_the_album_saves_by_substrate) {
    add_name(window->substrate_list(), window->PushButton11(), "Glossy 250g");
    add_name(window->substrate_list(), window->PushButton11(), "Matt 300g");
    add_name(window->lamination_list(), window->PushButton13(), "Soft Touch");
    add_name(window->lamination_list(), window->PushButton13(), "Gloss Film");
    QTest::mouseClick(window->save_button(), Qt::LeftButton);
    choose_direction("Hor");
    album_page("150", "200", true);
    tick(window->duplex(), true);
    const QStringList colours = {"red", "lime", "blue", "yellow", "magenta", "cyan"};
    QStringList photos;
    for (const QString& colour : colours) photos << solid_picture(colour + ".jpg", colour.toLatin1(), 300, 200);
    pick_files(photos);
    ASSERT_EQ(window->total()->text(), "12");
    ASSERT_EQ(column_texts(window->var_list(), substrate_column), QStringList(12, "Glossy 250g"));
    tick(window->all_pages(), false);
    ASSERT_TRUE(window->change_fb()->isChecked()) << "a sheet's two sides take one substrate";
    choose(window->substrate_picker(), "Matt 300g");
    click_table_cell(window->TabPanel1(), window->var_list(), 4, substrate_column);    // blue.jpg: pages 5 and 6
    choose(window->lamination_picker(), "Gloss Film");
    click_table_cell(window->TabPanel1(), window->var_list(), 10, lamination_column);  // cyan.jpg: pages 11 and 12
    type_remark(11, "spot varnish");
    choose(window->fill_color_picker(), "Red");
    click_table_cell(window->TabPanel1(), window->var_list(), 0, fill_colour_column);
    const QVector<QStringList> set_by_the_user = all_rows(window->var_list());
    ASSERT_EQ(set_by_the_user[5][substrate_column], "Matt 300g");
    ASSERT_EQ(set_by_the_user[11][lamination_column], "Gloss Film");
    ASSERT_EQ(set_by_the_user[0][fill_colour_column], "Red");
    clear_log();

    choose_direction("Ver");
    ASSERT_EQ(window->total()->text(), "6");
    EXPECT_EQ(column_texts(window->var_list(), substrate_column),
              QStringList({"Glossy 250g", "Glossy 250g", "Matt 300g", "Glossy 250g", "Glossy 250g", "Glossy 250g"}));
    EXPECT_EQ(column_texts(window->var_list(), fill_colour_column),
              QStringList({"Red", "White", "White", "White", "White", "White"}));
    choose_direction("Hor");
    ASSERT_EQ(window->total()->text(), "12");
    EXPECT_EQ(all_rows(window->var_list()), set_by_the_user);

    tick(window->separate_substrate(), true);
    name_album("Wedding");
    ASSERT_TRUE(run_job()) << messages().toStdString();
    const QString matt = path("Wedding_Matt 300g.pdf"), glossy = path("Wedding_Glossy 250g.pdf");
    EXPECT_TRUE(pdf_test::qpdf_check_clean(matt.toStdString()));
    EXPECT_TRUE(pdf_test::qpdf_check_clean(glossy.toStdString()));
    EXPECT_EQ(page_colours(matt), QStringList({"blue", "blue"}));
    EXPECT_EQ(page_colours(glossy), QStringList({"red", "red", "lime", "lime", "yellow", "yellow", "magenta", "magenta",
                                                 "cyan", "cyan"}));
}

}  // namespace

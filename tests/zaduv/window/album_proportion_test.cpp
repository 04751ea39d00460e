// "Check Sizes" as a photo-album maker relies on it: a photo printed out of its proportion is
// either one the window warned of, whose row still shows the warning, or the job is refused
// before anything is asked. A size typed into a row keeps the photo's proportion however small
// the photo was listed, and prints; a photo the window fits to within half a percent of its
// pages is neither warned of nor refused. Driven through the window as a user does; the PDFs
// read back with qpdf and mutool trace.
#include "album_window_job.h"

#include <QComboBox>

#include "common/drag_events.h"
#include "placed_pictures.h"
#include "table_clicks.h"
#include "zaduv/model/album_pages.h"

namespace {

double points_per(const QString& unit) { return unit == "in" ? 72 : unit == "cm" ? 72 / 2.54 : 72 / 25.4; }

constexpr double slack_pt = 0.03;

::testing::AssertionResult lies_at(const placed_picture& p, const QRectF& expected) {
    return same_rect(QRectF(p.x, p.y, p.width, p.height), expected, slack_pt);
}

// Drawn at `width` x `height` points, centred on its page.
QRectF centred(const placed_picture& p, double width, double height) {
    return {(p.page_width - width) / 2, (p.page_height - height) / 2, width, height};
}

QRectF whole_page(const placed_picture& p) { return {0, 0, p.page_width, p.page_height}; }

class album_proportion : public album_window_job {
protected:
    // Album pages of width x height under "Hor", then the album's options.
    void album_page(const QString& width, const QString& height, bool split_images) {
        choose_direction("Hor");
        type(window->alb_wd(), width);
        type(window->alb_ht(), height);
        options(split_images);
    }
    // "Check Sizes" ticked and no resolution too low, every page a sheet of its own in one file,
    // pictures put into the PDF as they are.
    void options(bool split_images) {
        tick(window->check_size(), true);
        tick(window->split_jpeg(), split_images);
        type(window->bind_margin(), "0");
        type(window->desc_margin(), "0");
        type(window->extend_image(), "0");
        type(window->max_res(), "1000");
        type(window->min_res(), "20");
    }
    // A length typed with its unit into a field of another unit: the field shows it converted.
    void type_converted(QLineEdit* field, const QString& typed, const QString& shown) {
        show_tab_of(window->TabPanel1(), field);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_EQ(field->text(), shown) << typed.toStdString();
    }
    // A fill of the PAGE INFO pop-up given to one page by a click on its "Fill Col".
    void fill_page(int page_row, const QString& fill) {
        tick(window->all_pages(), false);
        choose(window->fill_color_picker(), fill);
        click_table_cell(window->TabPanel1(), window->var_list(), page_row, fill_colour_column);
        ASSERT_EQ(cell_text(window->var_list(), page_row, fill_colour_column), fill);
    }
    QStringList bold_rows() const {
        QStringList rows;
        for (int row = 0; row < window->file_list()->rowCount(); ++row)
            if (window->file_list()->item(row, name_column)->font().bold()) rows << QString::number(row + 1);
        return rows;
    }
    QString row_sizes(int row) const { return row_texts(window->file_list(), row).mid(width_column, 4).join(' '); }
    // The album printed as `name` in one file, its questions answered "Yes"; its pictures as they
    // lie, none when it was not printed.
    std::vector<placed_picture> print(const QString& name) {
        answers.log->messages.clear();
        answers.log->questions.clear();
        name_album(name);
        const bool printed = run_job();
        EXPECT_TRUE(printed) << messages().toStdString();
        if (!printed) {
            // The album-name dialog of a job refused never comes: its answer is withdrawn, so
            // that it names no later album.
            withdraw_waiting_modal_drivers();
            return {};
        }
        const QString pdf = path(name + "_All.pdf");
        EXPECT_TRUE(pdf_test::qpdf_check_clean(pdf.toStdString()));
        return placed_pictures(pdf);
    }
};

// Album pages of 300 x 200 mm; a 4:3 photo (4608 x 3456 pixels at 72 ppi) taken in among 3:2
// ones and dropped in once more: both its rows are warned, shown bold, their pages filled
// "White". A width of 240 typed into the second row (240 x 179.88, Res 488) takes its warning
// away; its page stretched, the job is refused before anything is asked, naming that row, while
// the other row of the same photo, still warned, may be stretched. With its page filled again,
// the job asks about the one warning left and prints each row as its page says.
TEST_F(album_proportion, a_row_without_its_warning_is_judged_again_apart_from_other_rows_of_its_photo) {
    album_page("300", "200", false);
    const QString four_by_three = solid_picture("b.jpg", "blue", 4608, 3456, 72);
    pick_files({solid_picture("a.jpg", "red", 3000, 2000, 300), four_by_three});
    send_drag(window->file_list()->viewport(), {QUrl::fromLocalFile(four_by_three)}, true);
    ASSERT_EQ(window->file_list()->rowCount(), 3);
    EXPECT_EQ(answers.log->messages.last(), "WARNING : b.jpg not in Proportion.\rWARNING : b.jpg not in "
                                            "Proportion.\rSelect Fill Color option in Page Info");
    EXPECT_EQ(bold_rows(), QStringList({"2", "3"}));
    EXPECT_EQ(column_texts(window->var_list(), fill_colour_column), QStringList({"", "White", "White"}));

    type_row_width(2, "240");
    EXPECT_EQ(row_sizes(2), "240 179.88 488 1");
    EXPECT_EQ(bold_rows(), QStringList{"2"});
    fill_page(2, "Stretch");
    fill_page(1, "Stretch");
    tick(window->combine_jpegs(), true);
    expect_refused_before_anything_is_asked(
        "Row 3, b.jpg, would be printed out of its proportion on its album page of 300.00 x 200.00 mm without a "
        "warning. Please check its sizes, or take the pictures in again.");
    EXPECT_TRUE(QDir(folder()).entryList({"*.pdf"}).isEmpty());

    fill_page(2, "White");
    const std::vector<placed_picture> pictures = print("Family");
    EXPECT_EQ(answers.log->questions, QStringList{"There is one warning. Proceed ?"});
    EXPECT_EQ(answers.log->messages, QStringList{"PDF Family_All.pdf created with 3 pages."});
    ASSERT_EQ(pictures.size(), 3u);
    const double mm = points_per("mm");
    EXPECT_EQ(QSize(pictures[0].width_px, pictures[0].height_px), QSize(3000, 2000));
    EXPECT_TRUE(lies_at(pictures[0], whole_page(pictures[0])));
    // The warned row stretched, as its page says and the user was told.
    EXPECT_EQ(QSize(pictures[1].width_px, pictures[1].height_px), QSize(4608, 3456));
    EXPECT_TRUE(lies_at(pictures[1], whole_page(pictures[1])));
    EXPECT_EQ(QSize(pictures[2].width_px, pictures[2].height_px), QSize(4608, 3456));
    EXPECT_TRUE(lies_at(pictures[2], centred(pictures[2], 240 * mm, 179.88 * mm)));
    for (const placed_picture& p : pictures) {
        EXPECT_NEAR(p.page_width, 300 * mm, 0.01);
        EXPECT_NEAR(p.page_height, 200 * mm, 0.01);
    }
}

// Photos listed at about a unit or less, fitted to their pages by "Check Sizes", a size typed
// into the row: the other side follows the photo's size as it was measured, not its listed
// two-decimal texts, so the row keeps the photo's proportion; on a page filled "White" the job
// asks nothing and prints it at that size, centred.
TEST_F(album_proportion, a_size_typed_into_a_small_photos_row_keeps_its_proportion_and_prints) {
    struct Case {
        const char* name;
        const char* unit;
        int width_px, height_px;
        const char* album_width;
        const char* album_height;
        int column;
        const char* typed;
        const char* shown;  // width, height, resolution, split
    };
    // Every photo at 1200 ppi.
    const Case cases[] = {
        {"600 x 400 px, listed 0.50 x 0.33 in, 5 typed", "in", 600, 400, "6", "4", width_column, "5", "5 3.33 120 1"},
        {"600 x 400 px, 3 typed", "in", 600, 400, "6", "4", width_column, "3", "3 2.00 200 1"},
        {"1200 x 800 px, listed 1.00 x 0.67 in, 5.5 typed", "in", 1200, 800, "6", "4", width_column, "5.5",
         "5.5 3.67 218 1"},
        {"400 x 300 px, listed 0.33 x 0.25 in, 2 typed", "in", 400, 300, "4", "3", width_column, "2", "2 1.50 200 1"},
        {"300 x 200 px, listed 0.64 x 0.42 cm, Res 100 typed", "cm", 300, 200, "15", "10", res_column, "100",
         "7.62 5.08 100 1"},
    };
    int album = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopen_in(c.unit);
        album_page(c.album_width, c.album_height, false);
        pick_files({solid_picture(QString("photo%1.jpg").arg(++album), "lime", c.width_px, c.height_px, 1200)});
        type_row_cell(0, c.column, c.typed);
        EXPECT_EQ(row_sizes(0), c.shown);
        fill_page(0, "White");

        const std::vector<placed_picture> pictures = print(QString("Small%1").arg(album));
        EXPECT_EQ(answers.log->questions, QStringList());
        EXPECT_EQ(pictures.size(), 1u);
        if (pictures.size() != 1) continue;
        const QStringList shown = QString(c.shown).split(' ');
        const double per_unit = points_per(c.unit);
        EXPECT_EQ(QSize(pictures[0].width_px, pictures[0].height_px), QSize(c.width_px, c.height_px));
        EXPECT_TRUE(lies_at(pictures[0], centred(pictures[0], Module1::val(shown[0]) * per_unit,
                                                 Module1::val(shown[1]) * per_unit)));
    }
}

// Album pages of 150 x 200 mm under "Split Images", typed in millimetres in either unit: in
// inches they are kept as 5.91 x 7.87, so each 3:2 photo is fitted 11.80 x 7.87 to a spread of
// 11.82 x 7.87, 0.13 % off, which no print shows. Only the 4:3 photo is warned of and filled
// "White"; the job asks about it alone, and every 3:2 half is stretched over its page.
TEST_F(album_proportion, photos_within_half_a_percent_of_their_pages_are_warned_of_in_neither_unit) {
    struct Case {
        const char* unit;
        const char* album_width;
        const char* album_height;
        const char* three_by_two;  // the row of a 3:2 photo
    };
    const Case cases[] = {
        {"in", "5.91", "7.87", "11.80 7.87 102 2"},
        {"mm", "150.00", "200.00", "300.00 200.00 102 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        reopen_in(c.unit);
        choose_direction("Hor");
        type_converted(window->alb_wd(), "150mm", c.album_width);
        type_converted(window->alb_ht(), "200mm", c.album_height);
        options(true);
        QStringList photos;
        for (const char* name : {"p1", "p2", "p3"})
            photos << solid_picture(QString("%1_%2.jpg").arg(c.unit, name), "lime", 1200, 800, 100);
        photos << solid_picture(QString("%1_p4.jpg").arg(c.unit), "blue", 1200, 900, 100);
        answers.log->messages.clear();
        pick_files(photos);
        EXPECT_EQ(answers.log->messages, QStringList{QString("WARNING : %1_p4.jpg not in Proportion.\rSelect Fill "
                                                             "Color option in Page Info").arg(c.unit)});
        for (int row = 0; row < 3; ++row) EXPECT_EQ(row_sizes(row), c.three_by_two) << row;
        EXPECT_EQ(bold_rows(), QStringList{"4"});
        EXPECT_EQ(column_texts(window->var_list(), fill_colour_column),
                  QStringList({"", "", "", "", "", "", "White", "White"}));

        const std::vector<placed_picture> pictures = print(QString("Spreads_") + c.unit);
        EXPECT_EQ(answers.log->questions, QStringList{"There is one warning. Proceed ?"});
        ASSERT_EQ(pictures.size(), 8u);
        for (std::size_t k = 0; k < 6; ++k) {
            SCOPED_TRACE(k + 1);
            EXPECT_EQ(QSize(pictures[k].width_px, pictures[k].height_px), QSize(600, 800));
            EXPECT_TRUE(lies_at(pictures[k], whole_page(pictures[k])));
            EXPECT_NEAR(pictures[k].page_width, Module1::val(c.album_width) * points_per(c.unit), 0.01);
        }
    }
}

}  // namespace

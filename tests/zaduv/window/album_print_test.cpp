// Album jobs the window lays out print as their pages say: pictures stretched over pages whose
// fill is left empty, sizes typed into a row on a filled page, pictures larger than their album
// page cut at the page's cell. Only a picture printed out of its proportion without the warning
// "Check Sizes" asks for is refused, before anything is asked. Driven through the window as a
// user does; the PDFs read back with pdfinfo, qpdf, mutool trace and pdftoppm renders.
#include "album_window_job.h"

#include <QComboBox>

#include "placed_pictures.h"
#include "table_clicks.h"
#include "zaduv/model/album_pages.h"

namespace {

constexpr double points_per_mm = 72 / 25.4;
constexpr double points_per_in = 72;

class album_print : public album_window_job {
protected:
    // The fill chosen in PAGE INFO's colour pop-up with the keyboard and given to every page by
    // a click on the first page's "Fill Col" with "All Pages" ticked.
    void fill_every_page(const QString& colour) {
        tick(window->all_pages(), true);
        QComboBox* picker = window->fill_color_picker();
        picker->setFocus();
        QTest::keyClicks(picker, colour);
        ASSERT_EQ(picker->currentText(), colour);
        click_table_cell(window->TabPanel1(), window->var_list(), 0, fill_colour_column);
        for (const QString& fill : column_texts(window->var_list(), fill_colour_column)) ASSERT_EQ(fill, colour);
    }
    void clear_log() {
        answers.log->messages.clear();
        answers.log->questions.clear();
    }
    // The album printed as `name`, ending with its one message; its pictures as they lie.
    std::vector<placed_picture> print(const QString& name, const QString& message) {
        clear_log();
        name_album(name);
        EXPECT_TRUE(run_job()) << messages().toStdString();
        EXPECT_EQ(answers.log->messages, QStringList{message});
        const QString pdf = path(name + "_All.pdf");
        EXPECT_TRUE(pdf_test::qpdf_check_clean(pdf.toStdString()));
        return placed_pictures(pdf);
    }
    // A picture of w x h pixels at ppi, the upper half `top`, the lower half `bottom`.
    QString two_colour_picture(const QString& name, const char* top, const char* bottom, int w, int h, int ppi) {
        ensure_magick();
        Magick::Image image{Magick::Geometry{unsigned(w), unsigned(h)}, Magick::Color{bottom}};
        image.fillColor(top);
        image.draw(Magick::DrawableRectangle(0, 0, w - 1, h / 2 - 1));
        image.resolutionUnits(Magick::PixelsPerInchResolution);
        image.density(Magick::Geometry(unsigned(ppi), unsigned(ppi)));
        write_file(path(name), QByteArray::fromStdString(encoded_image(image, "JPEG")));
        return path(name);
    }
};

// Sheets of 300 x 200 mm printed on both sides, album pages of 90 x 60 mm, binding margin 5 mm,
// gutters of 4 mm: ten photos of 102 x 82 pixels taken in without "Check Sizes" are stretched
// over their pages, whatever their proportion, as pages without a fill stretch them.
TEST_F(album_print, the_vertical_worked_example_stretches_its_photos_over_their_pages) {
    choose_direction("Ver");
    type(window->sh_wd(), "300");
    type(window->sh_ht(), "200");
    type(window->alb_wd(), "90");
    type(window->alb_ht(), "60");
    type(window->bind_margin(), "5");
    type(window->gutter_x(), "4");
    type(window->gutter_y(), "4");
    tick(window->duplex(), true);
    tick(window->check_size(), false);
    tick(window->split_jpeg(), false);
    QStringList photos;
    for (int k = 1; k <= 10; ++k) photos << solid_picture(QString("p%1.jpg").arg(k, 2, 10, QChar('0')), "red", 102, 82);
    pick_files(photos);
    ASSERT_EQ(window->total()->text(), "10");

    const std::vector<placed_picture> pictures = print("Wedding", "PDF Wedding_All.pdf created with 10 pages.");
    ASSERT_EQ(pictures.size(), 10u);
    for (const placed_picture& picture : pictures) {
        SCOPED_TRACE(picture.page);
        EXPECT_NEAR(picture.page_width, 300 * points_per_mm, 0.01);
        EXPECT_NEAR(picture.page_height, 200 * points_per_mm, 0.01);
        EXPECT_NEAR(picture.width, 90 * points_per_mm, 0.02);
        EXPECT_NEAR(picture.height, 60 * points_per_mm, 0.02);
        EXPECT_TRUE(same_rect(picture.shown, QRectF(picture.x, picture.y, picture.width, picture.height))) << "nothing cut";
    }
}

// A photo in its album page's proportion, far smaller, taken in without "Check Sizes": its page
// without a fill stretches it over the whole page.
TEST_F(album_print, a_small_photo_of_the_pages_proportion_is_stretched_over_its_page) {
    choose_direction("Hor");
    type(window->alb_wd(), "150");
    type(window->alb_ht(), "100");
    tick(window->check_size(), false);
    tick(window->split_jpeg(), false);
    pick_files({solid_picture("small.jpg", "blue", 120, 80, 300)});
    ASSERT_EQ(row_texts(window->file_list(), 0).mid(width_column, 2), QStringList({"10.16", "6.77"}));

    const std::vector<placed_picture> pictures = print("Small", "PDF Small_All.pdf created with 1 pages.");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_NEAR(pictures[0].width, 150 * points_per_mm, 0.02);
    EXPECT_NEAR(pictures[0].height, 100 * points_per_mm, 0.02);
}

// Photos of 3000 x 2000 pixels taken in with "Check Sizes" for album pages of their own
// proportion, a width typed into each row: the window sets the resolution, a whole number, and
// the height from it. On pages filled white the photos print at those sizes, centred.
TEST_F(album_print, widths_typed_into_a_row_print_at_their_size_on_a_filled_page) {
    struct Case {
        const char* unit;
        int ppi;
        const char* album_width;
        const char* album_height;
        QStringList widths;
        QStringList heights;  // as the window computes them
    };
    const Case cases[] = {
        {"mm", 300, "300", "200", {"250", "280", "101"}, {"166.56", "186.76", "67.37"}},
        {"in", 250, "12", "8", {"11", "1"}, {"7.33", "0.67"}},
    };
    const char* colours[] = {"red", "lime", "blue"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        reopen_in(c.unit);
        const double points_per_unit = QString(c.unit) == "in" ? points_per_in : points_per_mm;
        choose_direction("Hor");
        type(window->alb_wd(), c.album_width);
        type(window->alb_ht(), c.album_height);
        type(window->bind_margin(), "0");
        tick(window->check_size(), true);
        tick(window->split_jpeg(), false);
        QStringList photos;
        for (int k = 0; k < c.widths.size(); ++k)
            photos << solid_picture(QString("%1_%2.jpg").arg(c.unit).arg(k), colours[k], 3000, 2000, c.ppi);
        pick_files(photos);
        for (int row = 0; row < c.widths.size(); ++row) {
            ASSERT_EQ(row_texts(window->file_list(), row).mid(width_column, 2),
                      QStringList({QString(c.album_width) + ".00", QString(c.album_height) + ".00"}));
            type_row_width(row, c.widths[row]);
            EXPECT_EQ(cell_text(window->file_list(), row, height_column), c.heights[row]);
        }
        fill_every_page("White");

        const QString album = QString("Typed_") + c.unit;
        const std::vector<placed_picture> pictures =
            print(album, QString("PDF %1_All.pdf created with %2 pages.").arg(album).arg(c.widths.size()));
        ASSERT_EQ(pictures.size(), std::size_t(c.widths.size()));
        for (std::size_t k = 0; k < pictures.size(); ++k) {
            SCOPED_TRACE(c.widths[int(k)].toStdString());
            const placed_picture& p = pictures[k];
            EXPECT_NEAR(p.width, Module1::val(c.widths[int(k)]) * points_per_unit, 0.02);
            EXPECT_NEAR(p.height, Module1::val(c.heights[int(k)]) * points_per_unit, 0.02);
            EXPECT_NEAR(p.x + p.width / 2, p.page_width / 2, 0.02);
            EXPECT_NEAR(p.y + p.height / 2, p.page_height / 2, 0.02);
        }
    }
}

// A photo of 10 x 6 in split in two on album pages of 8 x 10 in, laid one above the other with a
// binding margin of 1 in and split parts reaching 0.5 in into it, on black: each part is drawn an
// inch beyond both sides of its page, and cut at its cell. Two cells side by side, 0.5 in apart,
// an inch from the sheet's edges: the second page's part, drawn last, leaves the first page's
// whole, and nothing shows in the gutter or the margins.
TEST_F(album_print, an_overhanging_split_picture_is_cut_at_its_cell) {
    reopen_in("in");
    choose_direction("Ver");
    type(window->alb_wd(), "8");
    type(window->alb_ht(), "10");
    type(window->sh_wd(), "18.5");
    type(window->sh_ht(), "13");
    type(window->columns(), "2");
    type(window->rows(), "1");
    type(window->gutter_x(), "0.5");
    type(window->left_margin(), "1");
    type(window->top_margin(), "1");
    type(window->desc_margin(), "0");
    type(window->bind_margin(), "1");
    type(window->extend_image(), "0.5");
    tick(window->check_size(), false);
    tick(window->split_jpeg(), true);
    pick_files({two_colour_picture("spread.jpg", "red", "blue", 300, 180, 30)});
    ASSERT_EQ(row_texts(window->file_list(), 0).mid(width_column, 4), QStringList({"10.00", "6.00", "30", "2"}));
    fill_every_page("Black");

    const std::vector<placed_picture> pictures = print("Spread", "PDF Spread_All.pdf created with 2 pages.");
    ASSERT_EQ(pictures.size(), 2u);
    for (const placed_picture& picture : pictures) {
        EXPECT_NEAR(picture.width, 10 * points_per_in, 0.02) << "drawn an inch beyond both sides";
        EXPECT_NEAR(picture.shown.width(), 8 * points_per_in, 0.02) << "shown on its page only";
    }

    // 20 dpi: an inch is 20 pixels; rows run down from the sheet's top, 13 in.
    const pdf_test::image sheet = pdf_test::render_page(path("Spread_All.pdf").toStdString(), 1, 20);
    const auto at = [&](double x_in, double y_in) { return sheet.at(int(x_in * 20), int((13 - y_in) * 20)); };
    const auto is = [](pdf_test::rgb p, int r, int g, int b) {
        return std::abs(p.r - r) < 60 && std::abs(p.g - g) < 60 && std::abs(p.b - b) < 60;
    };
    struct Sample {
        const char* where;
        double x_in, y_in;
        int r, g, b;
    };
    const Sample samples[] = {
        {"the first page's part, left", 1.25, 10, 255, 0, 0},
        {"the first page's part, where the second page's would reach", 8.75, 10, 255, 0, 0},
        {"the second page's part", 9.75, 10, 0, 0, 255},
        {"the second page's part, right", 17.25, 10, 0, 0, 255},
        {"the first page's fill below its part", 5, 4, 0, 0, 0},
        {"the left margin", 0.5, 10, 255, 255, 255},
        {"the gutter", 9.25, 10, 255, 255, 255},
        {"the right margin", 18, 10, 255, 255, 255},
    };
    for (const Sample& s : samples) EXPECT_TRUE(is(at(s.x_in, s.y_in), s.r, s.g, s.b)) << s.where;
}

// Photos of 3000 x 2000 pixels at 300 ppi taken in with "Check Sizes" for album pages of 300 x
// 200 mm, one with its width typed into its row; the album width then changed to 200, the typed
// sizes kept: that photo, 300 mm wide on a page filled white, is cut at its page, and nothing is
// drawn beyond the sheet's edge.
TEST_F(album_print, a_photo_wider_than_its_new_page_is_cut_at_the_sheets_edge) {
    choose_direction("Hor");
    type(window->alb_wd(), "300");
    type(window->alb_ht(), "200");
    type(window->bind_margin(), "0");
    tick(window->check_size(), true);
    tick(window->split_jpeg(), false);
    pick_files({solid_picture("red.jpg", "red", 3000, 2000, 300), solid_picture("blue.jpg", "blue", 3000, 2000, 300)});
    type_row_width(0, "300");
    answers.log->answers = {false};  // the typed sizes are not measured again
    type(window->alb_wd(), "200");
    ASSERT_EQ(row_texts(window->file_list(), 0).mid(width_column, 2), QStringList({"300", "200.00"}));
    ASSERT_EQ(row_texts(window->file_list(), 1).mid(width_column, 2), QStringList({"200.00", "133.33"}));
    fill_every_page("White");

    const std::vector<placed_picture> pictures = print("Narrower", "PDF Narrower_All.pdf created with 2 pages.");
    ASSERT_EQ(pictures.size(), 2u);
    for (const placed_picture& picture : pictures) {
        EXPECT_NEAR(picture.page_width, 200 * points_per_mm, 0.01);
        EXPECT_TRUE(shown_on_its_page(picture));
    }
    EXPECT_NEAR(pictures[0].width, 300 * points_per_mm, 0.02);
    EXPECT_TRUE(same_rect(pictures[0].shown, QRectF(0, 0, pictures[0].page_width, pictures[0].page_height)));
}

// Photos of 3:2 taken in without "Check Sizes" for album pages of 150 x 200 mm, the box ticked
// afterwards: the pages would stretch them out of their proportion, which the user asked to be
// told of and never was. The job is refused before anything is asked, with advice that fits.
TEST_F(album_print, a_photo_out_of_proportion_unannounced_under_check_sizes_is_refused_first) {
    choose_direction("Hor");
    type(window->alb_wd(), "150");
    type(window->alb_ht(), "200");
    tick(window->check_size(), false);
    tick(window->split_jpeg(), false);
    pick_files({solid_picture("red.jpg", "red", 300, 200), solid_picture("blue.jpg", "blue", 300, 200)});
    tick(window->check_size(), true);
    tick(window->combine_jpegs(), true);
    expect_refused_before_anything_is_asked(
        "Row 1, red.jpg, would be printed out of its proportion on its album page of 150.00 x 200.00 mm without a "
        "warning. Please check its sizes, or take the pictures in again.");
    EXPECT_TRUE(QDir(folder()).entryList({"*.pdf"}).isEmpty());
}

}  // namespace

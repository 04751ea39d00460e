// Photos held turned, as phones and cameras store them: the pixels as the sensor read them and an
// EXIF orientation tag (2 to 8) that says how to show them. The album measures them as shown and
// prints them upright and in proportion, in horizontal and vertical albums, combined and per face,
// split and in the split pages it saves. Each fixture is the same small upright picture (red
// top left, blue top right, white below) stored for one orientation.
#include "album_window_job.h"

#include <QDir>
#include <cmath>

#include "table_clicks.h"
#include "zaduv/model/album_pages.h"
#include "zaduv/window/list_cells.h"

namespace {

constexpr int ppi = 300;

bool is_red(pdf_test::rgb p) { return p.r > 180 && p.g < 90 && p.b < 90; }
bool is_blue(pdf_test::rgb p) { return p.r < 90 && p.g < 90 && p.b > 180; }
bool is_white(pdf_test::rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; }
int width_of(const pdf_test::pixel_box& b) { return b.right - b.left + 1; }
int height_of(const pdf_test::pixel_box& b) { return b.bottom - b.top + 1; }

// A page that shows the whole upright picture of `upright`'s proportions: red quarter top left,
// blue quarter top right, each half the page wide and half as high, white below them. A
// picture turned, mirrored or squeezed into the page fails one of these.
::testing::AssertionResult shows_upright(const pdf_test::image& page, QSize upright) {
    const pdf_test::pixel_box red = pdf_test::box_of(page, is_red);
    const pdf_test::pixel_box blue = pdf_test::box_of(page, is_blue);
    if (red.empty() || blue.empty()) return ::testing::AssertionFailure() << "no red or no blue quarter";
    const auto near = [](double value, double expected) { return std::abs(value - expected) <= 0.08 * expected + 2; };
    const double page_aspect = double(page.width) / page.height;
    const double upright_aspect = double(upright.width()) / upright.height();
    if (!near(page_aspect, upright_aspect))
        return ::testing::AssertionFailure() << "page " << page.width << " x " << page.height << " for a picture of "
                                             << upright.width() << " x " << upright.height();
    const bool red_top_left = red.left <= 2 && red.top <= 2 && near(width_of(red), page.width / 2.0) &&
                              near(height_of(red), page.height / 2.0);
    const bool blue_top_right = blue.right >= page.width - 3 && blue.top <= 2 &&
                                near(width_of(blue), page.width / 2.0) && near(height_of(blue), page.height / 2.0);
    const bool white_below = is_white(page.at(page.width / 4, page.height * 3 / 4)) &&
                             is_white(page.at(page.width * 3 / 4, page.height * 3 / 4));
    if (red_top_left && blue_top_right && white_below) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "red " << red.left << "," << red.top << "-" << red.right << ","
                                         << red.bottom << " blue " << blue.left << "," << blue.top << "-" << blue.right
                                         << "," << blue.bottom << " on a page of " << page.width << " x "
                                         << page.height;
}

struct shape { const char* name; QSize upright; };
const shape shapes[] = {{"landscape", {120, 80}}, {"portrait", {80, 120}}};

class camera_orientation : public album_window_job {
protected:
    // The upright picture stored for each of the eight orientations, in that order.
    QStringList turned_pictures(QSize upright, const QString& prefix = "o") {
        QStringList files;
        for (int orientation = 1; orientation <= 8; ++orientation) {
            files << path(QString("%1%2.jpg").arg(prefix).arg(orientation));
            write_file(files.back(), oriented_jpeg(upright, orientation, ppi));
        }
        return files;
    }
    // The album page as large as the upright picture, so no page is refitted.
    void album_size_of(QSize upright) {
        window->alb_wd()->setText(Module1::two_decimal_text(upright.width() * 25.4 / ppi));
        window->alb_ht()->setText(Module1::two_decimal_text(upright.height() * 25.4 / ppi));
    }
    QStringList column(int c) const { return column_texts(window->file_list(), c); }
    // Every row's width typed down to a tenth of the album page in edit mode, as a user types it;
    // the height follows in proportion.
    void shrink_every_row() {
        const QString width = Module1::two_decimal_text(Module1::val(window->alb_wd()->text()) / 10);
        QTest::mouseClick(window->edit_button(), Qt::LeftButton);
        for (int row = 0; row < window->file_list()->rowCount(); ++row) {
            click_row(row, 1);
            QTableWidget* list = window->file_list();
            auto* editor = qobject_cast<QLineEdit*>(list->indexWidget(list->model()->index(row, 1)));
            ASSERT_NE(editor, nullptr);
            editor->selectAll();
            QTest::keyClicks(editor, width);

            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            ASSERT_EQ(cell_text(window->file_list(), row, 1), width);
        }
        QTest::mouseClick(window->edit_button(), Qt::LeftButton);
    }
    void expect_every_page_upright(const QString& pdf, int pages, QSize upright) {
        ASSERT_EQ(pdf_test::page_sizes(pdf.toStdString()).size(), std::size_t(pages)) << pdf.toStdString();
        EXPECT_TRUE(pdf_test::qpdf_check_clean(pdf.toStdString()));
        for (int page = 1; page <= pages; ++page)
            EXPECT_TRUE(shows_upright(pdf_test::render_page(pdf.toStdString(), page, ppi), upright))
                << pdf.toStdString() << " page " << page;
    }
};

// Every picture is listed at its size as shown, whichever way the camera stored it.
TEST_F(camera_orientation, the_list_shows_every_picture_at_its_upright_size) {
    window->check_size()->setChecked(false);
    for (const shape& s : shapes) {
        SCOPED_TRACE(s.name);
        pick_files(turned_pictures(s.upright));
        const QString width = Module1::two_decimal_text(s.upright.width() * 25.4 / ppi);
        const QString height = Module1::two_decimal_text(s.upright.height() * 25.4 / ppi);
        EXPECT_EQ(column(1), QStringList(8, width));
        EXPECT_EQ(column(2), QStringList(8, height));
        EXPECT_EQ(column(6), QStringList(8, width));
        EXPECT_EQ(column(7), QStringList(8, height));
    }
}

// A photo held turned keeps its two resolutions with its sides: stored 120 x 80 pixels at 30 ppi
// across and 60 ppi down with tag 6 (turned a quarter), it shows 80 x 120 pixels at 60 ppi across
// and 30 down, 33.87 x 101.60 mm; "Res" and the kept resolution are the horizontal one.
TEST_F(camera_orientation, a_quarter_turn_swaps_the_two_resolutions_with_the_sides) {
    window->check_size()->setChecked(false);
    ensure_magick();
    Magick::Image stored(Magick::Geometry(120, 80), Magick::Color("gray60"));
    stored.resolutionUnits(Magick::PixelsPerInchResolution);
    stored.density(Magick::Geometry(30, 60));
    const QString file = path("turned.jpg");
    write_file(file, with_orientation(QByteArray::fromStdString(encoded_image(stored, "JPEG")), 6));
    pick_files({file});
    EXPECT_EQ(row_texts(window->file_list(), 0).mid(1, 3), QStringList({"33.87", "101.60", "60"}));
    EXPECT_EQ(cell_text(window->file_list(), 0, 8), "60");
}

// In an album of the pictures' own upright proportions no turned photo is out of proportion.
TEST_F(camera_orientation, turned_photos_are_in_proportion_in_an_album_of_their_shape) {
    for (const shape& s : shapes) {
        SCOPED_TRACE(s.name);
        answers.log->messages.clear();
        album_size_of(s.upright);
        pick_files(turned_pictures(s.upright));
        EXPECT_EQ(messages(), "");
        for (int row = 0; row < 8; ++row) EXPECT_FALSE(window->file_list()->item(row, 0)->font().bold()) << row;
        EXPECT_TRUE(window->data.opf.isEmpty());
    }
}

// A photo in the exact proportion of its album page is never reported, whichever way the camera
// held it. 1200 x 800 pixels at 240 ppi are listed 127.00 x 84.67 mm, a proportion that two
// decimals only approach: fitted into pages of 300 x 200 mm it fills them, as it is printed.
TEST_F(camera_orientation, a_photo_in_its_pages_proportion_is_never_reported_whichever_way_it_was_held) {
    for (const auto& [field, text] : {std::pair{window->alb_wd(), "300"}, std::pair{window->alb_ht(), "200"},
                                      std::pair{window->min_res(), "100"}}) {
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_EQ(field->text(), text);
    }
    for (const auto& [box, on] : {std::pair{window->check_size(), true}, std::pair{window->split_jpeg(), false}}) {
        box->setFocus();
        if (box->isChecked() != on) QTest::keyClick(box, Qt::Key_Space);
        ASSERT_EQ(box->isChecked(), on);
    }
    QStringList files;
    for (const int orientation : {1, 5}) {
        files << path(QString("tag%1.jpg").arg(orientation));
        write_file(files.back(), oriented_jpeg({1200, 800}, orientation, 240));
    }
    answers.log->messages.clear();
    pick_files(files);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(files[row].toStdString());
        EXPECT_EQ(row_texts(window->file_list(), row).mid(1, 3), QStringList({"300.00", "200.00", "102"}));
        EXPECT_FALSE(window->file_list()->item(row, 0)->font().bold());
    }
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(column_texts(window->var_list(), fill_colour_column), QStringList({"", ""}));
}

// Horizontal and vertical albums, combined and one file per face: all eight orientations of a
// landscape and of a portrait photo come out upright and in proportion.
TEST_F(camera_orientation, every_orientation_prints_upright_in_every_kind_of_album) {
    for (const char* direction : {"Hor", "Ver"})
        for (const bool combined : {true, false})
            for (const shape& s : shapes) {
                const std::string name = std::string(direction) + (combined ? " combined " : " per face ") + s.name;
                SCOPED_TRACE(name);
                window->PushButton9()->click();   // "Clear Saved": every run a new album
                window->hor_ver()->setCurrentText(direction);
                album_size_of(s.upright);
                const QStringList files = turned_pictures(s.upright, QString::fromStdString(name).remove(' '));
                pick_files(files);
                answers.log->messages.clear();
                if (combined) name_album("Wedding");
                else window->combine_jpegs()->setChecked(false);
                ASSERT_TRUE(run_job()) << messages().toStdString();
                if (combined) {
                    EXPECT_EQ(messages(), "PDF Wedding_All.pdf created with 8 pages.");
                    expect_every_page_upright(path("Wedding_All.pdf"), 8, s.upright);
                    continue;
                }
                EXPECT_EQ(messages(), "8 PDFs created.");
                for (int face = 1; face <= files.size(); ++face) {
                    const QFileInfo file(files[face - 1]);
                    expect_every_page_upright(
                        file.path() + QString("/%1 ").arg(face, 2, 10, QChar('0')) + file.completeBaseName() + ".pdf", 1,
                        s.upright);
                }
            }
}

// "Split Images": a horizontal album cuts the upright picture into a left and a right page, a
// vertical one into an upper and a lower page; the split pages saved in "Split_Jpegs" are those
// upright halves, without a tag that would turn them again.
TEST_F(camera_orientation, split_pictures_and_their_saved_pages_are_cut_from_the_upright_picture) {
    struct Case { const char* direction; QSize upright; QSize half; };
    const Case cases[] = {{"Hor", {160, 80}, {80, 80}}, {"Ver", {80, 160}, {80, 80}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        window->PushButton9()->click();
        QDir(path("Split_Jpegs")).removeRecursively();
        window->hor_ver()->setCurrentText(c.direction);
        window->split_jpeg()->setChecked(true);
        window->save_split()->setChecked(true);
        album_size_of(c.half);
        pick_files(turned_pictures(c.upright, c.direction));
        ASSERT_EQ(window->total()->text(), "16");
        answers.log->messages.clear();
        name_album("Wedding");
        ASSERT_TRUE(run_job()) << messages().toStdString();
        EXPECT_EQ(messages(), "PDF Wedding_All.pdf created with 16 pages.");
        const bool across = QString(c.direction) == "Hor";
        for (int picture = 0; picture < 8; ++picture) {
            SCOPED_TRACE(picture + 1);
            const QString first = path(QString("Split_Jpegs/Page_%1.jpg").arg(2 * picture + 1));
            const QString second = path(QString("Split_Jpegs/Page_%1.jpg").arg(2 * picture + 2));
            const QString tag = gm_identify(first, "%[EXIF:Orientation]");
            EXPECT_TRUE(tag.isEmpty() || tag == "1") << tag.toStdString();
            const QImage a = read_with_qt(first);
            const QImage b = read_with_qt(second);
            ASSERT_FALSE(a.isNull() || b.isNull());
            // Left half: red above white; right half: blue above white. Upper half: red beside
            // blue; lower half: white.
            const auto red = [](QColor p) { return p.red() > 180 && p.green() < 90 && p.blue() < 90; };
            const auto blue = [](QColor p) { return p.red() < 90 && p.green() < 90 && p.blue() > 180; };
            const auto white = [](QColor p) { return p.lightness() > 200; };
            const auto at = [](const QImage& image, double x, double y) {
                return image.pixelColor(int(image.width() * x), int(image.height() * y));
            };
            EXPECT_TRUE(red(at(a, 0.25, 0.25)));
            EXPECT_EQ(blue(at(a, 0.75, 0.25)), !across);
            EXPECT_EQ(white(at(a, 0.25, 0.75)), across);
            EXPECT_EQ(blue(at(b, 0.25, 0.25)), across);
            EXPECT_EQ(white(at(b, 0.25, 0.25)), !across);
            // The album's pages are the same halves.
            const std::string pdf = path("Wedding_All.pdf").toStdString();
            const pdf_test::image left_or_upper = pdf_test::render_page(pdf, 2 * picture + 1, ppi);
            const pdf_test::image right_or_lower = pdf_test::render_page(pdf, 2 * picture + 2, ppi);
            const auto on_page = [](const pdf_test::image& page, double x, double y) {
                const pdf_test::rgb p = page.at(int(page.width * x), int(page.height * y));
                return QColor(p.r, p.g, p.b);
            };
            EXPECT_TRUE(red(on_page(left_or_upper, 0.25, 0.25)));
            EXPECT_EQ(blue(on_page(left_or_upper, 0.75, 0.25)), !across);
            EXPECT_EQ(blue(on_page(right_or_lower, 0.25, 0.25)), across);
            EXPECT_EQ(white(on_page(right_or_lower, 0.25, 0.25)), !across);
        }
    }
}

// A picture chosen in PAGE INFO for a page's sheet ("Sheet Col") or its fill ("Fill Col") is
// stretched over the sheet or the album page upright as the camera shows it, in horizontal and
// vertical albums. The album pages are each a sheet of their own, of the upright picture's
// shape; each page's own picture, a green one typed down to a tenth of the page, is drawn at
// that size in the middle, over the fill ("None" under the sheet pictures).
struct background_case { const char* direction; const char* what; int column; };

void PrintTo(const background_case& c, std::ostream* os) { *os << c.direction << ", " << c.what; }

class background_orientation : public camera_orientation,
                               public ::testing::WithParamInterface<background_case> {};

TEST_P(background_orientation, every_orientation_prints_upright) {
    const background_case& c = GetParam();
    const QSize upright{120, 80};
    window->check_size()->setChecked(false);
    window->hor_ver()->setCurrentText(c.direction);
    album_size_of(upright);
    QStringList pages;
    for (int k = 1; k <= 8; ++k) pages << solid_picture(QString("page %1.jpg").arg(k), "lime", 12, 8, ppi);
    pick_files(pages);
    shrink_every_row();
    // A press on the "Fill Col" header changes only the fills given already; a click on one
    // page's with "All Pages" ticked gives every page its fill.
    if (c.column == sheet_colour_column) {
        window->fill_color_picker()->setCurrentText("None");
        window->all_pages()->setChecked(true);
        click_table_cell(window->TabPanel1(), window->var_list(), 0, fill_colour_column);
        window->all_pages()->setChecked(false);
        ASSERT_EQ(column_texts(window->var_list(), fill_colour_column), QStringList(8, "None"));
    }
    const QStringList backgrounds = turned_pictures(upright);
    const auto saved_open_file = album_file_dialogs::open_file;
    window->fill_color_picker()->setCurrentText("Jpeg");
    for (int row = 0; row < 8; ++row) {
        const QString background = backgrounds[row];
        album_file_dialogs::open_file = [background](QWidget*, const QString&, const QString&) { return background; };
        QTest::mouseClick(window->bg_name(), Qt::LeftButton);
        click_table_cell(window->TabPanel1(), window->var_list(), row, c.column);
    }
    album_file_dialogs::open_file = saved_open_file;
    QStringList chosen;
    for (const QString& background : backgrounds) chosen << QFileInfo(background).fileName();
    ASSERT_EQ(column_texts(window->var_list(), c.column), chosen);
    answers.log->messages.clear();
    name_album("Wedding");
    ASSERT_TRUE(run_job()) << messages().toStdString();
    EXPECT_EQ(messages(), "PDF Wedding_All.pdf created with 8 pages.");
    expect_every_page_upright(path("Wedding_All.pdf"), 8, upright);
}

INSTANTIATE_TEST_SUITE_P(sheet_and_fill, background_orientation,
                         ::testing::Values(background_case{"Hor", "sheet", sheet_colour_column},
                                           background_case{"Hor", "fill", fill_colour_column},
                                           background_case{"Ver", "sheet", sheet_colour_column},
                                           background_case{"Ver", "fill", fill_colour_column}),
                         [](const ::testing::TestParamInfo<background_case>& info) {
                             return std::string(info.param.direction) + "_" + info.param.what;
                         });

}  // namespace

// Images taken into the album's list by drops, the file dialog and the folder dialog: rows,
// sizes, warnings, page numbers and the input files, from pictures made with exact sizes.
#include <Magick++.h>
#include <gtest/gtest.h>

#include <QDir>

#include "album_window_fixture.h"
#include "common/drag_events.h"
#include "common/jpeg_fixtures.h"
#include "common/qt_print.h"
#include "pdf/magick_start.h"
#include "zaduv/window/list_cells.h"

namespace {

class album_intake : public album_window {
protected:
    // A grey picture of the given pixels and horizontal and vertical resolution (ppi).
    QString picture(const QString& name, const std::string& magick, QSize pixels, unsigned x_res, unsigned y_res) {
        ensure_magick();
        Magick::Image image(Magick::Geometry(pixels.width(), pixels.height()), Magick::Color("gray60"));
        // The density is a bare pair of numbers, so the unit is set with it to make it count as
        // pixels per inch.
        image.resolutionUnits(Magick::PixelsPerInchResolution);
        image.density(Magick::Geometry(x_res, y_res));
        const QString path = folder() + "/" + name;
        write_file(path, QByteArray::fromStdString(encoded_image(image, magick)));
        return path;
    }
    void drop(const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
        // In a Qt item view the viewport is the widget that receives drops, so the events go there
        // and not to the table itself.
        send_drag(window->file_list()->viewport(), urls, true);
    }
    QStringList row(int index) const { return row_texts(window->file_list(), index); }
    QStringList column(int index) const { return column_texts(window->file_list(), index); }
    bool bold(int row) const { return window->file_list()->item(row, 0)->font().bold(); }
    QStringList file_paths() const {
        QStringList paths;
        for (const QFileInfo& file : Module1::files) paths << file.filePath();
        return paths;
    }
};

TEST_F(album_intake, a_drop_appends_measured_rows_and_reports_other_files) {
    // With the size check and the split off, the rows show the sizes as measured and give one page
    // each.
    window->check_size()->setChecked(false);
    window->split_jpeg()->setChecked(false);
    const QString jpeg = picture("b.jpg", "JPEG", {300, 200}, 30, 30);
    const QString png = picture("a.png", "PNG", {72, 72}, 72, 72);
    const QString tiff = picture("c.tif", "TIFF", {300, 200}, 30, 20);
    const QString pdf = folder() + "/notes.pdf";
    write_file(pdf, "%PDF-1.4");
    drop({jpeg, pdf, png});
    // A second drop shows that rows are appended, and that a folder among the dropped paths is
    // reported by its last name and not searched for images.
    drop({tiff, folder()});
    EXPECT_EQ(answers.log->messages,
              QStringList({"Ignoring file notes.pdf", "Ignoring file " + QFileInfo(folder()).fileName()}));
    EXPECT_EQ(column(0), QStringList({"b.jpg", "a.png", "c.tif"}));   // a drop keeps the rows there
    // 300 pixels at 30 ppi are 10 inches, so 254.00 mm; 200 pixels are 6.667 inches, so 169.33 mm.
    // Columns 6 to 8 repeat the size and resolution as first measured.
    EXPECT_EQ(row(0), QStringList({"b.jpg", "254.00", "169.33", "30", "1", "1", "254.00", "169.33", "30",
                                   QDir::toNativeSeparators(jpeg), ""}));
    EXPECT_EQ(row(1).mid(1, 4), QStringList({"25.40", "25.40", "72", "1"}));
    // Each side by its own resolution; "Res" and the kept resolution the horizontal one.
    EXPECT_EQ(row(2).mid(1, 3), QStringList({"254.00", "254.00", "30"}));
    EXPECT_EQ(row(2)[8], "30");
    EXPECT_EQ(column(5), QStringList({"1", "2", "3"}));
    EXPECT_EQ(window->total()->text(), "3");
    EXPECT_EQ(file_paths(), QStringList({jpeg, png, tiff}));
    EXPECT_EQ(window->data.default_folder, QDir::toNativeSeparators(folder()));
    // The current row is the last one added, counted from 0.
    EXPECT_EQ(window->data.crow, 2);
}

TEST_F(album_intake, a_drop_of_no_image_keeps_the_default_folder) {
    window->data.default_folder = "/albums";
    const QString pdf = folder() + "/notes.pdf";
    write_file(pdf, "%PDF-1.4");
    // The drop holds no image, so neither the folder nor the list may change.
    drop({pdf});
    EXPECT_EQ(window->data.default_folder, "/albums");
    EXPECT_EQ(window->file_list()->rowCount(), 0);
}

TEST_F(album_intake, blank_transparent_and_missing_default_rows_go_around_the_images) {
    window->alb_wd()->setText("200");
    window->alb_ht()->setText("300");
    window->check_size()->setChecked(false);
    window->split_jpeg()->setChecked(false);
    window->trans()->setChecked(true);
    window->blanks()->setCurrentIndex(window->blanks()->findText("Blank+Default"));
    const QString a = picture("a.jpg", "JPEG", {60, 90}, 30, 30);
    const QString b = picture("b.jpg", "JPEG", {60, 90}, 30, 30);
    drop({a, b});
    // No back default page stored: a blank row stands in for it.
    EXPECT_EQ(column(0), QStringList({"", "a.jpg", "", "b.jpg", ""}));
    // A blank row takes the album size, at 72 ppi and with one part.
    EXPECT_EQ(row(2).mid(1, 4), QStringList({"200.00", "300.00", "72", "1"}));
    // Blank rows have an entry with an empty path in Module1::files, which keeps its indexes equal
    // to the row numbers.
    EXPECT_EQ(file_paths(), QStringList({"", a, "", b, ""}));
    EXPECT_EQ(window->var_list()->item(0, 2)->text(), "Transparent");
}

TEST_F(album_intake, the_album_size_is_completed_from_the_first_image) {
    window->alb_wd()->setText("200");
    window->alb_ht()->setText("");
    drop({picture("a.jpg", "JPEG", {300, 200}, 30, 30)});
    // The missing side follows the picture's proportions: 200 * 200 / 300 = 133.33.
    EXPECT_EQ(window->alb_ht()->text(), "133.33");
    // The stored number is the rounded one shown in the field, not 133.333...
    EXPECT_DOUBLE_EQ(window->data.cor_ht, 133.33);
}

TEST_F(album_intake, the_size_check_fits_rows_and_warns) {
    window->alb_wd()->setText("200");
    window->alb_ht()->setText("300");
    window->check_size()->setChecked(true);
    window->split_jpeg()->setChecked(true);
    // The limit lies between the 254 ppi of the spread and the 127 ppi that the small image has
    // after fitting, so just one row is warned about.
    window->min_res()->setText("151");
    const QString direction = window->hor_ver()->currentText();
    // 200 x 300 mm page; a 400 x 300 spread splits in two; a 100 x 150 image is fitted to 200 x 300.
    const QString spread = picture("a.jpg", "JPEG", {4000, 3000}, 254, 254);
    const QString small = picture("b.jpg", "JPEG", {1000, 1500}, 254, 254);
    drop({spread, small});
    EXPECT_EQ(row(0).mid(1, 5), QStringList({"400.00", "300.00", "254", "2", "1,2"}));
    // Fitting 100 x 150 mm to 200 x 300 mm doubles each side and halves 254 ppi to 127. The spread
    // has used pages 1 and 2, so this row is page 3.
    EXPECT_EQ(row(1).mid(1, 5), QStringList({"200.00", "300.00", "127", "1", "3"}));
    EXPECT_FALSE(bold(0));
    EXPECT_TRUE(bold(1));
    EXPECT_EQ(answers.log->messages, QStringList({"WARNING : b.jpg has a Low Resolution of 127"}));
    EXPECT_EQ(window->file_list()->currentRow(), 1);
    EXPECT_EQ(window->hor_ver()->currentText(), direction);   // neither twice as wide nor twice as high
}

TEST_F(album_intake, the_file_dialog_replaces_the_rows_sorted_before_numbering) {
    const QString b = picture("b.jpg", "JPEG", {60, 90}, 30, 30);
    const QString a = picture("a.jpg", "JPEG", {60, 90}, 30, 30);
    window->check_size()->setChecked(false);
    drop({b});
    album_file_dialogs::open_files = [&](QWidget*, const QString&, const QString&, const QString&) {
        return QStringList();
    };
    window->PushButton4()->click();   // cancelled: the list stays as it was
    EXPECT_EQ(column(0), QStringList({"b.jpg"}));
    EXPECT_EQ(Module1::files.size(), 1);
    // The files come back in the order b, a, so that only sorting can put a.jpg first.
    album_file_dialogs::open_files = [&](QWidget*, const QString&, const QString&, const QString&) {
        return QStringList({b, a});
    };
    window->name_sort()->setChecked(true);
    window->PushButton4()->click();
    // Two rows, not three: the b.jpg dropped earlier was replaced. Numbering after the sort gives
    // a.jpg page 1.
    EXPECT_EQ(column(0), QStringList({"a.jpg", "b.jpg"}));
    EXPECT_EQ(column(5), QStringList({"1", "2"}));
    EXPECT_EQ(file_paths(), QStringList({a, b}));
    EXPECT_EQ(window->data.last_folder, QDir::toNativeSeparators(folder()));
}

TEST_F(album_intake, the_folder_dialog_takes_the_images_of_the_folder) {
    const QString sub = folder() + "/shoot";
    ASSERT_TRUE(QDir().mkpath(sub));
    // The files are written in reverse name order, to show that the rows do not follow the order
    // of creation.
    picture("shoot/2.png", "PNG", {60, 90}, 30, 30);
    picture("shoot/1.jpg", "JPEG", {60, 90}, 30, 30);
    write_file(sub + "/readme.txt", "x");
    window->check_size()->setChecked(false);
    album_file_dialogs::folder = [&](QWidget*, const QString&, const QString&) { return sub; };
    window->PushButton19()->click();
    EXPECT_EQ(column(0), QStringList({"1.jpg", "2.png"}));
    // Other files in a chosen folder are passed over silently, while a drop reports them.
    EXPECT_TRUE(answers.log->messages.isEmpty());
}

}  // namespace

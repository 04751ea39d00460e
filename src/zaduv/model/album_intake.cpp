/*
 * Turns measured pictures and typed sizes into text rows for the album's image list. Picture,
 * default and blank rows all pass through row_of, which sets the cell order. Pictures are measured
 * by printed_size_of first, and completed_album_size takes its ratio from the same measurement. No
 * state is kept between calls.
 */
#include "zaduv/model/album_intake.h"

#include <QDir>

#include "shared/module1.h"

namespace {

double unit_factor(const QString& unit) {
    if (unit == "mm") return 25.4;
    if (unit == "cm") return 2.54;
    return 1;
}

// A resolution of zero or less counts as 72, so the division stays defined: 1800 pixels at 300
// give 6 inches, at 0 they give 25.
double inches(int pixels, int res) { return double(pixels) / (res > 0 ? res : 72); }

image_row_cells row_of(const QString& name, printed_size size, int res, const QString& split, const QString& path,
                       const QString& mark) {
    const QString width = Module1::two_decimal_text(size.width);
    const QString height = Module1::two_decimal_text(size.height);
    // The order must match image_list_column. Size and resolution go in twice, as current and as
    // initial values; the empty cell is for the Pages text.
    return {name, width, height, QString::number(res), split, QString(), width, height,
            QString::number(res), path, mark};
}

}  // namespace

printed_size printed_size_of(const jpeg_picture& picture, const QString& unit) {
    const double factor = unit_factor(unit);
    return {inches(picture.pixels.width(), picture.x_res) * factor,
            inches(picture.pixels.height(), picture.y_res) * factor};
}

image_row_cells image_row(const QFileInfo& file, const jpeg_picture& picture, const QString& unit,
                          const QString& split) {
    return row_of(file.fileName(), printed_size_of(picture, unit), picture.x_res, split,
                  QDir::toNativeSeparators(file.filePath()), QString());
}

image_row_cells blank_row(double cor_wd, double cor_ht) {
    return row_of(QString(), {cor_wd, cor_ht}, 72, "1", QString(), QString());
}

image_row_cells blank_row_after(double cor_wd, double cor_ht, const image_row_cells& row_above) {
    image_row_cells cells = blank_row(cor_wd, cor_ht);
    // Width and height are replaced independently, from the current size of the row above, and
    // become this row's initial size too.
    if (cor_wd <= 0) cells[width_column] = cells[initial_width_column] = row_above.value(width_column);
    if (cor_ht <= 0) cells[height_column] = cells[initial_height_column] = row_above.value(height_column);
    return cells;
}

image_row_cells default_row(const QFileInfo& file, const jpeg_picture& picture, const QString& unit,
                            const QString& split, const QString& mark) {
    return row_of(file.fileName(), printed_size_of(picture, unit), picture.x_res, split,
                  QDir::toNativeSeparators(file.filePath()), mark);
}

extra_page extra_page_of(int blanks_index, const QString& blanks_text, bool front) {
    if (blanks_index <= 0) return extra_page::none;
    // "Nil+Blank" gives none in front and blank behind; a word that is neither, even an empty one,
    // gives the default page.
    const QString word = blanks_text.section('+', front ? 0 : 1, front ? 0 : 1);
    if (word.compare("Nil", Qt::CaseInsensitive) == 0) return extra_page::none;
    if (word.compare("Blank", Qt::CaseInsensitive) == 0) return extra_page::blank;
    return extra_page::default_page;
}

std::optional<album_size_texts> completed_album_size(const QString& width, const QString& height,
                                                     const jpeg_picture& first_image) {
    if (width.isEmpty() == height.isEmpty()) return std::nullopt;
    // The unit cancels out, as just the ratio counts: for a 10 x 8 image, a height of 4 gives a
    // width of 4 / 8 * 10 = 5.
    const printed_size size = printed_size_of(first_image, "in");
    // Without a measurable image there is no ratio to divide by, so the texts return unchanged,
    // one still empty.
    if (size.width <= 0 || size.height <= 0) return album_size_texts{width, height};
    if (width.isEmpty())
        return album_size_texts{Module1::two_decimal_text(Module1::val(height) / size.height * size.width), height};
    return album_size_texts{width, Module1::two_decimal_text(Module1::val(width) / size.width * size.height)};
}

std::optional<int> guessed_direction(const QString& width0, const QString& height0, const QString& width1,
                                     const QString& height1) {
    if (Module1::val(width1) == 2 * Module1::val(width0)) return 0;
    if (Module1::val(height1) == 2 * Module1::val(height0)) return 1;
    return std::nullopt;
}

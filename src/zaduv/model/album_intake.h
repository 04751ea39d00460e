#pragma once
// The rows an image intake adds to the album's image list, and the choices it makes around
// them: the half-given album size completed from the first image, the blank and default pages
// before and after the images, and the album's direction guessed from the first two rows.
// Plain texts in and out; the window puts them into its list.
#include <QString>
#include <QStringList>
#include <optional>

#include "shared/image_intake.h"

// An image-list row: 11 text cells, one per column.
enum image_list_column {
    name_column = 0,
    width_column = 1,
    height_column = 2,
    res_column = 3,
    split_column = 4,
    pages_column = 5,
    initial_width_column = 6,
    initial_height_column = 7,
    initial_res_column = 8,
    path_column = 9,    // native path
    mark_column = 10,   // "Defaultf" or "Defaultb" on a default page's row
};
inline constexpr int image_list_columns = 11;
using image_row_cells = QStringList;

// A picture's printed size in the user's unit ("mm", "cm", else inches).
struct printed_size { double width = 0, height = 0; };
printed_size printed_size_of(const jpeg_picture& picture, const QString& unit);

// An image's row: "Res" and the initial resolution both its horizontal resolution; the window
// keeps the vertical one with the initial resolution's cell (vertical_resolution_role).
image_row_cells image_row(const QFileInfo& file, const jpeg_picture& picture, const QString& unit,
                          const QString& split);
inline constexpr int vertical_resolution_role = Qt::UserRole;
// Kept on a row's width cell while its sizes are ones typed into the row since it was measured.
inline constexpr int hand_sized_role = Qt::UserRole + 2;
// Kept on a picture row's initial width and height cells: the size as measured, before two
// decimals were written of it.
inline constexpr int unrounded_size_role = Qt::UserRole + 3;
// Kept on a row's name cell: whether the size check's last warning about the row said it is out
// of proportion, as the bold warning mark does not tell.
inline constexpr int proportion_warning_role = Qt::UserRole + 4;
// A row with no image: an album page of the size the intake recorded, at 72 dpi, unsplit.
image_row_cells blank_row(double cor_wd, double cor_ht);
// The blank row put after `row_above`: a size the intake never recorded (0) is the row above's.
image_row_cells blank_row_after(double cor_wd, double cor_ht, const image_row_cells& row_above);
// A stored default page; mark is "Defaultf" or "Defaultb".
image_row_cells default_row(const QFileInfo& file, const jpeg_picture& picture, const QString& unit,
                            const QString& split, const QString& mark);

// What one side of the "blanks" choice ("Blank+Default", ...) adds: front is the word before
// "+", back the word after it; index 0 adds nothing.
enum class extra_page { none, blank, default_page };
extra_page extra_page_of(int blanks_index, const QString& blanks_text, bool front);

// The empty one of the two album size texts, given the other and the first image; nullopt when
// both or neither are given. Returns {width text, height text}.
struct album_size_texts { QString width, height; };
std::optional<album_size_texts> completed_album_size(const QString& width, const QString& height,
                                                     const jpeg_picture& first_image);

// With split rows, the first two rows' sizes tell how two pages lie: 0 "Hor" when the second
// is twice as wide, 1 "Ver" when twice as high; nullopt leaves the choice.
std::optional<int> guessed_direction(const QString& width0, const QString& height0, const QString& width1,
                                     const QString& height1);

#pragma once
// Edits of the album's image list that follow from one typed value or one button: the sizes a
// Return in a size cell recalculates, where "+Blank" puts its row, the input files read back
// from the rows and the values a "Split" cell takes. Plain texts in and out.
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "zaduv/model/album_intake.h"

// One cell written, in the order the writes are made.
struct cell_write {
    int column;
    QString text;
    friend bool operator==(const cell_write&, const cell_write&) = default;
};

// A row's initial width, height and resolution: the width and height unrounded where the
// row's picture was measured, so that sizes computed from them keep the picture's proportion,
// which their two-decimal texts only approach.
struct initial_values {
    double width = 0, height = 0, res = 0;
};

// A Return in "Width", "Height" or "Res": the other two follow the typed value in proportion to
// the row's initial width, height and resolution. A typed width or height first gives the
// whole-number resolution, and the other size follows that resolution. A write that would
// divide by zero is left out, and so is every write that depends on it; other columns give none.
QList<cell_write> resized_cells(int edited_column, const QString& typed, const initial_values& initial);

// Where "+Blank" puts its row: at the end with "At End", else at the current row, held to the
// rows that exist; nullopt when there is no current row.
std::optional<int> blank_row_place(qint64 crow, int row_count, bool at_end);

// The input files of the rows, one entry per row: none for a row without a name (a blank page),
// else the file at the row's native path.
QList<QFileInfo> files_of_rows(const QStringList& names, const QStringList& native_paths);

// A "Split" cell takes a whole number of pages from 0 to this: a row is one image printed on
// at most this many album pages.
inline constexpr int max_split_parts = 99;

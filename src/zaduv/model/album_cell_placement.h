#pragma once
// Where the cells of a sheet face lie (in points, as the PDF draws them), how a page's fill
// text reads, and the sheet outline. Lengths come in the user's unit with the unit beside them
// and are converted the way the album converts every length: to points rounded to two decimals.
#include <QLineF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>


// P(v): a length in `unit` as the album converts it, to points rounded to two decimals without
// sign, read back as a number.
double album_points(double length, const QString& unit);

// The grid as a face lays it: every length already in the user's unit.
struct face_grid {
    double sheet_w = 0;        // sheet width
    double grid_left = 0, grid_bottom = 0;
    double ps_w = 0, ps_h = 0, g_x = 0, g_y = 0;
    int rows = 1, columns = 1;
    QString unit;
};

// Walks the cells of one face in placement order: left to right, rows upwards from the
// bottom row (downwards from the top row with top_down). A duplex back face starts every row
// mirrored, so its right margin equals the front's left margin.
class cell_walker {
public:
    cell_walker(const face_grid& grid, bool back_face, bool top_down);
    double x() const { return x_; }
    double y() const { return y_; }
    int column() const { return column_; }
    int row() const { return row_; }
    void next();

private:
    double row_start_x() const;
    face_grid grid_;
    bool back_face_;
    bool top_down_;
    double x_ = 0, y_ = 0;
    int column_ = 1, row_ = 1;
};

// Whether the "Rotate" option turns the cell at (column, row) of face ip by 180 degrees.
bool cell_turned(bool rotate_option, const QString& row_col, int ip, int column, int row);

// A page's "Fill Col" text as the writer uses it: "" to stretch the image over the page, a JPEG
// picture's name unchanged, "None", or four CMYK fractions. A colour name not in the list gives
// "None" (the page keeps its image's size and shows no colour).
QString page_fill_value(const QString& fill, const QStringList& colour_names, const QStringList& colour_values);

// A "Sheet Col" text as a CMYK colour text: "(c m y k)" without its parentheses, else the listed
// value of the name; nullopt for a name not in the list.
std::optional<QString> sheet_colour_value(const QString& text, const QStringList& colour_names,
                                          const QStringList& colour_values);

bool names_jpeg_picture(const QString& text);

// The engine's rendering intent for the "Rendering Intent" pop-up text; nullopt for
// "Rendering Intent None" (no graphics state at all); -1 for an unknown text, which still makes
// a state without an intent.
std::optional<int> rendering_intent(const QString& render);

// The sheet outline: lines through the middle of every gutter and half a gutter outside the
// outer cells; on a duplex back face around the mirrored grid, where the cells are. None for a
// grid of one cell.
std::vector<QLineF> sheet_outline(const face_grid& grid, bool back_face);

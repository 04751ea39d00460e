#pragma once
// "Fit in N Pages": how many album pages go across and down a sheet, and one common scale of the
// album page, so that the whole album prints on N sheets. Lengths are in the user's unit, as the
// fields hold them; nothing here reads or writes a control.
#include <QList>
#include <QString>
#include <optional>

struct fit_row {
    QString width;   // the list's Width cell
    QString height;  // the list's Height cell
    double split = 1;
};

struct fit_request {
    QString sheets;      // the "Fit in" text: the number of sheets N
    int total_pages = 0; // album pages
    double sheet_width = 0;
    double sheet_height = 0;
    QString album_width;   // texts: an empty one is taken from the first row
    QString album_height;
    double bind_margin = 0;
    double extend_image = 0;
    double gutter_x = 0;
    double gutter_y = 0;
    double desc_margin = 0;
    QString desc_loc;  // "At Bottom", "At Top", "At Top & Bottom" or "In Binding Margin"
    bool horizontal = true;
    bool duplex = false;
    bool one_side = false;
    double inch = 25.4;  // one inch in the user's unit
    QList<fit_row> rows;
};

struct fit_result {
    int rows = 1;
    int columns = 1;
    double scale = 1.0;
    QString album_width;   // "0.00"
    QString album_height;
    std::optional<QString> bind_margin;   // rewritten only when it is not 0
    std::optional<QString> extend_image;
};

// Nothing when there is no album size to start from: a size field is empty and the list has no
// first row, or that row's Split is not above 0.
std::optional<fit_result> fit_in_pages(const fit_request& request);

// The Width and Height cells of an image row that spans `split` album pages: split pages side by
// side in a horizontal album, one above the other in a vertical one.
fit_row row_size(const QString& album_width, const QString& album_height, double split, bool horizontal);

// The caption after the "Fit in" field: "Page" for exactly "1", else "Pages".
QString sheets_caption(const QString& sheets);

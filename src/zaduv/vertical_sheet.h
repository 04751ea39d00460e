#pragma once
// What a vertical album sheet computes differently from a horizontal one. The facing pages of a
// vertical album lie one above the other: the binding runs across the page and adds to a cell's
// height, the description margins add to its width, and an image that spans two pages is cut
// into an upper and a lower part that meet at the binding. Lengths are in the user's unit where
// a name says nothing, in PDF points where it ends in _pt.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// A length in the user's unit ("in", "mm" or "cm") as the album writers place it: PDF points
// rounded to two decimals, without its sign (signed keeps it); 0 for an unknown unit.
struct unit_points {
    QString unit;
    double operator()(double length) const;
    double signed_pt(double length) const;
};

// The description margins beside an album page (dm, tdm) and the binding margin (bm); "In
// Binding Margin" moves the description into the binding margin, which is then the larger one.
struct page_margins {
    double dm = 0;
    double tdm = 0;
    double bm = 0;
};
page_margins description_margins(const QString& desc_loc, double desc_margin, double bind_margin);

// The snapshot texts the geometry fills in or rewrites; sizes "0.00", counts plain integers.
struct sheet_texts {
    QString alb_wd, alb_ht, sh_wd, sh_ht, columns, rows;
};

struct grid_settings {
    double gutter_x = 0;
    double gutter_y = 0;
    QString left_margin, top_margin;  // empty: the block is centred
    bool auto_fit = false;
    bool auto_rotate = false;
    bool centre_page = false;
};

// The first image of the list, which gives the album size when a size field is empty.
struct first_image {
    double width = 0;
    double height = 0;
    qint64 parts = 1;
};

struct vertical_geometry {
    page_margins margins;
    double g_x = 0, g_y = 0;      // the gutters, spread by "Centre Page"
    double ps_w = 0, ps_h = 0;    // the cell: album page + dm + tdm across, + bm up
    double block_x = 0;           // left edge of the block of cells on a front side
    double block_y = 0;           // bottom edge of its lowest row
    bool no_album_size = false;   // one sheet per album page, each sized from its image
};

// The group's sheet geometry: album size from the first image (full width, one part of the
// height), cell, sheet, columns and rows, turning and the block's place. Without an album size
// only the margins are set and the texts get one row and one column.
vertical_geometry vertical_sheet_geometry(sheet_texts& texts, const grid_settings& grid, const QString& desc_loc,
                                          double desc_margin, double bind_margin, const first_image& first);

// The sheet list of a job without album size: "1" .. the page count, one sheet per album page.
QStringList one_page_per_sheet(const std::vector<qint64>& parts_per_image);

// "Repeat Pages" on one-sided sheets with "Combine Images": every page fills a whole side of
// its own, cells_per_sheet copies of each page in turn (1, 2 on 2 cells give 1, 1, 2, 2).
QStringList repeat_each_page(const QStringList& pages, int cells_per_sheet);

// The image box of an album page, in points, relative to the page's lower left corner.
struct image_box {
    double img_w = 0, img_h = 0;  // one part of a split image, without its extension
    double img_dx = 0;            // space left (and right) of the box
    double img_below = 0, img_above = 0;
    bool operator==(const image_box&) const = default;
};

// stretched: no fill (empty or "Stretch"), the image or its part covers the whole page.
// Otherwise the image keeps its listed print size (image_w_pt by image_h_pt for the whole
// image), centred across; a part of a split image touches the binding edge of its page: the
// upper edge on an "o" page, the lower edge on an "e" page.
image_box vertical_image_box(double alb_w_pt, double alb_h_pt, bool stretched, double image_w_pt,
                             double image_h_pt, qint64 parts, bool odd_page);

struct pt_rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const pt_rect&) const = default;
};

// Where a page's fill and image go in its cell, in points from the cell's lower left corner.
struct page_drawing {
    pt_rect album_page;           // the album page: dm from the cell's left, bm up on an "e" page
    std::vector<pt_rect> strips;  // the colour fill around the box: left, right, bottom, top
    pt_rect image;                // the image box with a split part's extension into the binding
};

// The left and right strips run the page's height plus the extension, on the binding side; the
// bottom and top strips the page's width. dm_pt and bm_pt are the cell's margins in points.
page_drawing vertical_page_drawing(const image_box& box, bool odd_page, double dm_pt, double bm_pt, double alb_w_pt,
                                   double alb_h_pt, double aext_pt);

// The left edge of a side's block of cells: block_x on a front side, the mirrored place on the
// back side of a two-sided job, so the two blocks lie back to back.
double block_left(bool back_side, double sheet_width, double block_x, int columns, double ps_w, double g_x);

struct pt_line {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const pt_line&) const = default;
};

struct outline_grid {
    double left = 0, bottom = 0;  // the block's lower left corner on this side
    int columns = 1, rows = 1;
    double ps_w = 0, ps_h = 0, g_x = 0, g_y = 0;
};

// The sheet outline: lines through the middle of every gap and half a gap outside the block,
// the vertical ones first; none for a block of one cell.
std::vector<pt_line> sheet_outline(const outline_grid& grid, const unit_points& pt);

// The job description and the two default-page texts as the vertical writer asks for them per
// output group: each that still holds "{" is handed to fill (text, form title), which gives the
// filled text, the text unchanged when the form was cancelled, or nothing when the job's window
// closed while the form was open (the job is then cancelled).
struct description_texts {
    QString desc, dp_textf, dp_textb;
};
using variables_form = std::function<std::optional<QString>(const QString& text, const QString& title)>;
bool fill_description_variables(description_texts& texts, const variables_form& fill);

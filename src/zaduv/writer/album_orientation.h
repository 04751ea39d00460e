#pragma once
// What a sheet writer does differently for a horizontal album (the pages of a spread side by
// side, the binding running up the page) and a vertical one (one above the other, the binding
// across): the strategy the writer core asks wherever the axis matters. Every length in points
// unless the name says otherwise.
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <vector>

// The album page, its margins and one image placed in a cell, in the cell's own coordinates.
struct cell_page_input {
    bool side_o = true;        // "o" page; anything else counts as "e"
    double binding = 0;        // binding margin, points
    double desc_bottom = 0;    // description margin before the page along the description axis
    QSizeF album;              // the album page
    QSizeF image;              // the image box: one part of a split image, without the overlap
    int parts = 1;             // parts of the image (1: not split)
    double overlap = 0;        // how far a split part reaches past its cut into the binding
};

struct cell_page_layout {
    QRectF page;                 // the album page (a picture fill covers it)
    std::vector<QRectF> strips;  // where a colour fill shows around the image, in drawing order
    QRectF image;                // where the image goes, overlap included
    // The album page with its binding margin and the overlap past it: how far the page's fill and
    // image may show, so that an image larger than its page never covers a neighbour's or runs
    // off the sheet. The cell alone cannot know where the next album page begins; the face cuts
    // these back where they would reach over one (bounds_clear_of).
    QRectF bounds;
};

// Whether the image or a fill strip reaches past the page's bounds, so that drawing them needs
// the bounds as a clip. Sides of negative length count where they reach.
bool reaches_past_bounds(const cell_page_layout& layout);

// `bounds` of the album page `page`, cut back to the near edge of every one of `others` (the
// face's other album pages, in the same coordinates) that they would cover: an overlap reaching
// across the binding and the gutter stops where the next page begins, and never at less than
// the page itself.
QRectF bounds_clear_of(QRectF bounds, const QRectF& page, const std::vector<QRectF>& others);

class album_orientation {
public:
    virtual ~album_orientation() = default;
    // The album page's size texts when the job gives none, from an image's listed size (user's
    // unit) split in `parts`: one part along the split axis. Only empty texts are filled.
    virtual void fill_album_size(QString& alb_wd, QString& alb_ht, double width, double height,
                                 qint64 parts) const = 0;
    // A cell: the album page with its binding margin and description margins (user's unit).
    virtual QSizeF cell_size(QSizeF album, double bm, double dm, double tdm) const = 0;
    // The image box of one part of an image listed `listed` (points) in `parts` parts.
    virtual QSizeF part_box(QSizeF listed, int parts) const = 0;
    // The page, the colour-fill strips and the image rectangle of a cell.
    virtual cell_page_layout layout_page(const cell_page_input& in) const = 0;
    // The pixels of part `part` (from 1) of an image of `pixels`, `overlap_px` reaching past each cut.
    virtual QRect split_rect(QSize pixels, int parts, int part, double overlap_px) const = 0;
};

// Pages of a spread side by side: images split across the width, the binding at the page's
// left ("o") or right ("e"), descriptions below and above.
class horizontal_album final : public album_orientation {
public:
    void fill_album_size(QString& alb_wd, QString& alb_ht, double width, double height,
                         qint64 parts) const override;
    QSizeF cell_size(QSizeF album, double bm, double dm, double tdm) const override;
    QSizeF part_box(QSizeF listed, int parts) const override;
    cell_page_layout layout_page(const cell_page_input& in) const override;
    QRect split_rect(QSize pixels, int parts, int part, double overlap_px) const override;
};

// Pages of a spread one above the other: images split across the height, the binding above
// the page ("o") or below it ("e"), descriptions left and right of the page.
class vertical_album final : public album_orientation {
public:
    void fill_album_size(QString& alb_wd, QString& alb_ht, double width, double height,
                         qint64 parts) const override;
    QSizeF cell_size(QSizeF album, double bm, double dm, double tdm) const override;
    QSizeF part_box(QSizeF listed, int parts) const override;
    cell_page_layout layout_page(const cell_page_input& in) const override;
    QRect split_rect(QSize pixels, int parts, int part, double overlap_px) const override;
};

// The few behaviours in which the two writers differ beyond the axis.
struct album_writer_policy {
    QString split_folder_refused;         // the message when "Over write <Split_Jpegs> ?" is answered No
    // Without an album size every page is a sheet of its own, even when pages are repeated
    // (else repeated pages take the first image's size).
    bool one_page_per_sheet_when_repeating = false;
    // "Repeat Pages" on one-sided sheets gives every page a side of its own (1, 1, 2, 2) instead
    // of filling one side with the pages in turn (1, 2, 1, 2).
    bool repeat_each_page = false;
    // The description and default-page texts that still hold a "{" are asked for again with the
    // variables form at every output group, before its files.
    bool asks_variables_per_group = false;
    // The rendering intent also covers the face's description, marks and outline: its graphics
    // state ends with the page instead of after the last cell.
    bool intent_to_page_end = false;
    // Crop marks drawn for a page whose binding runs across it, in the stroke colour in force.
    bool vertical_crop_marks = false;
    bool draws_border = true;
    // The sheet number of the descriptions starts again from 0 at every output group.
    bool sheet_number_per_group = false;
    // The sheet description's colours are CMYK; else they follow the colour space the face began
    // with, RGB.
    bool sheet_description_in_cmyk = true;
};

// The orientation of a vertical or a horizontal album; neither holds any state, so one of each serves every job.
const album_orientation& album_orientation_of(bool is_vertical);

album_writer_policy horizontal_policy();
album_writer_policy vertical_policy();

// A job's album is vertical when its "Hor"/"Ver" pop-up says "Ver"; the pop-up offers only the
// two, and a job that names neither (built without the window) is horizontal.
bool is_vertical_job(const QString& hor_ver);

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
};

enum class album_axis { horizontal, vertical };

// The few behaviours in which the two writers differ beyond the axis.
struct album_writer_policy {
    bool undo_camera_orientation = true;  // pictures are turned upright by their camera tag
    QString split_folder_refused;         // the message when "Over write <Split_Jpegs> ?" is answered No
};

class album_orientation {
public:
    virtual ~album_orientation() = default;
    virtual album_axis axis() const = 0;
    virtual album_writer_policy policy() const = 0;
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
    album_axis axis() const override { return album_axis::horizontal; }
    album_writer_policy policy() const override;
    void fill_album_size(QString& alb_wd, QString& alb_ht, double width, double height,
                         qint64 parts) const override;
    QSizeF cell_size(QSizeF album, double bm, double dm, double tdm) const override;
    QSizeF part_box(QSizeF listed, int parts) const override;
    cell_page_layout layout_page(const cell_page_input& in) const override;
    QRect split_rect(QSize pixels, int parts, int part, double overlap_px) const override;
};

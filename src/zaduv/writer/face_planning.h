#pragma once
// The faces of an output group as the writer will draw them, planned before the first is
// written: the sizes each face is drawn with, where its cells lie, how each page is laid in its
// cell and the picture it asks for.
#include <QString>
#include <QStringList>
#include <QTransform>
#include <cstddef>
#include <functional>
#include <vector>

#include "zaduv/model/album_cell_placement.h"
#include "zaduv/model/album_job_settings.h"
#include "zaduv/writer/album_image_preparation.h"
#include "zaduv/writer/album_orientation.h"
#include "zaduv/writer/album_sheet_geometry.h"

// One cell of a face as the writer will draw it.
struct cell_plan {
    int page_no = 0;              // 0: an empty cell
    bool in_album = false;        // the page model has the page
    int img_no = -1;
    bool has_image = false;
    bool side_o = true;
    QString fill;                 // page_fill_value
    cell_page_layout layout;
    std::size_t request = 0;      // its picture among the group's image requests
    double x = 0, y = 0;          // the cell's corner, points
    bool turned = false;
};

// The size and count texts a face is drawn with: the job's, or, in a job without album size,
// those its first picture gives.
struct face_sizes {
    QString alb_wd, alb_ht, sh_wd, sh_ht, rows, columns;
};

// A face: the sizes it is drawn with and its cells in placement order.
struct face_plan {
    int first_page = 0;
    face_sizes sizes;
    album_sheet_geometry geometry;
    std::vector<cell_plan> cells;
};

// The grid of a face with the sizes and counts it is drawn with.
face_grid grid_of(const face_plan& face, const QString& unit);

// Whether a page-information or job text is the marker word ("o", "None", "Others" ...), in any case.
bool is_marker(const QString& text, const char* marker);

// Plans the faces of one output group from the job and its working snapshot.
struct face_planner {
    const album_job_settings& in;
    const album_job_snapshot& s;            // the working snapshot, with the group's sizes
    const album_orientation& orientation;
    const QString& split_folder;            // empty: no split-page files
    const std::function<bool()>& cancel;    // polled at every cell; unset: never cancelled

    // The faces of `faces` (each a page list) in order, with the pictures their cells ask for
    // appended to `requests`; only the faces planned so far when the job is cancelled.
    std::vector<face_plan> plan_faces(const QStringList& faces, album_sheet_geometry g,
                                      std::vector<image_request>& requests) const;

private:
    double P(double v) const { return album_points(v, in.unit); }
    bool cancelled() const { return cancel && cancel(); }
    void plan_cell(cell_plan& cell, const face_plan& face, std::vector<image_request>& requests) const;
    QTransform cell_to_sheet(const cell_plan& cell, const face_plan& face) const;
    void keep_off_other_pages(face_plan& face) const;
};

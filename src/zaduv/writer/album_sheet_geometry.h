#pragma once
// The sheet geometry of one output group: the cell an album page takes (page plus binding and
// description margins), the sheet size, the grid of rows and columns and where it sits. Lengths
// in the user's unit; the sizes and counts it settles are written back into the snapshot texts,
// where the next group starts from them.
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include "zaduv/model/album_model.h"

class album_orientation;

struct album_sheet_geometry {
    double g_x = 0, g_y = 0;   // gutters between columns and between rows
    double dm = 0, tdm = 0;    // description margins below and above the album page
    double bm = 0;             // binding margin
    double ps_w = 0, ps_h = 0; // the cell
    double grid_left = 0;      // the grid's left edge on a front face, from the sheet's left edge
    double grid_bottom = 0;    // the grid's bottom edge, from the sheet's bottom edge
    bool auto_size = false;    // no album size given: each face takes its image's size
    bool one_page_per_sheet = false;  // auto_size without repeated pages: every page its own face
};

// Settles the group's geometry from `s` (whose size and count texts it rewrites). Without an
// album size the pages are laid one per sheet unless they are repeated, or even then when
// one_page_per_sheet_when_repeating.
album_sheet_geometry compute_sheet_geometry(album_job_snapshot& s, const album_orientation& orientation,
                                            bool one_page_per_sheet_when_repeating = false);

// The faces of the one-page-per-sheet way: "1", "2", ... one per album page of the images'
// parts (a blank row counts with its own parts).
QStringList one_page_per_sheet_faces(const QVector<qint64>& parts);

// Why a grid cannot be written: no rows or no columns of cells (a cell larger than the sheet,
// or 0 typed). nullopt when it can.
std::optional<QString> empty_grid_problem(const album_job_snapshot& s);

// Why the job's sheets cannot be written, found before anything is: an album page given a size
// of 0 or less, no rows or columns, an album page with its margins larger than the sheet, or a
// sheet side beyond 200 in, the largest page PDF readers and RIPs take. Without an album size
// every picture's page is its own sheet and is measured. `s` is the job's snapshot, lengths in
// `unit`.
std::optional<QString> sheet_problem(album_job_snapshot s, const album_orientation& orientation,
                                     bool one_page_per_sheet_when_repeating, const QString& unit);

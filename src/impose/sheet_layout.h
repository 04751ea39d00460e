#pragma once
// The geometry of an imposed sheet: sheet and print area, the page size every page is placed
// at, columns and rows, quarter turns, margins and gutters. Pure functions of the settings and
// the first page's size.
#include <QString>
#include <optional>
#include <vector>

#include "impose/impose_settings.h"

struct sheet_layout {
    double osx = 0, osy = 0;          // sheet
    double opx = 0, opy = 0;          // print area, the cut-mark allowance taken off
    double bll = 0, blo = 0;          // cut-mark length and offset; 0 without cut marks
    // The bleed of the page as placed, across the cell's width and its height: the typed bleed
    // scaled with the page, so that the cut marks follow its trim at every scale; 0 without cut marks.
    double bl_x = 0, bl_y = 0;
    double page_w = 0, page_h = 0;    // the size every page is placed at
    int ocol = 0, orow = 0;
    char pmode = 'p';                   // 'p' upright in the cells, 'l' turned a quarter
    double cw = 0, ch = 0;              // one cell
    double ogx = 0, ogy = 0;            // single gutters (exchanged when the pages are turned)
    double plm = 0, plmb = 0, pbm = 0;  // left margin of fronts, of duplex backs, bottom margin
    std::vector<double> gax, gay;       // per-gap gutters, empty when one gutter serves every gap
    double gutter_x = 0, gutter_y = 0;  // their sums

    double gap_after_column(int column) const;  // 1-based, in the front's order
    double gap_after_row(int row) const;        // 1-based, in laying-out order
    double columns_gaps() const;                // all gaps between the columns
    double rows_gaps() const;
};

struct layout_outcome {
    std::optional<sheet_layout> layout;
    QString problem;                 // the system's message when there is no layout
    std::optional<int> fit_percent;  // what "Fit to" puts into "Scale X", with "%" ticked, layout or not
};

// Grid, scaling and quarter turns, with the grid centred on the sheet. `first_page_*` is the
// first page's visible size as it stands (turned by its rotation); `page_count` the input's.
layout_outcome sheet_grid(const impose_settings& s, double first_page_w, double first_page_h, int page_count);

// Typed margins, the back-side margin, the centring options and the per-gap gutter lists.
void place_grid(sheet_layout& layout, const impose_settings& s);

// Both stages in order.
layout_outcome lay_out_sheet(const impose_settings& s, double first_page_w, double first_page_h, int page_count);

#pragma once
// The marks of an imposed sheet side: cut, fold and spine marks around the cells, the sheet
// centre lines and the OPA cutter registration circles. The positions are pure functions; the
// draw_* functions put them on the engine's current page.
#include <QString>
#include <vector>

#include "impose/impose_settings.h"
#include "impose/sheet_layout.h"

class pdf_engine;

struct mark_line {
    double x0, y0, x1, y1;
};

// The marks of the cell in column `col` (from the left) and row `row` (in laying-out order),
// relative to the cell's lower-left corner, in drawing order.
std::vector<mark_line> cut_mark_lines(const sheet_layout& layout, const impose_settings& s, int col, int row);

// From edge to edge of the sheet, cutting it into ocol x orow equal parts.
std::vector<mark_line> sheet_centre_lines(const sheet_layout& layout);

struct opa_circle {
    double x, y;
};
// Bottom-left, bottom-right, top-left, top-right.
std::vector<opa_circle> opa_centres(const impose_settings& s);

// Strokes the cell's marks in the cut-mark colour, the engine in CMYK while it draws.
void draw_cut_marks(pdf_engine& e, const sheet_layout& layout, const impose_settings& s, double x, double y, int col,
                    int row);
void draw_sheet_centre_lines(pdf_engine& e, const sheet_layout& layout, const impose_settings& s);
// White grounds first (when the white margin is above 0), then the black discs.
void draw_opa(pdf_engine& e, const impose_settings& s);

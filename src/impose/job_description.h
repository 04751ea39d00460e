#pragma once
// The job description written on every sheet side beside the grid: its variables and where
// its text starts.
#include <QString>

#include "impose/impose_settings.h"
#include "impose/sheet_layout.h"

class pdf_engine;

struct description_values {
    QString file_name;  // the input's name, extension included
    QString date;       // "dd-MM-yyyy"
    int side = 1;       // k
    int sides = 1;      // S
    int file_count = 1;
};

// The variables replaced one after the other, each in the text the earlier ones produced.
QString expand_job_description(const QString& text, const description_values& v);

struct description_origin {
    double x, y;
    bool turned;  // the text runs upward, turned a quarter
};

// The left edge of side k's grid: duplex backs stand at their own margin.
double grid_left(const sheet_layout& layout, bool duplex, int side);

// `descent` is the font's (zero or negative), `text_width` the expanded text's. The text stays
// on the sheet: turned, its baseline no nearer the right edge than the descent; level, it
// starts no further left than the sheet and its descent stays above the bottom edge.
description_origin description_at(const sheet_layout& layout, description_place place, double grid_left_pt, double size,
                                  double descent, double text_width);

// Writes the side's description in black in `s.font_name`; an empty template writes nothing.
void write_job_description(pdf_engine& e, const sheet_layout& layout, const impose_settings& s,
                           const description_values& v);

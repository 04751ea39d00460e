#pragma once
// Everything an album job reads, copied on the user-interface thread when the job starts, so the
// sheet writers (horizontal and vertical) run on a worker without touching the window. Lengths
// stay in the user's unit (`unit`); the writers convert them to points where they place things,
// the way the window's own fields show them. Later versions only add fields.
#include <QString>
#include <QStringList>
#include "zaduv/model/album_model.h"

struct album_job_settings {
    // Every job option and list column of the window (the `m_` fields), in the user's unit.
    // The writers work on their own copy of it, since a group's geometry fills in sizes that
    // later groups start from.
    album_job_snapshot snapshot;
    // The page numbering: image row, part and side ("o"/"e") of every album page, and the count.
    album_page_model pages;
    // The input pictures, one native path per image-list row in list order (indexed by pgi);
    // empty for a blank row; a default page's row holds the stored default picture.
    QStringList files;

    // Output groups: the album pages of each group, every page number followed by a blank; an
    // empty entry writes nothing. One entry per substrate (lamination) row when the job is saved
    // by substrate (lamination), else one.
    QStringList psel;
    // The group names, index-aligned with psel when the job is saved by substrate / lamination.
    QStringList paper, lamination;

    // The job's identity. Combined output: album name, order number and customer name from the
    // album-name dialog (the album name is never empty). Per-face output: zaduv is the first
    // input picture's name without its extension, order and customer empty.
    QString zaduv, order, customer;

    // "in", "mm" or "cm": the unit of every length above (Module1::pref_unit at the start).
    QString unit;
    // Native paths. output_folder empty: the pictures' folder, default_folder. print_folder empty:
    // no copy of the last output file.
    QString output_folder, print_folder, default_folder;

    // The registration-mark style (0 none, 1 circle, 2 L-mark, 3 plus, 4 square) and the sides
    // chosen (0 both, 1 left / top only, 2 right / bottom only), as they stood at the start.
    qint64 opa_mark = 0, lr = 0, tb = 0;

    // The fill colour pop-up's lists, index-aligned: a colour name as the page-information table
    // shows it, and its value ("c m y k" fractions, or "Stretch", "Jpeg", "None"). A custom colour
    // is stored in the table itself as "(c m y k)", so nothing is left to resolve on the worker.
    QStringList colour_names, colour_values;

    // The pages this window's earlier jobs printed (pdf_pages_saved); the result hands back the
    // memory as the job leaves it.
    QStringList printed_pages;

    // The family the sheet-face descriptions and barcode captions are set in (Module1's default).
    QString default_font;
};

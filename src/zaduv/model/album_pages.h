#pragma once
// The album's page numbering: which image-list row, which part of it and which side each album
// page is, the "Pages" text of every row and the page-information rows with their defaults.
// Plain data in and out, so that the window only copies texts to and from its two lists.
#include <QString>
#include <QStringList>
#include <QVector>

#include "zaduv/model/album_model.h"

// A renumbering stops here: the list is renumbered on every "Split" edit, and a value typed
// as 99999999 must not freeze the window.
inline constexpr qint64 max_album_pages = 100000;

// The page-information list: a row describes one album page, in 9 columns.
enum page_info_column {
    page_name_column = 0,  // the image's file name
    page_number_column = 1,
    substrate_column = 2,
    lamination_column = 3,
    fill_colour_column = 4,
    sheet_colour_column = 5,
    remarks_column = 6,
    fill_image_column = 7,   // the path of a fill colour's JPEG
    sheet_image_column = 8,  // the path of a sheet colour's JPEG
};
inline constexpr int page_info_columns = 9;
using page_info_row = QStringList;

struct album_numbering_input {
    QStringList names;   // image-list column 0, one per row
    QStringList splits;  // image-list column 4 ("Split"), one per row
    QVector<qint64> row_ids;  // each row's own identity; a row without one is known by its index
    QString first_paper, first_lamination;  // empty when the lists are empty
    QStringList opf;     // names found out of proportion: their pages get the fill "White"
    bool trans = false, duplex = false, even_start = false;
};

struct album_numbering {
    album_page_model model;
    QStringList pages_texts;         // one "Pages" text per image-list row
    QVector<page_info_row> page_info;  // one row per album page
    QVector<album_page_key> page_keys;  // what each of those pages shows
};

album_numbering number_album_pages(const album_numbering_input& input);

// The sides rewritten from the chosen first side, alternating page by page; nothing when no
// page is numbered.
void restart_sides(QStringList& pgo, bool even_start);

// The table as it stands kept in the memory, each row under the page it was numbered for.
void remember_page_info(page_info_memory& memory, const QVector<page_info_row>& rows,
                        const QVector<album_page_key>& keys);

// After a renumbering every page gets what was set for it (a blank row being a row of its own),
// wherever it moved and however long it was out of the album. A page new to the album takes the
// values of the nearest part of its picture, or, for a picture new to the album, the defaults it
// was numbered with; the transparent first sheet is a page of its own. A "White" fill given for a
// report, whether by a part of the picture or by the numbering, stays the report's.
void keep_page_info(QVector<page_info_row>& renumbered, const QVector<album_page_key>& keys,
                    page_info_memory& memory);

// After the rows were measured again for `opf`, the names reported not in proportion: the pages of
// a reported row get the fill "White" where they have none, as the intake gives them; a "White" a
// report gave goes when the row is no longer reported, from the pages out of the album as well.
void follow_reports(QVector<page_info_row>& rows, const QVector<album_page_key>& keys, page_info_memory& memory,
                    const QStringList& opf);

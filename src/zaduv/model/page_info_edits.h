#pragma once
// What a click or a header press on the PAGE INFO table writes into the pages' rows, and the rows
// "Clear Data" makes. Plain rows in and out; the window copies them to and from its table.
#include <QString>
#include <QStringList>
#include <QVector>

#include "zaduv/model/album_pages.h"

// The values above the table at the moment of the click.
struct page_info_choice {
    QString substrate, lamination;  // the pickers' texts, empty while nothing is selected
    QString colour;                 // the colour pop-up's entry name
    QString custom_colour;          // the CMYK text kept for "Custom"
    QString background_name, background_path;  // the chosen JPEG background, empty for none
};

struct page_info_switches {
    bool all_pages = false;  // a click gives its value to every page
    bool change_fb = false;  // a substrate or lamination goes to the other side of the sheet too
    bool trans = false;      // page 1 is a transparent sheet, outside the pairs of substrate sides
};

// A click on cell (row, column). Returns true when the cell is a remark to be typed in place.
bool click_page_info(QVector<page_info_row>& rows, int row, int column, const page_info_choice& choice,
                     const page_info_switches& switches);

// A press on a column header: the value goes to every page; a fill colour only replaces one
// already given, and never with a background image.
void press_page_info_header(QVector<page_info_row>& rows, int column, const page_info_choice& choice);

// One row per page number of the image list's "Pages" texts, holding only the file name and the
// page number, and "Transparent" on album page 1 of an album with a transparent sheet.
QVector<page_info_row> cleared_page_info(const QStringList& names, const QStringList& pages_texts, bool trans);

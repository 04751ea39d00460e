#pragma once
// Whether the album job would print a picture out of its proportion where the user, who asked
// to be told of every such picture ("Check Sizes"), was never told: checked on the job as the
// sheet writers will draw it, before the job asks anything.
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

struct drawn_picture_row {
    int row = 0;                   // the image-list row, from 0
    QString name;                  // the picture's file name, as the size check reports it
    double width = 0, height = 0;  // as listed: a filled page draws the parts at this size, split
    qint64 res = 0;                // as listed: a whole number the window rounds to
    QSize pixels;                  // the picture's own, upright as it is drawn; empty: unknown
    int parts = 1;
    QStringList page_fills;        // page_fill_value of each album page the row gives
};

struct drawn_album_page {
    double width = 0, height = 0;  // one album page, user's unit; 0 x 0: each page its picture's
    bool horizontal = true;        // "Hor": a picture is split across its width
    QString unit;
};

// The refusal naming the first row whose picture would be printed out of its proportion while
// "Check Sizes" is ticked, without its name among `warned`; empty when there is none. A page
// filled by stretching ("" fill) draws the picture's part over the whole page, any other fill at
// its listed size; what lies beyond the page is cut off there, which changes no proportion.
// Without "Check Sizes" the user asked for no check: the job prints as the pages say.
QString picture_drawing_refusal(const QVector<drawn_picture_row>& rows, const drawn_album_page& page,
                                bool check_sizes, const QStringList& warned);

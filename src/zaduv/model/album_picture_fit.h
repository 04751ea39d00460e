#pragma once
// Whether the album job would print a picture out of its proportion where the user, who asked
// to be told of every such picture ("Check Sizes"), was never told: checked on the job as the
// sheet writers will draw it, before the job asks anything. The intake's size check warns by the
// same measure, so that a picture is warned of exactly when it would print out of proportion.
#include <QSize>
#include <QSizeF>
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
    bool warned = false;           // the row shows, as it stands now, the intake's warning that
                                   // it is out of proportion
};

struct drawn_album_page {
    double width = 0, height = 0;  // one album page, user's unit; 0 x 0: each page its picture's
    bool horizontal = true;        // "Hor": a picture is split across its width
    QString unit;
};

// How far a box listed with two decimals of the unit may be from the proportion it was computed
// to keep through that rounding alone, as a fraction; `res` > 0 when one side was computed from
// that whole-number resolution (the window's typed sizes), 0 when not.
double listed_rounding(QSizeF listed, qint64 res);

// A picture of `proportion` (width over height) drawn into `box` shows a difference of
// proportion: 0.5 % or more, and more than the box's own `rounding`.
bool out_of_proportion(QSizeF box, double proportion, double rounding);

// The refusal naming the first row whose picture would be printed out of its proportion while
// "Check Sizes" is ticked, on a row not `warned`; empty when there is none. A page
// filled by stretching ("" fill) draws the picture's part over the whole page, any other fill at
// its listed size; what lies beyond the page is cut off there, which changes no proportion.
// Without "Check Sizes" the user asked for no check: the job prints as the pages say.
QString picture_drawing_refusal(const QVector<drawn_picture_row>& rows, const drawn_album_page& page,
                                bool check_sizes);

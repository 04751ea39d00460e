#pragma once
// Whether the album job would draw a picture beyond its album page, or out of its proportion
// where the user was never told so: checked on the rows as the list holds them, whatever was
// typed or changed since the pictures were taken in, before the job asks anything.
#include <QString>
#include <QStringList>
#include <QVector>

struct drawn_picture_row {
    int row = 0;                                   // the image-list row, from 0
    QString name;
    double width = 0, height = 0;                  // as listed: the parts are drawn at this size, split
    double picture_width = 0, picture_height = 0;  // the picture's own size as it was taken in
    int parts = 1;
    QStringList page_fills;  // page_fill_value of each album page the row gives
};

struct drawn_album_page {
    double width = 0, height = 0;  // one album page, user's unit
    bool horizontal = true;        // "Hor": a picture is split across its width
    QString unit;
};

// The refusal naming the first row whose picture would be drawn beyond its album page, or out
// of its proportion without its name among `warned` (those the last size check reported as not
// in proportion); empty when every picture fits. A page filled by stretching ("" fill) draws
// the picture's part over the whole page; any other fill draws it at its listed size.
QString picture_drawing_refusal(const QVector<drawn_picture_row>& rows, const drawn_album_page& page,
                                const QStringList& warned);

#pragma once
// Measuring a JPEG for the re-encoder's list: pixel size and resolutions, and the row texts.
#include <QFileInfo>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

struct jpeg_picture {
    QSize pixels;
    int x_res = 72;   // pixels per inch; a file that records none counts as 72
    int y_res = 72;
};

// Reads the file's header only; nullopt when it is not a readable JPEG.
std::optional<jpeg_picture> measure_jpeg(const QFileInfo& file);

// The 12 cells of the file's row: name, Width, Height, Res, Split, Pages, Rot, then the
// intake width, height and vertical resolution, the native path and an unused cell.
QStringList jpeg_row_texts(const QFileInfo& file, const jpeg_picture& picture,
                           const QString& unit, const QString& split);

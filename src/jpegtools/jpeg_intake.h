#pragma once
// The re-encoder's list row of a measured JPEG (see shared/image_intake.h).
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "shared/image_intake.h"

// The 12 cells of the file's row: name, Width, Height, Res, Split, Pages, Rot, then the
// intake width, height and vertical resolution, the native path and an unused cell.
QStringList jpeg_row_texts(const QFileInfo& file, const jpeg_picture& picture,
                           const QString& unit, const QString& split);

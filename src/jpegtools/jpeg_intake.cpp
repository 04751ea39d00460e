#include "jpegtools/jpeg_intake.h"

#include <QDir>

namespace {

double inches_to_unit(const QString& unit) {
    const QString u = unit.toLower();
    if (u == "mm") return 25.4;
    if (u == "cm") return 2.54;
    return 1;
}

}  // namespace

QStringList jpeg_row_texts(const QFileInfo& file, const jpeg_picture& picture,
                           const QString& unit, const QString& split) {
    const double factor = inches_to_unit(unit);
    const QString width = QString::number(picture.pixels.width() / double(picture.x_res) * factor, 'f', 2);
    const QString height = QString::number(picture.pixels.height() / double(picture.y_res) * factor, 'f', 2);
    return {file.fileName(), width, height, QString::number(picture.x_res), split, "", "",
            width, height, QString::number(picture.y_res),
            QDir::toNativeSeparators(file.absoluteFilePath()), ""};
}

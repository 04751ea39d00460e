#include "shared/text_lines.h"

#include <QFile>

#include "shared/module1.h"

QStringList first_lines(const QString& path, int count) {
    QFile file(path);
    QStringList lines;
    if (file.open(QIODevice::ReadOnly)) lines = Module1::split_line(QString::fromUtf8(file.readAll()));
    lines.resize(count);
    return lines;
}

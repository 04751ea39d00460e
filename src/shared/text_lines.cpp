#include "shared/text_lines.h"

#include <QFile>

#include "shared/copy_replacing.h"
#include "shared/module1.h"

QStringList first_lines(const QString& path, int count) {
    QFile file(path);
    QStringList lines;
    if (file.open(QIODevice::ReadOnly)) lines = Module1::split_line(QString::fromUtf8(file.readAll()));
    lines.resize(count);
    return lines;
}

QString replace_text_file(const QString& path, const QString& text) {
    return write_bytes_replacing(path, text.toUtf8());
}

text_file_read read_text_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {{}, file.errorString()};
    return {QString::fromUtf8(file.readAll()), {}};
}

#include "shared/text_lines.h"

#include <QFile>
#include <QSaveFile>

#include "shared/module1.h"

QStringList first_lines(const QString& path, int count) {
    QFile file(path);
    QStringList lines;
    if (file.open(QIODevice::ReadOnly)) lines = Module1::split_line(QString::fromUtf8(file.readAll()));
    lines.resize(count);
    return lines;
}

QString replace_text_file(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(text.toUtf8()) < 0 || !file.commit()) return file.errorString();
    return {};
}

text_file_read read_text_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {{}, file.errorString()};
    return {QString::fromUtf8(file.readAll()), {}};
}

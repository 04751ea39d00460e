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

// Qt counts a write that the system stopped partway (a full disk) as done, and its buffer hides
// it until the commit, which then renames the cut file into place. Unbuffered, the short count
// shows here, and writing the rest gets the system's refusal and its reason.
QString replace_text_file(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    const QByteArray bytes = text.toUtf8();
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) return file.errorString();
        done += written;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

text_file_read read_text_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {{}, file.errorString()};
    return {QString::fromUtf8(file.readAll()), {}};
}

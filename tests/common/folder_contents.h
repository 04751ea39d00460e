#pragma once
// What a folder holds, hidden entries too, for comparing an output folder before and after a run.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

inline QByteArray bytes_of(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names in a folder, hidden ones too, in byte order.
inline QStringList entries_in(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Every entry of a folder, hidden ones too, with the bytes of each file.
inline QMap<QString, QByteArray> contents_of(const QString& folder) {
    QMap<QString, QByteArray> contents;
    const QDir dir(folder);
    for (const QString& name : entries_in(folder)) contents.insert(name, bytes_of(dir.filePath(name)));
    return contents;
}

#include "zaduv/writer/album_face_record.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <algorithm>

#include "zaduv/writer/album_output_names.h"

namespace {

// Hidden where a hidden name is a dot, so that a hot folder taking every PDF passes it by.
const QString record_name = QStringLiteral(".zaduv_faces.json");

QJsonArray json_texts(const QStringList& texts) { return QJsonArray::fromStringList(texts); }

QStringList texts_of(const QJsonValue& value) {
    QStringList texts;
    for (const QJsonValue& text : value.toArray()) texts << text.toString();
    return texts;
}

QJsonObject json_face(const recorded_face& face) {
    return {{"name", face.name},
            {"size", QString::number(face.size)},
            {"sha256", QString::fromLatin1(face.sha256)},
            {"pictures", json_texts(face.pictures)}};
}

recorded_face face_of(const QJsonObject& json) {
    return {json.value("name").toString(), json.value("size").toString().toLongLong(),
            json.value("sha256").toString().toLatin1(), texts_of(json.value("pictures"))};
}

std::optional<QByteArray> sha256_of(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return std::nullopt;
    return hash.result().toHex();
}

}  // namespace

QString face_record_path(const QString& folder) { return QDir(folder).filePath(record_name); }

album_face_record read_face_record(const QString& folder) {
    QFile file(face_record_path(folder));
    if (!file.open(QIODevice::ReadOnly)) return {};
    album_face_record record;
    for (const QJsonValue& album : QJsonDocument::fromJson(file.readAll()).object().value("albums").toArray()) {
        recorded_album& entry = record.albums.emplace_back();
        entry.pictures = texts_of(album.toObject().value("pictures"));
        for (const QJsonValue& face : album.toObject().value("faces").toArray())
            entry.faces.push_back(face_of(face.toObject()));
    }
    return record;
}

QString write_face_record(const QString& folder, const album_face_record& record) {
    QJsonArray albums;
    for (const recorded_album& album : record.albums) {
        QJsonArray faces;
        for (const recorded_face& face : album.faces) faces.append(json_face(face));
        albums.append(QJsonObject{{"pictures", json_texts(album.pictures)}, {"faces", faces}});
    }
    QSaveFile file(face_record_path(folder));
    if (file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(QJsonObject{{"albums", albums}}).toJson()) >= 0 &&
        file.commit())
        return {};
    return QStringLiteral("Unable to write ") + QDir::toNativeSeparators(file.fileName()) + '\n' + file.errorString();
}

std::optional<std::size_t> same_album(const album_face_record& record, const QStringList& pictures) {
    const QSet<QString> ours(pictures.begin(), pictures.end());
    std::optional<std::size_t> best;
    qsizetype best_shared = 0;
    for (std::size_t index = 0; index < record.albums.size(); ++index) {
        const QStringList& theirs = record.albums[index].pictures;
        const QSet<QString> recorded(theirs.begin(), theirs.end());
        const qsizetype shared = QSet<QString>(recorded).intersect(ours).size();
        if (shared * 2 > std::min(recorded.size(), ours.size()) && shared > best_shared) {
            best = index;
            best_shared = shared;
        }
    }
    return best;
}

QString face_picture_key(const QString& file, qint64 part, int occurrence) {
    return QStringLiteral("%1|%2|%3").arg(file).arg(part).arg(occurrence);
}

recorded_face fingerprint_face(const QString& path, const QStringList& pictures) {
    const QFileInfo info(path);
    return {info.fileName(), info.size(), sha256_of(path).value_or(QByteArray()), pictures};
}

bool still_as_written(const QString& folder, const recorded_face& face) {
    // A record edited by hand names nothing outside the folder.
    const std::optional<QString> path = path_in_folder(folder, face.name);
    if (!path) return false;
    const QFileInfo info(*path);
    if (!info.isFile() || info.isSymLink() || info.size() != face.size || face.sha256.isEmpty()) return false;
    return sha256_of(info.filePath()) == face.sha256;
}

QString earlier_faces_question(const QStringList& names) {
    constexpr qsizetype named = 5;
    QString listed = names.mid(0, named).join(QStringLiteral(", "));
    if (names.size() > named) listed += QStringLiteral(" and %1 more").arg(names.size() - named);
    const bool one = names.size() == 1;
    return QStringLiteral("The output folder holds %1 of an earlier job of this album that this job does not write "
                          "again (%2). Remove %3 once the job is complete ?")
        .arg(one ? QStringLiteral("1 PDF") : QStringLiteral("%1 PDFs").arg(names.size()), listed,
             one ? QStringLiteral("it") : QStringLiteral("them"));
}

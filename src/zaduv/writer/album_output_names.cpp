#include "zaduv/writer/album_output_names.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "shared/file_name_check.h"

std::optional<QString> path_in_folder(const QString& folder, const QString& file_name) {
    if (!file_name_problem(file_name, QStringLiteral("The file name")).isEmpty()) return std::nullopt;
    const QString dir = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(dir + QLatin1Char('/') + file_name);
    if (QFileInfo(path).absolutePath() != dir) return std::nullopt;
    return QDir::toNativeSeparators(path);
}

QString group_file_name(const QString& zaduv, const QString& group_name, bool separated,
                        const QString& selection_typed) {
    QString suffix = group_name;
    if (!separated) {
        suffix = selection_typed;
        suffix.replace(QLatin1Char(','), QLatin1Char('_')).replace(QLatin1Char(':'), QLatin1String(" to "));
    }
    return zaduv + QLatin1Char('_') + suffix + QLatin1String(".pdf");
}

QString face_file_name(const QString& image_file, qint64 parts, qint64 part) {
    const QString base = QFileInfo(image_file).completeBaseName();
    if (parts == 1) return base + QLatin1String(".pdf");
    return base + QLatin1Char('_') + QString::number(part) + QLatin1String(".pdf");
}

QString sheet_side_file_name(const QString& picture_side_name, bool front) {
    const QString base = picture_side_name.chopped(QLatin1String(".pdf").size());
    return base + (front ? QLatin1String("_front.pdf") : QLatin1String("_back.pdf"));
}

QString numbered_face_file_name(int face, int digits, const QString& name) {
    return QStringLiteral("%1 ").arg(face, digits, 10, QLatin1Char('0')) + name;
}

int face_number_digits(qsizetype faces) { return std::max(2, int(QString::number(faces).size())); }

QString split_page_file_name(int page_no) { return QStringLiteral("Page_%1.jpg").arg(page_no); }

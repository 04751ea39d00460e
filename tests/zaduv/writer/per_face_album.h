#pragma once
// The per-face album a shop's folder fills with: one picture to a face, each face a PDF of its own
// named after its picture, as the start of a per-face job in the window gives it.
#include <QFileInfo>
#include <QStringList>

#include "zaduv/writer/album_job_fixture.h"

inline album_job_settings per_face_album(const QStringList& files, double width_mm, double height_mm, int res,
                                         const QString& output_folder) {
    album_job_settings a = picture_album(files, width_mm, height_mm, res, 1, QFileInfo(files.value(0)).path());
    a.snapshot.m_combine_jpegs = false;
    a.zaduv = QFileInfo(files.value(0)).completeBaseName();
    a.output_folder = output_folder;
    return a;
}

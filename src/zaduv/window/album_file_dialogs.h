#pragma once
// The album window's file and folder dialogs, one place to ask them: the window's handlers call
// these, and tests put answers in their place. Each returns the chosen path, empty on Cancel.
#include <QFileDialog>
#include <functional>

#include "shared/file_types1.h"

namespace album_file_dialogs {

// The open-file filter of the JPEG pictures the album takes (default pages, backgrounds).
inline QString jpeg_filter() {
    return FileTypes1::name_filters(FileTypes1::filter({FileTypes1::Jpeg()})).join(QStringLiteral(";;"));
}

inline std::function<QString(QWidget* parent, const QString& title, const QString& start)> folder =
    [](QWidget* parent, const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(parent, title, start);
    };

inline std::function<QString(QWidget* parent, const QString& start, const QString& filter)> open_file =
    [](QWidget* parent, const QString& start, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, QString(), start, filter);
    };

// Several files at once; an empty list on Cancel.
inline std::function<QStringList(QWidget* parent, const QString& title, const QString& start, const QString& filter)>
    open_files = [](QWidget* parent, const QString& title, const QString& start, const QString& filter) {
        return QFileDialog::getOpenFileNames(parent, title, start, filter);
    };

inline std::function<QString(QWidget* parent, const QString& start, const QString& filter)> save_file =
    [](QWidget* parent, const QString& start, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, QString(), start, filter);
    };

}  // namespace album_file_dialogs

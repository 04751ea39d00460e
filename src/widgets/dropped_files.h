#pragma once
// What a drag of files from a file manager carries.
#include <QStringList>

class QMimeData;

// The paths of the local files, in the order of the drag; links that are no local file are passed over.
QStringList dropped_local_files(const QMimeData* data);

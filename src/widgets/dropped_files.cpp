#include "widgets/dropped_files.h"

#include <QMimeData>
#include <QUrl>

QStringList dropped_local_files(const QMimeData* data) {
    QStringList paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

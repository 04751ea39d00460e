#include "widgets/default_application.h"

#include <QDesktopServices>
#include <QUrl>

void open_in_default_application(const QFileInfo& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

#pragma once
// Opens a produced file as the desktop would on a double click.
#include <QFileInfo>

void open_in_default_application(const QFileInfo& file);

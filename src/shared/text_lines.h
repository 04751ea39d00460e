#pragma once
// Reading the leading lines of the program's small settings files.
#include <QString>
#include <QStringList>

// The first count lines of a text file (any of CR, LF, CR LF ends a line); a line that is not
// there, and every line of a file that cannot be opened, reads as empty.
QStringList first_lines(const QString& path, int count);

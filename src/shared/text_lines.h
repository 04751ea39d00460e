#pragma once
// Reading and writing the program's small settings files.
#include <QString>
#include <QStringList>

// The first count lines of a text file (any of CR, LF, CR LF ends a line); a line that is not
// there, and every line of a file that cannot be opened, reads as empty.
QStringList first_lines(const QString& path, int count);

// Replaces the file with text (UTF-8) only once the whole text is written: a failed write keeps
// the old file. Empty on success, else the system's reason.
QString replace_text_file(const QString& path, const QString& text);

// The whole text of a file, or the system's reason why it cannot be read.
struct text_file_read {
    QString text;
    QString error;  // empty when read
};
text_file_read read_text_file(const QString& path);

#pragma once
// Reading and writing the program's small settings files.
#include <QList>
#include <QString>
#include <QStringList>

#include "shared/file_text.h"

// Replaces the file with text (UTF-8) only once the whole text is written: a failed write keeps
// the old file. Empty on success, else the system's reason.
QString replace_text_file(const QString& path, const QString& text);

// The whole text of a file (read as text_of_file_bytes does), or the system's reason why it
// cannot be read, or why its bytes cannot be read as text; anything but a regular file (a link is
// followed) is refused without being opened.
struct text_file_read {
    QString text;
    QString error;               // empty when read
    bool holds_no_text = false;  // read, but its bytes cannot be read as text (error says why)
    QList<int> damaged_lines;    // as file_text names them
};
text_file_read read_text_file(const QString& path);

// Settings files are copied between machines and edited by hand, so what stands at their place
// may be anything. Only a regular file of its own is read: a link (its target lies elsewhere, a
// dangling one would be replaced by a file), a folder, a FIFO (reading it would wait forever) or a
// device is reported as unreadable and left alone. A missing file is no failure.
struct settings_file_read {
    QString text;
    bool found = false;          // something stands at the path
    QString error;               // why it could not be read; empty when read or missing
    bool holds_no_text = false;  // opened, but its bytes cannot be read as text (error says why)
    QList<int> damaged_lines;    // as file_text names them
};
settings_file_read read_settings_file(const QString& path);

// Why nothing but a regular file may be read or replaced at path: empty when a regular file or
// nothing stands there.
QString not_a_settings_file(const QString& path);

// As replace_text_file, refused with its reason when the last reading of the file in this run
// failed (a save would lose the lines it could not read) or when what stands at path is no
// regular file. A file read whole again later may be replaced again.
QString replace_settings_file(const QString& path, const QString& text);

// For a file read without failure of which no line could be used all the same (every line of it
// damaged): it counts as a file whose reading failed, so that replace_settings_file keeps it.
void count_as_unread(const QString& path);

// The one message for the lines of a settings file that could not be read and were skipped
// (numbers counted from 1; beyond the first ten they are only counted); empty when there are none.
QString skipped_lines_message(const QString& path, const QList<int>& numbers);

// The one message for the lines of a UTF-8 file that are not UTF-8 and were read as "ANSI" text
// (numbers counted from 1, as above); empty when there are none.
QString damaged_lines_message(const QString& path, const QList<int>& numbers);

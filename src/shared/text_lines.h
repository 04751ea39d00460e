#pragma once
// Reading and writing the program's small settings files.
#include <QList>
#include <QString>
#include <QStringList>

// Replaces the file with text (UTF-8) only once the whole text is written: a failed write keeps
// the old file. Empty on success, else the system's reason.
QString replace_text_file(const QString& path, const QString& text);

// The text of a settings or import file as its editor wrote it, whatever machine that was:
// UTF-16 of either byte order when the file begins with its byte-order mark; else line by line,
// UTF-8 when the line's bytes are UTF-8 (with or without its mark), Windows-1252 ("ANSI")
// otherwise, a UTF-8 mark before it dropped (a file saved in UTF-8 and added to in "ANSI" holds
// both). A mark repeated after the first (a file saved twice with its mark, or joined from
// several) is dropped too. Every byte stands for a character, so nothing turns into a
// replacement character and no byte of UTF-16 into a NUL.
QString text_of_file_bytes(const QByteArray& bytes);

// The whole text of a file (read as text_of_file_bytes does), or the system's reason why it
// cannot be read; anything but a regular file (a link is followed) is refused without being opened.
struct text_file_read {
    QString text;
    QString error;  // empty when read
};
text_file_read read_text_file(const QString& path);

// Settings files are copied between machines and edited by hand, so what stands at their place
// may be anything. Only a regular file of its own is read: a link (its target lies elsewhere, a
// dangling one would be replaced by a file), a folder, a FIFO (reading it would wait forever) or a
// device is reported as unreadable and left alone. A missing file is no failure.
struct settings_file_read {
    QString text;
    bool found = false;  // something stands at the path
    QString error;       // why it could not be read; empty when read or missing
};
settings_file_read read_settings_file(const QString& path);

// Why nothing but a regular file may be read or replaced at path: empty when a regular file or
// nothing stands there.
QString not_a_settings_file(const QString& path);

// As replace_text_file, refused with its reason when the last reading of the file in this run
// failed (a save would lose the lines it could not read) or when what stands at path is no
// regular file. A file read whole again later may be replaced again.
QString replace_settings_file(const QString& path, const QString& text);

// The one message for the lines of a settings file that could not be read and were skipped
// (numbers counted from 1; beyond the first ten they are only counted); empty when there are none.
QString skipped_lines_message(const QString& path, const QList<int>& numbers);

#pragma once
// The text of a settings or import file as its editor wrote it, whatever machine that was; and
// bytes that are no text at all (a picture or a program saved in a settings file's place, or
// appended to one), which must not become a single setting.
#include <QByteArray>
#include <QString>

struct file_text {
    QString text;
    QString no_text;  // why the bytes cannot be read as text; empty when they can (then text holds it)
};

// UTF-16 of either byte order when the bytes begin with its byte-order mark, or without the mark
// when the bytes show it: more than half of their pairs are a byte and a NUL on the same side, as
// ASCII and Latin-1 letters are. Else each line is read alone: a line that is UTF-8 throughout as
// UTF-8, any other line as Windows-1252 ("ANSI") but for the UTF-8 letters of Latin-script text in
// it (Latin letters, general punctuation, the signs of Windows-1252), so that a line saved in UTF-8
// and extended in an "ANSI" editor keeps the letters of both, and an "ANSI" letter followed by a
// quote, a dash or a no-break space stays those letters. Byte-order marks are dropped wherever they
// stand, and a line end doubled to CR CR LF (a CRLF file sent once more through a text-mode
// transfer) is one line end.
//
// No text editor writes a NUL byte (outside UTF-16), a byte that Windows-1252 leaves unassigned
// (outside a UTF-8 letter taken as one), or in UTF-16 a NUL character or half a surrogate pair:
// bytes holding any of them are not read. The reason given tells text of an encoding this program
// does not read (UTF-32, UTF-16 without its mark in another script, an "ANSI" code page other than
// Windows-1252), which the user can save again as UTF-8, from binary data.
file_text text_of_file_bytes(const QByteArray& bytes);

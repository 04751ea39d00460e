#pragma once
// The text of a settings or import file as its editor wrote it, whatever machine that was; and
// bytes that this program cannot read as text (a picture or a program saved in a settings file's
// place or appended to one, or text in an encoding it does not read), which must not become a
// single setting.
#include <QByteArray>
#include <QString>

struct file_text {
    QString text;
    QString no_text;  // why the bytes cannot be read as text; empty when they can (then text holds it)
};

// UTF-16 of either byte order when the bytes begin with its byte-order mark, or without the mark
// when the bytes show it: more than half of their pairs are a byte and a NUL on the same side, as
// ASCII and Latin-1 letters are. Else each line is read alone. A line that is UTF-8 throughout is
// UTF-8, unless each of its letters outside Latin text follows a Latin letter and reads in
// Windows-1252 as a letter and the quote, dash or no-break space ending a word ("Maß—" is UTF-8's
// "Ma" and an NKo letter). Any other line is Windows-1252 ("ANSI"), but for the UTF-8 letters of
// Latin text in it (Latin letters, general punctuation, the signs of Windows-1252): a line saved in
// UTF-8 and extended in an "ANSI" editor keeps the letters of both, and an "ANSI" letter followed by
// a quote, a dash or a no-break space stays those letters. Byte-order marks are dropped wherever
// they stand, and a line end doubled to CR CR LF (a CRLF file sent once more through a text-mode
// transfer) is one line end.
//
// No text editor writes a NUL byte (outside UTF-16), a byte that Windows-1252 leaves unassigned
// (outside a UTF-8 letter taken as one), or in UTF-16 a NUL character or half a surrogate pair:
// bytes holding any of them are not read. The reason given tells text of an encoding this program
// does not read (UTF-32, UTF-16 without its mark in another script, an "ANSI" code page other than
// Windows-1252), which the user can save again as UTF-8, from binary data.
file_text text_of_file_bytes(const QByteArray& bytes);

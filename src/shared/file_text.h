#pragma once
// The text of a settings or import file as its editor wrote it, whatever machine that was; and
// bytes that are no text at all (a picture or a program saved in a settings file's place, or
// appended to one), which must not become a single setting.
#include <QByteArray>
#include <QString>

struct file_text {
    QString text;
    QString no_text;  // why the bytes are no text file; empty when they are one (then text holds it)
};

// UTF-16 of either byte order when the bytes begin with its byte-order mark, or without the mark
// when the bytes show it: more than half of their pairs are a byte and a NUL on the same side, as
// ASCII and Latin-1 letters are. Else each run of bytes that is UTF-8 is read as UTF-8 and every
// other byte as a Windows-1252 ("ANSI") letter, so that a line saved in UTF-8 and extended in an
// "ANSI" editor keeps the letters of both. Byte-order marks are dropped wherever they stand, and
// a line end doubled to CR CR LF (a CRLF file sent once more through a text-mode transfer) is
// one line end.
//
// No text editor writes a NUL byte (outside UTF-16), a byte that Windows-1252 leaves unassigned
// (outside a UTF-8 letter), or in UTF-16 a NUL character or half a surrogate pair: bytes holding
// any of them are no text.
file_text text_of_file_bytes(const QByteArray& bytes);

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
// ASCII and Latin-1 letters are. Else bytes that are UTF-8 throughout are UTF-8, whatever letters
// they hold: so this program and every modern editor write. Any other bytes were written, or
// extended, by an "ANSI" editor, and are Windows-1252 but for the UTF-8 forms of Latin text in
// them, which a file saved in UTF-8 and extended in such an editor still holds: a letter of
// Latin-1, a Western sign (Latin-1's, general punctuation, the signs of Windows-1252), or a Latin
// letter beyond Latin-1 whose bytes Windows-1252 would not read as a letter followed by signs (a
// capital and the sign after it, as in "NESTL\xC9\xAE" or "HYV\xC4\xC4\x94", stay those). A file of
// "ANSI" text whose only accents happen to form UTF-8 ("Ma\xDF\x97") is UTF-8 throughout and read
// so. Byte-order marks are dropped wherever they stand, and a line end doubled to CR CR LF (a CRLF
// file sent once more through a text-mode transfer) is one line end.
//
// No text editor writes a NUL byte (outside UTF-16), a byte that Windows-1252 leaves unassigned
// (outside a UTF-8 letter taken as one), or in UTF-16 a NUL character or half a surrogate pair:
// bytes holding any of them are not read. The reason given tells text of an encoding this program
// does not read (UTF-32, UTF-16 without its mark in another script, an "ANSI" code page other than
// Windows-1252), which the user can save again as UTF-8, from binary data.
file_text text_of_file_bytes(const QByteArray& bytes);

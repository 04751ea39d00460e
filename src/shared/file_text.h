#pragma once
// The text of a settings or import file as its editor wrote it, whatever machine that was; and
// bytes that this program cannot read as text (a picture or a program saved in a settings file's
// place or appended to one, or text in an encoding it does not read), which must not become a
// single setting.
#include <QByteArray>
#include <QList>
#include <QString>

struct file_text {
    QString text;
    QString no_text;  // why the bytes cannot be read as text; empty when they can (then text holds it)
    // Lines (counted from 1, as the settings readers count them) that are not UTF-8 in a file whose
    // other lines are: read by the rule below all the same, and the user is to check them.
    QList<int> damaged_lines;
};

// UTF-16 of either byte order when the bytes begin with its byte-order mark, or without the mark
// when the bytes show it: more than half of their pairs are a byte and a NUL on the same side, as
// ASCII and Latin-1 letters are. Else bytes that are UTF-8 throughout are UTF-8, whatever letters
// they hold: so this program and every modern editor write. Any other file is a UTF-8 file that an
// "ANSI" editor extended (writing its lines in Windows-1252, keeping the others' bytes) or a byte
// damaged, where its lines beyond ASCII read as UTF-8 throughout outnumber those holding no UTF-8
// letter, or match them and one holds a UTF-8 letter continuing no Windows-1252 word; else a
// Windows-1252 file. It is read line by line:
// - A line that is UTF-8 throughout is UTF-8, but for a form that continues a Windows-1252 word
//   (read so, a letter followed by signs right after a letter of its case, as "NESTL\xC9\xAE" or
//   "Wei\xDF\x92sche") whose UTF-8 letter is no Latin-1 letter or Western sign and, in a UTF-8
//   file, no mark and no Latin letter beyond Latin-1 after a small letter, as a capital or after
//   the capital beginning its word ("MURE\xC8\x98"). Such a form is Windows-1252.
// - In any other line each byte is Windows-1252, but where a UTF-8 form gives a letter of Latin-1,
//   a Western sign, a Latin letter beyond Latin-1 after a small letter or whose bytes Windows-1252
//   would not read as a letter followed by signs, or holds a byte Windows-1252 leaves unassigned.
// In a UTF-8 file, a line not read as UTF-8 throughout is named in damaged_lines (unless a control
// character makes it no text, which its reader names), a byte Windows-1252 leaves unassigned in it
// read as the replacement character. Byte-order marks are dropped wherever they stand, and a line
// end doubled to CR CR LF (a CRLF file sent once more through a text-mode transfer) is one line end.
//
// No text editor writes a NUL byte (outside UTF-16), a byte that Windows-1252 leaves unassigned in
// a Windows-1252 file (outside a UTF-8 letter taken as one), or in UTF-16 a NUL character or half a
// surrogate pair: bytes holding any of them are not read. The reason given tells text of an
// encoding this program does not read (UTF-32, UTF-16 without its mark in another script, an "ANSI"
// code page other than Windows-1252), which the user can save again as UTF-8, from binary data.
file_text text_of_file_bytes(const QByteArray& bytes);

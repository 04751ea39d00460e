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
    // Lines (counted from 1, as the settings readers count them) that hold what a UTF-8 line
    // damaged by a byte leaves; they are read by the rule below all the same, and the user is to
    // check them.
    QList<int> damaged_lines;
};

// UTF-16 of either byte order when the bytes begin with its byte-order mark, or without the mark
// when the bytes show it: more than half of their pairs are a byte and a NUL on the same side, as
// ASCII and Latin-1 letters are. Else bytes that are UTF-8 throughout are UTF-8, whatever letters
// they hold: so this program and every modern editor write. Any other bytes were written, or
// extended, by an "ANSI" editor (which writes its own lines in Windows-1252 and keeps the bytes of
// the others), and are read line by line:
// - A line that is UTF-8 throughout is UTF-8, but for a UTF-8 form that is, in Windows-1252, the
//   last letter of a word followed by signs only (after an ASCII or Latin-1 letter of its own
//   case: a capital after a capital, as "NESTL\xC9\xAE", "CAF\xC9\x99"; a small letter after a
//   small letter, as "Ma\xDF\x97", "caf\xE9\xA0\xBB"; no letter or digit after the signs) and
//   whose UTF-8 letter does not fit there: one that is no Latin-1 letter, no Western sign
//   (Latin-1's, general punctuation, the signs of Windows-1252, the byte-order mark), no mark on
//   the letter before, and no Latin letter beyond Latin-1 standing after a small letter, as a
//   capital, or after the capital that begins its word. Such a form is read as Windows-1252. So
//   a Latin letter beyond Latin-1 in or after a word ("Gda\xC5\x84sk", "K\xC4\xB1rm\xC4\xB1z\xC4\xB1",
//   "MURE\xC8\x98"), any letter after a space or a sign, and any form holding a byte
//   Windows-1252 leaves unassigned ("Studio \xD0\x81") read as UTF-8.
// - In any other line each byte is Windows-1252, but where a UTF-8 form gives a letter of Latin-1,
//   a Western sign, a Latin letter beyond Latin-1 after a small letter or whose bytes Windows-1252
//   would not read as a letter followed by signs (a capital and the sign after it, as in
//   "\x94P\xC4\xC4\x94", stay those), or holds a byte Windows-1252 leaves unassigned.
// A file of "ANSI" text whose only accents happen to form UTF-8 ("Ma\xDF\x97") is UTF-8
// throughout and read so. Byte-order marks are dropped wherever they stand, and a line end doubled
// to CR CR LF (a CRLF file sent once more through a text-mode transfer) is one line end.
//
// A line that is not UTF-8 is named in damaged_lines where it holds what a UTF-8 line damaged by
// one byte leaves and Windows-1252 text hardly holds there: a UTF-8 form of three or four bytes
// broken after its first continuation byte, unless Windows-1252 reads it as the last letter of a
// word followed by signs ("bient\xF4t\x85"), a UTF-8 lead byte that Windows-1252 reads as a
// capital right after a small letter, or a lone continuation byte that it reads as a sign between
// two letters (other than an apostrophe, a dash, a middle dot or a soft hyphen). A line holding a
// control character is not named here: it is no text, and its reader skips it and names it so.
//
// No text editor writes a NUL byte (outside UTF-16), a byte that Windows-1252 leaves unassigned
// (outside a UTF-8 letter taken as one), or in UTF-16 a NUL character or half a surrogate pair:
// bytes holding any of them are not read. The reason given tells text of an encoding this program
// does not read (UTF-32, UTF-16 without its mark in another script, an "ANSI" code page other than
// Windows-1252), which the user can save again as UTF-8, from binary data.
file_text text_of_file_bytes(const QByteArray& bytes);

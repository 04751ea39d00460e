#pragma once
// Numbers read back from settings files and templates. A file edited by hand or damaged may hold
// anything; a value is used only when its field would take it typed, so an exponent, "inf",
// "nan", a 400-digit number or a length of kilometres never reaches a control or a job. What a
// field takes typed is taken from a file too: blanks and tabs around a number and before its
// unit, and a decimal comma.
#include <QString>
#include <optional>

// A number as a field reads it typed: blanks and tabs around it dropped, a decimal comma taken as
// the point. The text a field is given for a stored number.
QString typed_number_text(const QString& text);

// A plain decimal number once typed_number_text has tidied it: an optional sign, digits with at
// most one point among them and nothing else (no exponent or text after it); none for anything
// else or a number beyond what a double holds.
std::optional<double> plain_number(const QString& text);

// A stored length as its field shows it, in the user's unit (Module1::convert_units): empty for
// an empty text or a unit word alone ("mm", "cm", "in" in any letter case). The text is a plain
// number followed by a unit word or by nothing (then in bare_unit), of at most ten metres either
// way; none for anything else.
std::optional<QString> stored_length_text(const QString& text, const QString& bare_unit);

// True when stored_length_text gives a text.
bool is_stored_length(const QString& text, const QString& bare_unit);

// A plain number without a point within [low, high].
bool is_whole_within(const QString& text, int low, int high);

// A plain number within [low, high].
bool is_number_within(const QString& text, double low, double high);

// A text size in points as the size fields take it: empty, or a number from 1 to 1000.
bool is_text_size(const QString& text);

// A line of a settings file that holds a control character (a tab aside), which no text editor
// writes: a damaged line, whose value must not reach a control or a file. A replacement character
// is text: it stands for a damaged byte of a line the file's reading names for the user to check,
// and this program saves it as it was shown.
bool holds_unreadable_text(const QString& line);

// The start of a stored value as a message may show it: a damaged file may hold megabytes on
// one line. A control character or U+FFFD is shown by its code ("\x00", "\xFFFD").
QString value_for_message(const QString& value);

#pragma once
// Numbers read back from settings files and templates. A file edited by hand or damaged may hold
// anything; a value is used only when its field would take it typed, so an exponent, "inf",
// "nan", a 400-digit number or a length of kilometres never reaches a control or a job.
#include <QString>
#include <optional>

// A plain decimal number: an optional sign, digits with at most one point among them and
// nothing else (no blanks, exponent or text after it); none for anything else or a number beyond
// what a double holds.
std::optional<double> plain_number(const QString& text);

// A length as its field takes it: empty, a unit word alone ("mm", "cm", "in" in any letter
// case), or a plain number followed by a unit word or by nothing (then in bare_unit), of at
// most ten metres either way.
bool is_stored_length(const QString& text, const QString& bare_unit);

// A plain number without a point within [low, high].
bool is_whole_within(const QString& text, int low, int high);

// A plain number within [low, high].
bool is_number_within(const QString& text, double low, double high);

// The start of a stored value as a message may show it: a damaged file may hold megabytes on
// one line.
QString value_for_message(const QString& value);

#pragma once
// The exchange text of the text-input dialog: its three texts joined by "~", unescaped.
#include <QString>
#include <QStringList>

// Fields 1 to 3 of an exchange text; a field the text lacks is empty, later fields are dropped.
QStringList input_fields(const QString& exchange_text);

// True when the text holds as many "(" as ")"; their order is not looked at.
bool brackets_balanced(const QString& text);

// A value answered through the dialog without the empty fields that "OK" always appends
// ("10~~" -> "10", "a~b~" -> "a~b"), so that they do not reach a printed description.
QString without_trailing_empty_fields(const QString& exchange_text);

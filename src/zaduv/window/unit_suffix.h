#pragma once
// The album's length fields take a length typed in any unit: once the text ends with "in", "mm"
// or "cm" (letter case ignored) it becomes the same length in the user's unit, two decimals, or
// the empty text for a unit typed alone. A decimal comma becomes the point ("297,5" is
// 297.5). Any other text stays as typed.
#include <QString>

class QLineEdit;

bool ends_with_unit(const QString& text);

// Applies the rule now and at every later change of the field's text, typed or set by code. The
// converted text never ends with a unit, so the change it makes converts nothing again.
void follow_unit_suffix(QLineEdit* field);

// A field of sizes in points (font sizes): a typed decimal comma becomes the point at once, so the
// job and the stored templates read "10,5" as 10.5 and not 10.
void follow_decimal_comma(QLineEdit* field);

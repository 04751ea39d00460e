#pragma once
// What the measurement fields do to their text: lengths in the user's unit
// (Module1::pref_unit), typed plain or with a unit suffix "mm", "cm" or "in".
#include <QString>

// After any change of the text: a decimal comma becomes the point, and a trailing unit suffix
// (any letter case) is converted at once into the user's unit; "max", "min" and other texts
// stay as they are.
QString measure_after_edit(const QString& text);

// On leaving a measure field: a non-zero value is tidied to "-0.00"; a zero value, an empty
// text, "max" and "min" stay exactly as typed.
QString measure_after_leaving(const QString& text);

// On leaving a measure_n field: as measure, except that a zero value becomes "0.00", or
// "-0.00" when the text begins with "-", since the sign of a zero carries meaning there.
QString measure_n_after_leaving(const QString& text);

#pragma once
// Whether a template's stored value may be put back into its control: a block that was edited by
// hand or damaged may hold what no one could type there ("-50" rows, a quality of "1e308", "nan",
// a sheet width of "inf", a row of "1e308"). Such a value is not used; the control keeps what it
// had. A number is read as its field takes it typed: blanks and tabs around it and before its
// unit, and a decimal comma, are taken.
#include <QString>
#include <optional>

#include "zaduv/model/album_template.h"

// The text the control of the key is given for the stored value, or none when the control would
// not take it: lengths of at most ten metres with or without a unit word (converted into the
// user's unit), rows, columns and "Fit in" from 1 to 10000, resolutions up to 10000 dpi, a JPEG
// quality from 1 to 100, font sizes from 1 to 1000, a pop-up row from -1 (none chosen) to 10000;
// an empty value as each key treats it. Keys that hold no number take any value as it is.
std::optional<QString> template_value_as_typed(const template_key& key, const QString& value);

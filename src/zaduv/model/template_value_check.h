#pragma once
// Whether a template's stored value may be put back into its control: a block that was edited by
// hand or damaged may hold what no one could type there ("-50" rows, a quality of "1e308", "nan",
// a sheet width of "inf"). Such a value is not used; the control keeps what it had.
#include <QString>

#include "zaduv/model/album_template.h"

// True when the control of the key takes the value typed: lengths of at most ten metres with or
// without a unit word, rows, columns and "Fit in" from 1 to 10000, resolutions up to 10000 dpi,
// a JPEG quality from 1 to 100, font sizes from 1 to 1000; an empty value as each key treats it.
// Keys that hold no number take any value.
bool template_value_usable(const template_key& key, const QString& value);

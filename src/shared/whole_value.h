#pragma once
// Whole numbers typed into list cells ("Res", "Split"), read the way the lists read them.
#include <QString>

// The whole number at the start of a text, truncated toward zero; 0 when there is none.
int whole_value(const QString& text);
// A number truncated toward zero, held at the nearest end of the whole numbers' range.
int whole_value(double value);

#pragma once
// How the "IMPOSE" window's texts become the lengths of impose_settings: the number at the start
// of the text, in the user's unit (Module1::pref_unit), as points rounded to 0.01.
#include <QString>

#include "impose/impose_settings.h"

double length_pt(const QString& text);         // sign dropped
double signed_length_pt(const QString& text);  // sign kept (the cut-mark offset, the spine)

// One length, or a comma list of lengths with one per gap ("5,10"; ",5" starts with a gap of 0).
gutter_field gutter_from_text(const QString& text);

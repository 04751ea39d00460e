#pragma once
// CMYK colour text as the system writes it: four fractions, cyan magenta yellow black,
// separated by single blanks, each "0", "1" or a point and two digits (".57").
#include <QString>
#include <array>

using cmyk_percents = std::array<double, 4>;

// The four channels of a colour text in per cent; a missing or unreadable field is 0.
cmyk_percents percents_of(const QString& cmyk);

// A percentage as a field shows it: plain decimal, at most seven significant digits, no
// trailing zeros (.57 -> "57", .275 -> "27.5").
QString percent_field_text(double percent);

// One channel of the colour text. Percentages outside 0..100 are held at the nearer end, as
// the colour text cannot say more than none or all of a channel.
QString cmyk_fraction_text(double percent);

// The colour text of four percentages.
QString cmyk_text(const cmyk_percents& percents);

// True when black is exactly 100 and some other channel is not 0: such a rich black is asked
// about before it is accepted.
bool is_rich_black(const cmyk_percents& percents);

// The preview's red, green or blue for a channel and black in whole per cent.
int preview_component(int channel_percent, int black_percent);

#pragma once
// Registration-mark settings: the four mark styles with their size labels and built-in sizes, the
// mark settings string kept per style and the "opa_pref.txt" text that holds the four strings.
//
// A mark settings string is seven fields joined by ",": "1", the four sizes each followed by the
// unit of the save, then the left/right and top/bottom side indexes ("1,4.00mm,3.00mm,12.50mm,2.00mm,0,0").
#include <QString>
#include <array>

enum class mark_style { none = 0, circle = 1, l_mark = 2, plus_mark = 3, square = 4 };

// Mark size, side margin, top and bottom margin, white margin or line thickness, in that order.
using mark_sizes = std::array<QString, 4>;

struct mark_style_texts {
    std::array<QString, 4> labels;  // captions of the four size fields ("&&" shows one "&")
    mark_sizes builtin;             // typed with a unit, as the fields take them
};

// The texts of CIRCLE, L-MARK, PLUS-MARK and SQUARE; none for NONE.
const mark_style_texts& mark_style_texts_of(mark_style style);

struct mark_settings {
    mark_sizes sizes;  // as stored without blanks around, unit included; missing fields empty
    int left_right = 0;  // 0 both, 1 left only, 2 right only
    int top_bottom = 0;  // 0 both, 1 top only, 2 bottom only
    std::array<bool, 4> refused{};  // a stored size its field would not take typed; its size is empty
    bool damaged = false;  // not seven fields (nor five), or no size: every size is refused
    bool sides_missing = false;  // the two side fields were not there: both sides are 0
};

QString mark_settings_string(const mark_settings& settings, const QString& unit);

// A side field that holds no index of its pop-up (a damaged or hand-edited file) gives 0; a size
// that is no length its field would take typed ("1e308mm", "inf") is marked refused. A string of
// five fields has lost its two side fields: its sizes are read, and both sides are 0. A string of
// any other number of fields than seven ("1,4", another separator, random bytes, "1,4,5mm,...") is
// damaged: nothing in it is used. A string whose four sizes are all empty (the unit alone or
// nothing: "1,mm,mm,mm,mm,1,2"), of which no mark can be drawn, is damaged too, but keeps its
// sides. Sizes are read as their fields take them typed (blanks around the number and before the
// unit, a decimal comma) and kept without the blanks around.
mark_settings parse_mark_settings(const QString& stored);

// Which of the sizes a style shows may not be saved: an empty field (no mark is drawn of an empty
// size, and a string of empty sizes is damaged to the next start), a text that is no length its
// field takes, or one holding "," (it would shift the string's fields). A style is saved only
// with sizes that its next reading gives back.
std::array<bool, 4> unsavable_sizes(const mark_sizes& shown, const QString& unit);

// The four strings of CIRCLE, L-MARK, PLUS-MARK and SQUARE, one per line.
using opa_preferences = std::array<QString, 4>;
QString opa_pref_text(const opa_preferences& strings);
// A missing line leaves its string empty.
opa_preferences read_opa_pref_text(const QString& text);

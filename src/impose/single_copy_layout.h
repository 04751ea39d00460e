#pragma once
// The "IMPOSE" window's controls: one record per control, in creation order. Places are window
// coordinates (left, top) of a tab panel standing at 50, 23 with its tab row 22 high; the notes
// under the fields are wider than their first places, for this platform's fonts.
#include <QRect>
#include <span>

enum class impose_control {
    label, text_field, measure, measure_n, check_box, popup_menu, color_picker, bevel_button,
    push_button, unit_label,
};

enum impose_flag : unsigned {
    hidden = 1u << 0,
    disabled = 1u << 1,
    ticked = 1u << 2,
    align_right = 1u << 3,
    align_centre = 1u << 4,
    small_text = 1u << 5,  // the notes under the fields, 10 points
    green_text = 1u << 6,
};

struct impose_record {
    const char* name;
    impose_control kind;
    const char* text;  // caption or start text, "&&" for one "&"; a pop-up's rows joined by "\r"
    QRect place;
    unsigned flags = 0;
    int index = -1;  // a unit label's member index
};

std::span<const impose_record> single_copy_layout();

// The fields and boxes in the order the keyboard visits them.
std::span<const char* const> single_copy_focus_order();

// Where the tab's page lies in window coordinates.
inline constexpr int tab_left = 50, tab_top = 23 + 22;

#pragma once
// The "IMPOSE" window's controls: one record per control, in creation order, all on the tab's
// page. Places are window coordinates (left, top) of a tab panel standing at 50, 23 with its tab
// row 22 high; the notes under the fields are wider than their first places, for this
// platform's fonts.
#include "widgets/layout_table.h"

std::span<const layout_record> single_copy_layout();

// The fields and boxes in the order the keyboard visits them.
std::span<const char* const> single_copy_focus_order();

// Where the tab's page lies in window coordinates.
inline constexpr int tab_left = 50, tab_top = 23 + 22;

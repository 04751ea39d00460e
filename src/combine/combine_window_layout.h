#pragma once
// The "COMBINE" window's controls: one record per control, in creation order, all on the tab's
// page. Places are given on the window; the tab page starts below the tab bar of the panel.
#include "widgets/layout_table.h"

std::span<const layout_record> combine_window_layout();

// Where the tab's page lies in window coordinates.
inline constexpr int tab_left = 52, tab_top = 68;

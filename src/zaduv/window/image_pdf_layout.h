#pragma once
// The album window's layout: one record per control, in creation order. Places are the
// window's own coordinates (left, top from the top-left corner of the content area), also for
// controls inside the tab panel, a group box or another control.
#include "widgets/layout_table.h"

// Every control of the window, in the order the window creates them.
std::span<const layout_record> image_pdf_layout();

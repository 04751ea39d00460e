#pragma once
// The album window's layout: one record per control, in creation order. Places are the
// window's own coordinates (left, top from the top-left corner of the content area), also for
// controls inside the tab panel, a group box or another control.
#include <QRect>
#include <QRgb>
#include <limits>
#include <span>

enum class control_kind {
    label, text_field, push_button, check_box, popup_menu, list_box, canvas, group_box,
    tab_panel, rectangle, radio_button, bevel_button, up_down_arrows, progress_bar, timer,
    thread, measure, page_list, page_list_only, zaduv_color_picker,
};

// The index of a control that is no member of a control array.
inline constexpr int no_index = std::numeric_limits<int>::min();

// Creation states beyond enabled, visible and editable.
enum layout_flag : unsigned {
    disabled = 1u << 0,
    hidden = 1u << 1,
    read_only = 1u << 2,
    bold = 1u << 3,
    no_focus = 1u << 4,
    ruled_cells = 1u << 5,  // a list's cells ruled along their left and top edges, not only its rows
};

enum class text_align { left, right, centre };

struct layout_record {
    const char* name;
    int index = no_index;    // member index of a control array
    control_kind kind;
    const char* parent;      // "" for the window, else the container's name
    int tab;                 // panel of TabPanel1 from 1; 0 on the window
    QRect place;             // window coordinates; empty for the timer and the threads
    // Caption or text as stored, "&&" for one "&"; a pop-up's rows and a list's headings
    // separated by "\r"; a tab panel's tabs likewise.
    const char* text = "";
    int value = 0;           // check box ticked / radio button on / the pop-up row shown
    unsigned flags = 0;
    text_align align = text_align::left;
    int point_size = 0;      // in points, which are the screen's pixels; 0: the system size
    QRgb colour = 0xff000000;
    const char* column_widths = "";  // a list's visible columns; the others carry data only
    int columns = 0;                 // a list's column count
};

// Every control of the window, in the order the window creates them.
std::span<const layout_record> image_pdf_layout();

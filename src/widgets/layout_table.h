#pragma once
// Windows built from a layout table: one record per control, in creation order, each made as a
// control of its kind under its name, at its place, with its caption and its opening states.
// Places are the table's window coordinates (left, top), also for controls inside a tab panel,
// a group box or another control; the builder turns them into each container's own.
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <functional>
#include <limits>
#include <span>

class QObject;
class QWidget;

enum class control_kind {
    label, text_field, push_button, check_box, popup_menu, list_box, canvas, group_box,
    tab_panel, rectangle, radio_button, bevel_button, progress_bar, timer, thread,
    measure, measure_n, page_list, page_list_only, color_picker, zaduv_color_picker,
    own,  // a control of the window's own module, made by its layout_frame::make_own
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
    ruled_cells = 1u << 5,        // a list's cells ruled along their left and top edges, not only its rows
    colour_when_disabled = 1u << 6,  // the text keeps its colour while the control is disabled
};

enum class text_align { left, right, centre };

struct layout_record {
    const char* name;
    int index = no_index;    // member index of a control array: named name_index
    control_kind kind;
    const char* parent = "";  // "" for the table's root, else the container's name
    int tab = 0;             // the page of a tab panel parent, from 1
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
    int platform_point_size = 0;     // in this platform's points, which grow with the screen's resolution
};

// Where a table's controls go: those of parent "" on `root`, whose top-left corner lies at
// `root_origin` in the table's window coordinates.
struct layout_frame {
    QWidget* root;
    QPoint root_origin;
    // Makes a control of kind `own` on its container.
    std::function<QWidget*(const layout_record&, QWidget* container)> make_own = {};
};

// Makes the controls of `table` in order; `made` receives each one, named and in its opening
// state, with its record.
void build_layout(std::span<const layout_record> table, const layout_frame& frame,
                  const std::function<void(QObject*, const layout_record&)>& made);

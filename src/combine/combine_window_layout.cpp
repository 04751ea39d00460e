/*
 * Supplies the combine window's controls as constant data, with no logic of its own. A single
 * table holds the records, and one function hands it out as a read-only view for the window to be
 * built from. Since position in the table is creation order, moving a record changes more than the
 * look of the source. Fields a record leaves out take the defaults of layout_record.
 */
#include "combine/combine_window_layout.h"

namespace {

using enum control_kind;
// Right alignment sets digits against what follows them: scale_factor ends at 734 + 55 = 789, just
// before the percent label at 793.
constexpr auto right = text_align::right;
// Centres a caption on the field it belongs to: Label9 and the pages field both start at 660 and
// are 128 and 129 wide, so their middles agree to within half a unit.
constexpr auto centre = text_align::centre;

// Each place is left, top, width and height in window coordinates. Less tab_left and tab_top,
// name_sort at 379, 84 lies at 327, 16 on the tab's page. Designated initialisers must keep the
// order in which layout_record declares its fields, or the table does not compile. In a pop-up's
// text "\r" parts the rows; the align text is two adjacent literals that join into one, so the
// "\r" ending the first must stay. The progress bar starts hidden and lies within the action
// button's area, so moving the button means moving the bar too.
const layout_record records[] = {
    // The file list and its buttons.
    {.name = "name_sort", .kind = check_box, .place = {379, 84, 150, 20}, .text = "Sort by File name", .flags = bold},
    {.name = "PushButton4", .kind = push_button, .place = {317, 118, 267, 20}, .text = "Select files to combine"},
    {.name = "PushButton5", .kind = push_button, .place = {592, 118, 30, 20}, .text = "C"},
    {.name = "file_list", .kind = own, .place = {200, 148, 500, 107}},
    {.name = "PushButton1", .kind = push_button, .place = {704, 146, 30, 20}, .text = "-"},
    {.name = "PushButton2", .kind = push_button, .place = {704, 178, 30, 20}, .text = "^"},
    {.name = "PushButton3", .kind = push_button, .place = {704, 210, 30, 20}, .text = "v"},
    // The option boxes and their fields.
    {.name = "add_blank", .kind = check_box, .place = {210, 270, 370, 20},
     .text = "Add blanks to PDFs to make page count in multiples of"},
    {.name = "odd_even", .kind = check_box, .place = {210, 300, 223, 20}, .text = "Interleave Files"},
    {.name = "left_side", .kind = check_box, .place = {566, 300, 78, 20}, .text = "Left side"},
    {.name = "right_side", .kind = check_box, .place = {652, 300, 85, 20}, .text = "Right side"},
    {.name = "last_pdf", .kind = check_box, .place = {210, 330, 223, 20}, .text = "Combine each PDF with last PDF"},
    {.name = "top_side", .kind = check_box, .place = {566, 330, 82, 20}, .text = "Top side"},
    {.name = "bottom_side", .kind = check_box, .place = {652, 330, 123, 20}, .text = "Bottom side"},
    {.name = "join_hor", .kind = check_box, .place = {210, 360, 117, 20}, .text = "Join PDFs Hor."},
    {.name = "join_ver", .kind = check_box, .place = {333, 360, 117, 20}, .text = "Join PDFs Ver."},
    {.name = "last_insert", .kind = check_box, .place = {457, 360, 206, 20}, .text = "Insert Second PDF after page"},
    {.name = "last_replace", .kind = check_box, .place = {455, 390, 115, 20}, .text = "Replace pages"},
    {.name = "place", .kind = check_box, .place = {101, 432, 136, 20}, .text = "Place last PDF at"},
    {.name = "multiples", .kind = text_field, .place = {582, 269, 31, 22}, .flags = disabled, .align = right},
    {.name = "Label3", .kind = label, .place = {457, 300, 100, 20}, .text = "Join Last PDF on"},
    {.name = "Label4", .kind = label, .place = {457, 330, 100, 20}, .text = "Join Last PDF on"},
    {.name = "after", .kind = text_field, .place = {663, 360, 55, 22}},
    {.name = "Label8", .kind = label, .place = {140, 382, 70, 20}, .text = "Gutter", .align = right},
    {.name = "gx", .kind = measure_n, .place = {219, 381, 60, 22}, .align = right},
    {.name = "alternate", .kind = check_box, .place = {288, 383, 92, 20}, .text = "Alternate"},
    {.name = "reverse", .kind = check_box, .place = {380, 383, 75, 20}, .text = "Reverse"},
    {.name = "replace_page", .kind = text_field, .place = {573, 390, 55, 22}},
    {.name = "Label1", .kind = label, .place = {635, 390, 110, 20}, .text = "with Second PDF"},
    {.name = "Label2", .kind = label, .place = {553, 413, 100, 20}, .text = "e.g. 5 or 10-15", .align = centre,
     .platform_point_size = 10},
    {.name = "plx", .kind = measure_n, .place = {238, 432, 55, 22}, .align = right},
    {.name = "ply", .kind = measure_n, .place = {305, 432, 55, 22}, .align = right},
    {.name = "top_bottom", .kind = popup_menu, .place = {372, 432, 128, 20}, .text = "as Foreground\ras Background"},
    {.name = "Label5", .kind = label, .place = {508, 432, 40, 20}, .text = "Align"},
    {.name = "align", .kind = popup_menu, .place = {550, 432, 130, 20},
     .text = "Left Bottom\rCentre Bottom\rRight Bottom\rLeft Centre\rCentre Centre\rRight Centre\rLeft Top\r"
             "Centre Top\rRight Top"},
    {.name = "Label6", .kind = label, .place = {692, 432, 40, 20}, .text = "Scale"},
    {.name = "scale_factor", .kind = text_field, .place = {734, 432, 55, 22}, .text = "100", .align = right},
    {.name = "Label7", .kind = label, .place = {793, 432, 25, 20}, .text = "%"},
    // The action button and the pages it works on.
    {.name = "action_button", .kind = push_button, .place = {252, 462, 396, 78}, .text = "Combine PDF"},
    {.name = "progress", .kind = progress_bar, .place = {263, 511, 374, 20}, .flags = hidden},
    {.name = "Label9", .kind = label, .place = {660, 459, 128, 20}, .text = "In pages", .align = centre},
    {.name = "pages", .kind = page_list, .place = {660, 483, 129, 22}},
    {.name = "Label13", .kind = label, .place = {661, 510, 129, 20}, .text = "e.g. 1,5-7,10", .align = centre,
     .platform_point_size = 10},
};

}  // namespace

// The span points at the static table, so it stays valid for the whole run and copies nothing. Its
// length comes from the array, so adding a record needs no count changed elsewhere.
std::span<const layout_record> combine_window_layout() { return records; }

/*
 * Describes the controls of the "IMPOSE" window as data: one table gives each control its kind,
 * place, starting text and flags, and a second gives the order in which the keyboard focus visits
 * the inputs. Two functions hand the tables out as read-only views, and no other code or state
 * lives here. Names tie everything together: the focus table refers to records by name, and the
 * window's control lookup and handlers find the built controls by the same names. Renaming a
 * record therefore means renaming it in all those places, and a mistyped string still compiles.
 */
#include "impose/single_copy_layout.h"

namespace {

using enum control_kind;
// Short names that keep each record on one line. Numbers are set right so that they end next to
// their unit: sh_wd covers 164 to 229 and its unit label starts at 230. Captions in front of a
// field are set right too, and most in the sheet block end at 154, ten short of the fields at 164.
constexpr auto right = text_align::right;
// Used for unit labels and for the two "Leave blank" notes under the grid fields. The unit labels
// of the cutter mark block, index 6 to 9, leave the alignment out and take the default of
// layout_record.
constexpr auto centre = text_align::centre;

// A QRgb is laid out as alpha, red, green, blue, so this is opaque with green at 0x64, which is
// 100 of 255. The leading ff matters: without it the alpha is 0, which means fully transparent.
// Label39 and Label40 use it, both together with the colour_when_disabled flag.
constexpr QRgb green = 0xff006400;

// Each place reads x, y, width, height. Designated initializers must keep the member order of
// layout_record, and what is left out takes its default, so rows, columns and the margins start
// blank, which their notes give a meaning. Pop-up rows are split by \r and count from 0: in
// "repeat", row 2 is "Page Wise". "Cut && Stack" shows one ampersand, since Qt takes a single one
// as a shortcut key. The twelve unit_label records share a name and differ only by index, which
// does not follow table order: 10 stands before 6. Plate and job description controls share
// places, the plate ones hidden.
const layout_record records[] = {
    // Sheet block.
    {.name = "Label35", .kind = label, .place = {66, 115, 88, 20}, .text = "Sheet Size", .align = right},
    {.name = "set_names", .kind = popup_menu, .place = {164, 115, 164, 20}},
    {.name = "Label34", .kind = label, .place = {86, 148, 68, 20}, .text = "Sheet Size", .align = right},
    {.name = "sh_wd", .kind = measure, .place = {164, 145, 65, 22}, .text = "320.00", .align = right},
    {.name = "unit_label", .index = 0, .kind = label, .place = {230, 146, 31, 20}, .text = "mm", .align = centre},
    {.name = "sh_ht", .kind = measure, .place = {265, 145, 65, 22}, .text = "475.00", .align = right},
    {.name = "BevelButton1", .kind = bevel_button, .place = {340, 145, 57, 22}, .text = "Switch"},
    {.name = "Label32", .kind = label, .place = {86, 179, 68, 20}, .text = "Print Size", .align = right},
    {.name = "prt_wd", .kind = measure, .place = {164, 176, 65, 22}, .text = "315.00", .align = right},
    {.name = "unit_label", .index = 1, .kind = label, .place = {230, 177, 31, 20}, .text = "mm", .align = centre},
    {.name = "prt_ht", .kind = measure, .place = {265, 176, 65, 22}, .text = "450.00", .align = right},
    {.name = "Label30", .kind = label, .place = {52, 210, 100, 20}, .text = "Bleed", .align = right},
    {.name = "bleed", .kind = measure, .place = {164, 208, 50, 22}, .text = "0.00", .align = right},
    {.name = "unit_label", .index = 2, .kind = label, .place = {222, 209, 31, 20}, .text = "mm", .align = centre},
    {.name = "Label37", .kind = label, .place = {264, 209, 54, 20}, .text = "Folds H"},
    {.name = "fold_h", .kind = text_field, .place = {317, 208, 40, 22}, .text = "0", .align = right},
    {.name = "Label38", .kind = label, .place = {364, 209, 17, 20}, .text = "V"},
    {.name = "fold_v", .kind = text_field, .place = {382, 209, 40, 22}, .text = "0", .align = right},
    {.name = "Label28", .kind = label, .place = {73, 240, 81, 20}, .text = "Cut Mark", .align = right},
    {.name = "bleed_length", .kind = measure, .place = {164, 240, 50, 22}, .text = "1.00", .align = right},
    {.name = "unit_label", .index = 3, .kind = label, .place = {222, 240, 31, 20}, .text = "mm", .align = centre},
    {.name = "bleed_offset", .kind = measure_n, .place = {263, 240, 50, 22}, .text = "1.00", .align = right},
    {.name = "Label24", .kind = label, .place = {317, 240, 43, 20}, .text = "offset"},
    {.name = "Label23", .kind = label, .place = {52, 271, 102, 20}, .text = "Cut Mark Color", .align = right},
    {.name = "cut_color_picker", .kind = color_picker, .place = {164, 271, 97, 20}},
    // Grid block.
    {.name = "centre_page", .kind = check_box, .place = {486, 93, 169, 20}, .text = "Center Individual page"},
    {.name = "Label20", .kind = label, .place = {505, 121, 68, 20}, .text = "Rows", .align = right},
    {.name = "rows", .kind = text_field, .place = {584, 121, 60, 22}, .align = right},
    {.name = "Label19", .kind = label, .place = {652, 121, 31, 20}, .text = "Cols"},
    {.name = "columns", .kind = text_field, .place = {684, 121, 60, 22}, .align = right},
    {.name = "Label21", .kind = label, .place = {568, 145, 197, 20}, .text = "Leave blank to maximize", .align = centre, .platform_point_size = 10},
    {.name = "Label18", .kind = label, .place = {505, 201, 68, 20}, .text = "Gutter X", .align = right},
    {.name = "xg", .kind = text_field, .place = {585, 201, 60, 22}, .text = "0", .align = right},
    {.name = "unit_label", .index = 4, .kind = label, .place = {649, 201, 31, 20}, .text = "mm", .align = centre},
    {.name = "yg", .kind = text_field, .place = {684, 200, 60, 22}, .text = "0", .align = right},
    {.name = "Label16", .kind = label, .place = {751, 201, 31, 21}, .text = "Y"},
    {.name = "Label15", .kind = label, .place = {494, 229, 81, 20}, .text = "Margin Left", .align = right},
    {.name = "left_margin", .kind = measure, .place = {585, 229, 60, 22}, .align = right},
    {.name = "unit_label", .index = 5, .kind = label, .place = {649, 229, 31, 20}, .text = "mm", .align = centre},
    {.name = "bottom_margin", .kind = measure, .place = {684, 229, 60, 22}, .align = right},
    {.name = "Label13", .kind = label, .place = {752, 229, 43, 20}, .text = "Bottom"},
    {.name = "Label12", .kind = label, .place = {568, 248, 197, 20}, .text = "Leave blank to centre", .align = centre, .platform_point_size = 10},
    // Option rows.
    {.name = "duplex", .kind = check_box, .place = {300, 370, 70, 20}, .text = "Duplex", .value = 1},
    {.name = "cut_stack", .kind = check_box, .place = {410, 370, 191, 20}, .text = "Cut && Stack", .value = 1},
    {.name = "auto_rotate", .kind = check_box, .place = {410, 395, 100, 20}, .text = "Auto Rotate", .value = 1},
    {.name = "cut_marks", .kind = check_box, .place = {517, 395, 92, 20}, .text = "Cut Marks", .value = 1},
    {.name = "inner", .kind = check_box, .place = {611, 395, 62, 20}, .text = "Inner"},
    // Manual layout.
    {.name = "Label36", .kind = label, .place = {723, 476, 97, 20}, .text = "Manual Layout"},
    {.name = "layout", .kind = text_field, .place = {723, 500, 109, 22}},
    // Created hidden.
    {.name = "auto", .kind = check_box, .place = {335, 116, 120, 18}, .text = "Auto Sheet Size", .flags = hidden},
    {.name = "cut_mark_color", .kind = text_field, .place = {336, 300, 60, 22}, .text = "0 0 0 1", .flags = hidden},
    {.name = "Label2", .kind = label, .place = {115, 55, 39, 20}, .text = "Units", .flags = hidden, .align = right},
    {.name = "unit", .kind = popup_menu, .place = {164, 50, 130, 20}, .text = "Change Units to\rmm\rin\rcm", .flags = hidden},
    // Descriptions and the plate.
    {.name = "plate_desc", .kind = text_field, .place = {487, 324, 315, 22}, .flags = hidden},
    {.name = "job_desc", .kind = text_field, .place = {487, 324, 315, 22}, .text = "[filename]     Page : [page]"},
    {.name = "Label39", .kind = label, .place = {446, 324, 37, 20}, .text = "Plate", .flags = hidden | colour_when_disabled, .colour = green},
    {.name = "Label40", .kind = label, .place = {446, 324, 37, 20}, .text = "Job", .flags = colour_when_disabled, .colour = green},
    {.name = "equal_margins", .kind = check_box, .place = {659, 93, 111, 20}, .text = "Equal Margins"},
    {.name = "plate_desc_size", .kind = text_field, .place = {805, 324, 40, 22}, .text = "36", .flags = hidden, .align = right},
    {.name = "job_desc_size", .kind = text_field, .place = {805, 324, 40, 22}, .text = "10", .align = right},
    {.name = "Label41", .kind = label, .place = {71, 84, 88, 20}, .text = "Plate Size", .flags = hidden, .align = right},
    {.name = "plate_names", .kind = popup_menu, .place = {164, 83, 164, 20}, .flags = hidden},
    {.name = "plate_label", .kind = label, .place = {335, 83, 124, 20}},
    {.name = "top_strip", .kind = check_box, .place = {723, 275, 111, 20}, .text = "Top Color Strip", .flags = hidden},
    {.name = "Label42", .kind = label, .place = {446, 350, 340, 20}, .text = "[filename], [page], [pageof], [date] for substitution", .platform_point_size = 10},
    {.name = "PushButton7", .kind = push_button, .place = {765, 396, 80, 20}, .text = "Load Desc.", .flags = hidden},
    {.name = "PushButton6", .kind = push_button, .place = {765, 372, 80, 20}, .text = "Save Desc.", .flags = hidden},
    {.name = "side_lay", .kind = check_box, .place = {171, 330, 118, 20}, .text = "Side Lay Marks", .value = 1, .flags = hidden},
    {.name = "sheet_centre", .kind = check_box, .place = {273, 272, 169, 20}, .text = "Sheet Centre Mark", .flags = hidden},
    {.name = "sheet_outline", .kind = check_box, .place = {60, 330, 100, 20}, .text = "Sheet Outline", .flags = hidden},
    {.name = "job_color", .kind = text_field, .place = {268, 300, 60, 22}, .text = "0 0 0 1", .flags = hidden},
    {.name = "job_color_picker", .kind = color_picker, .place = {164, 300, 97, 20}, .flags = hidden},
    {.name = "Label43", .kind = label, .place = {52, 300, 105, 20}, .text = "Job ID Color", .flags = hidden, .align = right},
    // Scale and fitting.
    {.name = "scale_x", .kind = text_field, .place = {584, 168, 60, 22}, .align = right},
    {.name = "scale_y", .kind = text_field, .place = {684, 168, 60, 22}, .align = right},
    {.name = "Label44", .kind = label, .place = {505, 168, 68, 20}, .text = "Scale X", .align = right},
    {.name = "unit_label", .index = 10, .kind = label, .place = {649, 169, 31, 20}, .text = "mm", .align = centre},
    {.name = "percent", .kind = check_box, .place = {757, 169, 55, 20}, .text = "%"},
    {.name = "no_pg", .kind = text_field, .place = {637, 66, 41, 22}, .align = right},
    {.name = "fit_page", .kind = check_box, .place = {580, 68, 58, 18}, .text = "Fit to"},
    {.name = "Label45", .kind = label, .place = {683, 66, 46, 20}, .text = "sheet"},
    {.name = "flip_back", .kind = check_box, .place = {300, 395, 100, 20}, .text = "Flip Back"},
    // Cutter registration marks.
    {.name = "s_margin", .kind = measure, .place = {154, 448, 40, 22}, .text = "3", .align = right},
    {.name = "t_margin", .kind = measure, .place = {155, 473, 40, 22}, .text = "13.5", .align = right},
    {.name = "opalabel1", .kind = label, .place = {68, 448, 78, 20}, .text = "Side Margin", .align = right},
    {.name = "opalabel2", .kind = label, .place = {68, 473, 78, 20}, .text = "Top Margin", .align = right},
    {.name = "unit_label", .index = 6, .kind = label, .place = {200, 449, 31, 20}, .text = "mm"},
    {.name = "unit_label", .index = 7, .kind = label, .place = {200, 473, 31, 20}, .text = "mm"},
    {.name = "w_margin", .kind = measure, .place = {155, 498, 40, 22}, .text = "2", .align = right},
    {.name = "opalabel3", .kind = label, .place = {66, 498, 80, 20}, .text = "White Margin", .align = right},
    {.name = "unit_label", .index = 8, .kind = label, .place = {200, 498, 31, 20}, .text = "mm"},
    {.name = "opa_dia", .kind = measure, .place = {155, 422, 40, 22}, .text = "4", .align = right},
    {.name = "opalabel4", .kind = label, .place = {69, 422, 78, 20}, .text = "OPA Dia", .align = right},
    {.name = "unit_label", .index = 9, .kind = label, .place = {201, 423, 31, 20}, .text = "mm"},
    {.name = "fit_to_page", .kind = check_box, .place = {747, 123, 95, 18}, .text = "Fit to Page"},
    {.name = "unit_label", .index = 11, .kind = label, .place = {690, 275, 31, 20}, .text = "mm", .flags = hidden},
    {.name = "r_mark", .kind = check_box, .place = {487, 275, 160, 20}, .text = "Side Reg. Mark Offset", .flags = hidden},
    {.name = "r_offset", .kind = measure, .place = {648, 275, 37, 22}, .flags = hidden},
    {.name = "pages_per_stack", .kind = text_field, .place = {611, 369, 57, 22}, .flags = hidden},
    {.name = "job_location", .kind = popup_menu, .place = {730, 372, 114, 20}, .text = "Bottom Right\rRight Bottom"},
    {.name = "repeat", .kind = popup_menu, .place = {302, 345, 113, 20}, .text = "Repeat Off\rRepeat On\rPage Wise\rColumn Wise\rRow Wise"},
    {.name = "opa", .kind = check_box, .place = {155, 402, 56, 20}, .text = "OPA"},
    {.name = "lmark", .kind = check_box, .place = {65, 404, 76, 20}, .text = "L Marks", .flags = hidden},
    {.name = "toyo", .kind = check_box, .place = {65, 382, 96, 20}, .text = "Toyo Marks", .flags = hidden},
    {.name = "spine", .kind = measure_n, .place = {406, 240, 40, 22}, .text = "0", .align = right},
    {.name = "Label46", .kind = label, .place = {364, 240, 43, 20}, .text = "Spine"},
    {.name = "place_template", .kind = check_box, .place = {90, 524, 127, 20}, .text = "Place Template", .value = 1},
    {.name = "top_down", .kind = check_box, .place = {655, 418, 106, 20}, .text = "Top Down"},
    {.name = "rotate_alternate", .kind = check_box, .place = {655, 444, 100, 20}, .text = "Rotate Alt."},
};

// Every entry must match the name of a record above, letter for letter. The order is that of the
// work, not of the table: the sheet and print sizes come first, width before height, while
// set_names, second in the table, follows only after "inner". Labels and the records flagged
// hidden are left out, so a hidden control that is to be shown for good needs its place here as
// well. unit_label could not be listed in any case, because that name alone does not single out
// one record. BevelButton1 is shown but has no entry.
const char* const focus_order[] = {
    "sh_wd", "sh_ht", "prt_wd", "prt_ht", "bleed", "fold_h", "fold_v", "bleed_length", "bleed_offset", "rows",
    "columns", "scale_x", "scale_y", "xg", "yg", "left_margin", "bottom_margin", "auto_rotate", "centre_page",
    "duplex", "inner", "set_names", "cut_color_picker", "cut_marks", "cut_stack", "layout", "job_desc",
    "equal_margins", "job_desc_size", "percent", "no_pg", "fit_page", "flip_back", "s_margin", "t_margin",
    "w_margin", "opa_dia", "fit_to_page", "job_location", "repeat", "opa", "spine", "place_template", "top_down",
    "rotate_alternate",
};

}  // namespace

// The view points straight into the table, which has static storage, so a caller may keep it, and
// the records it refers to, for as long as the program runs; nothing is copied. Its length comes
// from the array itself, so a new record is picked up without a count to adjust. The elements are
// const: the starting state of a control is changed in the table, the current state in the control
// built from it.
std::span<const layout_record> single_copy_layout() { return records; }
// The same kind of view, over pointers to string literals, which also live as long as the program.
// The entries are plain names, not controls, so they have to be looked up among controls that are
// already built. Anyone who walks this view should keep its sequence, since the position of a name
// is the only thing that carries the focus order.
std::span<const char* const> single_copy_focus_order() { return focus_order; }

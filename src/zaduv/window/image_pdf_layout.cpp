/*
 * Describes the window as a constant table: each record gives a control's name, kind, parent, tab
 * and place, plus whatever text, flags, starting value, alignment, colour or columns differ from
 * the defaults. Nothing is created here; image_pdf_layout hands the table out as a read-only span,
 * and the reader of that span builds from it. The constants at the top hold the parent names, tab
 * numbers, colours and column strings that the records share. Records are tied together by text
 * and numbers alone, so a renamed parent or a moved tab still compiles and has to be followed
 * through by hand. The table runs in groups that cut across the tabs, so a control's tab is told
 * by its tab member and not by its neighbours.
 */
#include "zaduv/window/image_pdf_layout.h"

#include "zaduv/model/album_intake.h"
#include "zaduv/model/album_pages.h"

namespace {

using enum control_kind;
// A second name for the enumerator own, not a kind of its own: code that switches on the kind sees
// control_kind::own for these records. Three records use it, each a narrow 13 by 23 pair of arrows
// set by a list: UpDownArrows1 beside file_list, UpDownArrows2 above substrate_list and
// UpDownArrows3 above lamination_list. If another sort of control were given the kind own, the
// kind could no longer tell the two apart and the reader would have to go by name.
constexpr auto up_down_arrows = control_kind::own;  // the album's own control, made by the window
// Used for captions that stand to the left of their field, so that the words end next to it
// whatever their length. Label34, "Sheet Size", starts at 424 and is 68 wide, so it ends at 492,
// four short of sh_wd at 496. Many number fields use it too. The using enum above puts the control
// kinds into this same scope, so a control kind named right or centre would clash with these two
// constants and stop the build.
constexpr auto right = text_align::right;
// Used mainly for captions placed above a field and for unit labels squeezed between two fields.
// In the sheet size row sh_wd ends at 561 and sh_ht starts at 598; the "mm" between them runs from
// 564 to 595, so centring it keeps it evenly spaced from both. A record that gives no align keeps
// the member's default, as several unit labels that follow a single field do.
constexpr auto centre = text_align::centre;

constexpr const char* window = "";
// Must match, letter for letter, the name in the "TabPanel1" record. The two are separate
// literals, and the language does not promise that equal literals share one address, so a parent
// has to be found by comparing text and not pointers. Positions of the panel's children are not
// relative to it: var_list starts at 66 and is 762 wide, which ends at 828, past the panel's width
// of 800 but inside its right edge at 46 + 800 = 846.
constexpr const char* panel = "TabPanel1";
// The LAYOUT box, whose own record closes group 3 so that it comes before its children; these fill
// group 4 and the first five records of group 5. It covers 66 to 386 across and 75 to 437 down, in
// the same coordinates as its children, so moving the box means moving every one of them by the
// same amount. One row reads as a sentence made of three controls: "Fit in" ends at 118, fit_page
// runs from 122 to 153, and "Pages" starts at 156.
constexpr const char* layout_box = "GroupBox1";
// The QUALITY box covers 402 to 648 across and 74 to 220 down, and its seven children follow it
// directly in group 3. A child at 512 would lie outside a box 246 wide if its place were counted
// from the box's corner, which shows that places are not relative to the parent. A new row has to
// fit between the render menu, which ends at 205, and the lower edge at 220, or the box must grow.
constexpr const char* quality_box = "GroupBox2";
// The PAGE DESCRIPTION box covers 402 to 829 across and 324 to 437 down, so its lower edge lines
// up with that of LAYOUT; a change to the height of one shows against the other. The field desc is
// among its children but starts hidden, leaving a gap in the row to the right of the Edit and
// Clear buttons. That space from 549 to 751 is taken, even though it looks free on screen.
constexpr const char* description_box = "GroupBox3";

// Tab numbers count from 1 in the order of the captions in the TabPanel1 record, which are parted
// by "\r": GENERATE PDF is 1 and DEFAULTS is 5. Zero is left for records outside the tabs. A
// caption added, removed or moved in that text shifts the ones after it, so these constants have
// to be renumbered with it. On this tab select_pages, action_button and the CANCEL button share a
// right edge at 645, for example 249 + 396 and 565 + 80.
constexpr int generate_tab = 1;
// A control inside a box names the box as its parent and still gives the tab, the same one as its
// box. Both members must be changed when a box moves to another tab, for nothing in the table
// derives one from the other. Templates are split over two tabs: they are named, saved and deleted
// here, through new_set, save_template and delete_template, while the set_names menu stands on the
// first tab.
constexpr int settings_tab = 2;
// The menus on this tab stand over the columns of var_list, so their places depend on its column
// widths. The list starts at 66 and its first columns are 125 and 50 wide, which puts Substrate at
// 241 and, 140 further on, Lamination at 381. These are the left edges of substrate_picker and
// lamination_picker, each also 140 wide. A changed width, or a column put in before them, means
// moving the pickers and the "Save by" check boxes above them as well.
constexpr int page_info_tab = 3;
// The mark style is the opa_cnc radio group, told apart by index and not by place: from left to
// right the lower row is CIRCLE 1, SQUARE 4, L-MARK 2 and PLUS-MARK 3, with NONE, index 0, above
// it. NONE carries the starting value 1, and the diameter, margin and page fields start disabled
// to agree with it. If another style is made the starting one, the flags of the fields it uses
// need to change too.
constexpr int marks_tab = 4;
// The two lists on this tab have matching rows of controls above them, 169 apart: the "+" buttons
// stand at 66 and 235, the "x" at 108 and 277, the "E" at 150 and 319, the arrows at 192 and 361.
// The numbers in the button names do not show this pairing, since PushButton15 belongs to the
// first list and PushButton16 to the second. The front and back text rows also match, 33 apart,
// and start with the same sample text and size, so edit them in pairs.
constexpr int defaults_tab = 5;

// QRgb packs a colour as 0xAARRGGBB, so the leading ff makes it opaque; a value written with six
// digits would have an alpha of zero. This one is red 0, green 0, blue 130. It marks the captions
// "Circle Diameter" and "Side Margins", while the other two margin captions in that column keep
// the default colour.
constexpr QRgb dark_blue = 0xff000082;
// Given to both the max_res field and its caption, so that the pair reads as one. A change of
// colour for one of them should be made in both records.
constexpr QRgb red = 0xffff0000;
// Red 0, green 138, blue 57, used for the captions of the default front and back texts. The JPEG
// quality field and its caption write darker greens of their own in their records, so a change
// here does not reach them.
constexpr QRgb green = 0xff008a39;

// The default-page texts' sample: nine description parts joined by "^", the second with an
// address under the company name.
constexpr const char* default_page_sample =
    "Order No. [order]^[m][co_name]|1 Sample Street|Sample Town^^^^^^^";

// Six headings parted by "\r", the same separator the table uses for tab captions and menu
// entries. They go by position with the six widths below, and the list's column count comes from
// image_list_columns, so a heading that is added or moved has to be matched in the widths and
// checked against that constant. The older hidden list writes out its own headings and is not
// changed by an edit here.
constexpr const char* image_list_headings = "Drop IMAGE Files\rWidth\rHeight\rRes\rSplit\rPages";
// One width for each heading, in the same order, separated by commas. They add up to 440 in a list
// 457 wide, which leaves 17 over; the seven columns of var_list leave the same 17, 762 less 745.
// Widening one column by more than that needs another narrowed or the list widened. Both file_list
// and file_list_single use this string, so a change reaches the hidden list too.
constexpr const char* image_list_widths = "150,70,70,50,50,50";

// A record with a parent comes after that parent's own record: Rectangle1 before logo_canvas,
// action_button before progress, each box before its contents. Keep that order, so a reader going
// from top to bottom has met the parent first. Three names repeat, unit_label, opa_cnc and output,
// and only name and index together identify such a record. Their indexes run without gaps from 0,
// to 14, 4 and 2, but not in table order, so a new one takes the next number. Designated
// initialisers must follow the order in which layout_record declares its members, or the build
// fails.
const layout_record records[] = {
    // Group 0: the frame, then REGISTRATION MARKS fields, the template row and PAGE INFO.
    {.name = "copyright_label", .kind = label, .parent = window, .tab = 0, .place = {705, 560, 141, 20}, .align = right},
    {.name = "help_button", .kind = push_button, .parent = window, .tab = 0, .place = {785, 19, 50, 20}, .text = "HELP"},
    {.name = "TabPanel1", .kind = tab_panel, .parent = window, .tab = 0, .place = {46, 23, 800, 525},
     .text = "GENERATE PDF\rSETTINGS\rPAGE INFO\rREGISTRATION MARKS\rDEFAULTS"},
    {.name = "s_margin", .kind = text_field, .parent = panel, .tab = marks_tab, .place = {452, 175, 40, 22}, .flags = disabled, .align = right},
    {.name = "t_margin", .kind = text_field, .parent = panel, .tab = marks_tab, .place = {453, 200, 40, 22}, .flags = disabled, .align = right},
    {.name = "opalabel1", .kind = label, .parent = panel, .tab = marks_tab, .place = {260, 175, 185, 20}, .text = "Side Margins", .flags = disabled, .align = right, .colour = dark_blue},
    {.name = "opalabel2", .kind = label, .parent = panel, .tab = marks_tab, .place = {260, 200, 185, 20}, .text = "Top && Bottom Margins", .flags = disabled, .align = right},
    {.name = "unit_label", .index = 9, .kind = label, .parent = panel, .tab = marks_tab, .place = {498, 176, 31, 20}, .text = "mm", .flags = disabled},
    {.name = "unit_label", .index = 10, .kind = label, .parent = panel, .tab = marks_tab, .place = {498, 200, 31, 20}, .text = "mm", .flags = disabled},
    {.name = "w_margin", .kind = text_field, .parent = panel, .tab = marks_tab, .place = {453, 225, 40, 22}, .flags = disabled, .align = right},
    {.name = "opalabel3", .kind = label, .parent = panel, .tab = marks_tab, .place = {260, 225, 185, 20}, .text = "White Margin", .flags = disabled, .align = right},
    {.name = "unit_label", .index = 11, .kind = label, .parent = panel, .tab = marks_tab, .place = {498, 225, 31, 20}, .text = "mm", .flags = disabled},
    {.name = "ex_pages", .kind = page_list, .parent = panel, .tab = marks_tab, .place = {386, 273, 158, 22}, .flags = disabled},
    {.name = "opalabel5", .kind = label, .parent = panel, .tab = marks_tab, .place = {387, 296, 155, 20}, .text = "e.g. 1,5-7,10 or All", .align = centre, .point_size = 10},
    {.name = "opalabel4", .kind = label, .parent = panel, .tab = marks_tab, .place = {417, 252, 100, 20}, .text = "Select Pages", .align = centre},
    {.name = "opa_dia", .kind = text_field, .parent = panel, .tab = marks_tab, .place = {453, 150, 40, 22}, .flags = disabled, .align = right},
    {.name = "opalabel6", .kind = label, .parent = panel, .tab = marks_tab, .place = {260, 151, 185, 20}, .text = "Circle Diameter", .flags = disabled, .align = right, .colour = dark_blue},
    {.name = "unit_label", .index = 8, .kind = label, .parent = panel, .tab = marks_tab, .place = {498, 151, 31, 20}, .text = "mm", .flags = disabled},
    {.name = "save_opa_button", .kind = push_button, .parent = panel, .tab = marks_tab, .place = {401, 342, 125, 20}, .text = "Save Preferences", .flags = disabled},
    {.name = "save_template", .kind = push_button, .parent = panel, .tab = settings_tab, .place = {575, 492, 171, 20}, .text = "Save / Replace Template"},
    {.name = "delete_template", .kind = push_button, .parent = panel, .tab = settings_tab, .place = {504, 492, 60, 20}, .text = "Delete"},
    {.name = "new_set", .kind = text_field, .parent = panel, .tab = settings_tab, .place = {518, 458, 228, 22}},
    {.name = "substrate_picker", .kind = popup_menu, .parent = panel, .tab = page_info_tab, .place = {241, 115, 140, 20}},
    {.name = "lamination_picker", .kind = popup_menu, .parent = panel, .tab = page_info_tab, .place = {381, 115, 140, 20}},
    {.name = "var_list", .kind = list_box, .parent = panel, .tab = page_info_tab, .place = {66, 142, 762, 381},
     .text = "Filename\rPage\rSubstrate\rLamination\rFill Col\rSheet Col\rRemarks", .flags = ruled_cells, .column_widths = "125,50,140,140,75,75,140", .columns = page_info_columns},
    {.name = "PushButton10", .kind = push_button, .parent = panel, .tab = page_info_tab, .place = {66, 69, 80, 20}, .text = "Clear Data"},
    {.name = "change_fb", .kind = check_box, .parent = panel, .tab = page_info_tab, .place = {66, 115, 157, 20}, .text = "Change Front && Back", .value = 1},
    {.name = "separate_substrate", .kind = check_box, .parent = panel, .tab = page_info_tab, .place = {242, 85, 138, 20}, .text = "Save by substrate"},

    // Group 1: DEFAULTS, the first mark styles and the lamination split.
    {.name = "Label17", .kind = label, .parent = panel, .tab = defaults_tab, .place = {421, 97, 112, 20}, .text = "Company Name", .align = right},
    {.name = "co_name", .kind = text_field, .parent = panel, .tab = defaults_tab, .place = {545, 96, 264, 22}},
    // The company logo's button, frame and canvas are kept for stored layouts but never shown.
    {.name = "logo_image", .kind = push_button, .parent = panel, .tab = defaults_tab, .place = {411, 65, 122, 20}, .text = "Company Logo", .flags = hidden},
    {.name = "save_button", .kind = push_button, .parent = panel, .tab = defaults_tab, .place = {537, 501, 80, 20}, .text = "Save", .flags = disabled},
    {.name = "olap_label3", .kind = label, .parent = panel, .tab = defaults_tab, .place = {162, 433, 117, 20}, .text = "Default Front Text", .align = right, .colour = green},
    {.name = "dp_textf", .kind = text_field, .parent = panel, .tab = defaults_tab, .place = {287, 432, 432, 22}, .text = default_page_sample},
    {.name = "Label39", .kind = label, .parent = panel, .tab = defaults_tab, .place = {720, 433, 42, 20}, .text = "Size", .align = right},
    {.name = "dp_sizef", .kind = text_field, .parent = panel, .tab = defaults_tab, .place = {768, 432, 34, 22}, .text = "12", .align = right},
    {.name = "Rectangle1", .kind = rectangle, .parent = panel, .tab = defaults_tab, .place = {660, 54, 60, 50}, .flags = hidden},
    {.name = "logo_canvas", .kind = canvas, .parent = "Rectangle1", .tab = defaults_tab, .place = {661, 55, 58, 48}, .flags = hidden},
    {.name = "export_button", .kind = push_button, .parent = panel, .tab = defaults_tab, .place = {636, 501, 80, 20}, .text = "Export"},
    {.name = "import_button", .kind = push_button, .parent = panel, .tab = defaults_tab, .place = {721, 501, 80, 20}, .text = "Import"},
    {.name = "opa_cnc", .index = 1, .kind = radio_button, .parent = panel, .tab = marks_tab, .place = {275, 116, 77, 20}, .text = "CIRCLE"},
    {.name = "opa_cnc", .index = 2, .kind = radio_button, .parent = panel, .tab = marks_tab, .place = {479, 116, 85, 20}, .text = "L-MARK"},
    {.name = "opa_cnc", .index = 0, .kind = radio_button, .parent = panel, .tab = marks_tab, .place = {430, 91, 62, 20}, .text = "NONE", .value = 1},
    {.name = "substrate_list", .kind = list_box, .parent = panel, .tab = defaults_tab, .place = {66, 112, 157, 254}, .text = "Substrate Type", .flags = ruled_cells, .columns = 1},
    {.name = "default_back", .kind = push_button, .parent = panel, .tab = defaults_tab, .place = {411, 275, 122, 20}, .text = "Back Default"},
    {.name = "lamination_list", .kind = list_box, .parent = panel, .tab = defaults_tab, .place = {235, 112, 157, 254}, .text = "Lamination Type", .flags = ruled_cells, .columns = 1},
    {.name = "PushButton11", .kind = push_button, .parent = panel, .tab = defaults_tab, .place = {66, 83, 30, 20}, .text = "+"},
    {.name = "PushButton12", .kind = push_button, .parent = panel, .tab = defaults_tab, .place = {108, 83, 30, 20}, .text = "x"},
    {.name = "PushButton13", .kind = push_button, .parent = panel, .tab = defaults_tab, .place = {235, 83, 30, 20}, .text = "+"},
    {.name = "PushButton14", .kind = push_button, .parent = panel, .tab = defaults_tab, .place = {277, 83, 30, 20}, .text = "x"},
    {.name = "PushButton15", .kind = push_button, .parent = panel, .tab = defaults_tab, .place = {150, 83, 30, 20}, .text = "E"},
    {.name = "PushButton16", .kind = push_button, .parent = panel, .tab = defaults_tab, .place = {319, 83, 30, 20}, .text = "E"},
    {.name = "UpDownArrows2", .kind = up_down_arrows, .parent = panel, .tab = defaults_tab, .place = {192, 83, 13, 23}},
    {.name = "UpDownArrows3", .kind = up_down_arrows, .parent = panel, .tab = defaults_tab, .place = {361, 83, 13, 23}},
    {.name = "separate_lamination", .kind = check_box, .parent = panel, .tab = page_info_tab, .place = {381, 85, 140, 20}, .text = "Save by lamination"},
    {.name = "olap_label4", .kind = label, .parent = panel, .tab = defaults_tab, .place = {162, 466, 117, 20}, .text = "Default Back Text", .align = right, .colour = green},
    {.name = "dp_textb", .kind = text_field, .parent = panel, .tab = defaults_tab, .place = {287, 465, 432, 22}, .text = default_page_sample},
    {.name = "dp_sizeb", .kind = text_field, .parent = panel, .tab = defaults_tab, .place = {768, 465, 34, 22}, .text = "12", .align = right},

    // Group 2: the rest of DEFAULTS and PAGE INFO, the last style, the size rows of GENERATE PDF.
    {.name = "Label40", .kind = label, .parent = panel, .tab = defaults_tab, .place = {720, 466, 42, 20}, .text = "Size", .align = right},
    {.name = "default_front", .kind = push_button, .parent = panel, .tab = defaults_tab, .place = {411, 126, 122, 20}, .text = "Front Default"},
    {.name = "default_canvas_front", .kind = canvas, .parent = panel, .tab = defaults_tab, .place = {547, 129, 216, 144}},
    {.name = "default_canvas_back", .kind = canvas, .parent = panel, .tab = defaults_tab, .place = {547, 275, 216, 144}},
    {.name = "PushButton18", .kind = push_button, .parent = panel, .tab = defaults_tab, .place = {411, 401, 122, 20}, .text = "Delete Defaults"},
    {.name = "Label41", .kind = label, .parent = panel, .tab = defaults_tab, .place = {173, 499, 93, 20}, .text = "Bar Code Size"},
    {.name = "bc_w", .kind = text_field, .parent = panel, .tab = defaults_tab, .place = {270, 498, 40, 22}},
    {.name = "bc_h", .kind = text_field, .parent = panel, .tab = defaults_tab, .place = {343, 498, 40, 22}},
    {.name = "unit_label", .index = 12, .kind = label, .parent = panel, .tab = defaults_tab, .place = {311, 499, 30, 20}, .text = "mm", .align = centre},
    {.name = "fill_col", .kind = text_field, .parent = panel, .tab = page_info_tab, .place = {555, 84, 80, 22}, .text = "0 0 0 1", .flags = hidden},
    // Fills its own colour rows when it is made.
    {.name = "fill_color_picker", .kind = zaduv_color_picker, .parent = panel, .tab = page_info_tab, .place = {544, 115, 106, 20}},
    {.name = "left_right", .kind = popup_menu, .parent = panel, .tab = marks_tab, .place = {535, 175, 120, 20}, .text = "Left && Right\rLeft\rRight"},
    {.name = "top_bottom", .kind = popup_menu, .parent = panel, .tab = marks_tab, .place = {535, 200, 120, 20}, .text = "Top && Bottom\rTop\rBottom"},
    {.name = "Label43", .kind = label, .parent = panel, .tab = defaults_tab, .place = {387, 500, 93, 20}, .text = "QR Code Size", .align = right},
    {.name = "bc_s", .kind = text_field, .parent = panel, .tab = defaults_tab, .place = {484, 499, 40, 22}},
    {.name = "opa_cnc", .index = 3, .kind = radio_button, .parent = panel, .tab = marks_tab, .place = {573, 116, 106, 20}, .text = "PLUS-MARK"},
    {.name = "all_pages", .kind = check_box, .parent = panel, .tab = page_info_tab, .place = {66, 95, 157, 20}, .text = "All Pages"},
    {.name = "bg_name", .kind = text_field, .parent = panel, .tab = page_info_tab, .place = {662, 115, 160, 22}, .flags = read_only},
    {.name = "Label21", .kind = label, .parent = panel, .tab = page_info_tab, .place = {662, 93, 160, 20}, .text = "Background Image", .align = centre},
    {.name = "PushButton5", .kind = push_button, .parent = panel, .tab = generate_tab, .place = {496, 92, 167, 20}, .text = "NEW"},
    {.name = "sh_wd", .kind = text_field, .parent = panel, .tab = generate_tab, .place = {496, 143, 65, 22}, .align = right},
    {.name = "Label34", .kind = label, .parent = panel, .tab = generate_tab, .place = {424, 143, 68, 20}, .text = "Sheet Size", .align = right},
    {.name = "sh_ht", .kind = text_field, .parent = panel, .tab = generate_tab, .place = {598, 143, 65, 22}, .align = right},
    {.name = "unit_label", .index = 0, .kind = label, .parent = panel, .tab = generate_tab, .place = {564, 143, 31, 20}, .text = "mm", .align = centre},
    {.name = "set_names", .kind = popup_menu, .parent = panel, .tab = generate_tab, .place = {500, 116, 167, 20}, .text = "Zaduv Template"},
    {.name = "alb_wd", .kind = text_field, .parent = panel, .tab = generate_tab, .place = {496, 169, 65, 22}, .align = right},
    {.name = "Label35", .kind = label, .parent = panel, .tab = generate_tab, .place = {424, 169, 68, 20}, .text = "Zaduv Size", .align = right},
    {.name = "alb_ht", .kind = text_field, .parent = panel, .tab = generate_tab, .place = {598, 169, 65, 22}, .align = right},
    {.name = "unit_label", .index = 1, .kind = label, .parent = panel, .tab = generate_tab, .place = {564, 169, 31, 20}, .text = "mm", .align = centre},
    // The older image list, under file_list; hidden, since its heading would show as a strip
    // above the list that covers it.
    {.name = "file_list_single", .kind = list_box, .parent = panel, .tab = generate_tab, .place = {221, 196, 457, 141},
     .text = "Drop JPEG Files\rWidth\rHeight\rRes\rSplit\rPages", .flags = hidden | ruled_cells, .column_widths = image_list_widths, .columns = 10},

    // Group 3: the job controls of GENERATE PDF and the QUALITY box; LAYOUT last.
    {.name = "action_button", .kind = bevel_button, .parent = panel, .tab = generate_tab, .place = {249, 435, 396, 78}, .text = "Convert IMAGES to PDF"},
    {.name = "progress", .kind = progress_bar, .parent = "action_button", .tab = generate_tab, .place = {260, 488, 374, 20}},
    {.name = "PushButton4", .kind = push_button, .parent = panel, .tab = generate_tab, .place = {74, 245, 134, 20}, .text = "Select IMAGE files"},
    {.name = "name_sort", .kind = check_box, .parent = panel, .tab = generate_tab, .place = {74, 194, 134, 20}, .text = "Sort by File name", .flags = bold},
    {.name = "PushButton9", .kind = push_button, .parent = panel, .tab = generate_tab, .place = {249, 394, 89, 20}, .text = "Clear Saved"},
    {.name = "Label1", .kind = label, .parent = panel, .tab = generate_tab, .place = {342, 394, 86, 20}, .text = "Select Pages", .align = right},
    {.name = "select_pages", .kind = page_list_only, .parent = panel, .tab = generate_tab, .place = {432, 393, 213, 22}, .text = "All"},
    {.name = "opalabel7", .kind = label, .parent = panel, .tab = generate_tab, .place = {432, 413, 142, 20}, .text = "e.g. 1,5-7,10 or All or Others", .point_size = 10},
    {.name = "total", .kind = label, .parent = panel, .tab = generate_tab, .place = {723, 316, 100, 33}, .text = "0", .flags = bold, .align = centre, .point_size = 24},
    {.name = "PushButton1", .kind = push_button, .parent = panel, .tab = generate_tab, .place = {685, 321, 24, 20}, .text = "x"},
    {.name = "Label15", .kind = label, .parent = panel, .tab = generate_tab, .place = {723, 296, 100, 20}, .text = "PAGE COUNT", .align = centre},
    {.name = "UpDownArrows1", .kind = up_down_arrows, .parent = panel, .tab = generate_tab, .place = {685, 295, 13, 23}},
    {.name = "PushButton19", .kind = push_button, .parent = panel, .tab = generate_tab, .place = {74, 219, 134, 20}, .text = "Select IMAGE folder"},
    {.name = "combine_jpegs", .kind = check_box, .parent = panel, .tab = generate_tab, .place = {220, 347, 132, 20}, .text = "Combine Images", .value = 1},
    {.name = "split_jpeg", .kind = check_box, .parent = panel, .tab = generate_tab, .place = {354, 347, 100, 20}, .text = "Split Images"},
    {.name = "hor_ver", .kind = popup_menu, .parent = panel, .tab = generate_tab, .place = {460, 347, 59, 20}, .text = "Hor\rVer"},
    {.name = "check_size", .kind = check_box, .parent = panel, .tab = generate_tab, .place = {685, 169, 100, 20}, .text = "Check Sizes"},
    {.name = "PushButton17", .kind = push_button, .parent = panel, .tab = generate_tab, .place = {688, 196, 70, 20}, .text = "+Blank"},
    {.name = "at_end", .kind = check_box, .parent = panel, .tab = generate_tab, .place = {764, 197, 71, 20}, .text = "At End"},
    {.name = "trans", .kind = check_box, .parent = panel, .tab = generate_tab, .place = {688, 251, 144, 20}, .text = "Transparent Sheet"},
    {.name = "GroupBox2", .kind = group_box, .parent = panel, .tab = settings_tab, .place = {402, 74, 246, 146}, .text = "QUALITY"},
    {.name = "max_quality", .kind = text_field, .parent = quality_box, .tab = settings_tab, .place = {512, 154, 34, 22}, .text = "90", .align = right, .colour = 0xff006a30},
    {.name = "Label44", .kind = label, .parent = quality_box, .tab = settings_tab, .place = {402, 154, 107, 20}, .text = "JPEG Quality", .align = right, .colour = 0xff006b31},
    {.name = "max_res", .kind = text_field, .parent = quality_box, .tab = settings_tab, .place = {512, 125, 34, 22}, .text = "200", .align = right, .colour = red},
    {.name = "Label42", .kind = label, .parent = quality_box, .tab = settings_tab, .place = {403, 125, 107, 20}, .text = "Max. Resolution", .align = right, .colour = red},
    {.name = "min_res", .kind = text_field, .parent = quality_box, .tab = settings_tab, .place = {512, 98, 35, 22}, .text = "150", .align = right},
    {.name = "render", .kind = popup_menu, .parent = quality_box, .tab = settings_tab, .place = {422, 185, 171, 20},
     .text = "Rendering Intent None\rPerceptual\rSaturation\rAbsolute Calorimetric\rRelative Calorimetric"},
    {.name = "Label16", .kind = label, .parent = quality_box, .tab = settings_tab, .place = {411, 98, 100, 20}, .text = "Min. Resolution"},
    {.name = "blanks", .kind = popup_menu, .parent = panel, .tab = generate_tab, .place = {688, 224, 144, 20},
     .text = "Add Blank/Default\rBlank+Nil\rNil+Blank\rBlank+Blank\rBlank+Default\rDefault+NIl\rNil+Default\rDefault+Default\rDefault+Blank",
     .flags = disabled},
    {.name = "GroupBox1", .kind = group_box, .parent = panel, .tab = settings_tab, .place = {66, 75, 320, 362}, .text = "LAYOUT"},

    // Group 4: inside LAYOUT.
    {.name = "gutter_y", .kind = text_field, .parent = layout_box, .tab = settings_tab, .place = {183, 206, 60, 22}, .align = right},
    {.name = "Label20", .kind = label, .parent = layout_box, .tab = settings_tab, .place = {184, 186, 60, 20}, .text = "Gutter Y", .align = centre},
    {.name = "unit_label", .index = 2, .kind = label, .parent = layout_box, .tab = settings_tab, .place = {148, 206, 32, 20}, .text = "mm", .align = centre},
    {.name = "gutter_x", .kind = text_field, .parent = layout_box, .tab = settings_tab, .place = {86, 206, 60, 22}, .align = right},
    {.name = "Label36", .kind = label, .parent = layout_box, .tab = settings_tab, .place = {86, 186, 60, 20}, .text = "Gutter X", .align = centre},
    {.name = "columns", .kind = text_field, .parent = layout_box, .tab = settings_tab, .place = {183, 156, 60, 22}, .align = right},
    {.name = "Label19", .kind = label, .parent = layout_box, .tab = settings_tab, .place = {183, 136, 60, 20}, .text = "Columns", .align = centre},
    {.name = "rows", .kind = text_field, .parent = layout_box, .tab = settings_tab, .place = {86, 156, 60, 22}, .align = right},
    {.name = "Label18", .kind = label, .parent = layout_box, .tab = settings_tab, .place = {86, 136, 60, 20}, .text = "Rows", .align = centre},
    {.name = "sheet_outline", .kind = check_box, .parent = layout_box, .tab = settings_tab, .place = {78, 346, 100, 20}, .text = "Sheet Outline"},
    {.name = "row_col", .kind = popup_menu, .parent = layout_box, .tab = settings_tab, .place = {148, 376, 80, 18}, .text = "Column\rRow"},
    {.name = "head", .kind = check_box, .parent = layout_box, .tab = settings_tab, .place = {78, 376, 65, 20}, .text = "Rotate"},
    {.name = "centre_page", .kind = check_box, .parent = layout_box, .tab = settings_tab, .place = {78, 326, 110, 20}, .text = "Centre Page"},
    {.name = "cut_stack", .kind = check_box, .parent = layout_box, .tab = settings_tab, .place = {78, 306, 100, 20}, .text = "Cut && Stack"},
    {.name = "margin_label5", .kind = label, .parent = layout_box, .tab = settings_tab, .place = {175, 236, 80, 20}, .text = "Top Margin", .align = centre},
    {.name = "unit_label", .index = 6, .kind = label, .parent = layout_box, .tab = settings_tab, .place = {148, 256, 32, 20}, .text = "mm", .align = centre},
    {.name = "left_margin", .kind = text_field, .parent = layout_box, .tab = settings_tab, .place = {86, 256, 60, 22}, .text = "0", .align = right},
    {.name = "top_margin", .kind = text_field, .parent = layout_box, .tab = settings_tab, .place = {183, 256, 60, 22}, .text = "0", .align = right},
    {.name = "unit_label", .index = 7, .kind = label, .parent = layout_box, .tab = settings_tab, .place = {222, 274, 32, 20}, .text = "mm", .flags = hidden},
    {.name = "margin_label4", .kind = label, .parent = layout_box, .tab = settings_tab, .place = {78, 236, 78, 20}, .text = "Left Margin", .align = centre},
    {.name = "auto_fit", .kind = check_box, .parent = layout_box, .tab = settings_tab, .place = {251, 156, 84, 20}, .text = "Auto Fit"},
    {.name = "Label38", .kind = label, .parent = layout_box, .tab = settings_tab, .place = {156, 111, 44, 20}, .text = "Pages"},
    {.name = "fit_page", .kind = text_field, .parent = layout_box, .tab = settings_tab, .place = {122, 111, 31, 22}},
    {.name = "Label37", .kind = label, .parent = layout_box, .tab = settings_tab, .place = {86, 111, 32, 20}, .text = "Fit in", .align = right},
    {.name = "centre_image", .kind = check_box, .parent = layout_box, .tab = settings_tab, .place = {251, 256, 110, 20}, .text = "Centre Image"},
    {.name = "repeat_pages", .kind = check_box, .parent = layout_box, .tab = settings_tab, .place = {227, 111, 112, 20}, .text = "Repeat Pages"},
    {.name = "Label48", .kind = label, .parent = layout_box, .tab = settings_tab, .place = {196, 306, 88, 20}, .text = "Border Color", .align = right},
    {.name = "border_color", .kind = text_field, .parent = layout_box, .tab = settings_tab, .place = {289, 306, 80, 22}, .text = "0 0 0 1"},
    {.name = "Label49", .kind = label, .parent = layout_box, .tab = settings_tab, .place = {196, 328, 88, 20}, .text = "Margin", .align = right},
    {.name = "border_margin", .kind = measure, .parent = layout_box, .tab = settings_tab, .place = {289, 328, 46, 22}, .text = "0", .align = right},

    // Group 5: the foot of LAYOUT, PAGE DESCRIPTION, the job options of GENERATE PDF.
    {.name = "unit_label", .index = 13, .kind = label, .parent = layout_box, .tab = settings_tab, .place = {339, 328, 32, 20}, .text = "mm", .align = centre},
    {.name = "Label50", .kind = label, .parent = layout_box, .tab = settings_tab, .place = {196, 350, 88, 20}, .text = "Stroke", .align = right},
    {.name = "shadow", .kind = check_box, .parent = layout_box, .tab = settings_tab, .place = {289, 378, 77, 20}, .text = "Shadow"},
    {.name = "unit_label", .index = 14, .kind = label, .parent = layout_box, .tab = settings_tab, .place = {339, 350, 32, 20}, .text = "mm", .align = centre},
    {.name = "border_stroke", .kind = measure, .parent = layout_box, .tab = settings_tab, .place = {289, 350, 46, 22}, .text = "0", .align = right},
    {.name = "GroupBox3", .kind = group_box, .parent = panel, .tab = settings_tab, .place = {402, 324, 427, 113}, .text = "PAGE DESCRIPTION"},
    {.name = "font_size", .kind = text_field, .parent = description_box, .tab = settings_tab, .place = {714, 377, 37, 22}, .text = "10", .align = right},
    {.name = "font_type", .kind = popup_menu, .parent = description_box, .tab = settings_tab, .place = {585, 377, 87, 20}},
    {.name = "font_name", .kind = popup_menu, .parent = description_box, .tab = settings_tab, .place = {406, 377, 170, 20}},
    {.name = "PushButton20", .kind = push_button, .parent = description_box, .tab = settings_tab, .place = {406, 348, 60, 20}, .text = "Edit", .flags = bold},
    {.name = "margin_label", .kind = label, .parent = description_box, .tab = settings_tab, .place = {405, 406, 86, 20}, .text = "Desc. Margin", .align = right},
    {.name = "unit_label", .index = 3, .kind = label, .parent = description_box, .tab = settings_tab, .place = {549, 406, 32, 20}, .text = "mm"},
    {.name = "desc_margin", .kind = text_field, .parent = description_box, .tab = settings_tab, .place = {495, 406, 51, 22}, .text = "0", .align = right},
    {.name = "desc_loc", .kind = popup_menu, .parent = description_box, .tab = settings_tab, .place = {590, 406, 161, 20},
     .text = "At Bottom\rAt Top\rAt Top && Bottom\rIn Binding Margin"},
    {.name = "margin_label1", .kind = label, .parent = description_box, .tab = settings_tab, .place = {672, 378, 38, 20}, .text = "Size", .align = right},
    {.name = "PushButton21", .kind = push_button, .parent = description_box, .tab = settings_tab, .place = {477, 348, 60, 20}, .text = "Clear", .flags = bold},
    {.name = "desc", .kind = text_field, .parent = description_box, .tab = settings_tab, .place = {549, 348, 202, 22}, .flags = hidden},
    {.name = "cut_marks", .kind = check_box, .parent = panel, .tab = generate_tab, .place = {657, 434, 88, 20}, .text = "Cut Marks", .value = 1},
    {.name = "top_down", .kind = check_box, .parent = panel, .tab = generate_tab, .place = {657, 474, 100, 20}, .text = "Top Down"},
    {.name = "empty", .kind = check_box, .parent = panel, .tab = generate_tab, .place = {657, 454, 100, 20}, .text = "Empty Blanks"},
    {.name = "running", .kind = check_box, .parent = panel, .tab = generate_tab, .place = {657, 494, 114, 20}, .text = "Running Page"},
    {.name = "save_split", .kind = check_box, .parent = panel, .tab = generate_tab, .place = {531, 347, 136, 20}, .text = "Save Split Images"},
    {.name = "auto_rotate", .kind = check_box, .parent = panel, .tab = generate_tab, .place = {685, 143, 98, 20}, .text = "Auto Rotate"},
    {.name = "even_start", .kind = check_box, .parent = panel, .tab = generate_tab, .place = {688, 272, 87, 20}, .text = "Even Start"},
    {.name = "edit_button", .kind = bevel_button, .parent = panel, .tab = generate_tab, .place = {149, 275, 59, 20}, .text = "EDIT", .flags = no_focus},
    {.name = "Canvas1", .kind = canvas, .parent = panel, .tab = generate_tab, .place = {780, 54, 50, 50}, .flags = no_focus},
    {.name = "margin_label2", .kind = label, .parent = panel, .tab = generate_tab, .place = {221, 143, 98, 20}, .text = "Binding Margin"},
    {.name = "bind_margin", .kind = text_field, .parent = panel, .tab = generate_tab, .place = {318, 143, 50, 22}, .text = "0", .align = right},
    {.name = "unit_label", .index = 4, .kind = label, .parent = panel, .tab = generate_tab, .place = {373, 143, 32, 20}, .text = "mm"},
    {.name = "margin_label3", .kind = label, .parent = panel, .tab = generate_tab, .place = {221, 169, 98, 20}, .text = "Extend Image"},

    // Group 6: the image list, the output folders, the job's timer and threads.
    {.name = "extend_image", .kind = text_field, .parent = panel, .tab = generate_tab, .place = {318, 169, 50, 22}, .text = "0", .align = right},
    {.name = "unit_label", .index = 5, .kind = label, .parent = panel, .tab = generate_tab, .place = {373, 169, 32, 20}, .text = "mm"},
    {.name = "duplex", .kind = check_box, .parent = panel, .tab = generate_tab, .place = {657, 414, 68, 20}, .text = "Duplex", .value = 1},
    {.name = "one_side", .kind = check_box, .parent = panel, .tab = generate_tab, .place = {737, 414, 83, 20}, .text = "One Side", .flags = disabled},
    {.name = "centre_mark", .kind = check_box, .parent = panel, .tab = generate_tab, .place = {746, 434, 100, 20}, .text = "Centre Mark"},
    {.name = "PushButton23", .kind = push_button, .parent = panel, .tab = generate_tab, .place = {565, 520, 80, 20}, .text = "CANCEL"},
    {.name = "output", .index = 0, .kind = radio_button, .parent = panel, .tab = settings_tab, .place = {66, 443, 117, 20}, .text = "Default Folder"},
    {.name = "output", .index = 2, .kind = radio_button, .parent = panel, .tab = settings_tab, .place = {283, 444, 121, 20}, .text = "Custom Folder"},
    {.name = "output_folder_name", .kind = text_field, .parent = panel, .tab = settings_tab, .place = {66, 467, 331, 22}, .flags = read_only},
    {.name = "output", .index = 1, .kind = radio_button, .parent = panel, .tab = settings_tab, .place = {192, 443, 80, 20}, .text = "Desktop"},
    {.name = "update_frequency", .kind = popup_menu, .parent = panel, .tab = generate_tab, .place = {372, 519, 80, 20}, .text = "HIGH\rLOW"},
    {.name = "Label45", .kind = label, .parent = panel, .tab = generate_tab, .place = {244, 519, 124, 20}, .text = "Update Frequency", .align = centre},
    {.name = "print_folder_name", .kind = text_field, .parent = panel, .tab = settings_tab, .place = {66, 517, 331, 22}, .flags = read_only},
    {.name = "Label46", .kind = label, .parent = panel, .tab = settings_tab, .place = {66, 494, 135, 20}, .text = "Copy to Print Folder"},
    {.name = "file_list", .kind = list_box, .parent = panel, .tab = generate_tab, .place = {221, 201, 457, 141},
     .text = image_list_headings, .flags = ruled_cells, .column_widths = image_list_widths, .columns = image_list_columns},
    {.name = "Label47", .kind = label, .parent = panel, .tab = settings_tab, .place = {416, 458, 100, 20}, .text = "Template Name"},
    {.name = "opa_cnc", .index = 4, .kind = radio_button, .parent = panel, .tab = marks_tab, .place = {371, 116, 85, 20}, .text = "SQUARE"},
    {.name = "thread_timer", .kind = timer, .parent = window, .tab = 0, .place = {}},
    {.name = "zaduv_hor", .kind = thread, .parent = window, .tab = 0, .place = {}},
    {.name = "zaduv_ver", .kind = thread, .parent = window, .tab = 0, .place = {}},
};

}  // namespace

// The only way to the table from outside, since the unnamed namespace keeps records private to
// this source file. The span takes its length from the array, so adding or removing a record needs
// no count to be updated. Nothing is copied: the span points at the array itself, which lives
// until the program ends, so a caller may keep the span or pointers into it. The elements are
// const; state that changes while the window is open, such as a field becoming enabled, has to be
// held elsewhere.
std::span<const layout_record> image_pdf_layout() { return records; }

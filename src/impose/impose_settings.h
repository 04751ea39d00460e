#pragma once
// What an imposition job reads from the "IMPOSE" window, taken once when the job starts.
// Lengths are PDF points as Module1::points gives them for the typed text (rounded to 0.01,
// sign dropped) unless a field says it keeps its sign.
#include <QString>
#include <optional>
#include <vector>

// A gutter field ("Gutter X" / "Y"): one length, or a comma list with one length per gap.
struct gutter_field {
    std::vector<double> pieces_pt;  // the typed pieces in order; an empty piece is 0
    bool listed = false;            // the text holds a ","
    // The single gutter: the number before the first comma, 0 for an empty field.
    double single_pt() const { return pieces_pt.empty() ? 0 : pieces_pt.front(); }
};

// A scale field: read as a percentage while "%" is ticked, else as a length.
struct scale_field {
    double number = 0;     // the number as typed
    double length_pt = 0;  // the same text read as a length
};

enum class rotation_choice {
    none,         // the box unticked
    auto_rotate,  // ticked, captioned "Auto Rotate": pages turned a quarter when more fit so
    rotate,       // ticked, captioned "Rotate": every page turned a quarter
};

enum class repeat_mode { repeat_off, repeat_on, page_wise, column_wise, row_wise };

enum class description_place { bottom_right = 0, right_bottom = 1 };

struct impose_settings {
    // Sheet and print area.
    double sheet_width_pt = 0, sheet_height_pt = 0;
    double print_width_pt = 0, print_height_pt = 0;
    double size_tol_pt = 1.0;  // allowed between page sizes, and added to the print area

    // Cut marks: trim lines `bleed_pt` inside each page's edges as the input holds it, scaled
    // with the page where it is placed.
    bool cut_marks = true;
    double bleed_pt = 0;
    double cut_mark_length_pt = 0;
    double cut_mark_offset_pt = 0;                       // keeps its sign: negative starts the marks inside the cell
    QString cut_mark_color = QStringLiteral("0 0 0 1");  // CMYK text
    bool inner = false;                                  // marks on every side of every cell
    double fold_h = 0, fold_v = 0;                       // fold lines across the page's width / height
    double spine_pt = 0;                                 // keeps its sign: only a width above 0 gives spine marks

    // Grid.
    gutter_field xg, yg;
    std::optional<double> columns, rows;  // empty: as many as fit
    rotation_choice auto_rotate = rotation_choice::auto_rotate;
    bool fit_to_page = false;
    bool fit_page = false;  // "Fit to" `no_pg` sheets
    double no_pg = 0;
    std::optional<scale_field> scale_x, scale_y;
    bool percent = false;
    std::optional<double> left_margin_pt, bottom_margin_pt;  // empty: centred
    bool centre_page = false;
    bool equal_margins = false;

    // Order and sides.
    bool duplex = true;
    repeat_mode repeat = repeat_mode::repeat_off;
    bool cut_stack = false;
    bool top_down = false;
    bool flip_back = false;
    bool rotate_alternate = false;
    bool place_template = true;

    // Sheet marks.
    bool sheet_centre = false;
    bool opa = false;
    double opa_radius_pt = 0;  // Module1::points of half the typed diameter
    double s_margin_pt = 0, t_margin_pt = 0, w_margin_pt = 0;

    // Job description.
    QString job_desc = QStringLiteral("[filename]     Page : [page]");
    double job_desc_size = 10;
    description_place job_location = description_place::bottom_right;
    QString font_name = QStringLiteral("Helvetica");  // Module1::default_font when the program has one
};

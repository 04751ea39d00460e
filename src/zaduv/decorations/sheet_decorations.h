#pragma once
// The decorations of an album sheet, drawn on the current page of a pdf_engine: the page and
// sheet descriptions with their variables and colour tokens, the default-page texts with their
// Code 128 barcodes and QR codes, crop marks, borders and registration marks.
//
// The sheet writers call them with the origin at the cell's (or the face's) lower-left corner,
// after selecting device CMYK and, for crop marks and borders, setting the stroke colour. The
// decorations never restore the colours, line widths or fonts they set.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "pdf/pdf_engine.h"

struct zint_symbol;
struct zint_vector_rect;

// The job's settings the decorations read, copied from the job snapshot when the job starts.
// Lengths are in the user's unit unless the name says points.
struct decoration_settings {
    QString unit;  // the user's unit, "mm", "in" or "cm" (Module1::pref_unit)

    // Descriptions: m_desc holds nine texts joined by "^": bottom (or binding margin) left,
    // centre, right; top left, centre, right; sheet left, centre, right.
    QString m_desc;
    QString m_desc_loc;  // "At Bottom", "At Top", "At Top & Bottom" or "In Binding Margin"
    QString m_hor_ver;   // "Hor" selects the horizontal page texts, anything else the vertical ones
    QString m_font_name, m_font_type;  // family; "Normal", "Bold", "Italic" or "BoldItalic"
    double m_font_size = 0;            // points
    QString default_font;              // Module1::default_font: sheet texts and barcode text

    // Description variables that stay the same for the whole job.
    QString m_co_name;
    QStringList m_v2, m_v3, m_v6;  // PAGE INFO "Substrate", "Lamination", "Remarks", one entry per row
    bool m_trans = false;          // the PAGE INFO table starts with the transparent sheet's row
    bool m_running = false;        // "Running Page"
    QString m_select_pages_actual;  // the page selection as typed
    int total_pages = 0;

    // Default-page texts: six fields joined by "^" (bottom left, centre, right; top left,
    // centre, right), lines separated by "|"; sizes in points, also the line spacing.
    QString m_dp_textf, m_dp_textb;
    double m_dp_sizef = 0, m_dp_sizeb = 0;
    double m_bc_w = 0, m_bc_h = 0;  // Code 128 bars' width and height
    double m_bc_s = 0;              // QR code side

    // Crop marks and borders.
    bool m_centre_mark = false;
    double m_border_margin = 0, m_border_stroke = 0;
    bool m_shadow = false;

    // Registration marks.
    int opa_mark = 0;  // 0 none, 1 circle, 2 L-mark, 3 plus mark, 4 square
    int lr = 0;        // 0 left and right, 1 left only, 2 right only
    int tb = 0;        // 0 top and bottom, 1 top only, 2 bottom only
    double m_opa_dia = 0, m_s_margin = 0, m_t_margin = 0, m_w_margin = 0;
};

// The size of the sheet face being decorated, as typed numbers in the user's unit: the sheet
// texts run along its width, the registration marks sit at its corners.
struct sheet_size {
    QString width, height;
    bool operator==(const sheet_size&) const = default;
};

// The writer's working state for the cell or face being decorated. Lengths in the user's unit.
struct decoration_state {
    // The page cell: album page plus binding margin across (horizontal albums), plus the
    // description strips up; strips that the description location has none of are 0.
    double ps_w = 0, ps_h = 0, bm = 0, dm = 0, tdm = 0;

    int c_page = 0;           // the album page shown
    int r_page = 0;           // its running number (the horizontal writer: the face from 1)
    int pdf_pages_count = 0;  // entries of the group's page list, fillers included
    int ip = 0;               // the face, from 0
    int ipage_count = 0;      // faces of the output group
    QString c_file;           // the current image's file name with its extension
    QString zaduv, order, customer;  // album name, order number, customer
    QString date;             // today as Module1::current_date_string gives it
};

// One description part or default-page line expanded: the runs to draw in order (element 0 the
// start colour black; colour runs "[cmy]c m y k" or "[rgb]r g b"; every other run text) and the
// plain text, which is the text runs joined.
struct expanded_text {
    QStringList string_parts;
    QString actual_string;
};

// Fills the variables and colour tokens of one part; colours in CMYK when `cmyk`, else in RGB.
expanded_text get_text(const QString& part, const decoration_settings& settings, const decoration_state& state,
                       bool cmyk);

// The style value the engine's set_font takes for "Normal", "Bold", "Italic" or "BoldItalic";
// 0 for any other name.
std::uint32_t font_style_value(const QString& m_font_type);

// Zint's symbology numbers the default-page texts use.
inline constexpr int code_128_symbology = 20;
inline constexpr int qr_code_symbology = 58;

// The texts of one description place, left-, centre- and right-aligned, along their band: a
// left text starts at `start`, a right one ends at `end`, a centred one is centred on `centre`;
// a missing width is a text that is not drawn. Texts keep those places while they stay `gap`
// apart; else the centred one moves off the centre into the room between the other two, and
// when the band is too short for all of them with their gaps, all are drawn smaller by `scale`.
struct band_layout {
    std::array<double, 3> starts{};
    double scale = 1;
};
band_layout lay_out_band(double start, double centre, double end, const std::array<std::optional<double>, 3>& widths,
                         double gap);

class sheet_decorations {
public:
    sheet_decorations(pdf_engine& engine, const decoration_settings& settings, sheet_size sheet);

    const sheet_size& sheet() const { return sheet_; }

    // Descriptions of a page (side "o" or "e") or of a sheet face (side "s").
    void write_desc(double x, double y, const QString& side, const decoration_state& state);
    // One text. align "L", "C" or "R"; side "o", "e" or "s"; place "b" bottom, "t" top,
    // "m" binding margin, "s" sheet.
    void write_desc_text(double x, double y, const QString& align, const QString& side, const QString& place,
                         const decoration_state& state);
    void write_desc_text_ver(double x, double y, const QString& align, const QString& side, const QString& place,
                             const decoration_state& state);

    // Default-page text blocks on the album page of side "o" or "e"; kind "f" for the front text,
    // anything else for the back text; position "b" bottom or "t" top.
    void write_default(double x, double y, const QString& side, const QString& kind, const decoration_state& state);
    void write_default_text(double x, double y, const QString& align, const QString& side, const QString& kind,
                            const QString& position, const decoration_state& state);
    // A Code 128 barcode or QR code of `content` as filled rectangles on a white ground that holds
    // its quiet zone, in the box the settings give, placed by align within the cell of `state`.
    void write_var_barcode(int symbology, const QString& content, const QString& align,
                           const decoration_state& state);

    // Crop ticks of length tick_pt round the cell at (x, y), for horizontal and vertical albums;
    // stroked 0.5 point wide in the caller's stroke colour.
    void draw_crop_marks(double x, double y, const QString& side, double tick_pt, const decoration_state& state);
    void draw_crop_marks_ver(double x, double y, const QString& side, double tick_pt, const decoration_state& state);
    // The cell's frame, or its shadow lines, in the caller's stroke colour.
    void draw_border(double x, double y, const QString& side, const decoration_state& state);

    // The registration marks at the chosen corners of the sheet face, in its own coordinates.
    void draw_reg_marks();

private:
    struct corner {
        bool left, bottom;
    };
    struct band {
        double start, centre, end;
    };
    double points(double length) const;  // P(v): the user's unit to points, two decimals, no sign
    void set_desc_font(const QString& side, double scale);
    QString desc_field(const QString& align, const QString& place) const;
    expanded_text expand(const QString& part, const decoration_state& state);
    std::optional<band> desc_band(double x, double y, const QString& side, const QString& place, bool vertical,
                                  const decoration_state& state) const;
    double strip_room(const QString& place, const decoration_state& state) const;
    double desc_cross(double x, double y, const QString& side, const QString& place, bool vertical,
                      const decoration_state& state);
    void write_band(double x, double y, const QString& side, const QString& place, bool vertical,
                    const decoration_state& state, const std::array<bool, 3>& aligns);
    // A rectangle on the page, in points.
    struct area {
        double left, bottom, right, top;
        bool meets(const area& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
    };
    area album_page_area(double x, double y, const QString& side, const decoration_state& state) const;
    // A code encoded and placed: its box, the text zone under a Code 128 and the light margins
    // that its white ground reaches beyond them.
    struct encoded_symbol {
        std::shared_ptr<zint_symbol> symbol;
        bool qr = false;
        double x0 = 0, base = 0, bw = 0, bh = 0, text_zone = 0, quiet_x = 0, quiet_y = 0;
        area ground() const;
    };
    // A line of a default-page block: a code, or a text with the box its glyphs take.
    struct block_line {
        std::optional<encoded_symbol> code;
        expanded_text text;
        area box{};
    };
    std::optional<encoded_symbol> encode_symbol(int symbology, const QString& content, const QString& align,
                                                const decoration_state& state);
    void draw_symbol(const encoded_symbol& symbol);
    // `floor`: the top of the cell's bottom description strip.
    static void clear_code_grounds(std::vector<block_line>& lines, double floor);
    bool is_colour_run(const QString& run);
    void draw_runs_upright(const QStringList& runs, double x0, double y0);
    void draw_runs_turned(const QStringList& runs, double x0, double y0);
    void draw_symbol_rects(const std::vector<const zint_vector_rect*>& rects, double symbol_width, bool qr, double x0,
                           double base, double bw, double bh);
    // A straight line added to the path, stroked with the others.
    void path_line(double x1, double y1, double x2, double y2);
    void stroke_crop_marks();
    std::vector<corner> marked_corners() const;

    pdf_engine& engine_;
    decoration_settings settings_;
    sheet_size sheet_;
};

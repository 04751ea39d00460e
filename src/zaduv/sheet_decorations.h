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
#include <cstdint>
#include <optional>
#include <vector>

#include "pdf/pdf_engine.h"
#include "zaduv/album_decorations.h"
#include "zaduv/album_job_settings.h"

struct zint_vector_rect;

// One description part or default-page line expanded: the runs to draw in order (element 0 the
// start colour black; colour runs "[cmy]c m y k" or "[rgb]r g b"; every other run text) and the
// plain text, which is the text runs joined.
struct expanded_text {
    QStringList string_parts;
    QString actual_string;
};

// Fills the variables and colour tokens of one part from the job, the writer's state and the
// date text ("dd-MM-yyyy"); colours in CMYK when `cmyk`, else in RGB.
expanded_text get_text(const QString& part, const album_job_settings& settings, const album_decoration_state& state,
                       const QString& date, bool cmyk);

// The style value the engine's set_font takes for "Normal", "Bold", "Italic" or "BoldItalic";
// 0 for any other name.
std::uint32_t font_style_value(const QString& m_font_type);

// Zint's symbology numbers the default-page texts use.
inline constexpr int code_128_symbology = 20;
inline constexpr int qr_code_symbology = 58;

// Reads the job's settings (kept by reference: they outlive the job's writer) and the writer's
// state given with each call. The date the texts show is the day the decorations were made.
class sheet_decorations final : public album_decorations {
public:
    sheet_decorations(pdf_engine& engine, const album_job_settings& settings);

    // Descriptions of a page (side "o" or "e") or of a sheet face (side "s").
    void write_desc(double x, double y, const QString& side, const album_decoration_state& state) override;
    // One text. align "L", "C" or "R"; side "o", "e" or "s"; place "b" bottom, "t" top,
    // "m" binding margin, "s" sheet.
    void write_desc_text(double x, double y, const QString& align, const QString& side, const QString& place,
                         const album_decoration_state& state);
    void write_desc_text_ver(double x, double y, const QString& align, const QString& side, const QString& place,
                             const album_decoration_state& state);

    // Default-page text blocks; kind "f" for the front text, anything else for the back text;
    // position "b" bottom or "t" top.
    void write_default(double x, double y, const QString& side, const QString& kind,
                       const album_decoration_state& state) override;
    void write_default_text(double x, double y, const QString& align, const QString& side, const QString& kind,
                            const QString& position, const album_decoration_state& state);
    // A Code 128 barcode or QR code of `content` as filled rectangles on a white ground, in the
    // box the settings give, placed by align within the cell of `state`.
    void write_var_barcode(int symbology, const QString& content, const QString& align,
                           const album_decoration_state& state);

    // Crop ticks of length tick_pt round the cell at (x, y), for horizontal and vertical albums;
    // stroked 0.5 point wide in the caller's stroke colour.
    void draw_crop_marks(double x, double y, const QString& side, double tick_pt,
                         const album_decoration_state& state) override;
    void draw_crop_marks_ver(double x, double y, const QString& side, double tick_pt,
                             const album_decoration_state& state) override;
    // The cell's frame, or its shadow lines, in the caller's stroke colour.
    void draw_border(double x, double y, const QString& side, const album_decoration_state& state) override;

    // The registration marks at the chosen corners of the sheet face, in its own coordinates.
    void draw_reg_marks(const album_decoration_state& state) override;

private:
    struct corner {
        bool left, bottom;
    };
    // A description text ready to place: its runs and the measures the place tables use.
    struct measured_text {
        expanded_text expanded;
        double ascent, descent, width;
        int index;  // 0, 1, 2 for "L", "C", "R"
        bool odd;   // side "o"
        double pw, ph, b;  // the cell's width, height and binding margin in points
    };
    double points(double length) const;  // P(v): the user's unit to points, two decimals, no sign
    void set_desc_font(const QString& side);
    QString desc_field(const QString& align, const QString& place) const;
    expanded_text expand(const QString& part, const album_decoration_state& state);
    std::optional<measured_text> measure_desc_text(const QString& text, const QString& align, const QString& side,
                                                   const album_decoration_state& state);
    bool is_colour_run(const QString& run);
    void draw_runs_upright(const QStringList& runs, double x0, double y0);
    void draw_runs_turned(const QStringList& runs, double x0, double y0);
    void draw_symbol_rects(const std::vector<const zint_vector_rect*>& rects, double symbol_width, bool qr, double x0,
                           double base, double bw, double bh);
    void stroke_crop_marks();
    std::vector<corner> marked_corners() const;

    pdf_engine& engine_;
    const album_job_settings& settings_;
    const album_job_snapshot& s_;
    const QString date_;
};

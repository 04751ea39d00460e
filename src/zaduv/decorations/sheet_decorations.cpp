#include "zaduv/decorations/sheet_decorations.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "shared/module1.h"
#include "zaduv/model/album_cell_placement.h"

namespace {

// DynaPDF's Unicode code page, and the one the barcode text is set in; the engine takes UTF-8 either way.
constexpr int unicode_code_page = 39;
constexpr int barcode_text_code_page = 2;
// Regular weight: the sheet-face texts, whatever font the page texts use.
constexpr std::uint32_t sheet_text_style = 419430400;
constexpr double sheet_text_size = 10;
constexpr std::uint32_t barcode_text_style = 1280;
constexpr int fill = 3;
constexpr int stroke = 4;

const std::vector<double> cmyk_black{0, 0, 0, 1};
const std::vector<double> cmyk_white{0, 0, 0, 0};

bool same_text(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Millimetres as Module1::mm gives them, read back: the insets of texts, barcodes and marks.
double mm_points(double millimetres) { return Module1::val(Module1::mm(millimetres)); }

// 0, 1, 2 for "L", "C", "R"; -1 for anything else.
int align_index(const QString& align) {
    if (same_text(align, "L")) return 0;
    if (same_text(align, "C")) return 1;
    if (same_text(align, "R")) return 2;
    return -1;
}

// Field n (from 1) of a "^"-separated text; empty when missing.
QString field(const QString& text, int n) { return text.section(QLatin1Char('^'), n - 1, n - 1); }

QString value_at(const QStringList& column, int row) { return row >= 0 && row < column.size() ? column[row] : QString(); }

struct colour_token {
    const char* token;
    const char* cmyk;
    const char* rgb;
};
constexpr colour_token colour_tokens[] = {
    {"[r]", "0 1 1 0", "1 0 0"}, {"[g]", "1 0 1 0", "0 1 0"}, {"[b]", "1 1 0 0", "0 0 1"},
    {"[c]", "1 0 0 0", "0 1 1"}, {"[m]", "0 1 0 0", "1 0 1"}, {"[y]", "0 0 1 0", "1 1 0"},
    {"[k]", "0 0 0 1", "0 0 0"}, {"[w]", "0 0 0 0", "1 1 1"},
};

QString colour_run(const colour_token& colour, bool cmyk) {
    return cmyk ? QLatin1String("[cmy]") + QLatin1String(colour.cmyk) : QLatin1String("[rgb]") + QLatin1String(colour.rgb);
}

bool short_page_forms(const decoration_settings& settings) {
    return same_text(settings.m_select_pages_actual, "All") || !settings.m_running;
}

QString page_form(const decoration_settings& settings, const decoration_state& state) {
    const QString page = QString::number(state.c_page);
    if (short_page_forms(settings)) return page;
    return page + QLatin1String(" (") + QString::number(state.r_page) + QLatin1Char(')');
}

QString page_of_form(const decoration_settings& settings, const decoration_state& state) {
    const QString page_of = QString::number(state.c_page) + QLatin1String(" of ") + QString::number(settings.total_pages);
    if (short_page_forms(settings)) return page_of;
    return page_of + QLatin1String(" (") + QString::number(state.r_page) + QLatin1String(" of ") +
           QString::number(state.pdf_pages_count) + QLatin1Char(')');
}

// The value of a variable token (lower case), or nothing when the token is not a variable.
std::optional<QString> variable_value(const QString& token, const decoration_settings& settings,
                                      const decoration_state& state) {
    // The PAGE INFO table puts the transparent sheet's row before page 1's.
    const int page_row = settings.m_trans ? state.c_page : state.c_page - 1;
    if (token == QLatin1String("[co_name]")) return settings.m_co_name;
    if (token == QLatin1String("[album]")) return state.zaduv;
    if (token == QLatin1String("[order]")) return state.order;
    if (token == QLatin1String("[customer]")) return state.customer;
    if (token == QLatin1String("[substrate]")) return value_at(settings.m_v2, page_row);
    if (token == QLatin1String("[lamination]")) return value_at(settings.m_v3, page_row);
    if (token == QLatin1String("[remarks]")) return value_at(settings.m_v6, page_row);
    if (token == QLatin1String("[date]")) return state.date;
    if (token == QLatin1String("[page]")) return page_form(settings, state);
    if (token == QLatin1String("[pageof]")) return page_of_form(settings, state);
    if (token == QLatin1String("[pages]")) return QString::number(settings.total_pages);
    if (token == QLatin1String("[sheet]")) return QString::number(state.ip + 1);
    if (token == QLatin1String("[sheets]")) return QString::number(state.ipage_count);
    if (token == QLatin1String("[|]")) return QStringLiteral("|");
    return std::nullopt;
}

void add_text_run(expanded_text& result, const QString& text) {
    result.string_parts.append(text);
    result.actual_string += text;
}

// The token's runs: its colour, its value, or nothing for a bracket that is neither.
void add_token(expanded_text& result, const QString& token, const decoration_settings& settings,
               const decoration_state& state, bool cmyk) {
    for (const auto& colour : colour_tokens)
        if (token == QLatin1String(colour.token)) return result.string_parts.append(colour_run(colour, cmyk));
    // An image-less page has no file name to show, and no empty run stands in for it.
    if (token == QLatin1String("[filename]")) {
        if (!state.c_file.isEmpty()) add_text_run(result, state.c_file);
        return;
    }
    if (const auto value = variable_value(token, settings, state)) add_text_run(result, *value);
}

std::vector<double> run_numbers(const QString& run) {
    std::vector<double> numbers;
    for (const QString& item : run.mid(5).split(QLatin1Char(' '))) numbers.push_back(Module1::val(item));
    return numbers;
}

double number_of(const QString& text) { return Module1::val(text); }

struct zint_symbol_deleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

}  // namespace

expanded_text get_text(const QString& part, const decoration_settings& settings, const decoration_state& state,
                       bool cmyk) {
    expanded_text result;
    result.string_parts.append(cmyk ? QStringLiteral("[cmy]0 0 0 1") : QStringLiteral("[rgb]0 0 0"));
    QString rest = part;
    for (;;) {
        const qsizetype open = rest.indexOf(QLatin1Char('['));
        const qsizetype close = open < 0 ? -1 : rest.indexOf(QLatin1Char(']'), open);
        // A "[" that no "]" closes is plain text, like the rest of the part after it.
        if (close < 0) {
            add_text_run(result, rest);
            return result;
        }
        if (open > 0) add_text_run(result, rest.left(open));
        add_token(result, rest.mid(open, close - open + 1).toLower(), settings, state, cmyk);
        rest = rest.mid(close + 1);
    }
}

std::uint32_t font_style_value(const QString& m_font_type) {
    if (same_text(m_font_type, "Normal")) return 1280;
    if (same_text(m_font_type, "Bold")) return 734003200;
    if (same_text(m_font_type, "Italic")) return 1;
    if (same_text(m_font_type, "BoldItalic")) return 734003201;
    return 0;
}

sheet_decorations::sheet_decorations(pdf_engine& engine, const decoration_settings& settings, sheet_size sheet)
    : engine_(engine), settings_(settings), sheet_(std::move(sheet)) {}

double sheet_decorations::points(double length) const { return album_points(length, settings_.unit); }

band_layout lay_out_band(double start, double centre, double end, const std::array<std::optional<double>, 3>& widths,
                         double gap) {
    double total = 0;
    int present = 0;
    for (const auto& width : widths)
        if (width) total += *width, ++present;
    const double gaps = present > 1 ? gap * (present - 1) : 0;
    band_layout layout;
    if (total > 0 && total + gaps > end - start) layout.scale = std::max(0.0, end - start - gaps) / total;
    const auto width = [&](int i) { return widths[i].value_or(0) * layout.scale; };
    layout.starts = {start, centre - width(1) / 2, end - width(2)};
    if (!widths[1]) return layout;
    // The centred text gives way to the two held at the band's ends.
    const double lowest = widths[0] ? start + width(0) + gap : start;
    const double highest = widths[2] ? layout.starts[2] - gap - width(1) : end - width(1);
    layout.starts[1] = std::max(lowest, std::min(layout.starts[1], highest));
    return layout;
}

void sheet_decorations::write_desc(double x, double y, const QString& side, const decoration_state& state) {
    const auto write_place = [&](const char* place) {
        const bool vertical = !same_text(side, "s") && !same_text(settings_.m_hor_ver, "Hor");
        write_band(x, y, side, QLatin1String(place), vertical, state, {true, true, true});
    };
    if (same_text(side, "s")) return write_place("s");
    const QString& location = settings_.m_desc_loc;
    if (same_text(location, "At Bottom") || same_text(location, "At Top & Bottom")) write_place("b");
    if (same_text(location, "At Top") || same_text(location, "At Top & Bottom")) write_place("t");
    if (same_text(location, "In Binding Margin")) write_place("m");
}

// Step 1 of every text: the sheet texts have a fixed font, the page texts the job's; a text
// drawn smaller to fit its band takes its font at the smaller size.
void sheet_decorations::set_desc_font(const QString& side, double scale) {
    if (same_text(side, "s"))
        engine_.set_font(settings_.default_font.toStdString(), sheet_text_style, sheet_text_size * scale, true,
                         unicode_code_page);
    else
        engine_.set_font(settings_.m_font_name.toStdString(), font_style_value(settings_.m_font_type),
                         settings_.m_font_size * scale, true, unicode_code_page);
}

QString sheet_decorations::desc_field(const QString& align, const QString& place) const {
    const int index = align_index(align);
    if (index < 0) return {};
    if (same_text(place, "b") || same_text(place, "m")) return field(settings_.m_desc, 1 + index);
    if (same_text(place, "t")) return field(settings_.m_desc, 4 + index);
    if (same_text(place, "s")) return field(settings_.m_desc, 7 + index);
    return {};
}

expanded_text sheet_decorations::expand(const QString& part, const decoration_state& state) {
    return get_text(part, settings_, state, engine_.get_color_space() == 1);
}

void sheet_decorations::write_desc_text(double x, double y, const QString& align, const QString& side,
                                        const QString& place, const decoration_state& state) {
    const int index = align_index(align);
    if (index < 0) return;
    std::array<bool, 3> aligns{};
    aligns[index] = true;
    write_band(x, y, side, place, false, state, aligns);
}

void sheet_decorations::write_desc_text_ver(double x, double y, const QString& align, const QString& side,
                                            const QString& place, const decoration_state& state) {
    // Vertical albums have no sheet place here: their sheet texts are the horizontal ones.
    const int index = align_index(align);
    if (index < 0 || same_text(place, "s")) return;
    std::array<bool, 3> aligns{};
    aligns[index] = true;
    write_band(x, y, side, place, true, state, aligns);
}

// Where along its edge a place's texts run: a left-aligned text starts at `start`, a right-aligned
// one ends at `end`, a centred one is centred on `centre`; nothing for an unknown place.
std::optional<sheet_decorations::band> sheet_decorations::desc_band(double x, double y, const QString& side,
                                                                    const QString& place, bool vertical,
                                                                    const decoration_state& state) const {
    const double pw = points(state.ps_w), ph = points(state.ps_h), b = points(state.bm);
    const bool odd = same_text(side, "o");
    if (same_text(place, "s")) {
        const double sheet_width = number_of(sheet_.width);
        return band{mm_points(5), points(sheet_width / 2), points(sheet_width) - mm_points(5)};
    }
    const bool across = same_text(place, "b") || same_text(place, "t");
    if (!across && !same_text(place, "m")) return std::nullopt;
    if (!vertical && across)
        return band{odd ? x + b + mm_points(2) : x + mm_points(2), points(state.ps_w / 2) + x,
                    odd ? pw + x - mm_points(2) : pw + x - b - mm_points(2)};
    if (!vertical) return band{mm_points(2) + y, points(state.ps_h / 2) + y, ph + y};  // no inset at the top end
    if (across)
        return band{odd ? mm_points(2) + y : b + y + mm_points(2), points(state.ps_h / 2) + y,
                    odd ? ph + y - b - mm_points(2) : ph + y - mm_points(2)};
    return band{points(state.dm) + x + mm_points(2), points(state.ps_w / 2) + x,
                pw + x - points(state.tdm) - mm_points(2)};
}

// The baseline's distance across the edge: the text's ascent and the depth of its descenders
// stay inside the strip, 1 mm clear of the photo and of the trim (2 mm for sheet texts).
double sheet_decorations::desc_cross(double x, double y, const QString& side, const QString& place, bool vertical,
                                     const decoration_state& state) {
    const double ascent = engine_.get_ascent();
    // The engine gives the descent as a distance below the baseline, that is below zero.
    const double depth = std::abs(engine_.get_descent());
    const double pw = points(state.ps_w), ph = points(state.ps_h);
    const double dm = points(state.dm), tdm = points(state.tdm), mm1 = mm_points(1);
    const bool odd = same_text(side, "o");
    if (same_text(place, "s")) return mm_points(2) + y + depth;
    if (!vertical) {
        if (same_text(place, "b")) return dm + y - mm1 - ascent;
        if (same_text(place, "t")) return ph + y - tdm + mm1 + depth;
        return odd ? mm1 + x + ascent : pw + x - mm1 - depth;
    }
    if (same_text(place, "b")) return dm + x - mm1 - depth;
    if (same_text(place, "t")) return pw + x - tdm + mm1 + ascent;
    return odd ? ph + y - mm1 - ascent : mm1 + y + depth;
}

// How thick the texts of a place may be: their strip, or the binding margin, less the 1 mm they
// keep off the photo or the trim; the sheet texts have the sheet's whole foot.
double sheet_decorations::strip_room(const QString& place, const decoration_state& state) const {
    if (same_text(place, "s")) return 0;
    const double strip = same_text(place, "b") ? state.dm : same_text(place, "t") ? state.tdm : state.bm;
    return points(strip) - mm_points(1);
}

// The chosen texts of one place measured together, so that none covers another, and drawn in
// the order left, centre, right.
void sheet_decorations::write_band(double x, double y, const QString& side, const QString& place, bool vertical,
                                   const decoration_state& state, const std::array<bool, 3>& aligns) {
    static const char* const align_names[] = {"L", "C", "R"};
    const std::optional<band> along = desc_band(x, y, side, place, vertical, state);
    if (!along) return;
    std::array<QString, 3> fields;
    for (int i = 0; i < 3; ++i)
        if (aligns[i]) fields[i] = desc_field(QLatin1String(align_names[i]), place);
    // A place without text takes no font: finding and reading one is most of an empty face's work.
    if (std::all_of(fields.begin(), fields.end(), [](const QString& text) { return text.isEmpty(); })) return;
    set_desc_font(side, 1);
    // A strip thinner than the font: the texts are drawn smaller, so that they stay inside it.
    const double room = strip_room(place, state);
    const double height = engine_.get_ascent() + std::abs(engine_.get_descent());
    const double across = room > 0 && height > room ? room / height : 1;
    if (across < 1) set_desc_font(side, across);
    const double cross = desc_cross(x, y, side, place, vertical, state);
    std::array<std::optional<expanded_text>, 3> texts;
    std::array<std::optional<double>, 3> widths;
    for (int i = 0; i < 3; ++i) {
        if (fields[i].isEmpty()) continue;
        texts[i] = expand(fields[i], state);
        widths[i] = engine_.get_text_width(texts[i]->actual_string.toStdString());
    }
    const band_layout layout = lay_out_band(along->start, along->centre, along->end, widths, mm_points(2));
    const bool turned = vertical ? !same_text(place, "m") : same_text(place, "m");
    for (int i = 0; i < 3; ++i) {
        if (!texts[i]) continue;
        if (layout.scale < 1) set_desc_font(side, across * layout.scale);
        if (turned)
            draw_runs_turned(texts[i]->string_parts, cross, layout.starts[i]);
        else
            draw_runs_upright(texts[i]->string_parts, layout.starts[i], cross);
    }
}

// A colour run sets the fill colour; a run that starts with "[" in no known form is skipped.
bool sheet_decorations::is_colour_run(const QString& run) {
    if (!run.startsWith(QLatin1Char('['))) return false;
    if (run.startsWith(QLatin1String("[rgb]")) || run.startsWith(QLatin1String("[cmy]")))
        engine_.set_fill_color(run_numbers(run));
    return true;
}

void sheet_decorations::draw_runs_upright(const QStringList& runs, double x0, double y0) {
    for (const QString& run : runs) {
        if (is_colour_run(run)) continue;
        const std::string text = run.toStdString();
        engine_.write_text(x0, y0, text);
        x0 += engine_.get_text_width(text);
    }
}

// Reading upwards along the cell's side; the restore also gives back the fill colour.
void sheet_decorations::draw_runs_turned(const QStringList& runs, double x0, double y0) {
    engine_.save_graphic_state();
    engine_.translate_coords(x0, y0);
    engine_.rotate_coords(90, 0, 0);
    draw_runs_upright(runs, 0, 0);
    engine_.restore_graphic_state();
}

void sheet_decorations::write_default(double x, double y, const QString& side, const QString& kind,
                                      const decoration_state& state) {
    static const char* const aligns[] = {"L", "C", "R"};
    const QString& location = settings_.m_desc_loc;
    if (same_text(location, "At Bottom") || same_text(location, "At Top & Bottom"))
        for (const char* align : aligns) write_default_text(x, y, QLatin1String(align), side, kind, QStringLiteral("b"), state);
    if (same_text(location, "At Top") || same_text(location, "At Top & Bottom"))
        for (const char* align : aligns) write_default_text(x, y, QLatin1String(align), side, kind, QStringLiteral("t"), state);
}

void sheet_decorations::write_default_text(double x, double y, const QString& align, const QString& side,
                                           const QString& kind, const QString& position,
                                           const decoration_state& state) {
    const bool front = same_text(kind, "f");
    const QString& text = front ? settings_.m_dp_textf : settings_.m_dp_textb;
    const double size = front ? settings_.m_dp_sizef : settings_.m_dp_sizeb;
    const auto block_font = [&] {
        engine_.set_font(settings_.m_font_name.toStdString(), font_style_value(settings_.m_font_type), size, true,
                         unicode_code_page);
    };
    block_font();
    const int index = align_index(align);
    const bool bottom = same_text(position, "b");
    if (index < 0 || !(bottom || same_text(position, "t"))) return;
    const QString block = field(text, (bottom ? 1 : 4) + index);
    if (block.isEmpty()) return;
    const double ascent = engine_.get_ascent();
    const double depth = std::abs(engine_.get_descent());
    const area page = album_page_area(x, y, side, state);
    const double y0 = bottom ? page.bottom + mm_points(10) : page.top - mm_points(10);
    const QStringList lines = block.split(QLatin1Char('|'));
    // The block grows upwards from its base line: the first line is the highest.
    double cy = (lines.size() - 1) * size + y0;
    std::vector<block_line> laid;
    for (const QString& line : lines) {
        const QString marker = line.left(4);
        if (same_text(marker, "[bc]") || same_text(marker, "[qr]")) {
            const int symbology = same_text(marker, "[bc]") ? code_128_symbology : qr_code_symbology;
            if (auto code = encode_symbol(symbology, expand(line.mid(4), state).actual_string, align, state))
                laid.push_back({.code = std::move(code)});
            continue;
        }
        block_line text_line{.text = expand(line, state)};
        const double width = engine_.get_text_width(text_line.text.actual_string.toStdString());
        const double cx[] = {page.left + mm_points(2), points(state.ps_w / 2) + x - width / 2,
                             page.right - mm_points(2) - width};
        text_line.box = {cx[index], cy - depth, cx[index] + width, cy + ascent};
        laid.push_back(text_line);
        cy -= size;
    }
    clear_code_grounds(laid, page.bottom);
    for (const block_line& line : laid) {
        if (line.code) {
            draw_symbol(*line.code);
            continue;
        }
        // A barcode's text leaves its own font active.
        block_font();
        draw_runs_upright(line.text.string_parts, line.box.left, line.box.bottom + depth);
    }
}

// The album page inside the cell at (x, y): the binding margin lies beside an "o" page's left
// edge and an "e" page's right edge in a horizontal album, above an "o" page and below an "e"
// page in a vertical one; the description strips lie below and above the page in a horizontal
// album, left and right of it in a vertical one.
sheet_decorations::area sheet_decorations::album_page_area(double x, double y, const QString& side,
                                                           const decoration_state& state) const {
    const bool odd = same_text(side, "o");
    const double pw = points(state.ps_w), ph = points(state.ps_h), b = points(state.bm);
    const double dm = points(state.dm), tdm = points(state.tdm);
    if (same_text(settings_.m_hor_ver, "Hor"))
        return {odd ? x + b : x, y + dm, odd ? x + pw : x + pw - b, y + ph - tdm};
    return {x + dm, odd ? y : y + b, x + pw - tdm, odd ? y + ph - b : y + ph};
}

// The lines of a block stay off the white ground of its codes, which holds their quiet zones:
// the lines written before the first code move up above the ground and the lines after it move
// down below it, each group as a whole, so that the block still reads in its order. Lines that
// would reach into the bottom description strip below the ground follow the others above it
// instead. A block's codes all stand at the one place of its alignment: their grounds are one.
void sheet_decorations::clear_code_grounds(std::vector<block_line>& lines, double floor) {
    std::optional<area> ground;
    for (const block_line& line : lines) {
        if (!line.code) continue;
        const area g = line.code->ground();
        ground = ground ? area{std::min(ground->left, g.left), std::min(ground->bottom, g.bottom),
                               std::max(ground->right, g.right), std::max(ground->top, g.top)}
                        : g;
    }
    if (!ground) return;
    // A text keeps 1 mm off the ground, so that it does not read as part of the code.
    const double gap = mm_points(1);
    ground = area{ground->left - gap, ground->bottom - gap, ground->right + gap, ground->top + gap};
    using line_it = std::vector<block_line>::iterator;
    const auto meets = [&](const block_line& l) { return !l.code && l.box.meets(*ground); };
    const auto extent = [](line_it from, line_it to) {
        double lowest = std::numeric_limits<double>::max(), highest = std::numeric_limits<double>::lowest();
        for (auto line = from; line != to; ++line)
            if (!line->code) lowest = std::min(lowest, line->box.bottom), highest = std::max(highest, line->box.top);
        return std::pair{lowest, highest};
    };
    const auto shift = [](line_it from, line_it to, double by) {
        for (auto line = from; line != to; ++line)
            if (!line->code) line->box.bottom += by, line->box.top += by;
    };
    auto after = std::find_if(lines.begin(), lines.end(), [](const block_line& l) { return l.code.has_value(); });
    if (std::any_of(after, lines.end(), meets)) {
        const auto [lowest, highest] = extent(after, lines.end());
        const double down = ground->bottom - highest;
        if (lowest + down >= floor)
            shift(after, lines.end(), down);
        else
            after = lines.end();
    }
    if (std::any_of(lines.begin(), after, meets)) shift(lines.begin(), after, ground->top - extent(lines.begin(), after).first);
}

void sheet_decorations::write_var_barcode(int symbology, const QString& content, const QString& align,
                                          const decoration_state& state) {
    if (const auto symbol = encode_symbol(symbology, content, align, state)) draw_symbol(*symbol);
}

sheet_decorations::area sheet_decorations::encoded_symbol::ground() const {
    return {x0 - quiet_x, base - text_zone - quiet_y, x0 + bw + quiet_x, base + bh + quiet_y};
}

std::optional<sheet_decorations::encoded_symbol> sheet_decorations::encode_symbol(int symbology, const QString& content,
                                                                                  const QString& align,
                                                                                  const decoration_state& state) {
    if (content.isEmpty()) return std::nullopt;
    const bool qr = symbology == qr_code_symbology;
    // "*" starts a new line of a QR code's text.
    const QByteArray data = (qr ? QString(content).replace(QLatin1Char('*'), QLatin1Char('\n')) : content).toUtf8();
    std::shared_ptr<zint_symbol> symbol(ZBarcode_Create(), zint_symbol_deleter());
    symbol->symbology = symbology;
    symbol->input_mode = UNICODE_MODE;
    if (ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                          static_cast<int>(data.size()), 0) >= ZINT_ERROR)
        return std::nullopt;  // a content the symbology cannot carry draws nothing
    encoded_symbol out{.symbol = symbol, .qr = qr};
    out.bw = qr ? points(settings_.m_bc_s) : points(settings_.m_bc_w);
    out.bh = qr ? out.bw : points(settings_.m_bc_h);
    out.text_zone = qr ? 0 : 10;
    out.base = mm_points(20);
    switch (align_index(align)) {
        case 0: out.x0 = mm_points(20); break;
        case 1: out.x0 = points(state.ps_w / 2) - out.bw / 2; break;
        case 2: out.x0 = points(state.ps_w) - mm_points(20) - out.bw; break;
        default: break;
    }
    // A reader finds the symbol by the light zone round it: ten modules beside a Code 128's bars,
    // four modules round a QR code; never less than 1 mm.
    const double module = symbol->width > 0 ? out.bw / symbol->width : 0;
    out.quiet_x = std::max(mm_points(1), (qr ? 4 : 10) * module);
    out.quiet_y = qr ? out.quiet_x : mm_points(1);
    return out;
}

void sheet_decorations::draw_symbol(const encoded_symbol& symbol) {
    const zint_vector& vector = *symbol.symbol->vector;
    const area ground = symbol.ground();
    engine_.set_fill_color(cmyk_white);
    engine_.rectangle(ground.left, ground.bottom, ground.right - ground.left, ground.top - ground.bottom, fill);
    pdf_ext_gstate opaque;
    opaque.fill_alpha = 1.0;
    opaque.stroke_alpha = 1.0;
    engine_.set_ext_gstate(engine_.create_ext_gstate(opaque));

    std::vector<const zint_vector_rect*> rects;
    for (const zint_vector_rect* rect = vector.rectangles; rect; rect = rect->next) rects.push_back(rect);
    if (!rects.empty()) draw_symbol_rects(rects, vector.width, symbol.qr, symbol.x0, symbol.base, symbol.bw, symbol.bh);

    QString text;
    for (const zint_vector_string* string = vector.strings; string; string = string->next)
        text += QString::fromUtf8(reinterpret_cast<const char*>(string->text), string->length);
    if (symbol.text_zone <= 0 || text.isEmpty()) return;
    engine_.set_fill_color(cmyk_black);
    engine_.set_font(settings_.default_font.toStdString(), barcode_text_style, symbol.text_zone, true,
                     barcode_text_code_page);
    const std::string utf8 = text.toStdString();
    engine_.write_text(symbol.x0 + symbol.bw / 2 - engine_.get_text_width(utf8) / 2, symbol.base - symbol.text_zone, utf8);
}

// Zint's bars or modules stretched to the box; each 0.1 point larger so neighbours close up.
void sheet_decorations::draw_symbol_rects(const std::vector<const zint_vector_rect*>& rects, double symbol_width,
                                          bool qr, double x0, double base, double bw, double bh) {
    const zint_vector_rect& first = *rects.front();
    const zint_vector_rect& last = *rects.back();
    // The bar height is that of the third bar from the end: Code 128's last bars all stand full height.
    const zint_vector_rect& full_bar = *rects[rects.size() >= 3 ? rects.size() - 3 : 0];
    const double sx = qr ? bw / symbol_width : bw / (last.x - first.x + last.width);
    const double sy = qr ? sx : bh / full_bar.height;
    // Zint counts y down from the symbol's top, the page up from its foot: each rectangle is
    // placed by its distance above the symbol's lowest edge, so a QR code is not printed
    // mirrored (Code 128 bars all start at the top and stand on the base line either way).
    double foot = 0;
    for (const zint_vector_rect* rect : rects) foot = std::max(foot, double(rect->y) + rect->height);
    engine_.set_fill_color(cmyk_black);
    for (const zint_vector_rect* rect : rects)
        engine_.rectangle(x0 + (rect->x - first.x) * sx, base + (foot - rect->y - rect->height) * sx,
                          rect->width * sx + 0.1, rect->height * sy + 0.1, fill);
}

void sheet_decorations::draw_crop_marks(double x, double y, const QString& side, double tick_pt,
                                        const decoration_state& state) {
    const double pw = points(state.ps_w), ph = points(state.ps_h), b = points(state.bm);
    const double d = points(state.dm), t = points(state.tdm), L = tick_pt;
    const bool odd = same_text(side, "o");
    const double binding_x = odd ? x + b : x + pw - b;
    const double cx = x + b + (pw - b) / 2;
    path_line(x, y, x, y - L);
    path_line(x, y, x - L, y);
    path_line(binding_x, y, binding_x, y - L);
    path_line(x + pw, y, x + pw, y - L);
    if (settings_.m_centre_mark) path_line(cx, y, cx, y - L);
    path_line(x + pw, y, x + pw + L, y);
    if (state.dm > 0) {
        path_line(x, y + d, x - L, y + d);
        path_line(x + pw, y + d, x + pw + L, y + d);
    }
    if (state.tdm > 0) {
        path_line(x, y + ph - t, x - L, y + ph - t);
        path_line(x + pw, y + ph - t, x + pw + L, y + ph - t);
    }
    path_line(x, y + ph, x, y + ph + L);
    path_line(x, y + ph, x - L, y + ph);
    path_line(binding_x, y + ph, binding_x, y + ph + L);
    path_line(x + pw, y + ph, x + pw, y + ph + L);
    if (settings_.m_centre_mark) path_line(cx, y + ph, cx, y + ph + L);
    path_line(x + pw, y + ph, x + pw + L, y + ph);
    stroke_crop_marks();
}

void sheet_decorations::draw_crop_marks_ver(double x, double y, const QString& side, double tick_pt,
                                            const decoration_state& state) {
    const double pw = points(state.ps_w), ph = points(state.ps_h), b = points(state.bm);
    const double d = points(state.dm), t = points(state.tdm), L = tick_pt;
    const double binding_y = same_text(side, "o") ? y + ph - b : y + b;
    path_line(x, y, x, y - L);
    path_line(x, y, x - L, y);
    if (state.dm > 0) {
        path_line(x + d, y, x + d, y - L);
        path_line(x + d, y + ph, x + d, y + ph + L);
    }
    if (state.tdm > 0) {
        path_line(x + pw - t, y, x + pw - t, y - L);
        path_line(x + pw - t, y + ph, x + pw - t, y + ph + L);
    }
    path_line(x + pw, y, x + pw, y - L);
    path_line(x + pw, y, x + pw + L, y);
    if (state.bm > 0) path_line(x, binding_y, x - L, binding_y);
    path_line(x, y + ph, x, y + ph + L);
    path_line(x, y + ph, x - L, y + ph);
    if (settings_.m_centre_mark) path_line(x, y + ph / 2, x - L, y + ph / 2);
    if (state.bm > 0) path_line(x + pw, binding_y, x + pw + L, binding_y);
    path_line(x + pw, y + ph, x + pw, y + ph + L);
    path_line(x + pw, y + ph, x + pw + L, y + ph);
    if (settings_.m_centre_mark) path_line(x + pw, y + ph / 2, x + pw + L, y + ph / 2);
    stroke_crop_marks();
}

void sheet_decorations::path_line(double x1, double y1, double x2, double y2) {
    engine_.move_to(x1, y1);
    engine_.line_to(x2, y2);
}

void sheet_decorations::stroke_crop_marks() {
    engine_.set_line_width(0.5);
    engine_.stroke_path();
}

void sheet_decorations::draw_border(double x, double y, const QString& /*side*/, const decoration_state& state) {
    const double mg = points(settings_.m_border_margin);
    const double s = points(settings_.m_border_stroke);
    const double pw = points(state.ps_w), ph = points(state.ps_h);
    engine_.set_line_width(s);
    if (!settings_.m_shadow) {
        engine_.rectangle(x - mg - s / 2, y - mg - s / 2, pw + 2 * mg + s, ph + 2 * mg + s, stroke);
        return;
    }
    engine_.move_to(x + mg, y - s / 2);
    engine_.line_to(x + pw + s / 2, y - s / 2);
    engine_.line_to(x + pw + s / 2, y + ph - mg);
    engine_.stroke_path();
}

// The corners to mark, in drawing order, each with whether it lies on the left and at the bottom.
std::vector<sheet_decorations::corner> sheet_decorations::marked_corners() const {
    const bool left = settings_.lr == 0 || settings_.lr == 1;
    const bool right = settings_.lr == 0 || settings_.lr == 2;
    const bool top = settings_.tb == 0 || settings_.tb == 1;
    const bool bottom = settings_.tb == 0 || settings_.tb == 2;
    std::vector<corner> corners;
    if (left && bottom) corners.push_back({true, true});
    if (right && bottom) corners.push_back({false, true});
    if (left && top) corners.push_back({true, false});
    if (right && top) corners.push_back({false, false});
    return corners;
}

void sheet_decorations::draw_reg_marks() {
    const double sheet_w = points(number_of(sheet_.width));
    const double sheet_h = points(number_of(sheet_.height));
    const double sm = points(settings_.m_s_margin), tm = points(settings_.m_t_margin);
    const double r = points(settings_.m_opa_dia / 2), w = points(settings_.m_w_margin);
    const auto corners = marked_corners();
    // The corner point of a mark: sm in from its side, tm in from its end.
    const auto corner_x = [&](const corner& c) { return c.left ? sm : sheet_w - sm; };
    const auto corner_y = [&](const corner& c) { return c.bottom ? tm : sheet_h - tm; };
    // Towards the inside of the sheet from a corner point.
    const auto inward_x = [](const corner& c) { return c.left ? 1.0 : -1.0; };
    const auto inward_y = [](const corner& c) { return c.bottom ? 1.0 : -1.0; };
    switch (settings_.opa_mark) {
        case 1:
            for (const bool ring : {true, false}) {
                if (ring && !(w > 0)) continue;
                engine_.set_fill_color(ring ? cmyk_white : cmyk_black);
                for (const corner& c : corners)
                    engine_.draw_circle(corner_x(c) + inward_x(c) * r, corner_y(c) + inward_y(c) * r, ring ? r + w : r,
                                        fill);
            }
            break;
        case 2:
            engine_.set_stroke_color(cmyk_black);
            engine_.set_line_width(w);
            for (const corner& c : corners) {
                const double cx = corner_x(c), cy = corner_y(c);
                path_line(cx, cy, cx + inward_x(c) * r, cy);
                path_line(cx, cy, cx, cy + inward_y(c) * r);
            }
            engine_.stroke_path();
            break;
        case 3:
            engine_.set_stroke_color(cmyk_black);
            engine_.set_line_width(w);
            for (const corner& c : corners) {
                const double cx = corner_x(c), cy = corner_y(c), h = r / 2;
                path_line(cx - h, cy, cx + h, cy);
                // The bar runs away from the sheet's edge: upwards at the bottom, downwards at the top.
                path_line(cx, cy - inward_y(c) * h, cx, cy + inward_y(c) * h);
            }
            engine_.stroke_path();
            break;
        case 4: {
            const double side = 2 * r;
            for (const bool ground : {true, false}) {
                if (ground && !(w > 0)) continue;
                engine_.set_fill_color(ground ? cmyk_white : cmyk_black);
                for (const corner& c : corners) {
                    const double left = c.left ? sm : sheet_w - sm - side;
                    const double bottom = c.bottom ? tm : sheet_h - tm - side;
                    if (ground)
                        engine_.rectangle(left - w, bottom - w, side + 2 * w, side + 2 * w, fill);
                    else
                        engine_.rectangle(left, bottom, side, side, fill);
                }
            }
            break;
        }
        default: break;
    }
}

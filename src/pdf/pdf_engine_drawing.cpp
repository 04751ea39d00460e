// Graphics state, coordinates, colours and paths on the open page.
//
// Path segments wait in the page's pending path until they are painted, so colour, width and
// graphics-state operators given in between land before the path object, where PDF allows them.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "pdf/engine_state.h"

namespace {

// The control-point distance that makes four cubic curves a circle.
constexpr double bezier_circle_k = 0.5522847498;

// Indexed by rendering intents 0 to 3; 4 stands for none and has no entry.
const char* const rendering_intents[] = {"/AbsoluteColorimetric", "/Perceptual", "/RelativeColorimetric",
                                         "/Saturation"};
constexpr int rendering_intent_none = 4;

// Throws on an unknown mode, so callers fetch the operator before they append anything and a bad
// mode leaves the page content unchanged.
const char* paint_operator(int fill_mode) {
    switch (fill_mode) {
    case 3: return "f";
    case 4: return "S";
    case 5: return "B";
    case 6: return "f*";
    case 7: return "B*";
    default: throw std::invalid_argument("unknown fill mode");
    }
}

// Exact values at multiples of 90 degrees, so turned pages land on whole coordinates.
std::pair<double, double> cos_sin(double degrees) {
    auto turns = degrees / 90;
    // Whole quarter turns skip the trigonometry, where the cosine of 90 degrees comes out near
    // 6e-17 instead of 0.
    if (turns == std::round(turns)) {
        // The added 4 brings negative turns into 0 to 3: -90 degrees is -1, which becomes 3 and
        // gives (0, -1).
        switch (((static_cast<long long>(turns) % 4) + 4) % 4) {
        case 0: return {1, 0};
        case 1: return {0, 1};
        case 2: return {-1, 0};
        default: return {0, -1};
        }
    }
    auto radians = degrees * std::numbers::pi / 180;
    return {std::cos(radians), std::sin(radians)};
}

std::string point(double x, double y) { return pdf_number(x) + " " + pdf_number(y); }

// The components the active space reads (missing ones 0, extra ones dropped), clamped to [0, 1].
std::vector<double> components_for(int color_space, const std::vector<double>& given) {
    // CMYK takes four components, gray one and RGB three. In RGB, the input 0.5, 2 becomes 0.5, 1,
    // 0.
    std::size_t count = color_space == 1 ? 4 : color_space == 2 ? 1 : 3;
    std::vector<double> used(count, 0.0);
    for (std::size_t i = 0; i < count && i < given.size(); ++i) used[i] = std::clamp(given[i], 0.0, 1.0);
    return used;
}

// The space indexes the operator tables directly, so it must be 0 to 2, as set_color_space
// enforces. Red as an RGB fill gives "1 0 0 rg".
std::string color_operators(int color_space, const std::vector<double>& components, bool stroke) {
    static const char* const fill_ops[] = {"rg", "k", "g"};
    static const char* const stroke_ops[] = {"RG", "K", "G"};
    std::string text;
    for (auto c : components) text += pdf_number(c) + " ";
    return text + (stroke ? stroke_ops : fill_ops)[color_space];
}

// The pending path is not ended here: the operator lands ahead of it, so a colour set between
// move_to and stroke_path applies to that whole path. The state remembers the padded and clamped
// components, not the ones given.
bool set_color(pdf_engine::impl& d, const std::vector<double>& given, bool stroke) {
    d.require_page();
    auto& state = d.graphics();
    auto used = components_for(state.color_space, given);
    d.append_operators(color_operators(state.color_space, used, stroke));
    (stroke ? state.stroke_color : state.fill_color) = used;
    return true;
}

// Segments given earlier belong to the old coordinate system. Left pending, they would be written
// after the cm and land in the wrong place, so the path is ended first and cannot be stroked
// afterwards.
bool concatenate(pdf_engine::impl& d, const pdf_matrix& m) {
    d.require_page();
    d.end_pending_path();
    d.append_operators(m.operators());
    return true;
}

bool add_segment(pdf_engine::impl& d, double x, double y, const char* op) {
    d.require_page().pending_path += point(x, y) + " " + op + "\n";
    return true;
}

QPDFObjectHandle ext_gstate_dictionary(const pdf_ext_gstate& state) {
    auto dict = QPDFObjectHandle::newDictionary();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/ExtGState"));
    if (state.rendering_intent && *state.rendering_intent != rendering_intent_none) {
        auto intent = *state.rendering_intent;
        // None was excluded above, so an intent that passes this check is 0 to 3 and fits the
        // array.
        if (intent < 0 || intent > rendering_intent_none) throw std::invalid_argument("unknown rendering intent");
        dict.replaceKey("/RI", QPDFObjectHandle::newName(rendering_intents[intent]));
    }
    if (state.fill_alpha) dict.replaceKey("/ca", QPDFObjectHandle::newReal(std::clamp(*state.fill_alpha, 0.0, 1.0), 4));
    if (state.stroke_alpha)
        dict.replaceKey("/CA", QPDFObjectHandle::newReal(std::clamp(*state.stroke_alpha, 0.0, 1.0), 4));
    return dict;
}

}  // namespace

bool pdf_engine::save_graphic_state() {
    return d_->guarded(false, [&] {
        auto& page = d_->require_page();
        d_->end_pending_path();
        // The engine's state is pushed together with each q, so the size of saved is the number of
        // q operators still open, which commit_page relies on to balance them.
        page.saved.push_back(d_->state);
        d_->append_operators("q");
        return true;
    });
}

bool pdf_engine::restore_graphic_state() {
    return d_->guarded(false, [&] {
        auto& page = d_->require_page();
        // Refused before anything is written, since a Q without its q would make the content
        // invalid.
        if (page.saved.empty()) throw std::logic_error("no saved graphics state");
        d_->end_pending_path();
        // Keeps the engine in step with what a viewer restores at Q; the colour space returns to
        // its saved value as well.
        d_->state = page.saved.back();
        page.saved.pop_back();
        d_->append_operators("Q");
        return true;
    });
}

bool pdf_engine::translate_coords(double ox, double oy) {
    return d_->guarded(false, [&] { return concatenate(*d_, {1, 0, 0, 1, ox, oy}); });
}

bool pdf_engine::rotate_coords(double alpha_deg, double ox, double oy) {
    return d_->guarded(false, [&] {
        // At 90 degrees the matrix is 0 1 -1 0 ox oy, so the point (1, 0) lands on (ox, oy + 1).
        auto [c, s] = cos_sin(alpha_deg);
        return concatenate(*d_, {c, s, -s, c, ox, oy});
    });
}

int pdf_engine::create_ext_gstate(const pdf_ext_gstate& state) {
    return d_->guarded(-1, [&] {
        auto& document = d_->require_document();
        auto dict = ext_gstate_dictionary(state);
        // The dictionary's text serves as the key, so settings equal to four decimals share one
        // object and handle. It is taken before the dictionary becomes indirect, after which
        // unparse would give only a reference.
        auto key = dict.unparse();
        if (auto it = document.ext_gstate_handles.find(key); it != document.ext_gstate_handles.end())
            return it->second;
        document.ext_gstates.push_back(document.pdf->makeIndirectObject(dict));
        // Handles are positions in this document's list, starting at 0, and mean nothing in
        // another document.
        auto handle = static_cast<int>(document.ext_gstates.size()) - 1;
        document.ext_gstate_handles.emplace(key, handle);
        return handle;
    });
}

bool pdf_engine::set_ext_gstate(int handle) {
    return d_->guarded(false, [&] {
        auto& document = d_->require_document();
        d_->require_page();
        if (handle < 0 || handle >= static_cast<int>(document.ext_gstates.size()))
            throw std::out_of_range("no such graphics state");
        // The handle holds for the whole document but resource names belong to a page, so the
        // state is registered again on each page that uses it.
        auto name = d_->add_page_resource(resource_kind::ext_gstate, document.ext_gstates[handle]);
        d_->append_operators(name + " gs");
        return true;
    });
}

int pdf_engine::get_color_space() {
    return d_->guarded(0, [&] { return d_->state.color_space; });
}

bool pdf_engine::set_color_space(int space) {
    return d_->guarded(false, [&] {
        if (space < 0 || space > 2) throw std::invalid_argument("unknown colour space");
        // Writes nothing to the page, because the colour operators written later each imply their
        // own space.
        d_->state.color_space = space;
        return true;
    });
}

bool pdf_engine::set_fill_color(const std::vector<double>& components) {
    return d_->guarded(false, [&] { return set_color(*d_, components, false); });
}

bool pdf_engine::set_stroke_color(const std::vector<double>& components) {
    return d_->guarded(false, [&] { return set_color(*d_, components, true); });
}

bool pdf_engine::set_line_width(double w) {
    return d_->guarded(false, [&] {
        d_->require_page();
        // Zero is allowed, as PDF takes it for the thinnest line the device can draw; NaN fails
        // the comparison and is refused.
        if (!(w >= 0)) throw std::invalid_argument("negative line width");
        d_->append_operators(pdf_number(w) + " w");
        return true;
    });
}

bool pdf_engine::move_to(double x, double y) {
    return d_->guarded(false, [&] { return add_segment(*d_, x, y, "m"); });
}

bool pdf_engine::line_to(double x, double y) {
    return d_->guarded(false, [&] { return add_segment(*d_, x, y, "l"); });
}

bool pdf_engine::stroke_path() {
    return d_->guarded(false, [&] {
        auto& page = d_->require_page();
        if (page.pending_path.empty()) throw std::logic_error("no path to stroke");
        // Path and operator go out in one piece, so nothing can come between the segments and
        // their S.
        d_->append_operators(page.pending_path + "S");
        page.pending_path.clear();
        return true;
    });
}

bool pdf_engine::rectangle(double x, double y, double w, double h, int fill_mode) {
    return d_->guarded(false, [&] {
        d_->require_page();
        auto paint = paint_operator(fill_mode);
        // This is a complete path written at once. Pending segments stay pending and, when stroked
        // later, are painted over the rectangle.
        d_->append_operators(point(x, y) + " " + point(w, h) + " re " + paint);
        return true;
    });
}

bool pdf_engine::clip_rectangle(double x, double y, double w, double h) {
    return d_->guarded(false, [&] {
        d_->require_page();
        // Segments given before the clip would otherwise be written after it and be cut by it.
        d_->end_pending_path();
        // "n" ends the path without painting it: the rectangle only bounds what follows.
        d_->append_operators(point(x, y) + " " + point(w, h) + " re W n");
        return true;
    });
}

bool pdf_engine::draw_circle(double x, double y, double r, int fill_mode) {
    return d_->guarded(false, [&] {
        d_->require_page();
        auto paint = paint_operator(fill_mode);
        auto k = bezier_circle_k * r;
        auto curve = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
            return point(x1, y1) + " " + point(x2, y2) + " " + point(x3, y3) + " c\n";
        };
        // Starts at the rightmost point and runs counter-clockwise through top, left and bottom.
        // Each curve starts where the one before ended, so their order matters. With r = 100, the
        // control points lie about 55.23 from the axis points.
        std::string path = point(x + r, y) + " m\n";
        path += curve(x + r, y + k, x + k, y + r, x, y + r);
        path += curve(x - k, y + r, x - r, y + k, x - r, y);
        path += curve(x - r, y - k, x - k, y - r, x, y - r);
        path += curve(x + k, y - r, x + r, y - k, x + r, y);
        // The h joins the end to the start, so a stroked outline has a proper join there instead
        // of two line ends.
        d_->append_operators(path + "h " + paint);
        return true;
    });
}

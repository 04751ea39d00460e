// Text: font selection through fontconfig, metrics through FreeType, embedded subsets at write time.
#include "pdf/pdf_engine_text.h"

#include "pdf/font_embed.h"

namespace {

// Fontconfig's slant for a face that has no italic of its own.
constexpr double synthetic_italic_skew = 0.2;

document_fonts& fonts_of(pdf_engine::impl& d) {
    auto& document = d.require_document();
    if (!document.text_state) {
        auto fonts = std::make_shared<document_fonts>(*document.pdf);
        document.text_state = fonts;
        // Runs when the document is written, after every text has been placed.
        auto* doc = &document;
        document.before_write.push_back([doc] { write_document_fonts(*doc); });
    }
    return *std::static_pointer_cast<document_fonts>(document.text_state);
}

const document_fonts::selection& active_font(pdf_engine::impl& d) {
    auto& fonts = fonts_of(d);
    if (!fonts.active) throw std::logic_error("no font set");
    return *fonts.active;
}

// The stroke that thickens synthetic bold takes the colour of the fill, in the fill's own space.
std::string stroke_like_fill(const std::vector<double>& fill) {
    static const char* const stroke_ops[] = {"", "G", "", "RG", "K"};
    if (fill.empty()) return "0 G";
    std::string text;
    for (auto c : fill) text += pdf_number(c) + " ";
    return text + stroke_ops[fill.size()];
}

std::string text_matrix(const pdf_matrix& m) {
    return pdf_number(m.a) + " " + pdf_number(m.b) + " " + pdf_number(m.c) + " " + pdf_number(m.d) + " " +
           pdf_number(m.e) + " " + pdf_number(m.f) + " Tm";
}

}  // namespace

void write_document_fonts(output_document& document) {
    if (!document.text_state) return;
    if (std::static_pointer_cast<document_fonts>(document.text_state)->write_fonts())
        document.min_version.updateIfGreater(PDFVersion(1, 6));
}

// Text is taken as UTF-8 whatever the code page; embedding is always on.
bool pdf_engine::set_font(const std::string& name, std::uint32_t style, double size, bool /*embed*/, int /*code_page*/) {
    return d_->guarded(false, [&] {
        if (!(size > 0)) throw std::invalid_argument("font size must be above 0");
        auto& fonts = fonts_of(*d_);
        const font_match match = find_font(name, decode_font_style(style));
        fonts.active = document_fonts::selection{fonts.face(match), size, match.synthetic_bold, match.synthetic_italic};
        return true;
    });
}

double pdf_engine::get_text_width(const std::string& utf8) {
    return d_->guarded(0.0, [&] {
        const auto& font = active_font(*d_);
        double thousandths = 0;
        for (const char32_t point : utf8_code_points(utf8)) thousandths += font.face->advance(font.face->glyph_for(point));
        return thousandths * font.size / 1000.0;
    });
}

double pdf_engine::get_ascent() {
    return d_->guarded(0.0, [&] {
        const auto& font = active_font(*d_);
        return font.face->ascent() * font.size / 1000.0;
    });
}

double pdf_engine::get_descent() {
    return d_->guarded(0.0, [&] {
        const auto& font = active_font(*d_);
        return font.face->descent() * font.size / 1000.0;
    });
}

// One line with the start of its baseline at (x, y), in the current fill colour.
bool pdf_engine::write_text(double x, double y, const std::string& utf8) {
    return d_->guarded(false, [&] {
        d_->require_page();
        const auto& font = active_font(*d_);
        auto encoded = fonts_of(*d_).encode(font.face, utf8_code_points(utf8));
        const auto name = d_->add_page_resource(resource_kind::font, encoded.font);
        const pdf_matrix placement{1, 0, font.synthetic_italic ? synthetic_italic_skew : 0, 1, x, y};
        std::string text = "BT " + name + " " + pdf_number(font.size) + " Tf " + (font.synthetic_bold ? "2 Tr " : "") +
                           text_matrix(placement) + " <" + encoded.hex_glyphs + "> Tj ET";
        if (font.synthetic_bold)
            text = "q " + pdf_number(font.size / 30) + " w " + stroke_like_fill(d_->graphics().fill_color) + " " + text + " Q";
        d_->end_pending_path();
        d_->append_operators(text);
        return true;
    });
}

std::vector<std::string> pdf_engine::list_font_families() {
    return d_->guarded(std::vector<std::string>{}, [] { return font_families(); });
}

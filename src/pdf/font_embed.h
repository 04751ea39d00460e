#pragma once
// The fonts of one output document: faces in use, the glyphs each text used, and at the end
// Type0 fonts (Identity-H) with subset programs that keep their glyph ids and a ToUnicode map,
// so that written text extracts and searches as it was given.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include "pdf/font_face.h"
#include "pdf/font_lookup.h"

class document_fonts {
public:
    explicit document_fonts(QPDF& pdf) : pdf_(pdf) {}

    // The face for a match, opened once per document.
    std::shared_ptr<font_face> face(const font_match& match);

    struct encoded_text {
        QPDFObjectHandle font;   // indirect; its dictionary is filled by write_fonts
        std::string hex_glyphs;  // two bytes per glyph, for a <...> Tj string
    };
    // Records the glyphs of `text` as used by the document.
    encoded_text encode(const std::shared_ptr<font_face>& face, const std::u32string& text);

    // Builds (or rebuilds, with every glyph used so far) the objects of the fonts in use.
    // Returns true when one of them is CFF-based OpenType, which needs PDF 1.6.
    bool write_fonts();

    // The font later width and text calls use.
    struct selection {
        std::shared_ptr<font_face> face;
        double size = 0;
        bool synthetic_bold = false;
        bool synthetic_italic = false;
    };
    std::optional<selection> active;

private:
    struct used_font {
        std::shared_ptr<font_face> face;
        QPDFObjectHandle type0;
        std::map<unsigned, char32_t> glyphs;  // glyph id -> the code point it first stood for
    };
    void write_font(used_font& font);

    QPDF& pdf_;
    std::map<std::pair<std::string, int>, std::shared_ptr<font_face>> faces_;
    std::map<const font_face*, used_font> used_;
};

// The font program cut down to `glyphs` with every glyph id kept; throws when HarfBuzz fails.
std::string subset_font_program(const font_face& face, const std::map<unsigned, char32_t>& glyphs);

// A ToUnicode CMap mapping each glyph id (as a two-byte code) to its code point.
std::string to_unicode_cmap(const std::map<unsigned, char32_t>& glyphs);

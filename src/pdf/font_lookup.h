#pragma once
// Finding fonts with fontconfig by family, weight and slant.
#include <cstdint>
#include <string>
#include <vector>

// The library's style word: bit 0 italic, bits 8..19 width class, bits 20..31 weight
// (0 = regular). Underline and strike-out (bits 2, 3) are not drawn.
struct font_style {
    bool italic = false;
    int weight = 400;       // OpenType scale, 100..900
    int width_class = 5;    // OpenType scale, 1..9, 5 = normal
};
font_style decode_font_style(std::uint32_t style);

struct font_match {
    std::string file;
    int index = 0;                 // face within a collection (TTC)
    bool synthetic_bold = false;   // fontconfig found no face heavy enough
    bool synthetic_italic = false; // fontconfig found no italic or oblique face
};

// The best embeddable (TrueType or CFF outline) face for the family and style. An unknown family
// gives fontconfig's best match instead; throws only when no embeddable font is installed.
font_match find_font(const std::string& family, const font_style& style);

// Families of the embeddable faces, sorted, each once; every one resolves in find_font.
std::vector<std::string> font_families();

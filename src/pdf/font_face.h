#pragma once
// One font face read with FreeType: glyphs, advances and the metrics a PDF font descriptor needs.
// Text is laid out glyph by glyph: no shaping, no kerning.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

// UTF-8 to code points; a malformed sequence gives U+FFFD.
std::u32string utf8_code_points(std::string_view utf8);

class font_face {
public:
    // Throws std::runtime_error when FreeType cannot open the face.
    font_face(const std::string& file, int index);
    ~font_face();
    font_face(const font_face&) = delete;
    font_face& operator=(const font_face&) = delete;

    unsigned glyph_for(char32_t code_point) const;  // 0 (.notdef) when the font lacks it
    // In thousandths of the font size, the unit of PDF glyph widths and font metrics.
    double advance(unsigned glyph) const;
    double ascent() const;      // > 0
    double descent() const;     // <= 0
    double cap_height() const;
    std::array<double, 4> bounding_box() const;
    double italic_angle() const;
    bool fixed_pitch() const;
    bool has_cff_outlines() const;
    std::string postscript_name() const;

    const std::string& program() const { return program_; }  // the font file's bytes
    int index() const { return index_; }

private:
    double thousandths(long font_units) const;
    std::string program_;
    int index_;
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    mutable std::unordered_map<unsigned, double> advances_;
};

#include "pdf/font_face.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H

namespace {

constexpr char32_t replacement_character = 0xFFFD;

std::string read_font_file(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the font " + file);
    return {std::istreambuf_iterator<char>(in), {}};
}

int sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

}  // namespace

std::u32string utf8_code_points(std::string_view utf8) {
    static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    std::u32string points;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const int length = sequence_length(lead);
        if (length == 0 || at + length > utf8.size()) {
            points += replacement_character;
            ++at;
            continue;
        }
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        int taken = 1;
        for (; taken < length && (static_cast<unsigned char>(utf8[at + taken]) & 0xC0) == 0x80; ++taken)
            point = (point << 6) | (static_cast<unsigned char>(utf8[at + taken]) & 0x3F);
        const bool valid = taken == length && point >= smallest[length] && point <= 0x10FFFF &&
                           !(point >= 0xD800 && point <= 0xDFFF);
        points += valid ? point : replacement_character;
        at += taken;
    }
    return points;
}

font_face::font_face(const std::string& file, int index) : program_(read_font_file(file)), index_(index) {
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType cannot start");
    const auto* data = reinterpret_cast<const FT_Byte*>(program_.data());
    if (FT_New_Memory_Face(library_, data, static_cast<FT_Long>(program_.size()), index, &face_) != 0) {
        FT_Done_FreeType(library_);
        throw std::runtime_error("FreeType cannot open the font " + file);
    }
}

font_face::~font_face() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

unsigned font_face::glyph_for(char32_t code_point) const { return FT_Get_Char_Index(face_, code_point); }

double font_face::thousandths(long font_units) const { return font_units * 1000.0 / face_->units_per_EM; }

double font_face::advance(unsigned glyph) const {
    if (const auto known = advances_.find(glyph); known != advances_.end()) return known->second;
    FT_Fixed units = 0;
    FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &units);
    return advances_[glyph] = thousandths(units);
}

double font_face::ascent() const { return std::max(thousandths(face_->ascender), 1.0); }

double font_face::descent() const { return std::min(thousandths(face_->descender), 0.0); }

double font_face::cap_height() const {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
    return os2 && os2->version >= 2 && os2->sCapHeight > 0 ? thousandths(os2->sCapHeight) : ascent();
}

std::array<double, 4> font_face::bounding_box() const {
    const FT_BBox& box = face_->bbox;
    return {thousandths(box.xMin), thousandths(box.yMin), thousandths(box.xMax), thousandths(box.yMax)};
}

double font_face::italic_angle() const {
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face_, FT_SFNT_POST));
    return post ? post->italicAngle / 65536.0 : 0.0;
}

bool font_face::fixed_pitch() const { return FT_IS_FIXED_WIDTH(face_); }

bool font_face::has_cff_outlines() const { return std::string_view(FT_Get_Font_Format(face_)) == "CFF"; }

std::string font_face::postscript_name() const {
    const char* name = FT_Get_Postscript_Name(face_);
    return name ? name : "Font";
}

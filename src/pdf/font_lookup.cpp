#include "pdf/font_lookup.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string_view>

#include <fontconfig/fontconfig.h>

namespace {

using pattern_ptr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using font_set_ptr = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

// PDF embeds TrueType and CFF outlines; fontconfig also lists Type 1 and bitmap faces.
bool is_embeddable(FcPattern* font) {
    FcChar8* format = nullptr;
    if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
    const std::string_view name(reinterpret_cast<const char*>(format));
    return name == "TrueType" || name == "CFF";
}

int fontconfig_weight(int weight) {
    if (weight == 400) return FC_WEIGHT_REGULAR;
    if (weight == 700) return FC_WEIGHT_BOLD;
    return FcWeightFromOpenType(weight);
}

int fontconfig_width(int width_class) {
    static const int widths[] = {FC_WIDTH_ULTRACONDENSED, FC_WIDTH_EXTRACONDENSED, FC_WIDTH_CONDENSED,
                                 FC_WIDTH_SEMICONDENSED,  FC_WIDTH_NORMAL,         FC_WIDTH_SEMIEXPANDED,
                                 FC_WIDTH_EXPANDED,       FC_WIDTH_EXTRAEXPANDED,  FC_WIDTH_ULTRAEXPANDED};
    return widths[std::clamp(width_class, 1, 9) - 1];
}

pattern_ptr request_pattern(const std::string& family, const font_style& style) {
    pattern_ptr pattern(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, fontconfig_weight(style.weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, fontconfig_width(style.width_class));
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// The face as fontconfig prepares it for the request, with its synthesis hints.
font_match match_of(FcPattern* request, FcPattern* candidate) {
    pattern_ptr prepared(FcFontRenderPrepare(nullptr, request, candidate), FcPatternDestroy);
    font_match match;
    FcChar8* file = nullptr;
    FcPatternGetString(prepared.get(), FC_FILE, 0, &file);
    match.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(prepared.get(), FC_INDEX, 0, &match.index);
    FcBool embolden = FcFalse;
    FcPatternGetBool(prepared.get(), FC_EMBOLDEN, 0, &embolden);
    match.synthetic_bold = embolden == FcTrue;
    FcMatrix* matrix = nullptr;
    match.synthetic_italic = FcPatternGetMatrix(prepared.get(), FC_MATRIX, 0, &matrix) == FcResultMatch && matrix->xy != 0;
    return match;
}

}  // namespace

font_style decode_font_style(std::uint32_t style) {
    font_style decoded;
    decoded.italic = style & 1u;
    if (const int weight = static_cast<int>(style >> 20)) decoded.weight = weight;
    if (const int width = static_cast<int>((style >> 8) & 0xFFFu)) decoded.width_class = width;
    return decoded;
}

font_match find_font(const std::string& family, const font_style& style) {
    const pattern_ptr request = request_pattern(family, style);
    FcResult result = FcResultNoMatch;
    const font_set_ptr sorted(FcFontSort(nullptr, request.get(), FcFalse, nullptr, &result), FcFontSetDestroy);
    for (int i = 0; sorted && i < sorted->nfont; ++i)
        if (is_embeddable(sorted->fonts[i])) return match_of(request.get(), sorted->fonts[i]);
    throw std::runtime_error("no embeddable font is installed");
}

std::vector<std::string> font_families() {
    const pattern_ptr scalable(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddBool(scalable.get(), FC_SCALABLE, FcTrue);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> fields(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FONTFORMAT, nullptr), FcObjectSetDestroy);
    const font_set_ptr fonts(FcFontList(nullptr, scalable.get(), fields.get()), FcFontSetDestroy);
    std::vector<std::string> families;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        if (!is_embeddable(font)) continue;
        FcChar8* family = nullptr;
        // The first name is the family's own; further English names (a style-named family such as
        // "DejaVu Sans Condensed") resolve as well, translated ones would only repeat it.
        for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
            FcChar8* lang = nullptr;
            const bool english = FcPatternGetString(font, FC_FAMILYLANG, n, &lang) == FcResultMatch &&
                                 std::string_view(reinterpret_cast<const char*>(lang)) == "en";
            if (n == 0 || english) families.emplace_back(reinterpret_cast<const char*>(family));
        }
    }
    std::sort(families.begin(), families.end());
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

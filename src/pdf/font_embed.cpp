#include "pdf/font_embed.h"

#include <cstdio>
#include <functional>
#include <stdexcept>

#include <hb-subset.h>

namespace {

std::string hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFFu);
    return text;
}

std::string utf16_hex(char32_t point) {
    if (point < 0x10000) return hex4(point);
    const char32_t v = point - 0x10000;
    return hex4(0xD800 + (v >> 10)) + hex4(0xDC00 + (v & 0x3FF));
}

QPDFObjectHandle real(double value) { return QPDFObjectHandle::newReal(value, 2, true); }

QPDFObjectHandle name(const std::string& text) { return QPDFObjectHandle::newName(text); }

// Six capitals that differ between different subsets of one font, as PDF names subsets.
std::string subset_tag(const font_face& face, const std::map<unsigned, char32_t>& glyphs) {
    std::size_t hash = std::hash<std::string>{}(face.postscript_name());
    for (const auto& [glyph, point] : glyphs) hash = hash * 31 + glyph;
    std::string tag;
    for (int i = 0; i < 6; ++i, hash /= 26) tag += static_cast<char>('A' + hash % 26);
    return tag;
}

QPDFObjectHandle glyph_widths(const font_face& face, const std::map<unsigned, char32_t>& glyphs) {
    auto widths = QPDFObjectHandle::newArray();
    for (const auto& [glyph, point] : glyphs) {
        widths.appendItem(QPDFObjectHandle::newInteger(glyph));
        widths.appendItem(QPDFObjectHandle::newArray({real(face.advance(glyph))}));
    }
    return widths;
}

QPDFObjectHandle descriptor(QPDF& pdf, const font_face& face, const std::string& base_font, QPDFObjectHandle program) {
    constexpr int fixed_pitch = 1, symbolic = 4, italic = 64;
    const auto box = face.bounding_box();
    auto d = QPDFObjectHandle::newDictionary();
    d.replaceKey("/Type", name("/FontDescriptor"));
    d.replaceKey("/FontName", name("/" + base_font));
    d.replaceKey("/Flags", QPDFObjectHandle::newInteger(symbolic | (face.fixed_pitch() ? fixed_pitch : 0) |
                                                        (face.italic_angle() != 0 ? italic : 0)));
    d.replaceKey("/FontBBox", QPDFObjectHandle::newArray({real(box[0]), real(box[1]), real(box[2]), real(box[3])}));
    d.replaceKey("/ItalicAngle", real(face.italic_angle()));
    d.replaceKey("/Ascent", real(face.ascent()));
    d.replaceKey("/Descent", real(face.descent()));
    d.replaceKey("/CapHeight", real(face.cap_height()));
    d.replaceKey("/StemV", QPDFObjectHandle::newInteger(80));
    d.replaceKey(face.has_cff_outlines() ? "/FontFile3" : "/FontFile2", program);
    return pdf.makeIndirectObject(d);
}

}  // namespace

std::shared_ptr<font_face> document_fonts::face(const font_match& match) {
    auto& known = faces_[{match.file, match.index}];
    if (!known) known = std::make_shared<font_face>(match.file, match.index);
    return known;
}

document_fonts::encoded_text document_fonts::encode(const std::shared_ptr<font_face>& face, const std::u32string& text) {
    auto& font = used_[face.get()];
    if (!font.face) {
        font.face = face;
        font.type0 = pdf_.makeIndirectObject(QPDFObjectHandle::newDictionary());
    }
    encoded_text encoded{font.type0, {}};
    for (const char32_t point : text) {
        const unsigned glyph = face->glyph_for(point);
        font.glyphs.emplace(glyph, point);
        encoded.hex_glyphs += hex4(glyph);
    }
    return encoded;
}

bool document_fonts::write_fonts() {
    bool opentype = false;
    for (auto& [key, font] : used_) {
        write_font(font);
        opentype = opentype || font.face->has_cff_outlines();
    }
    return opentype;
}

void document_fonts::write_font(used_font& font) {
    const font_face& face = *font.face;
    const std::string base_font = subset_tag(face, font.glyphs) + "+" + face.postscript_name();
    auto program = QPDFObjectHandle::newStream(&pdf_, subset_font_program(face, font.glyphs));
    if (face.has_cff_outlines()) program.getDict().replaceKey("/Subtype", name("/OpenType"));

    auto cid_font = QPDFObjectHandle::newDictionary();
    cid_font.replaceKey("/Type", name("/Font"));
    cid_font.replaceKey("/Subtype", name(face.has_cff_outlines() ? "/CIDFontType0" : "/CIDFontType2"));
    cid_font.replaceKey("/BaseFont", name("/" + base_font));
    cid_font.replaceKey("/CIDSystemInfo", QPDFObjectHandle::parse("<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"));
    cid_font.replaceKey("/FontDescriptor", descriptor(pdf_, face, base_font, program));
    cid_font.replaceKey("/DW", QPDFObjectHandle::newInteger(1000));
    cid_font.replaceKey("/W", glyph_widths(face, font.glyphs));
    if (!face.has_cff_outlines()) cid_font.replaceKey("/CIDToGIDMap", name("/Identity"));

    font.type0.replaceKey("/Type", name("/Font"));
    font.type0.replaceKey("/Subtype", name("/Type0"));
    font.type0.replaceKey("/BaseFont", name("/" + base_font));
    font.type0.replaceKey("/Encoding", name("/Identity-H"));
    font.type0.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({pdf_.makeIndirectObject(cid_font)}));
    font.type0.replaceKey("/ToUnicode", QPDFObjectHandle::newStream(&pdf_, to_unicode_cmap(font.glyphs)));
}

std::string subset_font_program(const font_face& face, const std::map<unsigned, char32_t>& glyphs) {
    const std::string& whole = face.program();
    hb_blob_t* blob = hb_blob_create(whole.data(), static_cast<unsigned>(whole.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* source = hb_face_create(blob, static_cast<unsigned>(face.index()));
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    hb_face_t* subset = nullptr;
    if (input) {
        hb_set_t* kept = hb_subset_input_glyph_set(input);
        hb_set_add(kept, 0);
        for (const auto& [glyph, point] : glyphs) hb_set_add(kept, glyph);
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
        subset = hb_subset_or_fail(source, input);
        hb_subset_input_destroy(input);
    }
    std::string program;
    if (subset) {
        hb_blob_t* result = hb_face_reference_blob(subset);
        unsigned length = 0;
        const char* data = hb_blob_get_data(result, &length);
        program.assign(data, length);
        hb_blob_destroy(result);
        hb_face_destroy(subset);
    }
    hb_face_destroy(source);
    hb_blob_destroy(blob);
    if (program.empty()) throw std::runtime_error("the font " + face.postscript_name() + " cannot be subset");
    return program;
}

std::string to_unicode_cmap(const std::map<unsigned, char32_t>& glyphs) {
    std::string pairs;
    int in_block = 0;
    std::string blocks;
    auto flush = [&] {
        if (in_block) blocks += std::to_string(in_block) + " beginbfchar\n" + pairs + "endbfchar\n";
        pairs.clear();
        in_block = 0;
    };
    for (const auto& [glyph, point] : glyphs) {
        if (glyph == 0) continue;  // .notdef stands for every missing character
        pairs += "<" + hex4(glyph) + "> <" + utf16_hex(point) + ">\n";
        if (++in_block == 100) flush();  // at most 100 entries per block
    }
    flush();
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
           blocks + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

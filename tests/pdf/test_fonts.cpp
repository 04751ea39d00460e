// Fonts and text: lookup, metrics, and embedded subsets checked with pdffonts, pdftotext and
// pdftoppm. Fonts come from fonts-dejavu-core (TrueType), fonts-urw-base35 (CFF OpenType) and
// fonts-wqy-microhei (a TrueType collection).
#include <qpdf/QPDF.hh>

#include <algorithm>

#include "common/pdf_test_support.h"
#include "pdf/font_embed.h"
#include "pdf/font_lookup.h"

namespace {

using pdf_test::pdf_files;

// A style word holds the weight from bit 20 up, the width class from bit 8 and italic in bit 0:
// 1280 is 5 << 8, 734003200 is 700 << 20, and one more makes it italic.
constexpr std::uint32_t normal = 1280, bold = 734003200, italic = 1, bold_italic = 734003201, regular_400 = 419430400;
constexpr int unicode = 39;

// Only the name is compared, since the directory depends on where the system installs its fonts.
std::string file_name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// A part left at zero takes its default, weight 400 or width 5. So "Normal", which has no weight,
// and "sheet descriptions", which has no width, decode to the same face.
TEST(font_style, library_style_words_decode_to_weight_slant_and_width) {
    struct style_case { const char* name; std::uint32_t style; bool italic; int weight; int width; };
    const style_case cases[] = {
        {"Normal", normal, false, 400, 5},
        {"Bold", bold, false, 700, 5},
        {"Italic", italic, true, 400, 5},
        {"BoldItalic", bold_italic, true, 700, 5},
        {"sheet descriptions", regular_400, false, 400, 5},
        {"anything else", 0, false, 400, 5},
        {"condensed light", (300u << 20) | (3u << 8), false, 300, 3},
    };
    for (const auto& c : cases) {
        const auto decoded = decode_font_style(c.style);
        EXPECT_EQ(decoded.italic, c.italic) << c.name;
        EXPECT_EQ(decoded.weight, c.weight) << c.name;
        EXPECT_EQ(decoded.width_class, c.width) << c.name;
    }
}

// The synthetic flags are set only where the family has no face of the wanted style; the regular
// file is then returned and the text code has to imitate the style. A real bold or italic face
// must leave them off, or the effect would be applied twice.
TEST(font_lookup, faces_are_found_by_family_weight_and_slant_and_missing_styles_are_synthesised) {
    struct lookup_case { const char* name; const char* family; std::uint32_t style; const char* file; bool bold, italic; };
    const lookup_case cases[] = {
        {"TrueType regular", "DejaVu Sans", normal, "DejaVuSans.ttf", false, false},
        {"TrueType bold", "DejaVu Sans", bold, "DejaVuSans-Bold.ttf", false, false},
        {"CFF italic, not the Type 1 twin", "Nimbus Sans", italic, "NimbusSans-Italic.otf", false, false},
        {"CFF bold italic", "Nimbus Sans", bold_italic, "NimbusSans-BoldItalic.otf", false, false},
        {"collection without bold: emboldened", "WenQuanYi Micro Hei", bold, "wqy-microhei.ttc", true, false},
        {"collection without italic: slanted", "WenQuanYi Micro Hei", italic, "wqy-microhei.ttc", false, true},
    };
    for (const auto& c : cases) {
        const auto match = find_font(c.family, decode_font_style(c.style));
        EXPECT_EQ(file_name(match.file), c.file) << c.name;
        EXPECT_EQ(match.synthetic_bold, c.bold) << c.name;
        EXPECT_EQ(match.synthetic_italic, c.italic) << c.name;
    }
    // An unknown family still yields a font; which one depends on the system, so only its presence
    // is checked.
    EXPECT_FALSE(find_font("No Such Family 123", decode_font_style(normal)).file.empty());
}

TEST(font_lookup, listed_families_are_sorted_unique_and_embeddable) {
    const auto families = font_families();
    for (const char* expected : {"DejaVu Sans", "Nimbus Sans", "WenQuanYi Micro Hei"})
        EXPECT_NE(std::find(families.begin(), families.end(), expected), families.end()) << expected;
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    // Looking at neighbours is enough to find every duplicate because the list is sorted, as
    // checked just before.
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
}

TEST(font_text, utf8_decodes_and_malformed_bytes_become_replacement_characters) {
    // One character for each sequence length, from one byte to four.
    EXPECT_EQ(utf8_code_points("A\xC3\xBC\xE2\x80\x93\xF0\x9F\x98\x80"), (std::u32string{U'A', 0xFC, 0x2013, 0x1F600}));
    // The literal is split because a hex escape would otherwise take the "b" as one more digit.
    EXPECT_EQ(utf8_code_points("a\xFF" "b"), (std::u32string{U'a', 0xFFFD, U'b'}));
    // A sequence cut off by the end of the text gives one replacement character and reads no
    // further.
    EXPECT_EQ(utf8_code_points("\xC3"), std::u32string{0xFFFD});
    EXPECT_EQ(utf8_code_points("\xC0\xAF"), std::u32string{0xFFFD});   // overlong "/"
}

// Glyph 36 is 0024 and glyph 900 is 0384 in hex. U+1F600 lies beyond 16 bits, so it becomes the
// surrogate pair D83D DE00. Glyph 0 is dropped, and the count in front of beginbfchar must drop
// with it, to 2.
TEST(font_text, to_unicode_maps_glyphs_to_utf16_and_leaves_notdef_out) {
    const std::string cmap = to_unicode_cmap({{0, U'?'}, {36, U'A'}, {900, 0x1F600}});
    EXPECT_NE(cmap.find("2 beginbfchar\n<0024> <0041>\n<0384> <D83DDE00>\nendbfchar"), std::string::npos);
}

// Each test writes a single document, text.pdf: start opens it with one page, finish_clean closes
// and checks it, and only then may the tools read it.
class engine_text : public pdf_files {
protected:
    // The default page is 400 x 200 points; tests that look at pixels count rows down from that
    // height.
    void start(pdf_engine& e, double width = 400, double height = 200) {
        ASSERT_TRUE(e.create_new_pdf(file("text.pdf")));
        ASSERT_TRUE(e.append());
        e.set_page_width(width);
        e.set_page_height(height);
    }
    // Closing comes first, as the file is complete only after close_file.
    void finish_clean(pdf_engine& e) {
        ASSERT_TRUE(e.close_file()) << e.last_error();
        EXPECT_TRUE(pdf_test::qpdf_check_clean(file("text.pdf")));
        EXPECT_EQ(pdf_test::content_problems(file("text.pdf")), std::vector<std::string>{});
    }
    std::string pdffonts() { return pdf_test::run("pdffonts " + pdf_test::quoted(file("text.pdf"))); }
    // The trailing dash sends the text to standard output, where run picks it up.
    std::string pdftotext() { return pdf_test::run("pdftotext -layout " + pdf_test::quoted(file("text.pdf")) + " -"); }
};

// Callers lay out text by adding up widths, so the width of a string has to equal the sum of its
// letters, with no kerning between them, and everything must grow in proportion to the size: from
// 10 to 25 is a factor of 2.5.
TEST_F(engine_text, widths_add_up_scale_with_size_and_metrics_straddle_the_baseline) {
    pdf_engine e;
    start(e);
    for (const char* family : {"DejaVu Sans", "Nimbus Sans", "WenQuanYi Micro Hei"}) {
        ASSERT_TRUE(e.set_font(family, normal, 10, true, unicode)) << e.last_error();
        const double a = e.get_text_width("A"), b = e.get_text_width("B"), ab = e.get_text_width("AB");
        EXPECT_GT(a, 0) << family;
        EXPECT_NEAR(ab, a + b, 1e-9) << family;
        EXPECT_GT(e.get_ascent(), 0) << family;
        EXPECT_LE(e.get_descent(), 0) << family;
        // Kept before the size changes, because the getters answer for the font set last.
        const double ascent10 = e.get_ascent(), descent10 = e.get_descent();
        ASSERT_TRUE(e.set_font(family, normal, 25, true, unicode));
        EXPECT_NEAR(e.get_text_width("AB"), ab * 2.5, 1e-9) << family;
        EXPECT_NEAR(e.get_ascent(), ascent10 * 2.5, 1e-9) << family;
        EXPECT_NEAR(e.get_descent(), descent10 * 2.5, 1e-9) << family;
    }
    EXPECT_NEAR(e.get_text_width(""), 0, 1e-12);
}

// The three lines cover the three kinds of font file and several scripts. Extraction needs a
// correct map from glyphs back to characters, while the ink counted at the end shows that the
// glyphs are really there.
TEST_F(engine_text, truetype_cff_and_collection_faces_embed_as_subsets_and_text_extracts_unchanged) {
    struct line { const char* family; std::uint32_t style; const char* text; };
    const line lines[] = {
        {"DejaVu Sans", normal, "Grüße – Ελληνικά €"},
        {"Nimbus Sans", italic, "Café naïve façade"},
        {"WenQuanYi Micro Hei", normal, "相册 中文 テスト"},
    };
    pdf_engine e;
    start(e);
    // The lines get baselines 150, 110 and 70, which the ink check below repeats; change them
    // together.
    double y = 150;
    for (const auto& l : lines) {
        ASSERT_TRUE(e.set_font(l.family, l.style, 14, true, unicode)) << e.last_error();
        ASSERT_TRUE(e.write_text(20, y, l.text)) << e.last_error();
        y -= 40;
    }
    finish_clean(e);
    const std::string fonts = pdffonts();
    for (const char* kind : {"CID TrueType", "CID Type 0C (OT)"}) EXPECT_NE(fonts.find(kind), std::string::npos) << fonts;
    // pdffonts prints two heading lines before its rows, so they are taken off: one row for each
    // font, none embedded twice.
    EXPECT_EQ(std::count(fonts.begin(), fonts.end(), '\n') - 2, 3) << fonts;
    std::size_t embedded_subsets = 0;
    // The three "yes" are the embedded, subset and Unicode map columns. Moving on by one after
    // each hit keeps find from returning the same row again.
    for (std::size_t at = 0; (at = fonts.find("Identity-H       yes yes yes", at)) != std::string::npos; ++at)
        ++embedded_subsets;
    EXPECT_EQ(embedded_subsets, 3u) << fonts;
    const std::string text = pdftotext();
    for (const auto& l : lines) EXPECT_NE(text.find(l.text), std::string::npos) << l.text << " in\n" << text;
    QPDF written;
    written.processFile(file("text.pdf").c_str());
    EXPECT_EQ(written.getPDFVersion(), "1.6");   // CFF-based OpenType fonts
    // Each line draws: ink between its baseline and the cap height above it.
    const auto page = pdf_test::render_page(file("text.pdf"));
    for (int baseline : {150, 110, 70}) {
        int inked = 0;
        // Rows run top down, so for baseline 150 on the 200 point page these are rows 40 to 49,
        // the 10 points above the baseline.
        for (int row = 200 - baseline - 10; row < 200 - baseline; ++row)
            for (int x = 0; x < page.width; ++x) inked += pdf_test::is_inked(page.at(x, row));
        EXPECT_GT(inked, 100) << "line at " << baseline;
    }
    EXPECT_EQ(pdf_test::run("pdftoppm -r 20 " + pdf_test::quoted(file("text.pdf")) + " >/dev/null"), "");
}

// With size 40 at (20, 30) on a page 100 high, the ink should start near column 24 and run from
// about row 41 down to row 69. The tolerance of 1.5 pixels leaves room for antialiasing.
TEST_F(engine_text, the_baseline_starts_at_the_given_point_in_the_fill_colour) {
    pdf_engine e;
    start(e, 200, 100);
    ASSERT_TRUE(e.set_font("DejaVu Sans", normal, 40, true, unicode));
    e.set_color_space(0);
    e.set_fill_color({1, 0, 0});
    ASSERT_TRUE(e.write_text(20, 30, "H"));
    finish_clean(e);
    const auto page = pdf_test::render_page(file("text.pdf"));
    const auto ink = pdf_test::box_of(page, pdf_test::is_inked);
    // DejaVu Sans "H": left side bearing 0.098 em, cap height 0.729 em.
    EXPECT_NEAR(ink.left, 20 + 0.098 * 40, 1.5);
    EXPECT_NEAR(ink.bottom, 100 - 30 - 1, 1.5);
    EXPECT_NEAR(ink.top, 100 - 30 - 0.729 * 40, 1.5);
    // The middle of an "H" falls on its crossbar, so this pixel is solid fill colour.
    const auto centre = page.at((ink.left + ink.right) / 2, (ink.top + ink.bottom) / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 60);
}

// The family has neither a bold nor an italic face, so both effects must show up as operators in
// the page: a stroke around the filled glyphs, and a slanted text matrix.
TEST_F(engine_text, synthetic_bold_strokes_and_synthetic_italic_slants) {
    pdf_engine e;
    start(e);
    e.set_color_space(1);
    e.set_fill_color({0, 0, 0, 1});
    ASSERT_TRUE(e.set_font("WenQuanYi Micro Hei", bold, 30, true, unicode));
    ASSERT_TRUE(e.write_text(10, 100, "粗体"));
    ASSERT_TRUE(e.set_font("WenQuanYi Micro Hei", italic, 30, true, unicode));
    ASSERT_TRUE(e.write_text(10, 20, "Slant"));
    finish_clean(e);
    std::vector<std::string> seen;
    // Joins operands and name into the form the page holds, such as "2 Tr", so that whole
    // operators can be compared.
    for (const auto& op : pdf_test::page_operators(file("text.pdf"), 1)) {
        std::string line;
        for (const auto& operand : op.operands) line += operand + " ";
        seen.push_back(line + op.name);
    }
    auto has = [&](const std::string& op) { return std::find(seen.begin(), seen.end(), op) != seen.end(); };
    // Mode 2 fills and strokes, which thickens each glyph by the line width. The stroke has a
    // colour of its own in PDF, so it must be set to the fill colour or the outline would differ
    // from the glyph.
    EXPECT_TRUE(has("2 Tr")) << "bold by stroking the outline";
    EXPECT_TRUE(has("1 w"));
    EXPECT_TRUE(has("0 0 0 1 K")) << "the stroke takes the fill colour";
    // The 0.2 moves a point to the right by a fifth of its height above the baseline: 10 points up
    // gives 2 points across. The start at (10, 20) stays where it was.
    EXPECT_TRUE(has("1 0 0.2 1 10 20 Tm"));
    // The thicker outline is drawn with the same text, so it still extracts once as characters.
    EXPECT_NE(pdftotext().find("粗体"), std::string::npos);
}

// The failing calls come in the order a caller could make them too early: a font before a
// document, then text and its width before a font.
TEST_F(engine_text, calls_without_a_font_or_a_page_fail_and_unknown_families_fall_back) {
    pdf_engine e;
    EXPECT_FALSE(e.set_font("DejaVu Sans", normal, 10, true, unicode));   // no document
    start(e);
    EXPECT_FALSE(e.write_text(10, 10, "no font yet"));
    EXPECT_EQ(e.get_text_width("x"), 0);
    // A size of 0 is refused, so no font is set until the next call.
    EXPECT_FALSE(e.set_font("DejaVu Sans", normal, 0, true, unicode));
    ASSERT_TRUE(e.set_font("No Such Family 123", normal, 10, true, 2));
    EXPECT_GT(e.get_text_width("Fallback"), 0);
    ASSERT_TRUE(e.write_text(10, 10, "Fallback"));
    // The refused calls must have left nothing behind that spoils the document.
    finish_clean(e);
    EXPECT_NE(pdftotext().find("Fallback"), std::string::npos);
}

}  // namespace

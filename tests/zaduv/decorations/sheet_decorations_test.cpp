// The album sheet decorations, judged by independent readers: the content stream as qpdf reads it,
// zbarimg decoding the codes from a render, pdffonts, pdftotext and qpdf --check.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "common/pdf_test_support.h"
#include "zaduv/decorations/decoration_readers.h"
#include "zaduv/decorations/sheet_decorations.h"

namespace {

using pdf_test::content_operator;
using namespace decoration_readers;

// Handed to the state as ready text, so the expansion of [date] can be compared literally and does
// not depend on the day the tests run.
const QString date = QStringLiteral("17-12-2026");

// Compares the characters. A plain == on two const char* would compare their addresses.
bool same_place(const char* a, const char* b) { return std::string(a) == b; }

// The cell every position test uses, in millimetres, and its sizes in points as the
// two-decimal conversion gives them.
constexpr double pw = 283.46, pw_half = 141.73, ph = 425.2, ph_half = 212.6;
// The strips of cell_100_by_150 in points: bm and dm are 10 mm, 10 * 72 / 25.4 = 28.35, and tdm is
// 8 mm, 22.68. Change the state and these together, because the expected positions are built from
// them.
constexpr double b = 28.35, d = 28.35, t = 22.68;
constexpr double mm1 = 2.83, mm2 = 5.67, mm5 = 14.17, mm10 = 28.35;
// Knows 20 mm, the distance of the codes from the cell's edges, and gives 0 for another n. A test
// that needs a further distance has to add its value here first.
constexpr double mm(int n) { return n == 20 ? 56.69 : 0; }

// The settings each fixture test starts from. The two font names differ, so a text set in the
// wrong one of them has other metrics, and the front and back sizes, 12 and 8, differ so that a
// mix-up of the two faces shows in the font size.
decoration_settings millimetre_settings() {
    decoration_settings s;
    s.unit = QStringLiteral("mm");
    s.default_font = QStringLiteral("Nimbus Sans");
    s.m_font_name = QStringLiteral("DejaVu Sans");
    s.m_font_type = QStringLiteral("Normal");
    s.m_font_size = 9;
    s.m_hor_ver = QStringLiteral("Hor");
    s.m_desc_loc = QStringLiteral("At Bottom");
    s.m_dp_sizef = 12;
    s.m_dp_sizeb = 8;
    // The barcode sizes the window offers.
    s.m_bc_w = 30;
    // In points the barcode box is 85.04 by 28.35 and the QR code's side is 70.87; the expected
    // values of the code tests rest on these three sizes.
    s.m_bc_h = 10;
    s.m_bc_s = 25;
    return s;
}

// The cell behind pw, ph, b, d and t above: 100 by 150 mm with strips of 10, 10 and 8 mm. Tests
// that need a wider page or another strip change their own copy of the state.
decoration_state cell_100_by_150() {
    decoration_state st;
    st.ps_w = 100;
    st.ps_h = 150;
    st.bm = 10;
    st.dm = 10;
    st.tdm = 8;
    return st;
}

// from_chars ignores the locale, so a decimal comma setting cannot disturb the parsing. Text that
// is no number leaves the result at 0.
double number(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Keeps one value per operand, with 0 for an operand that is no number, so the indexes of the
// result match the operand positions of the operator.
std::vector<double> numbers(const content_operator& op) {
    std::vector<double> values;
    for (const auto& operand : op.operands) values.push_back(number(operand));
    return values;
}

// A text as the content stream places it: its start on the page and whether it reads upwards,
// found by following q, Q and cm, so the test does not trust the order our code wrote them in.
struct placed_text {
    double x, y;
    bool turned;
    double font_size;
};

// Replays the stream with a stack of transformation matrices, in the order a, b, c, d, e, f of the
// cm operands. The bottom entry is the identity, q copies the top entry, Q drops it and cm changes
// it. Each Tm then yields one text, placed with the matrix in force at that moment and with the
// size of the latest Tf.
std::vector<placed_text> placed_texts(const std::vector<content_operator>& ops) {
    using matrix = std::array<double, 6>;
    std::vector<matrix> stack{{1, 0, 0, 1, 0, 0}};
    std::vector<placed_text> texts;
    double font_size = 0;
    for (const auto& op : ops) {
        // Fetched anew for each operator, because a push may move the stack's storage and a pop
        // removes the entry. The reference must not be used after either of them in the same
        // round.
        auto& m = stack.back();
        if (op.name == "q") stack.push_back(m);
        if (op.name == "Q") stack.pop_back();
        if (op.name == "cm") {
            const auto n = numbers(op);
            // The new matrix is applied before the one in force, as cm demands. With m a shift by
            // (10, 20) and n = 0 1 -1 0 5 6, a quarter turn with a shift, the result is 0 1 -1 0
            // 15 26. The six values are worked out from the old m before the assignment replaces
            // it.
            m = {n[0] * m[0] + n[1] * m[2], n[0] * m[1] + n[1] * m[3], n[2] * m[0] + n[3] * m[2],
                 n[2] * m[1] + n[3] * m[3], n[4] * m[0] + n[5] * m[2] + m[4], n[4] * m[1] + n[5] * m[3] + m[5]};
        }
        // Operand 0 is the font's resource name and operand 1 its size.
        if (op.name == "Tf") font_size = number(op.operands[1]);
        if (op.name == "Tm") {
            const auto n = numbers(op);
            // The text's own offset, n[4] and n[5], is carried through the matrix to give page
            // coordinates. The turn is read from m[1], which is 0 for upright text and 1 or -1
            // after a quarter turn, so 0.5 parts the two whatever the rounding.
            texts.push_back({n[4] * m[0] + n[5] * m[2] + m[4], n[4] * m[1] + n[5] * m[3] + m[5], std::abs(m[1]) > 0.5,
                             font_size});
        }
    }
    return texts;
}

// A straight segment of a path: from x1, y1 to x2, y2.
using segment = std::array<double, 4>;

// The segments of the page's paths, in path order.
std::vector<segment> segments(const std::vector<content_operator>& ops) {
    // An m moves the current point and an l adds a segment from there, so a path of n points gives
    // n - 1 segments. Coordinates are taken as written, without cm, so expected values are in the
    // coordinates of the drawing call. Rectangles written with re do not appear here.
    std::vector<segment> lines;
    double x = 0, y = 0;
    for (const auto& op : ops) {
        if (op.name != "m" && op.name != "l") continue;
        const auto n = numbers(op);
        if (op.name == "l") lines.push_back({x, y, n[0], n[1]});
        x = n[0];
        y = n[1];
    }
    return lines;
}

// Compares end by end, so the same line drawn from the other end counts as different. The
// tolerance of 0.001 point absorbs the rounding of written numbers.
bool same_segment(const segment& a, const segment& b) {
    for (std::size_t i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > 0.001) return false;
    return true;
}

::testing::AssertionResult same_segments(const std::vector<segment>& actual, const std::vector<segment>& expected) {
    // The lengths are compared first and the loop stops as soon as same is false, so expected is
    // never indexed past its end. The order of the segments counts too. A failure lists what was
    // drawn, because a plain bool would not show it.
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i) same = same_segment(actual[i], expected[i]);
    if (same) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << "segments drawn:";
    for (const auto& s : actual) failure << " (" << s[0] << " " << s[1] << " - " << s[2] << " " << s[3] << ")";
    return failure;
}

// For the tests that ask for one tick among many, wherever it comes in the path order.
bool has_segment(const std::vector<segment>& lines, const segment& wanted) {
    return std::any_of(lines.begin(), lines.end(), [&](const segment& s) { return same_segment(s, wanted); });
}

// The points where the page's paths start, in order.
std::vector<std::pair<double, double>> path_starts(const std::vector<content_operator>& ops) {
    // Counts m operators, one per subpath. Rectangles drawn with re have none, which is why the
    // square marks are expected to give no starts.
    std::vector<std::pair<double, double>> starts;
    for (const auto& op : named_ops(ops, "m")) starts.emplace_back(number(op.operands[0]), number(op.operands[1]));
    return starts;
}

// The active font's metrics and a text's width, as the engine measures them.
struct font_metrics {
    // In points at the measured size. The descent is negative, so subtracting it moves a baseline
    // up.
    double ascent, descent, width;
};

// Measures in an engine of its own with a new PDF and one page, so the font of the fixture's
// engine is left alone. The width holds for the given size only; a text that the code draws
// smaller cannot be compared with it.
font_metrics metrics_of(const QString& family, std::uint32_t style, double size, const std::string& text) {
    pdf_engine e;
    e.create_new_pdf();
    e.append();
    e.set_font(family.toStdString(), style, size, true, 39);
    return {e.get_ascent(), e.get_descent(), e.get_text_width(text)};
}

// A word as pdftotext -bbox reads it back: its box in points, y counted down from the page's top.
struct word_box {
    std::string text;
    double x_min, y_min, x_max, y_max;
};

std::vector<word_box> word_boxes(const std::filesystem::path& pdf) {
    const std::string html = pdf_test::run("pdftotext -bbox " + pdf_test::quoted(pdf) + " -");
    std::vector<word_box> words;
    // Searches from the start of a word's tag, so the first match is that word's own attribute.
    // The 2 skips the equals sign and the opening quote after the name.
    const auto attribute = [&](std::size_t at, const std::string& name) {
        const auto from = html.find(name + "=\"", at) + name.size() + 2;
        return number(html.substr(from, html.find('"', from) - from));
    };
    // Each round ends one character past the tag just read, so the next search finds the following
    // word. pdftotext splits at spaces: "Order No." comes back as two words, and tests look them
    // up one by one.
    for (std::size_t at = 0; (at = html.find("<word ", at)) != std::string::npos; ++at) {
        const auto text = html.find('>', at) + 1;
        words.push_back({html.substr(text, html.find("</word>", text) - text), attribute(at, "xMin"),
                         attribute(at, "yMin"), attribute(at, "xMax"), attribute(at, "yMax")});
    }
    return words;
}

// Leaves 10 steps below full white in each channel, so slight rendering differences still count as
// white.
bool is_white(pdf_test::rgb p) { return p.r > 245 && p.g > 245 && p.b > 245; }

// Gives each test its own engine, settings and cell, because googletest builds a new fixture
// object for every TEST_F. A test may therefore change the members freely, and within one test the
// engine draws several files in turn.
class sheet_decoration : public pdf_test::pdf_files {
protected:
    // One page of a 320 x 450 mm sheet with the drawing of `draw`, in device CMYK as the writers
    // select it before every decoration call.
    std::vector<content_operator> draw(const std::string& name, const std::function<void(sheet_decorations&)>& draw_on) {
        // The page is 320 by 450 mm in points, the same size as sheet_. Both have to agree,
        // because the sheet texts and registration marks are placed from the sheet's size and are
        // checked against these numbers.
        return pdf_test::draw_one_page(engine_, file(name), 907.09, 1275.59, [&] {
            engine_.set_color_space(1);
            // Built inside each drawing, after the test has set up settings_ for the case, so
            // changes between two calls of draw take effect.
            sheet_decorations decorations(engine_, settings_, sheet_);
            draw_on(decorations);
        });
    }
    pdf_engine engine_;
    decoration_settings settings_ = millimetre_settings();
    sheet_size sheet_{QStringLiteral("320"), QStringLiteral("450")};
    decoration_state state_ = cell_100_by_150();
};

// ---------------------------------------------------------------------------------------------
// Variables and colour tokens

struct expansion_case {
    // One description text and what get_text makes of it. The runs are the pieces drawn one after
    // another, colour changes included; plain is the same text without the colours.
    const char* name;
    const char* part;
    bool cmyk;
    QStringList runs;  // after the start colour
    const char* plain;
};

// The state holds a different value for each variable, so a token that reads the wrong field gives
// a wrong text. With c_page 2 the lists are read at their second entry: Gloss, Velvet and rush.
// With ip 4 the token [sheet] gives 5, so that count starts at zero in the state.
TEST(description_variables, expand_into_runs_and_plain_text) {
    decoration_settings settings;
    settings.m_co_name = QStringLiteral("Vintrel Lab");
    settings.m_v2 = QStringList{"Transparent", "Gloss", "Matt"};
    settings.m_v3 = QStringList{"", "Velvet", "Linen"};
    settings.m_v6 = QStringList{"", "rush", "none"};
    settings.m_select_pages_actual = QStringLiteral("All");
    settings.m_running = true;
    settings.total_pages = 20;
    decoration_state state;
    state.c_page = 2;
    state.r_page = 1;
    state.ip = 4;
    state.ipage_count = 7;
    state.pdf_pages_count = 4;
    state.c_file = QStringLiteral("IMG_0001.jpg");
    state.zaduv = QStringLiteral("Wedding");
    state.order = QStringLiteral("A-77");
    state.customer = QStringLiteral("[r]Rossi");
    state.date = date;
    const expansion_case cases[] = {
        {"no brackets", "Proof", true, {"Proof"}, "Proof"},
        {"colours between texts", "[r]A[k]B", true, {"[cmy]0 1 1 0", "A", "[cmy]0 0 0 1", "B"}, "AB"},
        {"a token at the end leaves an empty run", "Page [page]", true, {"Page ", "2", ""}, "Page 2"},
        {"unknown bracket dropped", "a[xyz]b", true, {"a", "b"}, "ab"},
        {"capital page token", "[PAGE]", true, {"2", ""}, "2"},
        {"mixed-case page token", "[Page]", true, {"2", ""}, "2"},
        {"doubled brackets keep the last", "[[page]]", true, {"]"}, "]"},
        {"lone closing bracket is text", "x]y", true, {"x]y"}, "x]y"},
        {"unclosed bracket is text", "a[b", true, {"a[b"}, "a[b"},
        {"value with brackets inserted unchanged", "[customer]", true, {"[r]Rossi", ""}, "[r]Rossi"},
        {"user variable left unfilled", "{name}", true, {"{name}"}, "{name}"},
        {"company", "[co_name]", true, {"Vintrel Lab", ""}, "Vintrel Lab"},
        {"album order customer", "[album]/[order]", true, {"Wedding", "/", "A-77", ""}, "Wedding/A-77"},
        {"substrate of the page row", "[substrate]", true, {"Gloss", ""}, "Gloss"},
        {"lamination and remarks", "[lamination][remarks]", true, {"Velvet", "rush", ""}, "Velvetrush"},
        {"file name", "[filename]", true, {"IMG_0001.jpg", ""}, "IMG_0001.jpg"},
        {"date", "[date]", true, {"17-12-2026", ""}, "17-12-2026"},
        {"pages sheet sheets", "[pages] [sheet] [sheets]", true, {"20", " ", "5", " ", "7", ""}, "20 5 7"},
        {"bar token", "a[|]b", true, {"a", "|", "b"}, "a|b"},
        {"short page-of form with All", "[pageof]", true, {"2 of 20", ""}, "2 of 20"},
        {"RGB start and white", "[w]x", false, {"[rgb]1 1 1", "x"}, "x"},
    };
    for (const auto& c : cases) {
        const auto expanded = get_text(QString::fromUtf8(c.part), settings, state, c.cmyk);
        // Each expansion opens with black in the model of the page, which the table leaves out of
        // its runs. Even a text without any token therefore has two entries, as "Proof" does.
        QStringList expected{c.cmyk ? "[cmy]0 0 0 1" : "[rgb]0 0 0"};
        expected += c.runs;
        EXPECT_EQ(expanded.string_parts, expected) << c.name;
        EXPECT_EQ(expanded.actual_string, QString::fromUtf8(c.plain)) << c.name;
    }
}

// The same letter gives different numbers in the two models: [r] is magenta and yellow ink, 0 1 1
// 0, in CMYK and 1 0 0 in RGB. The capital in [W] shows that letter case does not matter.
TEST(description_variables, colour_tokens_in_both_models) {
    struct colour_case {
        const char* token;
        const char* cmyk;
        const char* rgb;
    };
    const colour_case cases[] = {
        {"[r]", "[cmy]0 1 1 0", "[rgb]1 0 0"}, {"[g]", "[cmy]1 0 1 0", "[rgb]0 1 0"},
        {"[b]", "[cmy]1 1 0 0", "[rgb]0 0 1"}, {"[c]", "[cmy]1 0 0 0", "[rgb]0 1 1"},
        {"[m]", "[cmy]0 1 0 0", "[rgb]1 0 1"}, {"[y]", "[cmy]0 0 1 0", "[rgb]1 1 0"},
        {"[k]", "[cmy]0 0 0 1", "[rgb]0 0 0"}, {"[W]", "[cmy]0 0 0 0", "[rgb]1 1 1"},
    };
    for (const auto& c : cases) {
        const QString token = QString::fromLatin1(c.token);
        // Three entries: the start colour, the token's colour and the empty run that a token at
        // the end leaves behind. The plain text stays empty, since a colour must not count as
        // characters.
        EXPECT_EQ(get_text(token, {}, {}, true).string_parts, (QStringList{"[cmy]0 0 0 1", c.cmyk, ""})) << c.token;
        EXPECT_EQ(get_text(token, {}, {}, false).string_parts, (QStringList{"[rgb]0 0 0", c.rgb, ""})) << c.token;
        EXPECT_EQ(get_text(token, {}, {}, true).actual_string, "") << c.token;
    }
}

// The running number appears in brackets when m_running is on and the selection is something other
// than "All" in any letter case. With c_page 3 and r_page 2, [page] gives "3 (2)" and [pageof] "3
// of 20 (2 of 4)", where 20 is total_pages and 4 is pdf_pages_count.
TEST(description_variables, page_forms_follow_selection_and_running_page) {
    struct page_case {
        const char* name;
        const char* selection;
        bool running;
        const char* page;
        const char* page_of;
    };
    const page_case cases[] = {
        {"typed selection, running on", "1-4", true, "3 (2)", "3 of 20 (2 of 4)"},
        {"All, running on", "All", true, "3", "3 of 20"},
        {"all in small letters", "all", true, "3", "3 of 20"},
        {"typed selection, running off", "1-4", false, "3", "3 of 20"},
        {"empty selection is not All", "", true, "3 (2)", "3 of 20 (2 of 4)"},
    };
    decoration_state state;
    state.c_page = 3;
    state.r_page = 2;
    state.pdf_pages_count = 4;
    for (const auto& c : cases) {
        decoration_settings settings;
        settings.total_pages = 20;
        settings.m_select_pages_actual = QString::fromLatin1(c.selection);
        settings.m_running = c.running;
        EXPECT_EQ(get_text("[page]", settings, state, true).actual_string, c.page) << c.name;
        EXPECT_EQ(get_text("[pageof]", settings, state, true).actual_string, c.page_of) << c.name;
    }
}

TEST(description_variables, transparent_sheet_row_comes_first_and_missing_file_name_gives_no_run) {
    decoration_settings settings;
    settings.m_v2 = QStringList{"Transparent", "Gloss"};
    decoration_state state;
    state.c_page = 1;
    EXPECT_EQ(get_text("[substrate]", settings, state, true).actual_string, "Transparent");
    // With m_trans the first entry belongs to the transparent sheet, so page 1 moves on from row 0
    // to row 1 and reads Gloss.
    settings.m_trans = true;
    EXPECT_EQ(get_text("[substrate]", settings, state, true).actual_string, "Gloss");
    state.c_page = 5;  // beyond the table: empty
    // A row past the end gives an empty value that still takes a run, followed by the empty run of
    // the closing token: two empty strings after the colour.
    EXPECT_EQ(get_text("[substrate]", settings, state, true).string_parts, (QStringList{"[cmy]0 0 0 1", "", ""}));
    // Here c_file was never set. Unlike the substrate, the missing name takes no run, so one empty
    // string follows "a" instead of two.
    EXPECT_EQ(get_text("a[filename]", settings, state, true).string_parts, (QStringList{"[cmy]0 0 0 1", "a", ""}));
}

// BoldItalic is the sum of the Bold and Italic values, 734003200 + 1. A name outside the four, the
// empty one included, gives 0.
TEST(description_font, style_values_by_name) {
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"Normal", 1280}, {"Bold", 734003200}, {"Italic", 1}, {"BoldItalic", 734003201}, {"Heavy", 0}, {"", 0},
    };
    for (const auto& [name, value] : cases) EXPECT_EQ(font_style_value(name), value) << name;
}

// ---------------------------------------------------------------------------------------------
// Description placement

// x and y of a text's start as constant + a·ascent + d·descent + w·width; the engine's descent
// is below zero, so d = -1 keeps the descenders clear of an edge above them.
struct term {
    // Factors that build a coordinate. A right-aligned text has w = -1: with the constant pw - b -
    // mm2 = 249.44 it starts at 249.44 less its width and so ends at 249.44. A centred text has w
    // = -0.5.
    double constant, a, d, w;
    double at(const font_metrics& m) const { return constant + a * m.ascent + d * m.descent + w * m.width; }
};

// The orientation chooses the method to call, and the other four strings are passed on to it. The
// two terms give the expected start, and turned tells whether the text must read upwards.
struct placement_case {
    const char* orientation;
    const char* place;
    const char* align;
    const char* side;
    term x, y;
    bool turned;
};

TEST_F(sheet_decoration, description_texts_stand_where_each_place_and_alignment_puts_them) {
    const placement_case cases[] = {
        // Horizontal albums: bottom, binding margin at the left of side "o", at the right otherwise.
        {"Hor", "b", "L", "o", {b + mm2, 0, 0, 0}, {d - mm1, -1, 0, 0}, false},
        {"Hor", "b", "L", "e", {mm2, 0, 0, 0}, {d - mm1, -1, 0, 0}, false},
        {"Hor", "b", "C", "o", {pw_half, 0, 0, -0.5}, {d - mm1, -1, 0, 0}, false},
        {"Hor", "b", "R", "o", {pw - mm2, 0, 0, -1}, {d - mm1, -1, 0, 0}, false},
        {"Hor", "b", "R", "e", {pw - b - mm2, 0, 0, -1}, {d - mm1, -1, 0, 0}, false},
        {"Hor", "t", "L", "o", {b + mm2, 0, 0, 0}, {ph - t + mm1, 0, -1, 0}, false},
        {"Hor", "t", "R", "e", {pw - b - mm2, 0, 0, -1}, {ph - t + mm1, 0, -1, 0}, false},
        {"Hor", "m", "L", "o", {mm1, 1, 0, 0}, {mm2, 0, 0, 0}, true},
        {"Hor", "m", "C", "e", {pw - mm1, 0, 1, 0}, {ph_half, 0, 0, -0.5}, true},
        {"Hor", "m", "R", "o", {mm1, 1, 0, 0}, {ph, 0, 0, -1}, true},  // no inset at the top end
        // Vertical albums: binding margin at the top of side "o", at the bottom otherwise.
        {"Ver", "b", "L", "o", {d - mm1, 0, 1, 0}, {mm2, 0, 0, 0}, true},
        {"Ver", "b", "L", "e", {d - mm1, 0, 1, 0}, {b + mm2, 0, 0, 0}, true},
        {"Ver", "b", "C", "o", {d - mm1, 0, 1, 0}, {ph_half, 0, 0, -0.5}, true},
        {"Ver", "b", "R", "o", {d - mm1, 0, 1, 0}, {ph - b - mm2, 0, 0, -1}, true},
        {"Ver", "t", "R", "e", {pw - t + mm1, 1, 0, 0}, {ph - mm2, 0, 0, -1}, true},
        {"Ver", "m", "L", "o", {d + mm2, 0, 0, 0}, {ph - mm1, -1, 0, 0}, false},
        {"Ver", "m", "C", "e", {pw_half, 0, 0, -0.5}, {mm1, 0, -1, 0}, false},
        {"Ver", "m", "R", "o", {pw - t - mm2, 0, 0, -1}, {ph - mm1, -1, 0, 0}, false},
    };
    // The same word stands in six parts, so one measurement serves each case, whichever part the
    // place and alignment pick.
    settings_.m_desc = QStringLiteral("Proof^Proof^Proof^Proof^Proof^Proof");
    const auto metrics = metrics_of(settings_.m_font_name, 1280, settings_.m_font_size, "Proof");
    int n = 0;
    for (const auto& c : cases) {
        // Must be set before the drawing, because the lambda chooses between the two methods by it
        // and the decorations are built from the same settings.
        settings_.m_hor_ver = QString::fromLatin1(c.orientation);
        const auto ops = draw("place" + std::to_string(n++) + ".pdf", [&](sheet_decorations& decorations) {
            if (settings_.m_hor_ver == "Hor")
                decorations.write_desc_text(0, 0, c.align, c.side, c.place, state_);
            else
                decorations.write_desc_text_ver(0, 0, c.align, c.side, c.place, state_);
        });
        const auto texts = placed_texts(ops);
        const std::string name = std::string(c.orientation) + " " + c.place + " " + c.align + " " + c.side;
        // One word without tokens is one run and so one text. The check must stop the test here,
        // since the lines below read the first element.
        ASSERT_EQ(texts.size(), 1u) << name;
        // For the first case x is 28.35 + 5.67 = 34.02, and y is 28.35 - 2.83 = 25.52 less the
        // ascent, so the letters' tops end 1 mm below the upper edge of the bottom strip. For
        // turned texts the ascent and descent move x instead of y.
        EXPECT_NEAR(texts[0].x, c.x.at(metrics), 0.005) << name;
        EXPECT_NEAR(texts[0].y, c.y.at(metrics), 0.005) << name;
        EXPECT_EQ(texts[0].turned, c.turned) << name;
        EXPECT_EQ(texts[0].font_size, settings_.m_font_size) << name;
    }
}

TEST_F(sheet_decoration, sheet_texts_sit_five_millimetres_in_at_the_foot_in_the_default_font) {
    // Six empty parts come first, for the page texts; the last three are the sheet's left, centre
    // and right texts.
    settings_.m_desc = QStringLiteral("^^^^^^Proof^Proof^Proof");
    settings_.m_desc_loc = QStringLiteral("None");  // sheet texts whatever the location
    settings_.m_hor_ver = QStringLiteral("Ver");    // and in vertical albums alike
    // Measured in default_font at 10 points, with a style value of its own, although m_font_name
    // and m_font_size are set to something else: the sheet texts do not follow the page text
    // settings.
    const auto metrics = metrics_of(settings_.default_font, 419430400, 10, "Proof");
    const auto ops = draw("sheet.pdf", [&](sheet_decorations& decorations) { decorations.write_desc(0, 0, "s", state_); });
    const auto texts = placed_texts(ops);
    ASSERT_EQ(texts.size(), 3u);
    const double foot = mm2 - metrics.descent;  // descenders 2 mm above the trim
    // The left text starts at 14.17. The centre one starts half its width before 907.09 / 2, and
    // the right one ends at 907.09 - 14.17 = 892.92.
    EXPECT_NEAR(texts[0].x, mm5, 0.005);
    EXPECT_NEAR(texts[1].x, 453.54 - metrics.width / 2, 0.005);
    EXPECT_NEAR(texts[2].x, 907.09 - mm5 - metrics.width, 0.005);
    for (const auto& text : texts) {
        EXPECT_NEAR(text.y, foot, 0.005);
        EXPECT_EQ(text.font_size, 10);
        EXPECT_FALSE(text.turned);
    }
}

// Counts the texts by where they land instead of reading their words. Each of the nine parts is
// short and without tokens, so it gives one text, and a location that takes both strips gives six.
TEST_F(sheet_decoration, location_picks_the_page_texts) {
    struct location_case {
        const char* location;
        const char* orientation;
        int bottom, top, turned;
    };
    const location_case cases[] = {
        {"At Top & Bottom", "Hor", 3, 3, 0},
        {"at bottom", "hor", 3, 0, 0},  // letter case ignored
        {"At Top", "Hor", 0, 3, 0},
        {"In Binding Margin", "Hor", 0, 0, 3},
        {"In Binding Margin", "Ver", 0, 0, 0},  // upright along the cell's top or bottom
        {"Beside", "Hor", 0, 0, 0},
    };
    // The last three parts are for the sheet. The call below is for side "o", so they must stay
    // away; if they were drawn at the foot, they would raise the bottom count.
    settings_.m_desc = QStringLiteral("b1^b2^b3^t1^t2^t3^s1^s2^s3");
    int n = 0;
    for (const auto& c : cases) {
        settings_.m_desc_loc = QString::fromLatin1(c.location);
        settings_.m_hor_ver = QString::fromLatin1(c.orientation);
        const auto texts = placed_texts(draw("loc" + std::to_string(n++) + ".pdf", [&](sheet_decorations& decorations) {
            decorations.write_desc(0, 0, "o", state_);
        }));
        int bottom = 0, top = 0, turned = 0, upright_binding = 0;
        // Sorted by turn first and then by height: below ph / 3 = 141.73 is the foot, and the rest
        // counts as top. Upright texts of the binding margin would otherwise fall under top
        // because of their height, so they have a counter of their own.
        for (const auto& text : texts) {
            if (text.turned) ++turned;
            else if (text.y < ph / 3) ++bottom;
            else if (c.location == std::string("In Binding Margin")) ++upright_binding;
            else ++top;
        }
        EXPECT_EQ(bottom, c.bottom) << c.location;
        EXPECT_EQ(top, c.top) << c.location;
        EXPECT_EQ(turned, c.turned) << c.location;
        EXPECT_EQ(static_cast<int>(texts.size()), c.bottom + c.top + c.turned + upright_binding) << c.location;
    }
}

TEST_F(sheet_decoration, runs_follow_one_another_in_their_colours) {
    // The caret leaves the left part empty, so the centre text is the one with two colours.
    settings_.m_desc = QStringLiteral("^[r]A[k]B");
    const auto metrics = metrics_of(settings_.m_font_name, 1280, settings_.m_font_size, "A");
    const auto ops = draw("runs.pdf", [&](sheet_decorations& decorations) {
        decorations.write_desc_text(0, 0, "C", "o", "b", state_);
    });
    // Black comes first because each expansion starts with it, then red for A and black again for
    // B.
    EXPECT_EQ(fill_colours(ops), (std::vector<std::string>{"0 0 0 1 k", "0 1 1 0 k", "0 0 0 1 k"}));
    const auto texts = placed_texts(ops);
    ASSERT_EQ(texts.size(), 2u);
    // B starts where A ends: the pen moves on by the measured width of A and the two share one
    // baseline, so a change of colour leaves no gap.
    EXPECT_NEAR(texts[1].x - texts[0].x, metrics.width, 1e-4);  // positions are written to 4 decimals
    EXPECT_EQ(texts[0].y, texts[1].y);
}

TEST_F(sheet_decoration, a_value_that_starts_with_a_bracket_is_neither_written_nor_a_colour) {
    // The customer's value begins like a colour token. If the value were read as one, red, 0 1 1
    // 0, would be among the fill colours; the only change expected after the black start is the
    // blue of [b]. The bar is ordinary text in a description.
    settings_.m_desc = QStringLiteral("[customer]|[b]A");
    state_.customer = QStringLiteral("[r]Rossi");
    const auto ops = draw("bracket.pdf", [&](sheet_decorations& decorations) {
        decorations.write_desc_text(0, 0, "L", "o", "b", state_);
    });
    EXPECT_EQ(fill_colours(ops), (std::vector<std::string>{"0 0 0 1 k", "1 1 0 0 k"}));
    EXPECT_EQ(placed_texts(ops).size(), 2u);  // "|" and "A"; the customer's run is skipped
}

TEST_F(sheet_decoration, rgb_pages_get_rgb_colours) {
    settings_.m_desc = QStringLiteral("[g]A");
    // Goes round the fixture's draw, which would switch the engine to CMYK, and so leaves the
    // engine in the RGB it starts with.
    const auto ops = pdf_test::draw_one_page(engine_, file("rgb.pdf"), 600, 600, [&] {
        sheet_decorations(engine_, settings_, sheet_).write_desc_text(0, 0, "L", "o", "b", state_);
    });
    EXPECT_EQ(fill_colours(ops), (std::vector<std::string>{"0 0 0 rg", "0 1 0 rg"}));
}

// The ink of every text, rendered, lies inside its strip: clear of the photo by 1 mm and inside
// the trim, the sheet texts 2 mm above the sheet's foot; descenders and ascenders included.
TEST_F(sheet_decoration, every_description_text_inks_only_its_own_strip) {
    // The limits are measured from the cell's corner in points. The last field is the height of
    // the bottom strip, 10 mm unless a case names another, and goes into state_.dm.
    struct strip_case {
        const char* orientation;
        const char* place;
        const char* side;
        double left, bottom, right, top;  // where the ink may lie, in points from the cell's corner
        double bottom_strip_mm = 10;
    };
    const double tol = 0.6;  // a rendered pixel at 144 dpi and the antialiasing edge
    const strip_case cases[] = {
        {"Hor", "b", "o", 0, 0, pw, d - mm1},
        {"Hor", "t", "e", 0, ph - t + mm1, pw, ph},
        {"Hor", "m", "o", mm1, 0, b, ph},
        {"Hor", "m", "e", pw - b, 0, pw - mm1, ph},
        {"Ver", "b", "o", 0, 0, d - mm1, ph},
        {"Ver", "t", "e", pw - t + mm1, 0, pw, ph},
        {"Ver", "m", "o", 0, ph - b, pw, ph - mm1},
        {"Ver", "m", "e", 0, mm1, pw, b},
        {"Hor", "s", "s", mm5, mm2, 283.46 - mm5, 450},
        // A strip of 4 mm, too thin for the 14 point font: the texts are drawn smaller.
        {"Hor", "b", "e", 0, 0, pw, 11.34 - mm1, 4},
        {"Ver", "b", "e", 0, 0, 11.34 - mm1, ph, 4},
    };
    // The word has a tall capital and letters that hang below the baseline, so its ink reaches
    // both ends of the line height. It fills the nine parts, so each place has something to draw.
    settings_.m_desc = QStringLiteral("Hgjpqy^Hgjpqy^Hgjpqy^Hgjpqy^Hgjpqy^Hgjpqy^Hgjpqy^Hgjpqy^Hgjpqy");
    // A sheet of 100 mm, 283.46 points, keeps the right-hand sheet text on the page of 310 points.
    sheet_.width = QStringLiteral("100");
    settings_.m_font_size = 14;
    int n = 0;
    for (const auto& c : cases) {
        settings_.m_hor_ver = QString::fromLatin1(c.orientation);
        // With 4 mm the strip is 11.34 points high, and less the 1 mm towards the photo 8.51
        // remain, which is less than the font's 14 points.
        state_.dm = c.bottom_strip_mm;
        settings_.m_desc_loc = same_place(c.place, "b")   ? QStringLiteral("At Bottom")
                               : same_place(c.place, "t") ? QStringLiteral("At Top")
                                                          : QStringLiteral("In Binding Margin");
        // The cell stands in from the page's corner, so that ink past its trim shows; the sheet
        // texts take no x.
        const double ox = same_place(c.place, "s") ? 0 : 10, oy = 20;
        // The page is 310 by 460 points, larger than the cell at its offset of 10 and 20, so ink
        // outside the trim is still rendered and can be measured.
        const auto pdf = file("strip" + std::to_string(n++) + ".pdf");
        pdf_test::draw_one_page(engine_, pdf, 310, 460, [&] {
            engine_.set_color_space(1);
            sheet_decorations(engine_, settings_, sheet_).write_desc(ox, oy, c.side, state_);
        });
        const auto page = pdf_test::render_page(pdf, 1, 144);
        const auto ink = pdf_test::box_of(page, pdf_test::is_inked);
        const std::string name = std::string(c.orientation) + " " + c.place + " " + c.side;
        ASSERT_FALSE(ink.empty()) << name;
        // At 144 dpi two pixels make a point, hence the halves. The right and bottom limits of the
        // box are the last inked pixels, so 1 is added to reach their outer edges.
        EXPECT_GE(ink.left / 2.0 - ox, c.left - tol) << name;
        EXPECT_LE((ink.right + 1) / 2.0 - ox, c.right + tol) << name;
        // Image rows count down from the top and PDF heights count up, so the row is taken from
        // the page height of 460. A last inked row of 871 gives 460 - 436 - 20 = 4 points above
        // the cell's foot.
        EXPECT_GE(460 - (ink.bottom + 1) / 2.0 - oy, c.bottom - tol) << name;
        EXPECT_LE(460 - ink.top / 2.0 - oy, c.top + tol) << name;
    }
}

// Calls the layout without a PDF. In the first case the left text starts at 10, the centre one at
// 60 - 20 / 2 = 50 and the right one at 110 - 20 = 90. The outer texts hold their edges and the
// centre one gives way.
TEST(description_band, texts_keep_their_places_until_they_would_meet) {
    struct band_case {
        const char* name;
        std::array<std::optional<double>, 3> widths;
        std::array<double, 3> starts;
        double scale;
    };
    // A band from 10 to 110 centred on 60, gap 5.
    const band_case cases[] = {
        {"room for all", {{20, 20, 20}}, {{10, 50, 90}}, 1},
        {"a long centre text gives way to the right one", {{10, 60, 20}}, {{10, 25, 90}}, 1},
        {"a long centre text gives way to the left one", {{40, 30, std::nullopt}}, {{10, 55, 110}}, 1},
        {"too long for the band: all smaller by one factor", {{50, 50, 50}}, {{10, 45, 80}}, 90.0 / 150},
        {"one text wider than the band", {{std::nullopt, 200, std::nullopt}}, {{10, 10, 110}}, 0.5},
    };
    for (const auto& c : cases) {
        // In the second case the centre text would cover 30 to 90 and meet the right one at 90. It
        // has to end at 85 to keep the gap, so it starts at 25. In the fourth case the texts take
        // 150 and two gaps leave 90, so the scale is 0.6, the widths are 30 and the starts 10, 45
        // and 80. The gaps are not scaled.
        const band_layout layout = lay_out_band(10, 60, 110, c.widths, 5);
        EXPECT_NEAR(layout.scale, c.scale, 1e-6) << c.name;
        // An absent text has no meaningful start, so only the ones with a width are compared.
        for (int i = 0; i < 3; ++i)
            if (c.widths[i]) EXPECT_NEAR(layout.starts[i], c.starts[i], 1e-5) << c.name << " " << i;
    }
}

// ---------------------------------------------------------------------------------------------
// Default-page texts

TEST_F(sheet_decoration, default_block_grows_up_from_its_base_line_and_skips_barcode_lines) {
    // Carets part the blocks and bars part the lines of a block: three lines at the bottom left, R
    // at the bottom right, and at the top centre X, a barcode and Y. Empty blocks draw nothing but
    // must be kept, since a block is known by its position.
    settings_.m_dp_textf = QStringLiteral("A|B|C^^R^^X|[bc]123|Y");
    settings_.m_desc_loc = QStringLiteral("At Top & Bottom");
    const double size = settings_.m_dp_sizef;
    const auto r = metrics_of(settings_.m_font_name, 1280, size, "R");
    const auto x = metrics_of(settings_.m_font_name, 1280, size, "X");
    const auto ops = draw("default.pdf", [&](sheet_decorations& decorations) {
        decorations.write_default(0, 0, "o", "F", state_);
    });
    // The base lines lie 10 mm inside the strips: 28.35 + 28.35 = 56.70 at the bottom and 425.2 -
    // 22.68 - 28.35 = 374.17 at the top. The last line of a block stands on its base line, so A,
    // two lines above C, is at 80.70.
    const double bottom_base = d + mm10, top_base = ph - t - mm10;
    const auto texts = placed_texts(ops);
    ASSERT_EQ(texts.size(), 7u);  // A B C, R, X, the barcode's own text, Y
    const std::pair<double, double> expected[] = {
        {b + mm2, bottom_base + 2 * size}, {b + mm2, bottom_base + size}, {b + mm2, bottom_base},  // A B C
        {pw - mm2 - r.width, bottom_base},                                                           // R
        {pw_half - x.width / 2, top_base + 2 * size},                                                // X
    };
    // The first five texts are plain lines. The barcode's text and the line after it follow other
    // rules and are checked on their own below.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(texts[i].x, expected[i].first, 0.005) << i;
        EXPECT_NEAR(texts[i].y, expected[i].second, 0.005) << i;
        EXPECT_EQ(texts[i].font_size, size) << i;
    }
    // The barcode keeps its own place and text size; the line after it is one step down, in the
    // block's font again.
    EXPECT_NEAR(texts[5].y, mm(20) - 10, 0.005);
    EXPECT_EQ(texts[5].font_size, 10);
    // Three lines put X at 374.17 + 24 = 398.17. The barcode's line counts for that height but
    // takes no step of its own, so Y follows at 386.17 and not on the base line.
    EXPECT_NEAR(texts[6].y, top_base + size, 0.005);
    EXPECT_EQ(texts[6].font_size, size);
}

TEST_F(sheet_decoration, back_text_with_its_size_and_no_text_in_the_binding_margin_location) {
    // The two faces have different texts and sizes, 8 and 12 points, so the expected size shows
    // that the back settings were used.
    settings_.m_dp_textb = QStringLiteral("Back");
    settings_.m_dp_textf = QStringLiteral("Front");
    auto texts = placed_texts(draw("back.pdf", [&](sheet_decorations& decorations) {
        decorations.write_default(0, 0, "e", "b", state_);
    }));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].font_size, settings_.m_dp_sizeb);
    EXPECT_NEAR(texts[0].x, mm2, 0.005);  // side "e": the binding margin lies at the right
    // The default texts stay away altogether in this location. The front text is set, so an empty
    // result does not come from an empty setting.
    settings_.m_desc_loc = QStringLiteral("In Binding Margin");
    texts = placed_texts(draw("margin.pdf", [&](sheet_decorations& decorations) {
        decorations.write_default(0, 0, "e", "f", state_);
    }));
    EXPECT_TRUE(texts.empty());
}

// ---------------------------------------------------------------------------------------------
// Barcodes and QR codes

TEST_F(sheet_decoration, code_128_lands_in_its_box_on_a_white_ground_with_its_text_under_it) {
    const auto ops = draw("code128.pdf", [&](sheet_decorations& decorations) {
        decorations.write_var_barcode(code_128_symbology, "ALBUM-0042", "L", state_);
    });
    // The ground is drawn first and the bars follow, so element 0 is the ground and the loop
    // starts at 1. Without rectangles front() would have nothing to return, hence the ASSERT.
    const auto rects = named_ops(ops, "re");
    ASSERT_GT(rects.size(), 10u);
    const auto ground = numbers(rects.front());
    double left = 1e9, right = 0, bottom = 1e9, top = 0, module = 1e9;
    for (std::size_t i = 1; i < rects.size(); ++i) {
        const auto bar = numbers(rects[i]);
        // Each bar is drawn 0.1 point wider and higher than its nominal size, so that amount is
        // taken off before comparing. The narrowest bar is one module wide, and the quiet zone is
        // measured in that unit.
        module = std::min(module, bar[2] - 0.1);
        left = std::min(left, bar[0]);
        right = std::max(right, bar[0] + bar[2] - 0.1);
        bottom = std::min(bottom, bar[1]);
        top = std::max(top, bar[1] + bar[3] - 0.1);
    }
    // The box starts 20 mm from the left and from the foot. With a width of 85.04 and a height of
    // 28.35 it ends at 141.73 and 85.04.
    EXPECT_NEAR(left, 56.69, 0.005);
    EXPECT_NEAR(right, 141.73, 0.005);
    EXPECT_NEAR(bottom, 56.69, 0.005);
    EXPECT_NEAR(top, 85.04, 0.005);
    // The white ground: the quiet zone of ten modules beside the bars, 1 mm under the text zone and over the bars.
    EXPECT_NEAR(ground[0], 56.69 - 10 * module, 0.01);
    // The text's base line is at 46.69 and 1 mm less is 43.86. The ground's top lies 1 mm over the
    // bars at 87.87, which makes the height 44.01.
    EXPECT_NEAR(ground[1], 43.86, 0.005);
    EXPECT_NEAR(ground[2], 85.04 + 20 * module, 0.01);
    EXPECT_NEAR(ground[3], 44.01, 0.005);
    const auto colours = fill_colours(ops);
    // White has to come before black: the ground painted last would cover the bars.
    EXPECT_EQ(colours.front(), "0 0 0 0 k");
    EXPECT_EQ(colours.back(), "0 0 0 1 k");
    EXPECT_EQ(named_ops(ops, "gs").size(), 1u);
    const auto texts = placed_texts(ops);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].y, 46.69, 0.005);
    EXPECT_EQ(texts[0].font_size, 10);
}

TEST_F(sheet_decoration, a_code_stands_by_its_alignment_alone_in_bottom_and_top_blocks) {
    // The white ground's left edge: ten modules left of the bars, whose box is 30 mm (85.04 points)
    // wide; "12" in Code 128 C is 46 modules: start, one pair, check and stop.
    struct code_case {
        const char* align;
        int block;  // 0, 1, 2: the bottom block of that alignment; 3 more: the top one
        double left;
    };
    // Start, pair and check have 11 modules each and the stop has 13, together 46. The module is
    // 85.04 / 46 = 1.849 points and the quiet zone 18.49, so the left-aligned ground starts at
    // 56.69 - 18.49 = 38.20.
    const double quiet = 10 * 85.04 / 46;
    const code_case cases[] = {
        {"L", 0, mm(20) - quiet},               // 20 mm from the cell's left edge
        {"C", 1, pw_half - 85.04 / 2 - quiet},  // centred on the whole cell, binding margin included
        {"R", 2, pw - mm(20) - 85.04 - quiet},  // 20 mm from the cell's right edge
    };
    settings_.m_desc_loc = QStringLiteral("At Top & Bottom");
    int n = 0;
    for (const auto& [align, block, left] : cases) {
        QStringList blocks(6);
        // The same code goes into the bottom block and the top block of one alignment; the other
        // four blocks stay empty.
        blocks[block] = blocks[block + 3] = QStringLiteral("[bc]12");
        settings_.m_dp_textb = blocks.join('^');
        const auto ops = draw("align" + std::to_string(n++) + ".pdf", [&](sheet_decorations& decorations) {
            decorations.write_default(0, 0, "o", "b", state_);
        });
        std::vector<std::string> grounds;
        // Height tells a ground from a bar: a ground is 44.01 points high and a bar 28.45.
        for (const auto& op : named_ops(ops, "re"))
            if (number(op.operands[3]) > 40) grounds.push_back(pdf_test::written(op));
        ASSERT_EQ(grounds.size(), 2u) << align;  // the bottom block's code and the top block's
        // The written operators are equal, so both codes stand in one place: the alignment decides
        // it and the block being at the top does not lift the code.
        EXPECT_EQ(grounds[0], grounds[1]) << align;
        EXPECT_NEAR(number(named_ops(ops, "re").front().operands[0]), left, 0.006) << align;
    }
}

TEST_F(sheet_decoration, codes_decode_from_a_print_resolution_render_at_every_alignment) {
    struct code_case {
        int symbology;
        const char* content;
        const char* align;
        const char* decoded;  // as zbarimg reports it
    };
    // The contents cover digits alone, mixed text and characters beyond letters, and the
    // lower-case "r" shows that the alignment ignores case. A Code 128 with two digits has wide
    // modules, one with ten characters narrow ones.
    const code_case cases[] = {
        {code_128_symbology, "ALBUM-0042", "L", "CODE-128:ALBUM-0042"},
        {code_128_symbology, "7781/Rossi", "C", "CODE-128:7781/Rossi"},
        {code_128_symbology, "12", "r", "CODE-128:12"},
        {qr_code_symbology, "A*B", "L", "QR-Code:A\nB"},  // "*" starts a new line
        {qr_code_symbology, "https://example.org/album/0042", "C", "QR-Code:https://example.org/album/0042"},
        {qr_code_symbology, "Q", "R", "QR-Code:Q"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const auto pdf = file("code" + std::to_string(n++) + ".pdf");
        pdf_test::draw_one_page(engine_, pdf, 300, 450, [&] {
            engine_.set_color_space(1);
            sheet_decorations(engine_, settings_, sheet_).write_var_barcode(c.symbology, c.content, c.align, state_);
        });
        // The whole list is compared, so a second symbol read by mistake fails the case just as a
        // missing one does.
        EXPECT_EQ(decoded_codes(pdf), std::vector<std::string>{c.decoded}) << c.content << " " << c.align;
    }
}

// Grounds a default page's codes stand on: a coloured page and a photograph's busy stripes.
void paint_coloured_ground(pdf_engine& e) {
    // Covers the whole page of 450 by 450 points with one tint, so that white appears nowhere
    // except where a code's ground is drawn.
    e.set_fill_color({0, 0.45, 0.9, 0});
    e.rectangle(0, 0, 450, 450, 3);
}

void paint_striped_ground(pdf_engine& e) {
    // 150 stripes of 3 points fill the page of 450. Dark and light alternate as the bars of a code
    // do, so the code has to stand out by its own white ground.
    for (int k = 0; k < 150; ++k) {
        e.set_fill_color(k % 2 ? std::vector<double>{0, 0, 0, 0.85} : std::vector<double>{0, 0.2, 0.5, 0});
        e.rectangle(3 * k, 0, 3, 450, 3);
    }
}

TEST_F(sheet_decoration, codes_scan_on_coloured_and_photographic_grounds) {
    // The cell becomes 425.2 points wide. The QR code at the right then starts at 425.2 - 56.69 -
    // 70.87 = 297.64, well clear of the barcode, whose bars end at 141.73.
    state_.ps_w = 150;
    settings_.m_dp_textf = QStringLiteral("[bc]ALBUM-0042^^[qr]Order*7781");
    const std::pair<const char*, void (*)(pdf_engine&)> grounds[] = {{"coloured", paint_coloured_ground},
                                                                     {"striped", paint_striped_ground}};
    for (const auto& [name, paint] : grounds) {
        const auto pdf = file(std::string("ground-") + name + ".pdf");
        pdf_test::draw_one_page(engine_, pdf, 450, 450, [&] {
            engine_.set_color_space(1);
            // The ground goes down first, so the codes are painted over it.
            paint(engine_);
            sheet_decorations(engine_, settings_, sheet_).write_default(0, 0, "o", "f", state_);
        });
        for (const int dpi : {300, 600}) {
            auto codes = decoded_codes(pdf, dpi);
            // Sorted because zbarimg lists the symbols in an order of its own, which may change
            // with the resolution.
            std::sort(codes.begin(), codes.end());
            EXPECT_EQ(codes, (std::vector<std::string>{"CODE-128:ALBUM-0042", "QR-Code:Order\n7781"}))
                << name << " at " << dpi << " dpi";
        }
    }
}

TEST_F(sheet_decoration, code_ground_holds_ten_modules_beside_code_128_and_four_round_a_qr_code) {
    const auto ops = draw("quiet.pdf", [&](sheet_decorations& decorations) {
        decorations.write_var_barcode(code_128_symbology, "ALBUM-0042", "L", state_);
        decorations.write_var_barcode(qr_code_symbology, "Q", "R", state_);
    });
    std::vector<std::vector<double>> grounds, bars;
    // Both grounds are over 40 points high, 44.01 and 97.87, while bars and squares are lower, so
    // one pass parts them. The drawing order is kept: the barcode's ground is first and the QR
    // code's second.
    for (const auto& op : named_ops(ops, "re")) (number(op.operands[3]) > 40 ? grounds : bars).push_back(numbers(op));
    ASSERT_EQ(grounds.size(), 2u);
    // A module is the narrowest bar or square, each drawn 0.1 point wider; the QR code's follow the Code 128's.
    const auto qr_first = std::find_if(bars.begin(), bars.end(), [](const auto& r) { return r[0] > 200; });
    // Takes off the extra 0.1 point with which each bar or square is drawn, or ten modules would
    // come out a whole point too wide.
    const auto module_of = [](auto from, auto to) {
        double narrowest = 1e9;
        for (auto r = from; r != to; ++r) narrowest = std::min(narrowest, (*r)[2] - 0.1);
        return narrowest;
    };
    const double bar_module = module_of(bars.begin(), qr_first), qr_module = module_of(qr_first, bars.end());
    // The two lines check the left and the right side separately, so a ground of the right width
    // that stands off centre fails as well.
    EXPECT_NEAR(mm(20) - grounds[0][0], 10 * bar_module, 0.01);
    EXPECT_NEAR(grounds[0][0] + grounds[0][2] - (mm(20) + 85.04), 10 * bar_module, 0.01);
    // 70.87 / 21 = 3.375 points, so the four modules on each side make 13.50.
    EXPECT_NEAR(qr_module, 70.87 / 21, 0.01);  // version 1 over 25 mm
    // 283.46 - 56.69 - 70.87 = 155.90. The ground then starts at 142.40 and is 97.87 wide.
    const double qr_left = pw - mm(20) - 70.87;
    EXPECT_NEAR(qr_left - grounds[1][0], 4 * qr_module, 0.01);
    EXPECT_NEAR(grounds[1][2], 70.87 + 8 * qr_module, 0.01);
    EXPECT_NEAR(mm(20) - grounds[1][1], 4 * qr_module, 0.01);
}

// "Album" is written before the code and "Order No." after it: the first stays above the code's
// white ground, the second goes below it, as the block reads, when it fits over the bottom
// description strip, and else follows "Album" above the code; the code still scans.
TEST_F(sheet_decoration, lines_of_a_block_stay_off_its_code_in_the_block_order) {
    struct block_case {
        double strip_mm;
        bool order_below;
    };
    // The barcode's ground ends 43.86 points above the foot. A strip of 5 mm takes 14.17 of that
    // and leaves 29.69 for the 12 point line; a strip of 10 mm takes 28.35 and leaves 15.51, which
    // is not enough.
    const block_case cases[] = {{5, true}, {10, false}};
    state_.ps_w = 150;
    state_.zaduv = QStringLiteral("Wedding");
    state_.order = QStringLiteral("7781");
    // The variable stands inside the code as well, so the symbol must decode to the order number
    // and not to the token's name.
    settings_.m_dp_textf = QStringLiteral("Album [album]|[bc][order]|Order No. [order]");
    for (const auto& [strip_mm, order_below] : cases) {
        state_.dm = strip_mm;
        const auto pdf = file("block" + std::to_string(int(strip_mm)) + ".pdf");
        pdf_test::draw_one_page(engine_, pdf, 450, 450, [&] {
            engine_.set_color_space(1);
            paint_coloured_ground(engine_);
            sheet_decorations(engine_, settings_, sheet_).write_default(0, 0, "o", "f", state_);
        });
        EXPECT_EQ(decoded_codes(pdf), std::vector<std::string>{"CODE-128:7781"}) << strip_mm;
        // At 72 dpi a pixel is a point, and pdftotext -bbox also counts down from the top, so the
        // ground's box and the word boxes can be compared without conversion.
        const auto page = pdf_test::render_page(pdf, 1, 72);
        const auto ground = pdf_test::box_of(page, is_white);  // in points from the page's top
        ASSERT_FALSE(ground.empty());
        std::map<std::string, word_box> words;
        // emplace keeps the first of two equal words. The order number can appear under the code
        // and in the text line, so it is not among the words looked up below.
        for (const auto& word : word_boxes(pdf)) words.emplace(word.text, word);
        for (const char* text : {"Album", "Wedding", "Order", "No."}) {
            // Checked first, because at() throws for a missing word and would hide which one it
            // was.
            ASSERT_TRUE(words.count(text)) << text;
            const auto& w = words.at(text);
            // The box's right and bottom are the last white pixels, so the first free position is
            // one further on.
            const bool beside = w.x_max <= ground.left || w.x_min >= ground.right + 1;
            const bool above = w.y_max <= ground.top, below = w.y_min >= ground.bottom + 1;
            EXPECT_TRUE(beside || above || below) << text << " meets the code's ground";
            const bool after_code = std::string(text) == "Order" || std::string(text) == "No.";
            // Tests both directions: the words after the code must be below it with the thin strip
            // and must not be there with the thick one, and the words before it are never below.
            EXPECT_EQ(below, after_code && order_below) << text << " " << strip_mm;
        }
        EXPECT_LT(words.at("Album").y_min, words.at("Order").y_min) << "the block reads in its order";
        // The word's lower edge is measured from the foot of the page, 450 - y_max, and compared
        // with the strip in points, 14.17 for 5 mm.
        EXPECT_GE(450 - words.at("Order").y_max, strip_mm * 72 / 25.4 - 0.01) << "clear of the description strip";
    }
}

TEST_F(sheet_decoration, centre_and_right_texts_of_a_narrow_page_never_overprint) {
    state_.ps_w = 160;  // a 150 mm page and its binding margin
    settings_.m_font_size = 10;
    // The left part is empty. The centre and the right text have no word in common, which lets the
    // loop below tell them apart by the word alone.
    settings_.m_desc = QStringLiteral("^Substrate-Premium Silk 250     Lamination-Soft Touch Matt^PAGE 12 of 40 - Wedding Rossi");
    const auto pdf = file("narrow.pdf");
    pdf_test::draw_one_page(engine_, pdf, 500, 450, [&] {
        engine_.set_color_space(1);
        sheet_decorations(engine_, settings_, sheet_).write_desc(0, 0, "o", state_);
    });
    const std::set<std::string> centre_words = {"Substrate-Premium", "Silk", "250", "Lamination-Soft", "Touch", "Matt"};
    // The starting values lie outside the page, so the first word replaces them.
    double centre_right = 0, right_left = 1e9, leftmost = 1e9, rightmost = 0;
    int seen = 0;
    for (const auto& word : word_boxes(pdf)) {
        ++seen;
        if (centre_words.count(word.text))
            centre_right = std::max(centre_right, word.x_max);
        else
            right_left = std::min(right_left, word.x_min);
        leftmost = std::min(leftmost, word.x_min);
        rightmost = std::max(rightmost, word.x_max);
    }
    // Six words in the centre text and seven in the right one. The count also shows that neither
    // text was dropped or cut to make room.
    EXPECT_EQ(seen, 13);
    EXPECT_LT(centre_right, right_left) << "the centre text ends before the right one starts";
    // Both ends keep 2 mm: the left limit is 28.35 + 5.67 = 34.02, after the binding margin, and
    // the right one 453.54 - 5.67 = 447.87.
    EXPECT_GE(leftmost, b + mm2 - 0.01);
    EXPECT_LE(rightmost, 453.54 - mm2 + 0.01);
}

TEST_F(sheet_decoration, content_code_128_cannot_carry_draws_nothing) {
    const auto ops = draw("uncodable.pdf", [&](sheet_decorations& decorations) {
        // Code 128 has no characters for this content. The ground and the text must be left out
        // together with the bars, or a blank white box would cover the page.
        decorations.write_var_barcode(code_128_symbology, QStringLiteral("相册"), "L", state_);
        engine_.move_to(0, 0);  // something, so the page is not empty
        engine_.line_to(1, 1);
        engine_.stroke_path();
    });
    EXPECT_TRUE(named_ops(ops, "re").empty());
    EXPECT_TRUE(placed_texts(ops).empty());
}

TEST_F(sheet_decoration, qr_code_prints_upright_not_mirrored) {
    const auto pdf = file("qr.pdf");
    pdf_test::draw_one_page(engine_, pdf, 300, 300, [&] {
        engine_.set_color_space(1);
        // Version 1: 21 modules over 25 mm, from (56.69, 56.69) points, 72 dpi pixels on a 300 pt page.
        sheet_decorations(engine_, settings_, sheet_).write_var_barcode(qr_code_symbology, "Q", "L", state_);
    });
    // 288 / 72 gives the 4 pixels, so a module of 3.375 points is 13.5 pixels wide and a sample in
    // its middle stays clear of the edges.
    const auto page = pdf_test::render_page(pdf, 1, 288);  // 4 pixels a point
    // The top is counted from the upper edge of the image: 300 - 56.69 - 70.87 = 172.44 points,
    // 689.76 pixels.
    const double module = 70.87 / 21 * 4, left = 56.69 * 4, top = (300 - 56.69 - 70.87) * 4;
    // A finder pattern's dark centre inside a light ring, 3.5 modules in from a corner.
    const auto finder_at = [&](double corner_x, double corner_y, double dx, double dy) {
        const auto dark = [&](double mx, double my) {
            return page.at(int(corner_x + dx * mx * module), int(corner_y + dy * my * module)).r < 128;
        };
        return dark(3.5, 3.5) && !dark(1.5, 3.5) && !dark(3.5, 1.5) && dark(0.5, 3.5);
    };
    const double right = left + 21 * module, bottom = top + 21 * module;
    EXPECT_TRUE(finder_at(left, top, 1, 1));
    EXPECT_TRUE(finder_at(right, top, -1, 1));
    EXPECT_TRUE(finder_at(left, bottom, 1, -1));
    // A QR code has finder patterns in three corners and none at the lower right when it stands
    // upright. Mirrored or turned, the empty corner would lie elsewhere and one of the checks
    // above would fail too.
    EXPECT_FALSE(finder_at(right, bottom, -1, -1));
}

TEST_F(sheet_decoration, qr_code_has_no_text_zone_and_empty_content_draws_nothing) {
    const auto ops = draw("qrground.pdf", [&](sheet_decorations& decorations) {
        decorations.write_var_barcode(qr_code_symbology, "", "L", state_);
        decorations.write_var_barcode(qr_code_symbology, "Q", "C", state_);
    });
    // The empty code is asked for first and at the left. Had it drawn a ground, the first
    // rectangle would be that one and the expected x, for a centred code, would not match.
    const auto ground = numbers(named_ops(ops, "re").front());
    const double quiet = 4 * 70.87 / 21;  // four modules of a version 1 code over 25 mm
    // 141.73 - 35.435 - 13.50 = 92.80.
    EXPECT_NEAR(ground[0], pw_half - 70.87 / 2 - quiet, 0.006);
    // The ground reaches four modules below the code, to 43.19, and is 97.87 high. Unlike a
    // barcode's it has no room for a text, so it is the same on all sides.
    EXPECT_NEAR(ground[1], 56.69 - quiet, 0.006);
    EXPECT_NEAR(ground[3], 70.87 + 2 * quiet, 0.006);
    EXPECT_TRUE(placed_texts(ops).empty());
}

// ---------------------------------------------------------------------------------------------
// Crop marks and borders

TEST_F(sheet_decoration, horizontal_crop_marks_tick_corners_binding_margin_and_strips) {
    settings_.m_centre_mark = true;
    // The centre tick halves the page without its binding margin: 28.35 + 255.11 / 2 = 155.905,
    // not the middle of the whole cell.
    const double L = 5.67, cx = b + (pw - b) / 2;
    const auto ops = draw("crop.pdf", [&](sheet_decorations& decorations) {
        // The caller chooses the stroke colour and draw_crop_marks keeps it; the last K checked
        // below is this one.
        engine_.set_stroke_color({0, 1, 1, 0});
        decorations.draw_crop_marks(0, 0, "o", L, state_);
    });
    const auto p = [](double x1, double y1, double x2, double y2) { return segment{x1, y1, x2, y2}; };
    // Each tick starts on the trim and runs outwards, so none crosses the cell. There are 16:
    // eight at the corners, two each for the binding margin and the centre, and four for the two
    // strips. Their order is part of the comparison.
    EXPECT_TRUE(same_segments(segments(ops), {
                                 p(0, 0, 0, -L), p(0, 0, -L, 0), p(b, 0, b, -L), p(pw, 0, pw, -L), p(cx, 0, cx, -L),
                                 p(pw, 0, pw + L, 0), p(0, d, -L, d), p(pw, d, pw + L, d), p(0, ph - t, -L, ph - t),
                                 p(pw, ph - t, pw + L, ph - t), p(0, ph, 0, ph + L), p(0, ph, -L, ph),
                                 p(b, ph, b, ph + L), p(pw, ph, pw, ph + L), p(cx, ph, cx, ph + L),
                                 p(pw, ph, pw + L, ph)}));
    // The ticks form one path with one stroke at the end, so width and colour are the same for all
    // of them.
    EXPECT_EQ(named_ops(ops, "S").size(), 1u);
    EXPECT_EQ(pdf_test::written(named_ops(ops, "w").back()), "0.5 w");
    EXPECT_EQ(pdf_test::written(named_ops(ops, "K").back()), "0 1 1 0 K");
}

TEST_F(sheet_decoration, crop_mark_counts_and_binding_ticks_by_side_and_margins) {
    // The margins bm, dm and tdm are in millimetres. ticks is the full count, and wanted is the
    // tick whose position depends most on what the case varies.
    struct crop_case {
        const char* name;
        bool vertical;
        const char* side;
        double bm, dm, tdm;
        bool centre;
        std::size_t ticks;
        segment wanted;  // one tick that must be there
    };
    const crop_case cases[] = {
        {"hor without strips", false, "o", 10, 0, 0, false, 10, {b, 0, b, -5.67}},
        {"hor without strips, centre", false, "e", 10, 0, 0, true, 12, {pw - b, 0, pw - b, -5.67}},
        {"hor without binding margin", false, "e", 0, 0, 0, false, 10, {pw, 0, pw, -5.67}},
        {"hor centre tick, side e", false, "E", 20, 0, 0, true, 12, {170.075, 0, 170.075, -5.67}},
        {"ver everything, side o", true, "o", 10, 10, 8, true, 16, {0, ph - b, -5.67, ph - b}},
        {"ver side e", true, "e", 10, 0, 0, false, 10, {0, b, -5.67, b}},
        {"ver without binding margin", true, "o", 0, 0, 0, false, 8, {0, ph, -5.67, ph}},
        {"ver centre ticks", true, "e", 0, 0, 0, true, 10, {0, ph_half, -5.67, ph_half}},
    };
    int n = 0;
    for (const auto& c : cases) {
        settings_.m_centre_mark = c.centre;
        // A copy for each case, so the margins of one case do not reach the next.
        decoration_state st = state_;
        st.bm = c.bm;
        st.dm = c.dm;
        st.tdm = c.tdm;
        const auto ops = draw("ticks" + std::to_string(n++) + ".pdf", [&](sheet_decorations& decorations) {
            if (c.vertical)
                decorations.draw_crop_marks_ver(0, 0, c.side, 5.67, st);
            else
                decorations.draw_crop_marks(0, 0, c.side, 5.67, st);
        });
        const auto lines = segments(ops);
        // The corners give eight ticks, a binding margin two more, the centre two and each strip
        // two. A horizontal cell keeps its binding ticks at a margin of 0, where they fall on the
        // corner ticks, and so has 10; a vertical one leaves them out and has 8.
        EXPECT_EQ(lines.size(), c.ticks) << c.name;
        EXPECT_TRUE(has_segment(lines, c.wanted)) << c.name;
        EXPECT_EQ(named_ops(ops, "S").size(), 1u) << c.name;
    }
}

TEST_F(sheet_decoration, border_frame_and_shadow) {
    settings_.m_border_stroke = 1;  // 2.83 points
    settings_.m_border_margin = 0;
    auto ops = draw("frame.pdf", [&](sheet_decorations& decorations) {
        engine_.set_stroke_color({0, 0, 0, 1});
        decorations.draw_border(0, 0, "o", state_);
    });
    EXPECT_EQ(pdf_test::written(named_ops(ops, "w").back()), "2.83 w");
    const auto frame = numbers(named_ops(ops, "re").front());
    // A stroke spreads evenly to both sides of its path, so the path lies half of 2.83 outside the
    // cell and the stroke's inner edge touches the trim. That adds one full stroke width to the
    // width and height.
    EXPECT_NEAR(frame[0], -1.415, 1e-6);  // the stroke starts at the cell's edge
    EXPECT_NEAR(frame[1], -1.415, 1e-6);
    EXPECT_NEAR(frame[2], pw + 2.83, 1e-6);
    EXPECT_NEAR(frame[3], ph + 2.83, 1e-6);
    EXPECT_EQ(named_ops(ops, "S").size(), 1u);  // stroked, not filled
    EXPECT_TRUE(named_ops(ops, "f").empty());

    settings_.m_shadow = true;
    // The shadow is an L along the foot and the right side. It starts 5.67 in from the left and
    // ends 5.67 below the top, at 425.2 - 5.67 = 419.53, and lies half its width, 0.71, outside
    // the cell.
    settings_.m_border_margin = 2;    // 5.67 points
    settings_.m_border_stroke = 0.5;  // 1.42 points
    ops = draw("shadow.pdf", [&](sheet_decorations& decorations) { decorations.draw_border(0, 0, "o", state_); });
    EXPECT_TRUE(same_segments(segments(ops), {{5.67, -0.71, pw + 0.71, -0.71}, {pw + 0.71, -0.71, pw + 0.71, ph - 5.67}}));
}

// ---------------------------------------------------------------------------------------------
// Registration marks

TEST_F(sheet_decoration, circles_at_the_worked_position_with_their_white_ring) {
    settings_.opa_mark = 1;
    set_worked_mark_sizes(settings_);
    settings_.m_w_margin = 2;
    settings_.lr = 1;
    settings_.tb = 2;  // bottom left only
    const auto ops = draw("circle.pdf", [&](sheet_decorations& decorations) { decorations.draw_reg_marks(); });
    // White is set once and black after it, so the ring is painted under the mark.
    EXPECT_EQ(fill_colours(ops), (std::vector<std::string>{"0 0 0 0 k", "0 0 0 1 k"}));
    // A circle's path starts at its rightmost point: the centre (14.17, 41.10) plus the radius,
    // 5.67 + 5.67 for the white ring, 5.67 for the mark.
    EXPECT_EQ(path_starts(ops), (std::vector<std::pair<double, double>>{{25.51, 41.1}, {19.84, 41.1}}));
    EXPECT_EQ(named_ops(ops, "f").size(), 2u);
}

TEST_F(sheet_decoration, marks_at_the_chosen_corners_in_each_style) {
    // A style with a corner choice and the paths and fills it must give. Stroked styles have no
    // fill colours, and squares have no starts, because they are drawn as rectangles.
    struct mark_case {
        const char* name;
        int style, lr, tb;
        double white;
        std::vector<std::pair<double, double>> starts;  // where the marks' paths start
        std::vector<std::string> colours;
    };
    // Sheet 320 x 450 mm: 907.09 x 1275.59 points; sm 8.5, tm 35.43, r 5.67, w 0 or 5.67.
    const mark_case cases[] = {
        {"circles, all corners, no ring", 1, 0, 0, 0,
         {{19.84, 41.1}, {898.59, 41.1}, {19.84, 1234.49}, {898.59, 1234.49}}, {"0 0 0 1 k"}},
        {"L-marks, right top", 2, 2, 1, 0, {{898.59, 1240.16}, {898.59, 1240.16}}, {}},
        {"plus, left both: bars upwards at the bottom, downwards at the top", 3, 1, 0, 0,
         {{5.665, 35.43}, {8.5, 32.595}, {5.665, 1240.16}, {8.5, 1242.995}}, {}},
        {"squares, all, white ground", 4, 0, 0, 2, {}, {"0 0 0 0 k", "0 0 0 1 k"}},
        {"none", 0, 0, 0, 2, {}, {}},
    };
    // In points the mark is 11.34 across, so its radius is 5.67, and its margins are 8.5 and
    // 35.43. The centre of the lower left circle is at 8.5 + 5.67 = 14.17 and 35.43 + 5.67 =
    // 41.10, and the upper ones are at 1275.59 - 41.10 = 1234.49.
    set_worked_mark_sizes(settings_);
    int n = 0;
    for (const auto& c : cases) {
        settings_.opa_mark = c.style;
        settings_.lr = c.lr;
        settings_.tb = c.tb;
        settings_.m_w_margin = c.white;
        const auto ops = draw("marks" + std::to_string(n++) + ".pdf",
                              [&](sheet_decorations& decorations) { decorations.draw_reg_marks(); });
        const auto starts = path_starts(ops);
        // The sizes must agree before the loop reads both lists by one index.
        ASSERT_EQ(starts.size(), c.starts.size()) << c.name;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            EXPECT_NEAR(starts[i].first, c.starts[i].first, 0.001) << c.name << " " << i;
            EXPECT_NEAR(starts[i].second, c.starts[i].second, 0.001) << c.name << " " << i;
        }
        // Compares the whole list: four squares still give one white and one black, so the grounds
        // are painted together before the marks.
        EXPECT_EQ(fill_colours(ops), c.colours) << c.name;
    }
}

TEST_F(sheet_decoration, line_marks_are_black_strokes_of_the_white_margin_width) {
    settings_.opa_mark = 2;
    set_worked_mark_sizes(settings_);
    settings_.m_w_margin = 0.5;  // 1.42 points
    // lr is left as it is in new settings, which gives both sides, so two marks are expected at
    // the foot.
    settings_.tb = 2;
    const auto ops = draw("lmarks.pdf", [&](sheet_decorations& decorations) { decorations.draw_reg_marks(); });
    EXPECT_EQ(pdf_test::written(named_ops(ops, "K").front()), "0 0 0 1 K");
    EXPECT_EQ(pdf_test::written(named_ops(ops, "w").front()), "1.42 w");
    // Each mark is two arms of 5.67 from one corner point. The flat arm runs towards the middle of
    // the sheet, from 8.5 to 14.17 at the left and from 898.59 to 892.92 at the right, and the
    // other one upwards.
    EXPECT_TRUE(same_segments(segments(ops), {{8.5, 35.43, 14.17, 35.43}, {8.5, 35.43, 8.5, 41.1},
                                              {898.59, 35.43, 892.92, 35.43}, {898.59, 35.43, 898.59, 41.1}}));
    EXPECT_EQ(named_ops(ops, "S").size(), 1u);
}

TEST_F(sheet_decoration, squares_lie_margins_in_with_their_white_ground) {
    settings_.opa_mark = 4;
    set_worked_mark_sizes(settings_);
    settings_.m_w_margin = 1;  // 2.83 points
    settings_.lr = 2;
    settings_.tb = 1;  // top right only
    const auto ops = draw("squares.pdf", [&](sheet_decorations& decorations) { decorations.draw_reg_marks(); });
    const auto rects = named_ops(ops, "re");
    // The white ground comes first and the mark second; both are read by index below.
    ASSERT_EQ(rects.size(), 2u);
    // The mark's lower-left corner: 907.09 - 8.5 - 11.34 across, 1275.59 - 35.43 - 11.34 up.
    const std::vector<double> ground = numbers(rects[0]), mark = numbers(rects[1]);
    // The mark starts at 887.25 and 1228.82. The ground starts 2.83 before it on both axes and is
    // 11.34 + 2 * 2.83 = 17 wide and high.
    const std::vector<double> expected_ground{884.42, 1225.99, 17, 17}, expected_mark{887.25, 1228.82, 11.34, 11.34};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(ground[i], expected_ground[i], 0.001) << i;
        EXPECT_NEAR(mark[i], expected_mark[i], 0.001) << i;
    }
    EXPECT_EQ(fill_colours(ops), (std::vector<std::string>{"0 0 0 0 k", "0 0 0 1 k"}));
}

// ---------------------------------------------------------------------------------------------
// A sheet with everything

TEST_F(sheet_decoration, sheet_with_every_decoration_is_sound_with_subset_fonts_and_readable_codes) {
    // Nine parts: three for the bottom strip, three for the top strip and three for the sheet. The
    // empty ones hold the place of the others, so a caret taken out would move each later text to
    // another position.
    settings_.m_desc = QStringLiteral("[r]Page [page]^[album]^[date]^Top^^[b]R^Sheet [sheet] of [sheets]^^[co_name]");
    settings_.m_desc_loc = QStringLiteral("At Top & Bottom");
    settings_.m_co_name = QStringLiteral("Vintrel Lab");
    // Codes stand 20 mm above the cell's foot whatever their block: the texts go to the top.
    settings_.m_dp_textf = QStringLiteral("[bc]ALBUM-[page]^^^Front [album]^^[qr]Order*[order]/[page]");
    settings_.m_centre_mark = true;
    settings_.m_border_stroke = 0.3;
    settings_.m_border_margin = 1;
    settings_.opa_mark = 1;
    set_worked_mark_sizes(settings_);
    settings_.m_w_margin = 1;
    state_.zaduv = QStringLiteral("Wedding");
    state_.order = QStringLiteral("7781");
    // ip keeps its starting value, so the sheet text reads "Sheet 1 of 3".
    state_.ipage_count = 3;
    state_.date = date;
    const auto pdf = file("sheet.pdf");
    pdf_test::draw_one_page(engine_, pdf, 907.09, 1275.59, [&] {
        sheet_decorations decorations(engine_, settings_, sheet_);
        // As the writer calls them: per cell in the cell's coordinates, then once for the face.
        for (const double cell_x : {70.87, 453.54}) {
            // Counted up before the cell is drawn, so the two cells are pages 1 and 2 and their
            // codes differ.
            ++state_.c_page;
            // Saved and restored round each cell, because the shifts add up: without the restore
            // the second cell would start at 70.87 + 453.54 = 524.41, and the sheet's own
            // decorations would be displaced as well.
            engine_.save_graphic_state();
            engine_.translate_coords(cell_x, 283.46);
            engine_.set_color_space(1);
            decorations.write_desc(0, 0, "o", state_);
            decorations.write_default(0, 0, "e", "f", state_);
            engine_.set_stroke_color({0, 1, 1, 0});
            decorations.draw_crop_marks(0, 0, "o", 5.67, state_);
            // Set between the two calls because the crop marks are to be red and the border black,
            // and the crop marks leave the caller's colour in force.
            engine_.set_stroke_color({0, 0, 0, 1});
            decorations.draw_border(0, 0, "o", state_);
            engine_.restore_graphic_state();
        }
        // Comes after the last restore, so the sheet's texts and marks are placed from the corner
        // of the page and not from that of a cell.
        decorations.write_desc(0, 0, "s", state_);
        decorations.draw_reg_marks();
    });
    EXPECT_TRUE(pdf_test::qpdf_check_clean(pdf));
    // Every font listed (after pdffonts' two heading lines) is embedded as a subset.
    const QStringList fonts = QString::fromStdString(pdf_test::run("pdffonts " + pdf_test::quoted(pdf)))
                                  .split('\n', Qt::SkipEmptyParts)
                                  .mid(2);
    EXPECT_GE(fonts.size(), 2) << fonts.join('\n').toStdString();  // the page texts' font and the sheet texts' font
    for (const QString& font : fonts) {
        EXPECT_TRUE(font.contains(" yes yes ")) << font.toStdString();
        EXPECT_EQ(font.indexOf('+'), 6) << font.toStdString();  // a subset's name: six capitals and "+"
    }
    const std::string text = pdf_test::run("pdftotext " + pdf_test::quoted(pdf) + " -");
    // The list takes one text from each source: descriptions of both cells, a default block, the
    // sheet texts and the barcode's own text line.
    for (const char* expected : {"Page 1", "Page 2", "Wedding", "17-12-2026", "Front Wedding", "Sheet 1 of 3", "ALBUM-2", "Vintrel Lab"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    auto codes = decoded_codes(pdf);
    std::sort(codes.begin(), codes.end());
    // Each cell has one barcode and one QR code carrying its page number, so a code drawn twice
    // with the same content or lost in one cell shows. Sorting puts the CODE-128 entries first.
    EXPECT_EQ(codes, (std::vector<std::string>{"CODE-128:ALBUM-1", "CODE-128:ALBUM-2", "QR-Code:Order\n7781/1",
                                               "QR-Code:Order\n7781/2"}));
}

}  // namespace

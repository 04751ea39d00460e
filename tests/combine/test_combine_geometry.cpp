// The pure computations of the combining operations, one table per behaviour.
#include <gtest/gtest.h>

#include "combine/combine_geometry.h"
#include "common/qt_print.h"

namespace {

TEST(combine_geometry, outputs_lie_beside_their_input_with_the_suffix_after_the_stem) {
    EXPECT_EQ(output_beside("/jobs/cover.pdf", "_Join_Ver.pdf"), std::filesystem::path("/jobs/cover_Join_Ver.pdf"));
    // The stem ends at the last dot, so "a.b.pdf" keeps "a.b" and gives "a.b_Combined.pdf".
    // Cutting at the first dot would let "a.b.pdf" and "a.c.pdf" claim one output.
    EXPECT_EQ(output_beside("/jobs/a.b.pdf", "_Combined.pdf"), std::filesystem::path("/jobs/a.b_Combined.pdf"));
}

TEST(combine_geometry, an_output_naming_an_input_is_found_whatever_the_spelling) {
    const std::vector<std::filesystem::path> inputs{"/jobs/a.pdf", "/jobs/A_Combined.PDF"};
    // The second output meets the second input once "./x/.." is folded away and letter case is
    // ignored. The answer is the output as the caller spelled it, not the input it would
    // overwrite.
    EXPECT_EQ(output_over_input({"/jobs/b_Combined.pdf", "/jobs/./x/../a_combined.pdf"}, inputs),
              std::filesystem::path("/jobs/./x/../a_combined.pdf"));
    EXPECT_EQ(output_over_input({"/jobs/a_Placed.pdf"}, inputs), std::nullopt);
}

struct span_case {
    const char* name;
    const char* text;
    // The pair holds the last main-file page kept before the second file and the first page kept
    // after it. So 0 on the left means nothing comes before, and 21 on the right of a 20-page file
    // means nothing comes after. Text that is refused has no value.
    std::optional<page_span> expected;
};

// A text that is not a page would give a wrong document: "2.5" once went after page 2, "3-4"
// after page 3.
TEST(combine_geometry, inserting_goes_after_a_typed_page_and_takes_nothing_else) {
    const span_case cases[] = {
        {"after page 5", "5", page_span{5, 6}},
        {"before the first page", "0", page_span{0, 1}},
        {"an empty field is before the first page", "", page_span{0, 1}},
        {"after the last page", "20", page_span{20, 21}},
        {"blanks around", " 7 ", page_span{7, 8}},
        {"a fraction", "2.5", std::nullopt},
        {"a fraction under one", "0.5", std::nullopt},
        {"a fraction just below 0", "-0.5", std::nullopt},
        {"a range", "3-4", std::nullopt},
        {"a number followed by words", "4 pages", std::nullopt},
        {"a sign", "+4", std::nullopt},
        {"past the last page", "21", std::nullopt},
        {"far past the last page", "99999999999", std::nullopt},
        {"negative", "-1", std::nullopt},
        {"a word", "five", std::nullopt},
    };
    // The main file has 20 pages here, so "20" is the highest page accepted and gives {20, 21}. A
    // number too large for a 32-bit integer has to be refused as well, not wrapped into the range.
    for (const auto& c : cases) EXPECT_EQ(insert_span(c.text, 20), c.expected) << c.name;
}

// Once a falling range repeated pages ("15-10" gave pages 11 to 14 twice), an open range the whole
// file ("7-") and a list its first page alone ("3,5"), each reported as done.
TEST(combine_geometry, replacing_takes_a_page_or_a_rising_range_within_the_main_file) {
    // A range A-B leaves out A to B, hence {A - 1, B + 1}: "10-15" gives {9, 16}. Unlike
    // inserting, replacing needs a page that exists, so "0" and an empty text are refused here.
    const span_case cases[] = {
        {"one page", "5", page_span{4, 6}},
        {"the first page", "1", page_span{0, 2}},
        {"a range", "10-15", page_span{9, 16}},
        {"a range with blanks", " 10 - 15 ", page_span{9, 16}},
        {"a range to the last page", "18-20", page_span{17, 21}},
        {"a one-page range", "3-3", page_span{2, 4}},
        {"the last page", "20", page_span{19, 21}},
        {"a range past the end", "18-25", std::nullopt},
        {"a range far past the end", "18-99999999999", std::nullopt},
        {"a falling range", "15-10", std::nullopt},
        {"an open range", "7-", std::nullopt},
        {"a list", "3,5", std::nullopt},
        {"two dashes", "1-2-3", std::nullopt},
        {"a fraction", "2.5", std::nullopt},
        {"the page after the last", "21", std::nullopt},
        {"page 0", "0", std::nullopt},
        {"a range from 0", "0-3", std::nullopt},
        {"a leading dash", "-5", std::nullopt},
        {"two pages past the last", "22", std::nullopt},
        {"empty", "", std::nullopt},
        {"a word", "five", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(replace_span(c.text, 20), c.expected) << c.name;
}

TEST(combine_geometry, a_quarter_turned_page_lies_with_its_sides_exchanged) {
    struct lay_case {
        int orientation;
        double width, height;
    };
    const lay_case cases[] = {{0, 595.28, 841.89}, {180, 595.28, 841.89}, {90, 841.89, 595.28},
                              {270, 841.89, 595.28}, {-90, 841.89, 595.28}};
    for (const auto& c : cases) {
        auto laid = lay(595.28, 841.89, c.orientation);
        // The comparison is exact, so the sides must be handed over unchanged, not worked out
        // through a rotation that might round them.
        EXPECT_EQ(laid.width, c.width) << c.orientation;
        EXPECT_EQ(laid.height, c.height) << c.orientation;
    }
}

TEST(combine_geometry, the_aligned_point_of_the_overlay_lands_on_the_anchor) {
    struct place_case {
        const char* name;
        // 0 measures from the middle, 1 from the near edge and 2 from the far edge; align takes 0,
        // 1 or 2 for the overlay's start, centre or end.
        int measured_from;
        double offset, corner;
        int align;
    };
    // A page extent of 300 points and a scaled overlay extent of 40.
    const place_case cases[] = {
        {"empty offset: the middle, left aligned", 0, 0, 150, 0},
        {"empty offset: the middle, centred", 0, 0, 130, 1},
        {"0.00 from the near edge", 1, 0, 0, 0},
        {"28.35 from the near edge", 1, 28.35, 28.35, 0},
        {"-0.00 from the far edge, right aligned", 2, 0, 260, 2},
        {"-10 from the far edge, right aligned", 2, -10, 250, 2},
    };
    // The anchor is found first, then the aligned share of the overlay is taken off. For -10 from
    // the far edge the anchor is 300 - 10 = 290, and right alignment takes off all 40, leaving
    // 250; centred on the middle it is 150 - 20 = 130.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(aligned_corner(anchor_position(c.measured_from, c.offset, 300), c.align, 40), c.corner) << c.name;
}

}  // namespace

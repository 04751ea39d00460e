// The pure computations of the combining operations, one table per behaviour.
#include <gtest/gtest.h>

#include <limits>

#include "combine/combine_geometry.h"
#include "common/qt_print.h"

namespace {

TEST(combine_geometry, outputs_lie_beside_their_input_with_the_suffix_after_the_stem) {
    EXPECT_EQ(output_beside("/jobs/cover.pdf", "_Join_Ver.pdf"), std::filesystem::path("/jobs/cover_Join_Ver.pdf"));
    EXPECT_EQ(output_beside("/jobs/a.b.pdf", "_Combined.pdf"), std::filesystem::path("/jobs/a.b_Combined.pdf"));
}

TEST(combine_geometry, an_output_naming_an_input_is_found_whatever_the_spelling) {
    const std::vector<std::filesystem::path> inputs{"/jobs/a.pdf", "/jobs/A_Combined.PDF"};
    EXPECT_EQ(output_over_input({"/jobs/b_Combined.pdf", "/jobs/./x/../a_combined.pdf"}, inputs),
              std::filesystem::path("/jobs/./x/../a_combined.pdf"));
    EXPECT_EQ(output_over_input({"/jobs/a_Placed.pdf"}, inputs), std::nullopt);
}

struct span_case {
    const char* name;
    const char* text;
    std::optional<page_span> expected;
};

TEST(combine_geometry, inserting_goes_after_the_typed_page_cut_to_a_whole_one) {
    const span_case cases[] = {
        {"after page 5", "5", page_span{5, 6}},
        {"before the first page", "0", page_span{0, 1}},
        {"an empty field is before the first page", "", page_span{0, 1}},
        {"after the last page", "20", page_span{20, 21}},
        {"blanks around", " 7 ", page_span{7, 8}},
        {"a fraction is cut", "2.5", page_span{2, 3}},
        {"a fraction under one is cut to 0", "0.5", page_span{0, 1}},
        {"a fraction just below 0 is cut to 0", "-0.5", page_span{0, 1}},
        {"the number ends at the first other character", "4 pages", page_span{4, 5}},
        {"past the last page", "21", std::nullopt},
        {"far past the last page", "99999999999", std::nullopt},
        {"negative", "-1", std::nullopt},
        {"a word", "five", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(insert_span(c.text, 20), c.expected) << c.name;
}

TEST(combine_geometry, replacing_runs_from_the_page_before_the_first_dash_to_the_one_after_it) {
    const span_case cases[] = {
        {"one page", "5", page_span{4, 6}},
        {"the first page", "1", page_span{0, 2}},
        {"a range", "10-15", page_span{9, 16}},
        {"a range to the last page", "18-20", page_span{17, 21}},
        {"a one-page range", "3-3", page_span{2, 4}},
        {"a range past the end replaces to the end", "18-25", page_span{17, 26}},
        {"a range far past the end", "18-99999999999", page_span{17, std::numeric_limits<int>::max()}},
        {"a falling range repeats the pages between", "15-10", page_span{14, 11}},
        {"an open range repeats the whole file", "7-", page_span{6, 1}},
        {"a list is its first page", "3,5", page_span{2, 4}},
        {"a second dash ends the range", "1-2-3", page_span{0, 3}},
        {"a fraction", "2.5", page_span{1, 3}},
        {"the page after the last", "21", page_span{20, 22}},
        {"page 0", "0", std::nullopt},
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
        EXPECT_EQ(laid.width, c.width) << c.orientation;
        EXPECT_EQ(laid.height, c.height) << c.orientation;
    }
}

TEST(combine_geometry, the_aligned_point_of_the_overlay_lands_on_the_anchor) {
    struct place_case {
        const char* name;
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
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(aligned_corner(anchor_position(c.measured_from, c.offset, 300), c.align, 40), c.corner) << c.name;
}

}  // namespace

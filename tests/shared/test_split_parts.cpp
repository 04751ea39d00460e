#include <gtest/gtest.h>

#include "shared/split_parts.h"

TEST(overlap_px, is_the_typed_length_at_the_written_resolution) {
    struct Case { double extend; const char* unit; int max_res; double px; };
    const Case cases[] = {
        {0.5, "in", 300, 150},
        {5, "mm", 254, 50},
        {1.27, "cm", 200, 100},
        {3, "pt", 300, 0},   // not a unit of the program
    };
    for (const Case& c : cases) EXPECT_NEAR(overlap_px(c.extend, c.unit, c.max_res), c.px, 1e-9) << c.unit;
}

TEST(part_geometry, cuts_as_the_print_shop_expects) {
    struct Case { QSize image; int parts, j; double overlap; bool side_by_side; QRect box; };
    const Case cases[] = {
        {{600, 400}, 2, 1, 150, true, {0, 0, 450, 400}},      // two parts share 2e about the middle
        {{600, 400}, 2, 2, 150, true, {150, 0, 450, 400}},
        {{600, 400}, 2, 2, 50, true, {250, 0, 350, 400}},
        {{300, 600}, 2, 2, 150, false, {0, 150, 300, 450}},   // one above the other
        {{500, 100}, 3, 1, 0, true, {0, 0, 166, 100}},         // three: no overlap, truncated
        {{500, 100}, 3, 2, 0, true, {166, 0, 166, 100}},
        {{500, 100}, 3, 3, 0, true, {333, 0, 166, 100}},
        {{400, 100}, 4, 4, 20, true, {300, 0, 100, 100}},      // four: the overlap plays no part
        {{600, 400}, 2, 2, 400, true, {0, 0, 600, 400}},       // overlap past the middle: clipped
    };
    for (const Case& c : cases)
        EXPECT_EQ(part_geometry(c.image, c.parts, c.j, c.overlap, c.side_by_side), c.box)
            << c.parts << " parts, part " << c.j;
}

#include <gtest/gtest.h>

#include "jpegtools/jpeg_geometry.h"

#include <limits>

TEST(resampled_size, truncates_each_side) {
    struct Case { QSize pixels; int max_res, res; QSize expected; };
    const Case cases[] = {
        {{300, 400}, 200, 300, {200, 266}},    // 400 x 200/300 = 266.67
        {{640, 480}, 200, 200, {640, 480}},    // at the maximum: unchanged
        {{640, 480}, 200, 100, {1280, 960}},   // below it: enlarged
    };
    for (const Case& c : cases) EXPECT_EQ(resampled_size(c.pixels, c.max_res, c.res), c.expected);
}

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

TEST(output_names, drop_the_extension_and_number_the_parts) {
    EXPECT_EQ(output_names("photo.jpeg", 1), QStringList{"photo.jpg"});
    EXPECT_EQ(output_names("photo.jpeg", 0), QStringList{"photo.jpg"});
    EXPECT_EQ(output_names("photo.jpeg", 2), (QStringList{"photo_1.jpg", "photo_2.jpg"}));
    EXPECT_EQ(output_names("trip.day1.JPG", 1), QStringList{"trip.day1.jpg"});
}

TEST(number_pages, numbers_run_on_from_row_to_row) {
    const page_numbering n = number_pages({"1", "2", "abc", "1"});
    ASSERT_EQ(n.pages.size(), 4u);
    EXPECT_EQ(n.pages[0], QString("1"));
    EXPECT_EQ(n.pages[1], QString("2,3"));
    EXPECT_FALSE(n.pages[2].has_value());   // Split without a number: no page
    EXPECT_EQ(n.pages[3], QString("4"));
    EXPECT_EQ(n.total_pages, 4);
}

TEST(number_pages, a_huge_split_stops_at_the_numbering_bound) {
    const page_numbering n = number_pages({"99999999", "2"});
    EXPECT_EQ(n.total_pages, max_numbered_images);
    EXPECT_TRUE(n.pages[0]->endsWith("," + QString::number(max_numbered_images)));
    EXPECT_FALSE(n.pages[1].has_value());   // nothing left to number
}

TEST(split_total, a_negative_split_lowers_the_total) {
    EXPECT_EQ(split_total({"2", "2", "2"}), 6);
    EXPECT_EQ(split_total({"2", "-1", "2.5"}), 3);   // 2, 1, then 3.5 truncated
    EXPECT_EQ(split_total({}), 0);
}

TEST(whole_value, truncates_toward_zero_and_holds_long_numbers) {
    struct Case { const char* text; int value; };
    const Case cases[] = {
        {"250.9", 250}, {"-5.7", -5}, {"abc", 0}, {"", 0}, {"12px", 12},
        {"99999999999", std::numeric_limits<int>::max()},   // not wrapped into a small or negative one
        {"-99999999999", std::numeric_limits<int>::min()},
    };
    for (const Case& c : cases) EXPECT_EQ(whole_value(c.text), c.value) << c.text;
}

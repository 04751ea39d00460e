/*
 * Checks the arithmetic of the geometry helpers on literal values, with no picture read or
 * written: sizes after resampling, output names, the numbering of parts and the sum of the splits.
 * The expected values pin truncation, naming and bounds exactly.
 */
#include <gtest/gtest.h>

#include "jpegtools/jpeg_geometry.h"

TEST(resampled_size, truncates_each_side) {
    struct Case { QSize pixels; int max_res, res; QSize expected; };
    const Case cases[] = {
        {{300, 400}, 200, 300, {200, 266}},    // 400 x 200/300 = 266.67
        {{640, 480}, 200, 200, {640, 480}},    // at the maximum: unchanged
        {{640, 480}, 200, 100, {1280, 960}},   // below it: enlarged
    };
    for (const Case& c : cases) EXPECT_EQ(resampled_size(c.pixels, c.max_res, c.res), c.expected);
}

TEST(output_names, drop_the_extension_and_number_the_parts) {
    EXPECT_EQ(output_names("photo.jpeg", 1), QStringList{"photo.jpg"});
    // A split of 0 is named like a split of 1: a single output without a number.
    EXPECT_EQ(output_names("photo.jpeg", 0), QStringList{"photo.jpg"});
    EXPECT_EQ(output_names("photo.jpeg", 2), (QStringList{"photo_1.jpg", "photo_2.jpg"}));
    // Just the last extension is replaced, so the inner dot stays.
    EXPECT_EQ(output_names("trip.day1.JPG", 1), QStringList{"trip.day1.jpg"});
}

TEST(number_pages, numbers_run_on_from_row_to_row) {
    // The rows take 1, then 2 and 3; the row without a number uses none up, so the last goes on at
    // 4.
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

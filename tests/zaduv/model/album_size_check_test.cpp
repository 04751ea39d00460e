#include <gtest/gtest.h>

#include "common/qt_print.h"

#include "zaduv/model/album_size_check.h"

namespace {

// An album page of 200 x 300 laid side by side: a two-page row takes 400 x 300.
album_area album_200_by_300(bool split_images, double min_res = 0) {
    return {.album_width = 200, .album_height = 300, .cor_wd = 200, .cor_ht = 300, .cor_wd2 = 400,
            .cor_ht2 = 300, .horizontal = true, .split_images = split_images, .min_res = min_res};
}

size_check_row image(const QString& name, double width, double height, double x_res, double y_res) {
    return {.name = name, .width = QString::number(width, 'f', 2), .height = QString::number(height, 'f', 2),
            .res = QString::number(x_res), .split = "1", .initial_width = width, .initial_height = height,
            .initial_x_res = x_res, .initial_y_res = y_res};
}

TEST(check_sizes, rows_are_fitted_split_and_flagged) {
    struct Case {
        size_check_row row;
        bool split_images;
        QString width, height, res, split;
        bool flagged;
    };
    const Case cases[] = {
        {image("spread.jpg", 400, 300, 300, 300), true, "400.00", "300.00", "300", "2", false},
        // A ratio of exactly 1.5 gives two pages; fitted by height it cannot fill them.
        {image("square.jpg", 300, 300, 300, 300), true, "300.00", "300.00", "300", "2", true},
        // Fitted by width: printed across its horizontal pixels.
        {image("small.jpg", 100, 150, 300, 600), false, "200.00", "300.00", "150", "1", false},
        // Fitted by height: printed along its vertical pixels.
        {image("tall.jpg", 150, 450, 300, 600), false, "100.00", "300.00", "900", "1", true},
        // A zero side is left alone and never divides.
        {image("empty.jpg", 0, 300, 300, 300), false, "0.00", "300.00", "300", "1", false},
        // 1000 x 1500 pixels at 240 ppi are listed 105.83 x 158.75, whose rounded proportion would
        // give 199.99 x 300.00: the page's own proportion is fitted exactly.
        {image("exact.jpg", 1000 * 25.4 / 240, 1500 * 25.4 / 240, 240, 240), false, "200.00", "300.00", "127", "1",
         false},
    };
    for (const Case& c : cases) {
        QVector<size_check_row> rows = {c.row};
        const size_check_result result = check_sizes(rows, album_200_by_300(c.split_images));
        const size_check_row& row = rows[0];
        EXPECT_EQ(row.width, c.width) << qPrintable(c.row.name);
        EXPECT_EQ(row.height, c.height) << qPrintable(c.row.name);
        EXPECT_EQ(row.res, c.res) << qPrintable(c.row.name);
        EXPECT_EQ(row.split, c.split) << qPrintable(c.row.name);
        EXPECT_EQ(row.flagged, c.flagged) << qPrintable(c.row.name);
        EXPECT_EQ(result.opf, c.flagged ? QStringList{c.row.name} : QStringList{}) << qPrintable(c.row.name);
        EXPECT_EQ(result.proportion_message.isEmpty(), !c.flagged) << qPrintable(c.row.name);
    }
}

// Album pages typed as 150 x 200 mm in inches are kept as 5.91 x 7.87: a 3:2 photo split over
// the 11.82 x 7.87 spread is fitted 11.80 x 7.87, 0.13 % off the spread, which no print shows
// and the job's start check lets pass: it is in proportion. A spread 0.6 % off is not.
TEST(check_sizes, a_photo_under_half_a_percent_off_its_pages_is_in_proportion) {
    struct Case {
        const char* name;
        double album_width, album_height;
        bool flagged;
    };
    const Case cases[] = {
        {"150 x 200 mm kept in inches", 5.91, 7.87, false},
        {"a spread 0.6 % wider", 5.95, 7.87, true},
        {"a spread 0.6 % narrower", 5.87, 7.87, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const album_area area{.album_width = c.album_width, .album_height = c.album_height, .cor_wd = c.album_width,
                              .cor_ht = c.album_height, .cor_wd2 = 2 * c.album_width, .cor_ht2 = c.album_height,
                              .horizontal = true, .split_images = true};
        QVector<size_check_row> rows = {image("photo.jpg", 12, 8, 300, 300)};
        const size_check_result result = check_sizes(rows, area);
        EXPECT_EQ(rows[0].split, "2");
        EXPECT_EQ(rows[0].flagged, c.flagged);
        EXPECT_EQ(result.opf, c.flagged ? QStringList{"photo.jpg"} : QStringList{});
    }
}

TEST(check_sizes, a_zero_album_size_fits_nothing) {
    QVector<size_check_row> rows = {image("a.jpg", 100, 150, 300, 300)};
    album_area area = album_200_by_300(false);
    area.album_width = 0;
    check_sizes(rows, area);
    EXPECT_EQ(rows[0].width, "100.00");
}

TEST(check_sizes, low_resolution_is_strictly_below_the_minimum_and_skips_blank_rows) {
    for (const auto& [min_res, warned] : {std::pair{150.0, false}, std::pair{151.0, true}}) {
        size_check_row blank;
        blank.res = "72";
        QVector<size_check_row> rows = {blank, image("small.jpg", 100, 150, 300, 300)};
        const size_check_result result = check_sizes(rows, album_200_by_300(false, min_res));
        EXPECT_FALSE(rows[0].flagged);
        EXPECT_EQ(rows[1].flagged, warned);
        EXPECT_EQ(result.resolution_message, warned ? "WARNING : small.jpg has a Low Resolution of 150" : "");
        EXPECT_EQ(result.first_flagged, warned ? std::optional<int>(1) : std::nullopt);
    }
}

TEST(check_sizes, twenty_rows_out_of_proportion_are_counted_not_listed) {
    for (const int count : {19, 20}) {
        QVector<size_check_row> rows;
        for (int i = 0; i < count; ++i) rows << image(QString("p%1.jpg").arg(i), 100, 300, 300, 300);
        const size_check_result result = check_sizes(rows, album_200_by_300(false));
        const QString expected_start = count < 20 ? "WARNING : p0.jpg not in Proportion.\r" : "20 images not in Proportion.\r";
        EXPECT_TRUE(result.proportion_message.startsWith(expected_start)) << qPrintable(result.proportion_message);
        EXPECT_TRUE(result.proportion_message.endsWith("\rSelect Fill Color option in Page Info"));
        EXPECT_EQ(result.proportion_message.count("WARNING"), count < 20 ? count : 0);
    }
}

TEST(check_sizes, the_first_flagged_row_comes_from_the_proportion_pass) {
    QVector<size_check_row> rows = {image("low.jpg", 100, 150, 100, 100), image("tall.jpg", 100, 300, 300, 300)};
    const size_check_result result = check_sizes(rows, album_200_by_300(false, 150));
    EXPECT_EQ(result.first_flagged, 1);
    EXPECT_TRUE(rows[0].flagged);
    // Only the proportion pass's warning says the row prints out of proportion.
    EXPECT_FALSE(rows[0].proportion_warned);
    EXPECT_TRUE(rows[1].proportion_warned);
}

}  // namespace

/*
 * Checks when a job is refused because a picture would be printed visibly out of proportion
 * without any warning. A picture without a fill is stretched over its page, so the page's
 * proportion is compared with that of the pixels; on a fill it is printed at its listed size, so
 * that size is compared instead. A refusal needs "Check Sizes" to be on and the row to carry no
 * warning mark. The result is the message itself, and an empty one means the job may go on.
 */
#include <gtest/gtest.h>

#include "common/qt_print.h"

#include "zaduv/model/album_picture_fit.h"

namespace {

// A photo of 3000 x 2000 pixels listed width x height at res.
drawn_picture_row photo(double width, double height, qint64 res, int parts, const QStringList& fills,
                        QSize pixels = {3000, 2000}) {
    return {.row = 0, .name = "a.jpg", .width = width, .height = height, .res = res, .pixels = pixels,
            .parts = parts, .page_fills = fills};
}

struct fit_case {
    const char* name;
    drawn_picture_row row;
    drawn_album_page page;
    // The state of the "Check Sizes" option; when it is off, even a clear distortion passes.
    bool check_sizes;
    // Whether a message is expected; its wording is checked in the last test only.
    bool refused;
};

// Marks a copy of the row as already warned about, so a case differs from its neighbour in that
// one point.
drawn_picture_row warned(drawn_picture_row row) {
    row.warned = true;
    return row;
}

TEST(album_picture_fit, only_a_proportion_the_print_shows_unannounced_under_check_sizes_is_refused) {
    // A 3:2 photo fills 150 x 100 exactly. On 150 x 200 it would be squeezed to 3:4, unless it is
    // split over two such pages side by side, which together make 300 x 200.
    const drawn_album_page hor_150_by_100{150, 100, true, "mm"};
    const drawn_album_page hor_150_by_200{150, 200, true, "mm"};
    const drawn_album_page ver_150_by_200{150, 200, false, "mm"};
    const drawn_album_page hor_300_by_200{300, 200, true, "mm"};
    const drawn_album_page hor_in{12, 8, true, "in"};
    // One entry for each part: an empty text stretches that part over its page, any fill keeps it
    // at the listed size.
    const QStringList white = {"0 0 0 0"};
    // The limit for a stretched page lies between 0.4 % and 0.7 % off. On a fill, a larger
    // difference passes if rounding explains it, but 250 x 150 is 1.67 against the photo's 1.5 and
    // is refused. Parts are judged one by one: in the 300 x 100 case the first half fits its page,
    // and the filled second one alone causes the refusal.
    const fit_case cases[] = {
        {"stretched over a page of its proportion", photo(150, 100, 508, 1, {""}), hor_150_by_100, true, false},
        {"stretched over a page of another proportion", photo(150, 100, 508, 1, {""}), hor_150_by_200, true, true},
        {"the same without Check Sizes: stretched as asked", photo(150, 100, 508, 1, {""}), hor_150_by_200, false, false},
        {"the same, its row showing the warning mark", warned(photo(150, 100, 508, 1, {""})), hor_150_by_200, true, false},
        {"a page 0.4 % off the photo's proportion", photo(150, 100, 508, 1, {""}), {150, 100.4, true, "mm"}, true, false},
        {"a page 0.7 % off the photo's proportion", photo(150, 100, 508, 1, {""}), {150, 100.7, true, "mm"}, true, true},
        // The window computes the height from the whole-number resolution of a typed width.
        {"250 typed: Res 305, height 166.55, on white", photo(250, 166.55, 305, 1, white), hor_300_by_200, true, false},
        {"280 typed: Res 272, height 186.76, on white", photo(280, 186.76, 272, 1, white), hor_300_by_200, true, false},
        {"101 typed: Res 754, height 67.37, on white", photo(101, 67.37, 754, 1, white), hor_300_by_200, true, false},
        {"11 in typed: Res 273, height 7.33, on white", photo(11, 7.33, 273, 1, white), hor_in, true, false},
        {"1 in typed: Res 3000, height 0.67, on white", photo(1, 0.67, 3000, 1, white), hor_in, true, false},
        // 1000 x 1000 pixels at 100 ppi, 254 mm, 502.97 typed: Res 50.5 rounded to 51, height
        // 498.04; the rounding of the resolution alone puts it 0.98 % off.
        {"typed at a resolution rounded up by half", photo(502.97, 498.04, 51, 1, white, {1000, 1000}),
         hor_300_by_200, true, false},
        {"a height typed out of proportion, on white", photo(250, 150, 305, 1, white), hor_300_by_200, true, true},
        {"on white, larger than the page: cut, not distorted", photo(300, 200, 254, 1, white), hor_150_by_100, true, false},
        {"120 x 80 px stretched over 150 x 100", photo(10.16, 6.77, 300, 1, {""}, {120, 80}), hor_150_by_100, true, false},
        {"halves on facing pages of their proportion", photo(300, 200, 254, 2, {"", ""}), hor_150_by_200, true, false},
        {"a Hor split taken for Ver pages", photo(300, 200, 254, 2, {"", ""}), ver_150_by_200, true, true},
        {"a second page filled: its part out of proportion", photo(300, 100, 254, 2, {"", white[0]}), hor_150_by_200, true, true},
        {"no album size: the pages take the pictures' sizes", photo(300, 200, 254, 1, {""}), {0, 0, true, "mm"}, true, false},
        {"a picture that cannot be measured is not judged", photo(150, 100, 508, 1, {""}, {}), hor_150_by_200, true, false},
    };
    for (const fit_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row is judged in a list of its own, so no other row can cause the refusal.
        const QString refusal = picture_drawing_refusal({c.row}, c.page, c.check_sizes);
        EXPECT_EQ(!refusal.isEmpty(), c.refused) << refusal.toStdString();
    }
}

// The refusal names the row and the page, and its advice never asks for the "Check Sizes" the
// user ticked.
TEST(album_picture_fit, the_refusal_names_the_first_row_out_of_proportion_and_its_page) {
    drawn_picture_row fits = photo(150, 100, 508, 1, {""});
    // Portrait pixels, 2000 x 3000, under a listed size of 150 x 100: the listed size matches the
    // page, and only the pixels show the distortion.
    drawn_picture_row stretched = photo(150, 100, 508, 1, {""}, {2000, 3000});
    // Rows are counted from 0 here and from 1 in the message, hence "Row 4"; the number comes from
    // this field, not from the place in the list, where the row is second.
    stretched.row = 3;
    stretched.name = "b.jpg";
    EXPECT_EQ(picture_drawing_refusal({fits, stretched}, {150, 100, true, "mm"}, true),
              "Row 4, b.jpg, would be printed out of its proportion on its album page of 150.00 x 100.00 mm "
              "without a warning. Please check its sizes, or take the pictures in again.");
}

}  // namespace

#include <gtest/gtest.h>

#include "common/qt_print.h"

#include "zaduv/model/album_picture_fit.h"

namespace {

// Photos of 3:2, taken in at 254.00 x 169.33 mm.
drawn_picture_row photo(double width, double height, int parts, const QStringList& fills) {
    return {.row = 0, .name = "a.jpg", .width = width, .height = height, .picture_width = 254, .picture_height = 169.33,
            .parts = parts, .page_fills = fills};
}

struct fit_case {
    const char* name;
    drawn_picture_row row;
    drawn_album_page page;
    QStringList warned;
    bool refused;
};

TEST(album_picture_fit, pictures_beyond_their_page_or_out_of_proportion_unannounced_are_refused) {
    const drawn_album_page hor_150_by_100{150, 100, true, "mm"};
    const drawn_album_page hor_150_by_200{150, 200, true, "mm"};
    const drawn_album_page ver_150_by_200{150, 200, false, "mm"};
    const drawn_album_page hor_300_by_100{300, 100, true, "mm"};
    const fit_case cases[] = {
        {"stretched over a page of its proportion", photo(150, 100, 1, {""}), hor_150_by_100, {}, false},
        {"within two decimals of the page's proportion", photo(150, 100.004, 1, {""}), hor_150_by_100, {}, false},
        {"stretched over a page of another proportion", photo(150, 100, 1, {""}), hor_150_by_200, {}, true},
        {"the same, reported not in proportion", photo(150, 100, 1, {""}), hor_150_by_200, {"a.jpg"}, false},
        {"on white at its size, inside the page", photo(150, 100, 1, {"White"}), hor_150_by_200, {"a.jpg"}, false},
        {"on white, larger than the page", photo(300, 200, 1, {"White"}), hor_150_by_200, {"a.jpg"}, true},
        {"halves on facing pages of their proportion", photo(300, 200, 2, {"", ""}), hor_150_by_200, {}, false},
        {"halves stretched over pages of another proportion", photo(600, 100, 2, {"", ""}), hor_300_by_100, {}, true},
        {"a Hor split taken for Ver pages", photo(300, 200, 2, {"", ""}), ver_150_by_200, {}, true},
        {"no album size: the pages take the pictures' sizes", photo(300, 200, 1, {""}), {0, 0, true, "mm"}, {}, false},
    };
    for (const fit_case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString refusal = picture_drawing_refusal({c.row}, c.page, c.warned);
        EXPECT_EQ(!refusal.isEmpty(), c.refused) << refusal.toStdString();
        if (c.refused) EXPECT_TRUE(refusal.startsWith("Row 1, a.jpg, would be printed ")) << refusal.toStdString();
    }
}

}  // namespace

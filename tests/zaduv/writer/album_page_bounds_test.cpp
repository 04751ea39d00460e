#include <gtest/gtest.h>

#include <QRectF>
#include <vector>

#include "common/qt_print.h"
#include "zaduv/writer/album_orientation.h"

// How far a page's picture may show once the face's other album pages are known: an overlap
// reaching over the room between two pages stops at the next page, whichever way it lies, and
// nothing is cut where the room is wide enough. Rectangles in points, y upwards.

namespace {

struct bounds_case {
    const char* name;
    QRectF bounds;
    QRectF page;
    std::vector<QRectF> others;
    QRectF expected;
};

const QRectF page(100, 0, 400, 500);

const bounds_case cases[] = {
    {"no other page", {70, 0, 430, 500}, page, {}, {70, 0, 430, 500}},
    {"the next page beyond the reach", {70, 0, 430, 500}, page, {{-350, 0, 400, 500}}, {70, 0, 430, 500}},
    {"the next page touching the reach", {70, 0, 430, 500}, page, {{-330, 0, 400, 500}}, {70, 0, 430, 500}},
    {"the next page on the left within the reach", {70, 0, 430, 500}, page, {{-315, 0, 400, 500}},
     {85, 0, 415, 500}},
    {"the next page on the right within the reach", {100, 0, 430, 500}, page, {{515, 0, 400, 500}},
     {100, 0, 415, 500}},
    {"the next page above within the reach", {100, 0, 400, 530}, page, {{100, 510, 400, 500}},
     {100, 0, 400, 510}},
    {"the next page below within the reach", {100, -30, 400, 530}, page, {{100, -520, 400, 500}},
     {100, -20, 400, 520}},
    {"the next page against the page itself", {70, 0, 430, 500}, page, {{-300, 0, 400, 500}}, {100, 0, 400, 500}},
    {"pages in another row are no neighbours", {70, 0, 430, 500}, page, {{-330, 510, 400, 500}, {100, 510, 400, 500}},
     {70, 0, 430, 500}},
    {"the nearer of two pages on one side", {70, 0, 430, 500}, page, {{-320, 0, 400, 500}, {-310, 0, 400, 500}},
     {90, 0, 410, 500}},
};

TEST(album_page_bounds, an_overlap_stops_at_the_next_album_page) {
    for (const bounds_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bounds_clear_of(c.bounds, c.page, c.others), c.expected);
    }
}

}  // namespace

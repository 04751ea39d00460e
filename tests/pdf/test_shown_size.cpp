// The size a page is shown at, from its boxes and turn.
#include <gtest/gtest.h>

#include "pdf/shown_size.h"

namespace {

TEST(shown_page_size, the_crop_box_when_a_point_wide_else_the_media_box_as_the_page_lies) {
    const pdf_rect a4{0, 0, 595.28, 841.89};
    struct Case {
        const char* name;
        std::optional<pdf_rect> media, crop;
        int rotation;
        std::optional<std::pair<double, double>> size;
    };
    const Case cases[] = {
        {"crop box", a4, pdf_rect{10, 20, 310, 420}, 0, std::pair{300.0, 400.0}},
        {"no crop box", a4, std::nullopt, 0, std::pair{595.28, 841.89}},
        {"crop box under a point wide", a4, pdf_rect{10, 20, 10.5, 420}, 0, std::pair{595.28, 841.89}},
        {"crop box exactly a point wide", a4, pdf_rect{10, 20, 11, 420}, 0, std::pair{1.0, 400.0}},
        {"crop box under a point high is still used", a4, pdf_rect{10, 20, 310, 20.5}, 0, std::pair{300.0, 0.5}},
        {"crop box without a media box", std::nullopt, pdf_rect{0, 0, 100, 200}, 0, std::pair{100.0, 200.0}},
        {"quarter turn", a4, std::nullopt, 90, std::pair{841.89, 595.28}},
        {"three quarters", a4, std::nullopt, 270, std::pair{841.89, 595.28}},
        {"quarter turn back", a4, std::nullopt, -90, std::pair{841.89, 595.28}},
        {"half turn", a4, std::nullopt, 180, std::pair{595.28, 841.89}},
        {"no box at all", std::nullopt, std::nullopt, 0, std::nullopt},
        {"narrow crop box, no media box", std::nullopt, pdf_rect{0, 0, 0.5, 100}, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto size = shown_page_size(c.media, c.crop, c.rotation);
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.name;
        if (size) {
            EXPECT_EQ(std::pair(size->width, size->height), *c.size) << c.name;
        }
    }
}

}  // namespace

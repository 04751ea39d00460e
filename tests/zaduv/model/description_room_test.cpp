// Where the page description goes: one reading for the sheet writers and the "Fit in" sizing.
#include <gtest/gtest.h>

#include "zaduv/model/description_room.h"

namespace {

TEST(description_room_for, each_location_takes_its_room) {
    // A description margin of 12 beside a binding margin of 5 (15 where the row says so).
    struct Case {
        const char* location;
        double bind_margin;
        double below, above, binding;
    };
    const Case cases[] = {
        {"At Bottom", 5, 12, 0, 5},
        {"At Top", 5, 0, 12, 5},
        {"At Top & Bottom", 5, 12, 12, 5},
        {"In Binding Margin", 5, 0, 0, 12},   // the binding margin widens to hold the description
        {"In Binding Margin", 15, 0, 0, 15},  // a wider binding margin holds it as it is
        {"at top & bottom", 5, 12, 12, 5},    // letter case does not matter
        {"IN BINDING MARGIN", 5, 0, 0, 12},
        {"None", 5, 0, 0, 5},                 // another location takes no room
        {"", 5, 0, 0, 5},
    };
    for (const auto& c : cases) {
        const description_room room = description_room_for(QString::fromLatin1(c.location), 12, c.bind_margin);
        EXPECT_EQ(room.below, c.below) << c.location;
        EXPECT_EQ(room.above, c.above) << c.location;
        EXPECT_EQ(room.binding, c.binding) << c.location;
    }
}

}  // namespace

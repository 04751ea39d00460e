/*
 * Shares the description margin out to the strip below, the strip above or the binding margin,
 * according to the location's name.
 */
#include "zaduv/model/description_room.h"

#include <algorithm>

namespace {

bool is(const QString& location, const char* name) {
    return location.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

description_room description_room_for(const QString& location, double desc_margin, double bind_margin) {
    description_room room;
    room.binding = bind_margin;
    if (is(location, "At Bottom")) {
        room.below = desc_margin;
    } else if (is(location, "At Top")) {
        room.above = desc_margin;
    } else if (is(location, "At Top & Bottom")) {
        room.below = room.above = desc_margin;
    } else if (is(location, "In Binding Margin")) {
        // The description shares the binding margin instead of adding to it: margins of 10 and 15
        // give 15, not 25.
        room.binding = std::max(bind_margin, desc_margin);
    }
    return room;
}

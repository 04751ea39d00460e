#pragma once
// Where the album page description goes, as the sheet writers lay it out and the "Fit in"
// sizing plans for it. Lengths in the user's unit.
#include <QString>

struct description_room {
    double below = 0;    // the description strip under each album page
    double above = 0;    // the strip over it
    double binding = 0;  // the binding margin, widened to hold a description placed in it
};

// By the description location, "At Bottom", "At Top", "At Top & Bottom" or "In Binding Margin"
// in any letter case; any other location takes no room and leaves the binding margin as it is.
description_room description_room_for(const QString& location, double desc_margin, double bind_margin);

#include "shared/whole_value.h"

#include <algorithm>
#include <limits>

#include "shared/module1.h"

int whole_value(const QString& text) { return whole_value(Module1::val(text)); }

int whole_value(double value) {
    // A number beyond the whole numbers' range is held at its nearest end, not wrapped.
    return static_cast<int>(
        std::clamp(value, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

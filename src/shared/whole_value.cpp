#include "shared/whole_value.h"

#include <algorithm>
#include <limits>

#include "shared/module1.h"

int whole_value(const QString& text) {
    // A number beyond the whole numbers' range is held at its nearest end, not wrapped.
    const double value = std::clamp(Module1::val(text), double(std::numeric_limits<int>::min()),
                                    double(std::numeric_limits<int>::max()));
    return static_cast<int>(value);
}

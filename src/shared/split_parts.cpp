/*
 * Computes crop boxes for an image cut along one axis. part_geometry picks the side to cut and
 * leaves the other whole, and part_span does the arithmetic along the cut side.
 */
#include "shared/split_parts.h"

#include <algorithm>
#include <utility>

double overlap_px(double extend_image, const QString& unit, int max_res) {
    const QString u = unit.toLower();
    if (u == "in") return extend_image * max_res;
    if (u == "mm") return extend_image / 25.4 * max_res;
    if (u == "cm") return extend_image / 2.54 * max_res;
    return 0;
}

namespace {

// One axis of a cut: offset and length of part j along a side of `side` pixels.
std::pair<int, int> part_span(int side, int parts, int j, double overlap) {
    double offset = 0;
    double length = 0;
    if (parts == 2) {
        // With side 1000 and overlap 30, part 1 covers 0 to 530 and part 2 starts at 470 with
        // length 530.
        offset = j == 1 ? 0 : side / 2.0 - overlap;
        length = side / 2.0 + overlap;
    } else {
        offset = (j - 1) * static_cast<double>(side) / parts;
        length = static_cast<double>(side) / parts;
    }
    int start = static_cast<int>(offset);
    int size = static_cast<int>(length);
    if (start < 0) {
        // An overlap above half the side puts part 2's start below zero; shortening it by the same
        // amount keeps its end in place.
        size += start;
        start = 0;
    }
    size = std::clamp(size, 0, std::max(0, side - start));
    return {start, size};
}

}  // namespace

QRect part_geometry(QSize image, int parts, int j, double overlap, bool side_by_side) {
    if (side_by_side) {
        const auto [x, width] = part_span(image.width(), parts, j, overlap);
        return {x, 0, width, image.height()};
    }
    const auto [y, height] = part_span(image.height(), parts, j, overlap);
    return {0, y, image.width(), height};
}

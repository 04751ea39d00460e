#pragma once
// Figures the benchmarks report over their rounds.
#include <algorithm>
#include <cstddef>
#include <vector>

// The middle value; the mean of the two middle ones for an even count. Rounds vary with the
// machine's other load, and the median is the figure one stray round does not move.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

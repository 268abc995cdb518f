#pragma once
// Order statistics of the benchmarks' per-frame timings.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace FrameStats {
// Middle value of the samples (0 when there are none).
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Value below which the fraction p (0..1) of the samples lies (0 when there are none).
inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}
}  // namespace FrameStats

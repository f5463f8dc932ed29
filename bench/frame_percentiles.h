#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace bench_support {

// The value below which the share `p` (0 to 1) of the samples lies: the sample at rank p × n of
// the sorted samples, rounded down; 0 when there are none.
inline double percentile(std::vector<double> samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, size_t(p * double(samples.size())))];
}

// The 99th percentile of frame times, as the scroll benchmarks report it.
inline double p99(std::vector<double> samples) { return percentile(std::move(samples), 0.99); }

}  // namespace bench_support

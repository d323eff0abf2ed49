#pragma once
// The benchmarks' one clock: CLOCK_MONOTONIC in nanoseconds, comparable across processes.

#include <cstdint>

namespace bench {

std::int64_t MonotonicNs();

inline double NsToMs(std::int64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

} // namespace bench

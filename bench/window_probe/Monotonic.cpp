/*
 * Reads CLOCK_MONOTONIC and folds seconds and nanoseconds into one 64-bit nanosecond count.
 */
#include "bench/window_probe/Monotonic.h"

#include <time.h>

namespace bench {

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace bench

/*
 * Reduces a list of measured errors to count, mean, sample deviation, worst absolute value and
 * extremes, and takes medians; empty input gives all zeros.
 */
#include "bench/window_probe/Figures.h"

#include <algorithm>
#include <cmath>

namespace bench {

ErrorSummary SummarizeErrors(const std::vector<double>& errors) {
    ErrorSummary summary;
    if (errors.empty()) {
        return summary;
    }
    summary.count = static_cast<int>(errors.size());
    double sum = 0;
    for (const double error : errors) {
        sum += error;
    }
    summary.mean = sum / summary.count;
    double squares = 0;
    for (const double error : errors) {
        squares += (error - summary.mean) * (error - summary.mean);
        summary.worst = std::max(summary.worst, std::abs(error));
    }
    // Divides by n − 1: errors {1, 3} give mean 2 and sd √2 ≈ 1.414, while a single error has sd
    // 0.
    summary.sd = summary.count > 1 ? std::sqrt(squares / (summary.count - 1)) : 0;
    const auto [lowest, highest] = std::minmax_element(errors.begin(), errors.end());
    summary.lowest = *lowest;
    summary.highest = *highest;
    return summary;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // The vector is a copy, so sorting leaves the caller's order alone; four values average
    // values[1] and values[2], five take values[2].
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace bench

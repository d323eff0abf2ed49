#pragma once
// Summaries of a set of measured values: errors against a nominal value, and medians.

#include <vector>

namespace bench {

struct ErrorSummary {
    int count = 0;
    double mean = 0;  // mean signed error
    double sd = 0;    // sample standard deviation of the error
    double worst = 0; // largest absolute error
    double lowest = 0;
    double highest = 0;
};

ErrorSummary SummarizeErrors(const std::vector<double>& errors);

// The median; the mean of the two middle values for an even count. 0 for no values.
double Median(std::vector<double> values);

} // namespace bench

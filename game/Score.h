#pragma once
// Points for one correct click of a trial without a miss.

#include <cstdint>
#include <string>

namespace game {

// trunc(n / T), doubled before the truncation without the afterimage; n is cmbMax read as a number and
// kept within 1 … 25, T is cmbLookTime read in single precision, widened, and raised to the
// double-precision 0.1 when below. At most 500.
std::int32_t PointsForClick(const std::string& maxText, const std::string& lookTimeText, bool afterimage);

} // namespace game

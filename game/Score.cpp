#include "game/Score.h"

#include "text/TextHelpers.h"

#include <algorithm>
#include <cmath>

namespace game {

std::int32_t PointsForClick(const std::string& maxText, const std::string& lookTimeText, bool afterimage) {
    const double count = std::clamp(static_cast<double>(text::TextToInt(maxText)), 1.0, 25.0);
    double seconds = static_cast<double>(text::TextToFloat(lookTimeText));
    // Here the floor is the double-precision 0.1, unlike the display time's single-precision one.
    if (std::isnan(seconds) || seconds < 0.1) {
        seconds = 0.1;
    }
    double points = count / seconds;
    if (!afterimage) {
        points = 2.0 * points;
    }
    // Within 0 … 500, so the conversion truncates toward zero without overflow.
    return static_cast<std::int32_t>(points);
}

} // namespace game

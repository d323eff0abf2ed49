#include "game/DisplayTime.h"

#include "text/TextHelpers.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

int DisplayMilliseconds(const std::string& lookTimeText) {
    constexpr float floorSeconds = 0.1f;
    float seconds = text::TextToFloat(lookTimeText);
    // The comparison is in single precision, so the text "0.1" itself is not below the floor.
    if (std::isnan(seconds) || seconds < floorSeconds) {
        seconds = floorSeconds;
    }
    // Exact in double precision; the truncation is what turns "0.7" into 699.
    const double milliseconds = std::trunc(static_cast<double>(seconds) * 1000.0);
    constexpr auto longest = std::numeric_limits<std::int32_t>::max();
    if (milliseconds >= static_cast<double>(longest)) {
        return longest;
    }
    return static_cast<int>(milliseconds);
}

} // namespace game

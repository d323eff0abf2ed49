#pragma once
// How long the dealt numbers stay on the board.

#include <string>

namespace game {

// The display time in milliseconds for the text of cmbLookTime: the single-precision seconds, raised to
// the single-precision 0.1 when below (empty and non-numeric texts read as 0), times 1000, truncated.
// "0.7" gives 699 and "0.9" gives 899. Times too long for a millisecond timer give INT32_MAX.
int DisplayMilliseconds(const std::string& lookTimeText);

} // namespace game

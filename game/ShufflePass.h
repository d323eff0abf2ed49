#pragma once
// One Fisher-Yates (Durstenfeld) pass over the deal's working array, from the end.

#include "game/DealGenerator.h"
#include "game/GameData.h"

#include <array>
#include <cstdint>

namespace game {

using DealArray = std::array<std::int32_t, PanelCount>;

// Draws exactly 24 values: for m = 25 … 2, entry m − 1 trades places with entry (draw mod m).
void ShufflePass(DealArray& entries, DealGenerator& generator);

} // namespace game

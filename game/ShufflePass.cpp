/*
 * Shuffles the deal's 25 entries in place, from the last entry down, one draw per swap.
 */
#include "game/ShufflePass.h"

#include <utility>

namespace game {

void ShufflePass(DealArray& entries, DealGenerator& generator) {
    for (int m = PanelCount; m >= 2; --m) {
        const int k = generator.DealRandom() % m;
        std::swap(entries[static_cast<std::size_t>(m - 1)], entries[static_cast<std::size_t>(k)]);
    }
}

} // namespace game

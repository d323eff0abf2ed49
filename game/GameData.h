#pragma once
// The game's counters and the numbers on the board, 29 signed 32-bit slots.

#include <array>
#include <cstdint>

namespace game {

inline constexpr int PanelCount = 25;
inline constexpr int GameDataSize = 29;
using GameDataSlots = std::array<std::int32_t, GameDataSize>;

namespace slot {
// The number the player must click next.
inline constexpr int NextNumber = 0;
// Cells 1 … 25: the number dealt to panel i sits in slot i + 1, −1 where the panel holds none.
inline constexpr int FirstCell = 1;
inline constexpr int LastCell = 25;
// Wrong clicks in the current trial.
inline constexpr int MissCount = 26;
// Points since the program started.
inline constexpr int TotalScore = 27;
// Ticks of the one-second game clock since the first Start.
inline constexpr int ElapsedSeconds = 28;

constexpr int Cell(int panel) {
    return FirstCell + panel;
}
} // namespace slot

// A cell that holds no number.
inline constexpr std::int32_t NoNumber = -1;

} // namespace game

#pragma once
// Boards written as five groups of five characters, row by row from the top: "..... ..... .1.2. .....".

#include "game/GameData.h"
#include "tests/support/FakeGameWindow.h"

#include <string>

namespace testsupport {

// Captions: '.' for an empty panel, the digit for "0" … "9", '+' for anything longer.
std::string CaptionBoard(const FakeGameWindow& window);
// Cells: '.' for −1, the digit for 0 … 9, '+' for any other value.
std::string CellBoard(const game::GameDataSlots& data);
// Backgrounds: 'w' white, 'y' pale yellow (afterimage), 'r' red, '?' anything else.
std::string ColourBoard(const FakeGameWindow& window);
// Text colours: 'k' black, 'b' blue, '?' anything else.
std::string FontBoard(const FakeGameWindow& window);

// Every panel shows exactly what its cell holds, white on black: the look right after a deal.
bool PanelsShowCells(const FakeGameWindow& window, const game::GameDataSlots& data);

} // namespace testsupport

/*
 * Renders the engine's state as short strings that tests compare against expected boards. One
 * shared builder asks a per-panel callback for one character and inserts a space before every
 * fifth panel. Callbacks read either the fake window's panels (caption, background, text colour)
 * or the game data's cell slots. PanelsShowCells checks that every panel shows its cell's number,
 * white on black.
 */
#include "tests/support/Board.h"

#include <functional>

namespace testsupport {

namespace {

// Walks every panel index in order and adds a space before indexes 5, 10, 15 and so on, never
// before the first, so 25 panels give five groups and 29 characters.
std::string Board(const std::function<char(int)>& symbolOf) {
    std::string board;
    for (int panel = 0; panel < game::PanelCount; ++panel) {
        if (panel > 0 && panel % 5 == 0) {
            board += ' ';
        }
        board += symbolOf(panel);
    }
    return board;
}

// Converts the index to size_t without a range check, so callers pass only 0 to PanelCount − 1.
const PanelLook& Look(const FakeGameWindow& window, int panel) {
    return window.panels[static_cast<std::size_t>(panel)];
}

} // namespace

std::string CaptionBoard(const FakeGameWindow& window) {
    return Board([&](int panel) {
        const std::string& caption = Look(window, panel).caption;
        if (caption.empty()) {
            return '.';
        }
        // Any other text collapses to '+': "10" and a single non-digit such as "x" both give '+'.
        return caption.size() == 1 && caption[0] >= '0' && caption[0] <= '9' ? caption[0] : '+';
    });
}

std::string CellBoard(const game::GameDataSlots& data) {
    return Board([&](int panel) {
        const std::int32_t cell = data[static_cast<std::size_t>(game::slot::Cell(panel))];
        if (cell == game::NoNumber) {
            return '.';
        }
        // Any other value, including negatives other than NoNumber, shows as '+'; for example 12
        // or −3 give '+'.
        return cell >= 0 && cell <= 9 ? static_cast<char>('0' + cell) : '+';
    });
}

std::string ColourBoard(const FakeGameWindow& window) {
    return Board([&](int panel) {
        switch (Look(window, panel).colour) {
        case game::clWhite:
            return 'w';
        case game::clAfterimage:
            return 'y';
        case game::clRed:
            return 'r';
        default:
            return '?';
        }
    });
}

std::string FontBoard(const FakeGameWindow& window) {
    return Board([&](int panel) {
        switch (Look(window, panel).fontColour) {
        case game::clBlack:
            return 'k';
        case game::clBlue:
            return 'b';
        default:
            return '?';
        }
    });
}

bool PanelsShowCells(const FakeGameWindow& window, const game::GameDataSlots& data) {
    for (int panel = 0; panel < game::PanelCount; ++panel) {
        const PanelLook& look = Look(window, panel);
        const std::int32_t cell = data[static_cast<std::size_t>(game::slot::Cell(panel))];
        // NoNumber expects a blank caption, any other value its decimal text, so 12 expects "12"
        // and −3 expects "-3".
        const std::string expected = cell == game::NoNumber ? std::string() : std::to_string(cell);
        // Stops at the first panel whose caption or either colour differs.
        if (look.caption != expected || look.colour != game::clWhite || look.fontColour != game::clBlack) {
            return false;
        }
    }
    return true;
}

} // namespace testsupport

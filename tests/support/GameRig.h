#pragma once
// The engine on a fake window and a virtual clock, with its five timers dispatched to its handlers.
// Input goes through the rig so that, as on the real window, clicks and Start presses are not
// delivered while a message box is open.

#include "game/Game.h"
#include "tests/support/FakeGameWindow.h"
#include "tests/support/VirtualClock.h"

#include <string>

namespace testsupport {

inline constexpr const char* RigAppDir = "/opt/orvantel/";

class GameRig {
public:
    // Runs start-up with RigAppDir as the program's folder.
    GameRig();
    GameRig(const GameRig&) = delete;
    GameRig& operator=(const GameRig&) = delete;

    void PressStart();
    void Click(int panel);
    void PressStartAt(Millis when);
    void ClickAt(Millis when, int panel);

    void Run(Millis milliseconds) { clock.RunFor(milliseconds); }
    void RunUntil(Millis when) { clock.RunUntil(when); }
    Millis Now() const { return clock.Now(); }

    // Start, then run up to the deal (2.2 s later, when the countdown was not running yet).
    void StartAndDeal();
    // Click the dealt numbers in ascending order, as the player should.
    void ClickAllInOrder();
    // The panel whose cell holds `number`, or −1.
    int PanelOf(int number) const;

    std::int32_t Slot(int index) const { return game.GameData()[static_cast<std::size_t>(index)]; }
    std::int32_t Cell(int panel) const { return Slot(game::slot::Cell(panel)); }
    std::int32_t Score() const { return Slot(game::slot::TotalScore); }

    VirtualClock clock;
    FakeGameWindow window{clock};
    game::Game game{window};
    int undeliveredInputs = 0;
};

} // namespace testsupport

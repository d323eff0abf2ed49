/*
 * Connects the engine, the fake window and the virtual clock. Each timer's tick is bound to the
 * matching engine handler. Player input is routed through methods that drop and count it while a
 * message box is open. Helpers drive a full start and deal, and find panels by the number their
 * cell holds.
 */
#include "tests/support/GameRig.h"

namespace testsupport {

using game::Timer;

// The handlers capture this, which is safe because the rig cannot be copied; start-up runs only
// after every timer has a handler.
GameRig::GameRig() {
    clock.SetHandler(Timer::tmrStartCount, [this] { game.tmrStartCountTimer(); });
    clock.SetHandler(Timer::tmrClearWhite, [this] { game.tmrClearWhiteTimer(); });
    clock.SetHandler(Timer::tmrLimit, [this] { game.tmrLimitTimer(); });
    clock.SetHandler(Timer::tmrRestart, [this] { game.tmrRestartTimer(); });
    clock.SetHandler(Timer::tmrEndTimer, [this] { game.tmrEndTimerTimer(); });
    game.FormCreate(RigAppDir);
}

void GameRig::PressStart() {
    if (window.MessageBoxOpen()) {
        ++undeliveredInputs;
        return;
    }
    game.cmdStartClick();
}

void GameRig::Click(int panel) {
    if (window.MessageBoxOpen()) {
        ++undeliveredInputs;
        return;
    }
    game.JudgeClick(panel);
}

// The scheduled action calls PressStart, so the open-box check applies when the input is
// delivered, not when it is scheduled.
void GameRig::PressStartAt(Millis when) {
    clock.At(when, [this] { PressStart(); });
}

void GameRig::ClickAt(Millis when, int panel) {
    clock.At(when, [this, panel] { Click(panel); });
}

void GameRig::StartAndDeal() {
    PressStart();
    // 11 × 200 = 2200 ms, eleven intervals of the 200 ms start-count timer at its design interval.
    Run(11 * 200);
}

void GameRig::ClickAllInOrder() {
    // Starts from the number the game expects next and stops at the first number no panel holds; a
    // dropped click does not stop the loop.
    for (int number = Slot(game::slot::NextNumber); PanelOf(number) >= 0; ++number) {
        Click(PanelOf(number));
    }
}

int GameRig::PanelOf(int number) const {
    for (int panel = 0; panel < game::PanelCount; ++panel) {
        if (Cell(panel) == number) {
            return panel;
        }
    }
    return -1;
}

} // namespace testsupport

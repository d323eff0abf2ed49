#pragma once
// The game engine: board state, dealing, the trial's timers, judging clicks and scoring. It reaches the
// window only through GameWindow and reads every option from it at the moment the option is needed.

#include "game/DealGenerator.h"
#include "game/GameData.h"
#include "game/GameWindow.h"

#include <cstdint>
#include <string>

namespace game {

// Countdown steps before a deal, limit ticks before the time-out, game-clock ticks in a game.
inline constexpr int CountdownSteps = 10;
inline constexpr int LimitTicks = 25;
inline constexpr int GameLengthSeconds = 600;

class Game {
public:
    // Every slot starts at 0 (the cells too); the deal generator starts at once.
    explicit Game(GameWindow& window);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Start-up: `appDir` is the program's folder, ending in "/".
    void FormCreate(const std::string& appDir);

    // The one way into a new trial: the Start button, the restart wait and the time-out.
    void cmdStartClick();

    void tmrStartCountTimer();
    void tmrClearWhiteTimer();
    void tmrLimitTimer();
    void tmrRestartTimer();
    void tmrEndTimerTimer();

    // A click on panel i (0 … 24); other indexes are ignored.
    void JudgeClick(std::int32_t i);
    // A click traced back from the panel's name: "Panel17" is panel 17.
    void PanelClick(const std::string& panelName);

    const GameDataSlots& GameData() const { return GameData_; }
    bool GameStarted() const { return GameStarted_; }
    const std::string& AppDir() const { return AppDir_; }
    const DealGenerator& Generator() const { return Generator_; }

private:
    void ClearBoardForNewTrial();
    void Deal();
    void DealNumbers();
    int SecondsDigit() const;
    void TimeOut();
    void JudgeMiss(std::int32_t i);
    void JudgeCorrect(std::int32_t i, std::int32_t maxCount);
    bool IsTrialWon(std::int32_t maxCount) const;
    void AddPoints();

    GameWindow& Window_;
    GameDataSlots GameData_{};
    bool GameStarted_ = false;
    std::string AppDir_;
    DealGenerator Generator_;
};

} // namespace game

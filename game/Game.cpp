/*
 * Runs each trial as a chain of timer calls. cmdStartClick clears the board and turns on the
 * countdown. Each countdown tick advances ProgressBar1 until Deal shuffles numbers onto the
 * panels, arms tmrClearWhite to blank them after the display time, and arms tmrLimit, which counts
 * ProgressBar2 up to the time-out. Clicks are judged against the NextNumber slot. Correct clicks
 * before any miss score, and finding every dealt number arms tmrRestart, which, like the time-out,
 * goes back through cmdStartClick.
 */
#include "game/Game.h"

#include "game/DisplayTime.h"
#include "game/Messages.h"
#include "game/Score.h"
#include "game/ShufflePass.h"
#include "text/TextHelpers.h"

#include <algorithm>
#include <limits>

namespace game {

namespace {

// Counters that only grow stop at the top of their range instead of overflowing.
void SaturatingAdd(std::int32_t& counter, std::int32_t amount) {
    constexpr auto top = std::numeric_limits<std::int32_t>::max();
    // Compares against top − amount before adding, so the addition itself never overflows: at top
    // − 1, adding 1 or 2 both give top.
    counter = counter > top - amount ? top : counter + amount;
}

} // namespace

Game::Game(GameWindow& window) : Window_(window) {
}

// Only the total score is reset here; the next Start click sees GameStarted_ false and starts the
// game clock.
void Game::FormCreate(const std::string& appDir) {
    AppDir_ = appDir;
    GameStarted_ = false;
    GameData_[slot::TotalScore] = 0;
}

void Game::cmdStartClick() {
    if (!GameStarted_) {
        GameStarted_ = true;
        GameData_[slot::ElapsedSeconds] = 0;
        // tmrEndTimer adds one to ElapsedSeconds per tick; the game-over branch compares it with
        // GameLengthSeconds.
        Window_.SetTimerEnabled(Timer::tmrEndTimer, true);
    } else if (GameData_[slot::ElapsedSeconds] >= GameLengthSeconds) {
        // Timers keep running while the box is open, so this may run again before it returns.
        Window_.ShowMessage(std::string(GameOverText));
        // Returns before clearing or counting down, so once the game length has elapsed no trial
        // starts.
        return;
    }
    ClearBoardForNewTrial();
    // A countdown already running goes on from where it is.
    Window_.SetTimerEnabled(Timer::tmrStartCount, true);
}

void Game::ClearBoardForNewTrial() {
    for (int i = 0; i < PanelCount; ++i) {
        Window_.SetPanelColor(i, clWhite);
        Window_.SetPanelFontColor(i, clBlack);
        Window_.SetPanelCaption(i, "");
        // The cells are reset with the panels, so the afterimage pass sees an empty board until
        // the deal.
        GameData_[slot::Cell(i)] = NoNumber;
    }
}

void Game::tmrStartCountTimer() {
    const int position = Window_.BarPosition(Bar::ProgressBar1);
    // ProgressBar1 doubles as the countdown counter: from 0, ten ticks raise it to CountdownSteps
    // and the eleventh tick deals.
    if (position == CountdownSteps) {
        Deal();
        return;
    }
    Window_.SetBarVisible(Bar::ProgressBar1, true);
    Window_.SetBarPosition(Bar::ProgressBar1, position + 1);
    Window_.RefreshBar(Bar::ProgressBar1);
}

void Game::Deal() {
    Window_.SetTimerEnabled(Timer::tmrStartCount, false);
    // ProgressBar2 is the limit counter: from 0, ticks 1 to 25 raise it to LimitTicks and the 26th
    // times out.
    Window_.SetBarPosition(Bar::ProgressBar2, 0);
    // Still running from the trial before, the limit clock keeps its rhythm.
    Window_.SetTimerEnabled(Timer::tmrLimit, true);
    GameData_[slot::MissCount] = 0;
    // The first number a correct click must hit: 1 with chkStart1, otherwise 0.
    GameData_[slot::NextNumber] = Window_.Checked(Check::chkStart1) ? 1 : 0;
    DealNumbers();
    const int displayMilliseconds = DisplayMilliseconds(Window_.ComboText(Combo::cmbLookTime));
    // Off before the new interval, so the first tick comes one full display time after the deal
    // even when the interval is unchanged.
    Window_.SetTimerEnabled(Timer::tmrClearWhite, false);
    Window_.SetTimerInterval(Timer::tmrClearWhite, displayMilliseconds);
    Window_.SetTimerEnabled(Timer::tmrClearWhite, true);
    // Reset only at the deal, so a Start click during a countdown does not restart it.
    Window_.SetBarPosition(Bar::ProgressBar1, 0);
    Window_.SetBarVisible(Bar::ProgressBar1, false);
}

void Game::DealNumbers() {
    // Between 1 and 10 shuffle passes, taken from the seconds digit of the local clock: at 37 s
    // there are 8.
    const int passes = 1 + SecondsDigit();
    const std::int32_t count = std::min(text::TextToInt(Window_.ComboText(Combo::cmbMax)), PanelCount);
    const bool startAtOne = Window_.Checked(Check::chkStart1);

    DealArray entries{};
    for (int k = 0; k < PanelCount; ++k) {
        const std::int32_t number = startAtOne ? k + 1 : k;
        // With cmbMax 5, chkStart1 deals 1 to 5 and otherwise 0 to 4; the remaining panels get
        // NoNumber.
        const bool dealt = startAtOne ? k + 1 <= count : k < count;
        entries[static_cast<std::size_t>(k)] = dealt ? number : NoNumber;
    }
    for (int pass = 0; pass < passes; ++pass) {
        ShufflePass(entries, Generator_);
    }

    for (int i = 0; i < PanelCount; ++i) {
        const std::int32_t entry = entries[static_cast<std::size_t>(i)];
        Window_.SetPanelColor(i, clWhite);
        Window_.SetPanelFontColor(i, clBlack);
        // Negative entries show no caption and are stored as NoNumber.
        Window_.SetPanelCaption(i, entry >= 0 ? std::to_string(entry) : std::string());
        GameData_[slot::Cell(i)] = entry >= 0 ? entry : NoNumber;
    }
}

int Game::SecondsDigit() const {
    const int digit = Window_.LocalSeconds() % 10;
    // The remainder of a negative value is negative, so −3 becomes 7 and the digit stays within 0
    // to 9.
    return digit < 0 ? digit + 10 : digit;
}

void Game::tmrClearWhiteTimer() {
    // Stops itself, so the captions are blanked once per deal.
    Window_.SetTimerEnabled(Timer::tmrClearWhite, false);
    const bool afterimage = Window_.Checked(Check::chkAfterimage);
    for (int i = 0; i < PanelCount; ++i) {
        Window_.SetPanelFontColor(i, clBlack);
        Window_.SetPanelCaption(i, "");
        if (afterimage && GameData_[slot::Cell(i)] != NoNumber) {
            Window_.SetPanelColor(i, clAfterimage);
        }
    }
}

void Game::tmrLimitTimer() {
    const int position = Window_.BarPosition(Bar::ProgressBar2);
    if (position == LimitTicks) {
        TimeOut();
        return;
    }
    // Blanking the label on each tick removes the previous trial's time-up text at the first tick
    // of the next.
    Window_.SetLabelCaption(Label::lblLimit, "");
    Window_.RefreshLabel(Label::lblLimit);
    Window_.SetBarPosition(Bar::ProgressBar2, position + 1);
    Window_.RefreshBar(Bar::ProgressBar2);
}

void Game::TimeOut() {
    // Stopped before the next trial; Deal turns it on again.
    Window_.SetTimerEnabled(Timer::tmrLimit, false);
    Window_.SetLabelCaption(Label::lblLimit, std::string(TimeUpText));
    Window_.RefreshLabel(Label::lblLimit);
    if (Window_.Checked(Check::chkSound)) {
        Window_.Beep(120, 300);
        Window_.Beep(120, 500);
    }
    // The time-out starts the next trial through the same path as Start, so the game-length check
    // still applies.
    cmdStartClick();
}

void Game::tmrRestartTimer() {
    // Stopped first, so the restart happens once per arming.
    Window_.SetTimerEnabled(Timer::tmrRestart, false);
    cmdStartClick();
}

void Game::tmrEndTimerTimer() {
    SaturatingAdd(GameData_[slot::ElapsedSeconds], 1);
}

void Game::PanelClick(const std::string& panelName) {
    // Keeps only the name's digits, so "Panel17" gives 17; numbers outside 0 to 24 are ignored by
    // JudgeClick.
    JudgeClick(text::TextToInt(text::KeepDigits(panelName)));
}

void Game::JudgeClick(std::int32_t i) {
    if (i < 0 || i >= PanelCount) {
        return;
    }
    const std::int32_t maxCount = text::TextToInt(Window_.ComboText(Combo::cmbMax));
    // A found panel clicked again counts as a miss, because NextNumber has already moved past its
    // number.
    if (GameData_[slot::Cell(i)] != GameData_[slot::NextNumber]) {
        JudgeMiss(i);
    } else {
        JudgeCorrect(i, maxCount);
    }
}

void Game::JudgeMiss(std::int32_t i) {
    if (Window_.Checked(Check::chkSound)) {
        Window_.MessageBeep(SystemBeep::Exclamation);
    }
    Window_.SetPanelColor(i, clRed);
    SaturatingAdd(GameData_[slot::MissCount], 1);
    if (Window_.Checked(Check::chkNoMiss)) {
        // With chkNoMiss, any miss arms tmrRestart, which ends the trial early.
        Window_.SetTimerEnabled(Timer::tmrRestart, true);
    }
}

void Game::JudgeCorrect(std::int32_t i, std::int32_t maxCount) {
    const std::int32_t number = GameData_[slot::Cell(i)];
    // Advances even after a miss, so the player can still find the rest in order.
    GameData_[slot::NextNumber] += 1;
    if (Window_.Checked(Check::chkSound)) {
        Window_.MessageBeep(SystemBeep::Ok);
    }
    Window_.SetPanelCaption(i, std::to_string(number));
    Window_.SetPanelFontColor(i, clBlue);
    // After a miss, found numbers still show but neither win the trial nor score.
    if (GameData_[slot::MissCount] != 0) {
        return;
    }
    if (IsTrialWon(maxCount)) {
        if (Window_.Checked(Check::chkSound)) {
            Window_.PlaySoundFileAsync(AppDir_ + std::string(WonTrialSound));
        }
        Window_.SetTimerEnabled(Timer::tmrRestart, true);
    }
    // Every correct click before a miss scores, the winning click included.
    AddPoints();
}

bool Game::IsTrialWon(std::int32_t maxCount) const {
    // For N from 0 to 25 the count of numbers dealt; the options may have changed since the deal.
    const std::int32_t lastCount = std::min(maxCount, PanelCount);
    const std::int32_t next = GameData_[slot::NextNumber];
    return Window_.Checked(Check::chkStart1) ? next == lastCount + 1 : next == lastCount;
}

void Game::AddPoints() {
    // The options are read at the moment of the click, so a change made mid-trial changes the
    // points.
    const std::int32_t points =
        PointsForClick(Window_.ComboText(Combo::cmbMax), Window_.ComboText(Combo::cmbLookTime),
                       Window_.Checked(Check::chkAfterimage));
    SaturatingAdd(GameData_[slot::TotalScore], points);
    Window_.SetLabelCaption(Label::lblTotalScore, std::to_string(GameData_[slot::TotalScore]));
}

} // namespace game

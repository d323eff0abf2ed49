// Whole games on the virtual clock with random clicks, option changes, Start presses and message boxes
// left open, checking after every tick and every input that the board stays consistent.

#include "game/Messages.h"
#include "tests/support/Board.h"
#include "tests/support/GameRig.h"
#include "text/TextHelpers.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using game::Bar;
using game::Check;
using game::Combo;
using game::Label;
using game::Timer;
using testsupport::Dispatch;
using testsupport::GameRig;
using testsupport::Millis;

// Texts typed into cmbMax by the random play: "3" is listed twice so it comes up twice as often,
// and the list also holds numbers past 25, zero, negative, empty and non-numeric texts.
// DealProblem clamps the parsed value to 0..25 before it counts the dealt cells.
const std::vector<std::string> MaxTexts = {"2",  "3", "3", "5",  "9", "20", "25",
                                           "30", "1", "0", "-3", "",  "x"};
// Display times for cmbLookTime, including ones below 0.1, empty and non-numeric texts, one beyond
// the limit and a huge one; FirstProblem checks that none of them ever gives tmrClearWhite an
// interval under 100 ms.
const std::vector<std::string> LookTimes = {"0.1",  "0.5", "0.7", "1.0", "3.0",
                                            "0.05", "",    "abc", "27",  "1e30"};

// A cell's number as a panel shows it, without building a text for every panel of every event.
const std::string& NumberText(std::int32_t number) {
    // Built once, on the first call. Numbers 0 to 25 return a reference into this table without
    // allocating, and they cover every number a dealt board can hold.
    static const std::array<std::string, 26> texts = [] {
        std::array<std::string, 26> all;
        for (std::size_t k = 0; k < all.size(); ++k) {
            all[k] = std::to_string(k);
        }
        return all;
    }();
    static std::string other;
    if (number >= 0 && number < 26) {
        return texts[static_cast<std::size_t>(number)];
    }
    // Any other number is written into the one shared static string, so the returned reference
    // holds only until the next such call; callers compare it at once.
    other = std::to_string(number);
    return other;
}

// Checked after every event; plain comparisons, so that a long run stays fast, reporting the first
// broken rule with the time it broke.
class Invariants {
public:
    explicit Invariants(GameRig& rig) : rig_(rig) {}

    // Events are counted even after a failure, but checking stops at the first problem, so one
    // broken rule gives one failure instead of one per later event.
    void AfterEach(const Dispatch& dispatch) {
        ++events_;
        if (!problem_.empty()) {
            return;
        }
        problem_ = FirstProblem(dispatch);
        if (!problem_.empty()) {
            ADD_FAILURE() << problem_ << " (event " << events_ << ", at " << rig_.Now() << " ms)";
        }
    }

    long Events() const { return events_; }

private:
    std::string FirstProblem(const Dispatch& dispatch) {
        const game::GameDataSlots& data = rig_.game.GameData();
        const std::int32_t score = data[game::slot::TotalScore];
        // lastScore_ moves only when the score has not fallen, so a fall is reported against the
        // highest score seen so far; e.g. 12 then 10 gives "the score fell from 12 to 10".
        if (score < lastScore_) {
            return "the score fell from " + std::to_string(lastScore_) + " to " + std::to_string(score);
        }
        lastScore_ = score;
        // One space until the first correct click of a clean trial; a click may earn 0 points.
        const std::string& scoreCaption = rig_.window.LabelOf(Label::lblTotalScore).caption;
        if (scoreCaption != " " && scoreCaption != std::to_string(score)) {
            return "lblTotalScore shows " + scoreCaption + " for " + std::to_string(score);
        }
        // The slot must equal the number of tmrEndTimer ticks dispatched so far; both sides are
        // compared as unsigned.
        if (static_cast<std::uint64_t>(data[game::slot::ElapsedSeconds]) !=
            rig_.clock.Ticks(Timer::tmrEndTimer)) {
            return "ElapsedSeconds is not the count of game-clock ticks";
        }
        if (data[game::slot::MissCount] < 0) {
            return "MissCount below 0";
        }
        if (rig_.window.badPanelWrites != 0 || rig_.window.badBarWrites != 0) {
            return "a panel index or bar position out of range";
        }
        if (rig_.clock.Interval(Timer::tmrClearWhite) < 100) {
            return "a display time below 100 ms";
        }
        // Every box ever opened must carry the end-of-game text and must have opened at 600 000 ms
        // or later.
        for (const testsupport::ShownMessage& message : rig_.window.messages) {
            if (message.text != game::GameOverText || message.openedAt < 600'000) {
                return "a message other than the end of the game, or before it";
            }
        }
        std::string problem = CellsAndCaptionsProblem(data);
        // A deal is recognised as a tmrStartCount tick that leaves ProgressBar1 hidden, because
        // the countdown ticks before it leave the bar visible; the deal checks run only when the
        // board checks have passed.
        const bool dealt = dispatch.isTimer && dispatch.timer == Timer::tmrStartCount &&
                           !rig_.window.BarOf(Bar::ProgressBar1).visible;
        if (problem.empty() && dealt) {
            problem = DealProblem(data);
        }
        return problem;
    }

    // The numbers on the board are s, s + 1, … once each (all 0 before the first Start), and a panel
    // shows nothing or its own cell's number.
    std::string CellsAndCaptionsProblem(const game::GameDataSlots& data) {
        // Bits 0 to 25 fit in 32 bits; any number seen twice is caught by its bit already being
        // set.
        std::uint32_t seen = 0; // bit n: the number n is on the board
        int count = 0;
        for (int panel = 0; panel < game::PanelCount; ++panel) {
            const std::int32_t cell = data[static_cast<std::size_t>(game::slot::Cell(panel))];
            const testsupport::PanelLook& look = rig_.window.panels[static_cast<std::size_t>(panel)];
            if (!look.caption.empty() && look.caption != NumberText(cell)) {
                return "panel " + std::to_string(panel) + " shows " + look.caption + " over the cell " +
                       std::to_string(cell);
            }
            if (look.fontColour == game::clBlue && look.caption.empty()) {
                return "panel " + std::to_string(panel) + " is blue without a number";
            }
            if (!rig_.game.GameStarted()) {
                if (cell != 0) {
                    return "a cell other than 0 before the first Start";
                }
            } else if (cell != game::NoNumber) {
                if (cell < 0 || cell > 25 || (seen & (1u << cell)) != 0) {
                    return "the cells hold a number twice or out of range: " + testsupport::CellBoard(data);
                }
                seen |= 1u << cell;
                ++count;
            }
        }
        // The numbers must be a run of count values starting at 0 or at 1: with 3 numbers,
        // fromZero is 0b111 ({0,1,2}) and the shifted form is 0b1110 ({1,2,3}); any gap fails. An
        // empty board gives 0 on both sides and passes.
        const std::uint32_t fromZero = (1u << count) - 1u;
        if (rig_.game.GameStarted() && seen != fromZero && seen != fromZero << 1) {
            return "the cells do not hold s, s + 1, … (s = 0 or 1): " + testsupport::CellBoard(data);
        }
        return {};
    }

    std::string DealProblem(const game::GameDataSlots& data) {
        if (!testsupport::PanelsShowCells(rig_.window, data)) {
            return "after the deal the panels do not show the cells: " + testsupport::CellBoard(data);
        }
        const bool startAtOne = rig_.window.Checkmark(Check::chkStart1);
        // NextNumber must restart at 1 when chkStart1 is ticked and at 0 otherwise, with no misses
        // carried into the new trial.
        if (data[game::slot::NextNumber] != (startAtOne ? 1 : 0) || data[game::slot::MissCount] != 0) {
            return "the deal did not reset NextNumber and MissCount";
        }
        // For example, "30" gives 25 and "-3" gives 0. The count covers slots 1 to 25 that hold 0
        // or more.
        const std::int32_t count = std::clamp(text::TextToInt(rig_.window.Text(Combo::cmbMax)), 0, 25);
        if (std::count_if(data.begin() + 1, data.begin() + 26, [](std::int32_t c) { return c >= 0; }) !=
            count) {
            return "the deal placed the wrong count of numbers";
        }
        // Besides resetting ProgressBar2, the deal must leave both the limit clock and the display
        // timer enabled.
        if (rig_.window.BarOf(Bar::ProgressBar2).position != 0 || !rig_.clock.Enabled(Timer::tmrLimit) ||
            !rig_.clock.Enabled(Timer::tmrClearWhite)) {
            return "the deal did not start the limit clock and the display time";
        }
        return {};
    }

    GameRig& rig_;
    std::int32_t lastScore_ = 0;
    long events_ = 0;
    // The first problem found; once set, it stays set for the rest of the run.
    std::string problem_;
};

// Player input over a whole game and a little after: mostly sensible clicks, some wild ones, option
// changes, Start presses; nothing reaches the window while a message box is open.
void ScheduleRandomPlay(GameRig& rig, std::mt19937& random) {
    // True about percent times out of 100.
    auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
    Millis at = 0;
    // Inputs come 50 to 949 ms apart until 660 000 ms, so play goes on about a minute past the 600
    // s end.
    while (at < 660'000) {
        at += 50 + static_cast<Millis>(random() % 900);
        // rig and random are captured by reference and must outlive the run. All scheduling draws
        // happen before the run, and each input draws again when it fires, so a seed always
        // replays the same game.
        rig.clock.At(at, [&rig, &random, chance] {
            // A modal box swallows the whole input, with no draws from random.
            if (rig.window.MessageBoxOpen()) {
                return;
            }
            // 70 % clicks, 8 % cmbMax, 6 % cmbLookTime, 8 % a checkmark, 5 % Start, and 3 % a box
            // that stays open for 0, 1.5, 3 or 4.5 s.
            const int pick = static_cast<int>(random() % 100);
            if (pick < 70) {
                // When the next number is on the board, 85 % of clicks hit its panel; all other
                // clicks pick any of the 25 panels.
                const int expected = rig.PanelOf(rig.Slot(game::slot::NextNumber));
                rig.Click(expected >= 0 && chance(85) ? expected : static_cast<int>(random() % 25));
            } else if (pick < 78) {
                rig.window.Text(Combo::cmbMax) = MaxTexts[random() % MaxTexts.size()];
            } else if (pick < 84) {
                rig.window.Text(Combo::cmbLookTime) = LookTimes[random() % LookTimes.size()];
            } else if (pick < 92) {
                // Toggles one of the first four Check values.
                const auto check = static_cast<Check>(random() % 4);
                rig.window.Checkmark(check) = !rig.window.Checkmark(check);
            } else if (pick < 97) {
                rig.PressStart();
            } else {
                rig.window.messageBoxOpenFor = static_cast<Millis>(random() % 4) * 1500;
            }
        });
    }
}

TEST(Soak, FiftyRandomWholeGamesKeepTheBoardConsistentAndTheScoreNeverFalls) {
    long events = 0;
    std::int32_t bestScore = 0;
    for (unsigned seed = 1; seed <= 50; ++seed) {
        std::mt19937 random(seed);
        GameRig rig;
        // Each seed sees a different local time, anywhere within a minute.
        rig.window.localClockOffset = static_cast<Millis>(random() % 60'000);
        Invariants invariants(rig);
        // The hook runs after every tick and input that the clock dispatches, nested ones
        // included.
        rig.clock.SetAfterEach([&invariants](const Dispatch& dispatch) { invariants.AfterEach(dispatch); });
        ScheduleRandomPlay(rig, random);
        rig.RunUntil(700'000);
        // Stops at the first failing seed and names it; HasFailure also sees the ADD_FAILURE calls
        // made by Invariants.
        ASSERT_FALSE(testing::Test::HasFailure()) << "seed " << seed;

        EXPECT_TRUE(rig.game.GameStarted()) << "seed " << seed;
        EXPECT_GE(rig.Slot(game::slot::ElapsedSeconds), 600) << "seed " << seed;
        events += invariants.Events();
        bestScore = std::max(bestScore, rig.Score());
    }
    // The random play reaches the interesting states: many events, and games that score.
    EXPECT_GT(events, 50L * 1000);
    EXPECT_GT(bestScore, 100);
}

} // namespace

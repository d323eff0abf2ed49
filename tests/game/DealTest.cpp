// Dealing: the program's own generator, the shuffle passes and what a deal puts on the board.

#include "game/DealGenerator.h"
#include "game/ShufflePass.h"
#include "tests/support/Board.h"
#include "tests/support/GameRig.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using game::Check;
using game::Combo;
using testsupport::CaptionBoard;
using testsupport::CellBoard;
using testsupport::GameRig;

TEST(DealGenerator, StartsAfterOneThrownAwayValueOfTheSequenceFromStateOne) {
    // The sequence from state 1 is 346, 130, 10982, …; the first value is thrown away at start.
    game::DealGenerator generator;
    // Braced initialisers are evaluated left to right, so the vector holds the values in the order
    // they were drawn.
    const std::vector<std::int32_t> drawn = {generator.DealRandom(), generator.DealRandom(),
                                             generator.DealRandom(), generator.DealRandom()};
    EXPECT_EQ(drawn, (std::vector<std::int32_t>{130, 10982, 1090, 11656}));
}

// Across 100000 draws both ends of 0 to 32767 occur, so the values fill exactly 15 bits.
TEST(DealGenerator, StaysWithinFifteenBitsOverALongRun) {
    game::DealGenerator generator;
    std::int32_t lowest = 32767;
    std::int32_t highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::int32_t value = generator.DealRandom();
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 32767);
}

// Seven numbers and 18 empty entries: a pass over the 25 entries draws 24 values and may only
// reorder them.
TEST(ShufflePass, DrawsTwentyFourValuesAndOnlyPermutes) {
    game::DealGenerator generator;
    game::DealArray entries{};
    for (int k = 0; k < game::PanelCount; ++k) {
        entries[static_cast<std::size_t>(k)] = k < 7 ? k : game::NoNumber;
    }
    game::ShufflePass(entries, generator);
    EXPECT_EQ(generator.Draws(), 24u);
    game::DealArray sorted = entries;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::count(sorted.begin(), sorted.end(), game::NoNumber), 18);
    // The last seven sorted entries are 0 to 6 only because NoNumber sorts below 0.
    EXPECT_TRUE(std::equal(sorted.begin() + 18, sorted.end(), std::vector<int>{0, 1, 2, 3, 4, 5, 6}.begin()));
}

TEST(Deal, FirstDealOfTheRunWithThreeNumbersAndDigitZeroPutsThemOnPanelsElevenThirteenAndNine) {
    GameRig rig;
    rig.window.fixedLocalSeconds = 0;
    rig.StartAndDeal();
    // The five groups are the board's rows of five panels; '.' is an empty panel, so the 1 is on
    // panel 11, the 2 on 13 and the 3 on 9.
    EXPECT_EQ(CaptionBoard(rig.window), "..... ....3 .1.2. ..... .....");
    EXPECT_EQ(CellBoard(rig.game.GameData()), "..... ....3 .1.2. ..... .....");
    EXPECT_TRUE(testsupport::PanelsShowCells(rig.window, rig.game.GameData()));
}

// Seconds of the local clock at the deal, and the values the deal draws: 24 a pass, 1 + digit passes.
struct PassesCase {
    int localSeconds;
    std::uint64_t draws;
};

class DealPasses : public testing::TestWithParam<PassesCase> {};

// For example, 13 seconds has ones digit 3, giving 4 passes of 24 draws, 96; 59 gives 10 passes,
// 240; and 40 behaves like 0.
TEST_P(DealPasses, OnePassMoreThanTheOnesDigitOfTheSeconds) {
    GameRig rig;
    rig.window.fixedLocalSeconds = GetParam().localSeconds;
    rig.StartAndDeal();
    EXPECT_EQ(rig.game.Generator().Draws(), GetParam().draws);
}

INSTANTIATE_TEST_SUITE_P(SecondsDigits, DealPasses,
                         testing::Values(PassesCase{0, 24}, PassesCase{1, 48}, PassesCase{9, 240},
                                         PassesCase{13, 96}, PassesCase{40, 24}, PassesCase{59, 240}));

// Draws counts from the generator's construction: 3 passes at digit 2 and 6 at digit 5 give 72 +
// 144 = 216, so the second deal goes on from where the first stopped.
TEST(Deal, TheGeneratorCarriesOverFromDealToDeal) {
    GameRig rig;
    rig.window.fixedLocalSeconds = 2;
    rig.StartAndDeal();
    rig.window.fixedLocalSeconds = 5;
    rig.PressStart();
    rig.Run(2200);
    EXPECT_EQ(rig.game.Generator().Draws(), 24u * 3 + 24u * 6);
}

// The layouts dealt in a five-minute run of won, missed and timed-out trials, the local clock running on.
std::vector<std::string> LayoutsOfARun() {
    GameRig rig;
    // The offset sets the local clock's starting reading, and the clock then runs on, so the
    // seconds digit differs from one deal to the next.
    rig.window.localClockOffset = 37'000;
    rig.window.Text(Combo::cmbMax) = "6";
    std::vector<std::string> layouts;
    rig.clock.SetAfterEach([&](const testsupport::Dispatch& dispatch) {
        // A deal is recognised as a countdown timer dispatch after which the progress bar is
        // hidden, which is when the countdown has ended.
        const bool dealt = dispatch.isTimer && dispatch.timer == game::Timer::tmrStartCount &&
                           !rig.window.BarOf(game::Bar::ProgressBar1).visible;
        if (dealt) {
            layouts.push_back(CellBoard(rig.game.GameData()));
        }
    });
    rig.PressStart();
    for (testsupport::Millis at = 700; at < 300'000; at += 700) {
        rig.clock.At(at, [&rig, at] {
            const int expected = rig.PanelOf(rig.Slot(game::slot::NextNumber));
            // 4900 is 7 × 700, so every seventh click, and every click made when NextNumber is on
            // no panel, goes to panel at % 25 and is usually a miss; the other clicks find the
            // next number.
            rig.Click(at % 4900 == 0 || expected < 0 ? static_cast<int>(at % 25) : expected);
        });
    }
    rig.RunUntil(300'000);
    return layouts;
}

TEST(Deal, TwoRunsWithTheSameClockReadingsDealTheSameLayoutsInTheSameOrder) {
    const std::vector<std::string> first = LayoutsOfARun();
    EXPECT_EQ(first, LayoutsOfARun());
    // The run is not one layout repeated: the generator moves on.
    EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 6u);
}

// cmbMax and chkStart1 at the deal, and the numbers that appear.
struct CountCase {
    const char* maxText;
    bool startAtOne;
    int dealt;
    int first;
};

class DealCount : public testing::TestWithParam<CountCase> {};

// For example, " 4 numbers" reads as 4 past the leading space, "30" is capped at 25 numbers, and
// "x" deals none, while NextNumber is still set to the first number.
TEST_P(DealCount, DealsTheNumbersFromTheFirstUpToTheCountCappedAtTwentyFive) {
    GameRig rig;
    rig.window.fixedLocalSeconds = 7;
    rig.window.Text(Combo::cmbMax) = GetParam().maxText;
    rig.window.Checkmark(Check::chkStart1) = GetParam().startAtOne;
    rig.StartAndDeal();

    // Numbers are counted from the captions as a multiset, so a duplicated number would not match.
    std::multiset<int> shown;
    for (const testsupport::PanelLook& look : rig.window.panels) {
        if (!look.caption.empty()) {
            shown.insert(std::stoi(look.caption));
        }
    }
    std::multiset<int> expected;
    for (int k = 0; k < GetParam().dealt; ++k) {
        expected.insert(GetParam().first + k);
    }
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(testsupport::PanelsShowCells(rig.window, rig.game.GameData()));
    EXPECT_EQ(rig.Slot(game::slot::NextNumber), GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(MaxTexts, DealCount,
                         testing::Values(CountCase{"3", true, 3, 1}, CountCase{"20", false, 20, 0},
                                         CountCase{"30", true, 25, 1}, CountCase{"30", false, 25, 0},
                                         CountCase{"25", true, 25, 1}, CountCase{"1", false, 1, 0},
                                         CountCase{" 4 numbers", true, 4, 1}, CountCase{"0", true, 0, 1},
                                         CountCase{"-3", true, 0, 1}, CountCase{"", true, 0, 1},
                                         CountCase{"x", false, 0, 0}));

TEST(Deal, TurnsAPanelThatWasRedWhiteAgain) {
    GameRig rig;
    rig.window.fixedLocalSeconds = 0;
    rig.PressStart();
    rig.Run(1000);
    // Panel 4 turns red during the countdown; 1200 ms later the countdown's 2200 ms are over and
    // the deal makes it white again.
    rig.Click(4); // every panel is a miss during the countdown
    ASSERT_EQ(testsupport::ColourBoard(rig.window), "wwwwr wwwww wwwww wwwww wwwww");
    rig.Run(1200);
    EXPECT_EQ(testsupport::ColourBoard(rig.window), "wwwww wwwww wwwww wwwww wwwww");
    EXPECT_TRUE(testsupport::PanelsShowCells(rig.window, rig.game.GameData()));
}

} // namespace

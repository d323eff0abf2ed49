// The display time and the points of a click: both read cmbLookTime in single precision, with
// different floors, and truncate.

#include "game/DisplayTime.h"
#include "game/Score.h"
#include "tests/support/Board.h"
#include "tests/support/GameRig.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using game::Check;
using game::Combo;
using testsupport::GameRig;

struct DisplayCase {
    const char* lookTime;
    int milliseconds;
};

class DisplayTime : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTime, IsTheSinglePrecisionSecondsTimesAThousandTruncated) {
    EXPECT_EQ(game::DisplayMilliseconds(GetParam().lookTime), GetParam().milliseconds);
}

constexpr int Longest = std::numeric_limits<std::int32_t>::max();

INSTANTIATE_TEST_SUITE_P(
    ListAndTypedTexts, DisplayTime,
    testing::Values(
        // The list's choices: 0.7 and 0.9 fall just short in single precision.
        DisplayCase{"0.1", 100}, DisplayCase{"0.2", 200}, DisplayCase{"0.3", 300}, DisplayCase{"0.4", 400},
        DisplayCase{"0.5", 500}, DisplayCase{"0.6", 600}, DisplayCase{"0.7", 699}, DisplayCase{"0.8", 800},
        DisplayCase{"0.9", 899}, DisplayCase{"1.0", 1000}, DisplayCase{"1.5", 1500}, DisplayCase{"2.0", 2000},
        DisplayCase{"3.0", 3000},
        // Below the floor, empty or not a number: 100 ms.
        DisplayCase{"0.05", 100}, DisplayCase{"0", 100}, DisplayCase{"-2", 100}, DisplayCase{"", 100},
        DisplayCase{"abc", 100},
        // Long times, up to what a millisecond timer holds; longer ones are held at that.
        DisplayCase{"27", 27000}, DisplayCase{"2147483", 2147483000}, DisplayCase{"2147484", Longest},
        DisplayCase{"1e30", Longest}));

TEST(DisplayTime, TheNumbersVanishOneDisplayTimeAfterTheDeal) {
    GameRig rig;
    rig.window.Text(Combo::cmbLookTime) = "0.7";
    rig.StartAndDeal();
    rig.Run(698);
    EXPECT_NE(testsupport::CaptionBoard(rig.window), "..... ..... ..... ..... .....");
    rig.Run(1);
    EXPECT_EQ(testsupport::CaptionBoard(rig.window), "..... ..... ..... ..... .....");
}

TEST(DisplayTime, EachDealStartsAFullDisplayTimeEvenWhenTheIntervalIsUnchanged) {
    GameRig rig;
    rig.window.Text(Combo::cmbLookTime) = "3.0";
    rig.StartAndDeal();
    rig.Run(100);
    rig.PressStart(); // abandons the trial while the numbers still show
    rig.Run(2200);
    // The first display time would end 700 ms after this deal; the new one ends 3000 ms after it.
    rig.Run(2999);
    EXPECT_NE(testsupport::CaptionBoard(rig.window), "..... ..... ..... ..... .....");
    rig.Run(1);
    EXPECT_EQ(testsupport::CaptionBoard(rig.window), "..... ..... ..... ..... .....");
}

// Points for one correct click, with and without the afterimage.
struct PointsCase {
    const char* maxText;
    const char* lookTime;
    std::int32_t withAfterimage;
    std::int32_t withoutAfterimage;
};

class Points : public testing::TestWithParam<PointsCase> {};

TEST_P(Points, AreCountOverSecondsTruncatedAndDoubledBeforeTruncationWithoutAfterimage) {
    const PointsCase& c = GetParam();
    EXPECT_EQ(game::PointsForClick(c.maxText, c.lookTime, true), c.withAfterimage);
    EXPECT_EQ(game::PointsForClick(c.maxText, c.lookTime, false), c.withoutAfterimage);
}

INSTANTIATE_TEST_SUITE_P(WorkedExamples, Points,
                         testing::Values(PointsCase{"3", "0.5", 6, 12}, PointsCase{"3", "0.4", 7, 14},
                                         PointsCase{"3", "0.7", 4, 8}, PointsCase{"3", "0.1", 29, 59},
                                         PointsCase{"3", "0.05", 30, 60}, PointsCase{"3", "0", 30, 60},
                                         PointsCase{"3", "", 30, 60}, PointsCase{"10", "0.3", 33, 66},
                                         PointsCase{"25", "0.1", 249, 499}, PointsCase{"20", "3.0", 6, 13},
                                         PointsCase{"30", "0.5", 50, 100}, PointsCase{"0", "0.5", 2, 4},
                                         PointsCase{"-7", "0.5", 2, 4}, PointsCase{"x", "x", 10, 20},
                                         PointsCase{"3", "1e30", 0, 0}));

struct CleanTrialCase {
    bool afterimage;
    std::int32_t points;
};

class CleanTrial : public testing::TestWithParam<CleanTrialCase> {};

TEST_P(CleanTrial, OfThreeNumbersAddsEveryClicksPointsAndShowsTheTotal) {
    GameRig rig;
    rig.window.Checkmark(Check::chkAfterimage) = GetParam().afterimage;
    rig.StartAndDeal();
    rig.Run(600);
    rig.ClickAllInOrder();
    EXPECT_EQ(rig.Score(), GetParam().points);
    EXPECT_EQ(rig.window.LabelOf(game::Label::lblTotalScore).caption, std::to_string(GetParam().points));
    // The score carries into the next trial.
    rig.Run(700 + 2200 + 600);
    rig.ClickAllInOrder();
    EXPECT_EQ(rig.Score(), 2 * GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Afterimage, CleanTrial,
                         testing::Values(CleanTrialCase{true, 18}, CleanTrialCase{false, 36}));

} // namespace

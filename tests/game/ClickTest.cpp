// Judging clicks: every click in every phase is compared with NextNumber; found numbers turn blue,
// misses red; a clean trial scores and wins; the options are read at each click.

#include "game/Messages.h"
#include "tests/support/Board.h"
#include "tests/support/GameRig.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace {

using game::Check;
using game::Combo;
using game::SystemBeep;
using game::Timer;
using testsupport::GameRig;

// The design's settings and the seconds digit 0: the first deal puts 1, 2, 3 on panels 11, 13, 9.
GameRig& Prepared(GameRig& rig) {
    // Fixing the seconds at 0 fixes the number of shuffle passes at one, 24 draws, so the first
    // layout depends only on the generator's starting state and each test sees the same board.
    rig.window.fixedLocalSeconds = 0;
    return rig;
}

enum class Verdict { Correct, Miss };

// A phase of the trial, and what a click on the panel of NextNumber (or on panel 7 where no panel
// holds it) does there.
struct PhaseCase {
    // Used by the instantiation as the suffix of each test's name, so it must stay a valid
    // test-name identifier.
    const char* name;
    // Drives a freshly prepared rig into the phase; the test then reads NextNumber, MissCount and
    // the score only after this has run.
    std::function<void(GameRig&)> reach;
    Verdict verdict;
    // The expected change of the score from the one click: 6 is 3 numbers over 0.5 s with the
    // afterimage, and 0 for misses or for finds after a miss in the same trial.
    std::int32_t points;
};

// Panel 0 holds none of 1, 2 and 3 in the prepared deal, so this click is a miss after the numbers
// have vanished, leaving the rig in the restart wait with the numbers still on their cells.
void AnswerAndAMiss(GameRig& rig) {
    rig.StartAndDeal();
    rig.Run(600);
    rig.Click(0);
}

// Every case clicks the panel of NextNumber, so the verdict depends only on whether that number
// sits on a panel and whether the trial has already had a miss, not on any phase-specific rule.
const PhaseCase PhaseCases[] = {
    {"IdleBeforeTheFirstStart", [](GameRig&) {}, Verdict::Correct, 6},
    {"Countdown",
     [](GameRig& rig) {
         rig.PressStart();
         rig.Run(1000);
     },
     Verdict::Miss, 0},
    {"Display", [](GameRig& rig) { rig.StartAndDeal(); }, Verdict::Correct, 6},
    {"Answer",
     [](GameRig& rig) {
         rig.StartAndDeal();
         rig.Run(600);
     },
     Verdict::Correct, 6},
    {"RestartWaitAfterAWin",
     [](GameRig& rig) {
         rig.StartAndDeal();
         rig.ClickAllInOrder();
     },
     Verdict::Miss, 0},
    {"RestartWaitAfterAMiss", AnswerAndAMiss, Verdict::Correct, 0},
    {"GameOver",
     [](GameRig& rig) {
         rig.PressStart();
         rig.RunUntil(601'000);
     },
     Verdict::Correct, 6},
};

class ClickInPhase : public testing::TestWithParam<PhaseCase> {};

TEST_P(ClickInPhase, IsJudgedByTheSameComparisonWithNextNumber) {
    GameRig rig;
    Prepared(rig);
    GetParam().reach(rig);
    const std::int32_t next = rig.Slot(game::slot::NextNumber);
    const std::int32_t misses = rig.Slot(game::slot::MissCount);
    const std::int32_t score = rig.Score();
    // PanelOf gives a negative value when no cell holds NextNumber; the click then goes to panel
    // 7, which does not hold it, so that case must be judged a miss.
    const int panel = rig.PanelOf(next) >= 0 ? rig.PanelOf(next) : 7;
    // Copied by value, because after refers to the same array element and would otherwise compare
    // the panel with itself.
    const testsupport::PanelLook before = rig.window.panels[static_cast<std::size_t>(panel)];

    rig.Click(panel);

    const testsupport::PanelLook& after = rig.window.panels[static_cast<std::size_t>(panel)];
    if (GetParam().verdict == Verdict::Correct) {
        EXPECT_EQ(after.caption, std::to_string(next));
        EXPECT_EQ(after.fontColour, game::clBlue);
        // A correct click leaves the background alone, so a panel that was red stays red under its
        // blue number.
        EXPECT_EQ(after.colour, before.colour);
        EXPECT_EQ(rig.Slot(game::slot::NextNumber), next + 1);
        EXPECT_EQ(rig.Slot(game::slot::MissCount), misses);
    } else {
        EXPECT_EQ(after.colour, game::clRed);
        EXPECT_EQ(after.caption, before.caption);
        EXPECT_EQ(after.fontColour, before.fontColour);
        // A miss leaves NextNumber where it was, so the same number can still be found later in
        // the trial.
        EXPECT_EQ(rig.Slot(game::slot::NextNumber), next);
        EXPECT_EQ(rig.Slot(game::slot::MissCount), misses + 1);
    }
    EXPECT_EQ(rig.Score(), score + GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Phases, ClickInPhase, testing::ValuesIn(PhaseCases),
                         [](const testing::TestParamInfo<PhaseCase>& param) { return param.param.name; });

// Before the first Start every cell holds 0 and NextNumber is 0, so the first click anywhere is a
// find scoring 6; NextNumber is then 1, which no cell holds, so the second click is a miss.
TEST(Click, FirstClicksBeforeStartWithTheDesignSettingsScoreAZeroThenMissAndStartTheGame) {
    GameRig rig;
    rig.Click(12);
    EXPECT_EQ(rig.window.panels[12].caption, "0");
    EXPECT_EQ(rig.window.panels[12].fontColour, game::clBlue);
    EXPECT_EQ(rig.Score(), 6);
    EXPECT_EQ(rig.window.LabelOf(game::Label::lblTotalScore).caption, "6");
    rig.Click(12); // every later click is a miss
    EXPECT_EQ(rig.window.panels[12].colour, game::clRed);
    EXPECT_EQ(rig.window.panels[12].caption, "0");
    EXPECT_EQ(rig.Slot(game::slot::MissCount), 1);
    // The miss starts the 700 ms restart wait; the game starts only when it ends, at the 700th
    // millisecond, with an empty white board.
    rig.Run(699);
    EXPECT_FALSE(rig.game.GameStarted());
    rig.Run(1);
    EXPECT_TRUE(rig.game.GameStarted());
    EXPECT_EQ(rig.Slot(game::slot::ElapsedSeconds), 0);
    EXPECT_EQ(testsupport::CellBoard(rig.game.GameData()), "..... ..... ..... ..... .....");
    EXPECT_EQ(testsupport::ColourBoard(rig.window), "wwwww wwwww wwwww wwwww wwwww");
    // 2200 ms is the countdown; after it the first deal has put the 1 on some panel.
    rig.Run(2200);
    EXPECT_GE(rig.PanelOf(1), 0);
}

// Panel 11 holds the 1; once it is found NextNumber is 2, so clicking it again is judged like any
// other panel that does not hold NextNumber.
TEST(Click, FindingANumberTwiceIsAMissThatKeepsTheBlueNumber) {
    GameRig rig;
    Prepared(rig).StartAndDeal();
    rig.Run(600);
    rig.Click(11);
    rig.Click(11);
    EXPECT_EQ(rig.window.panels[11].colour, game::clRed);
    EXPECT_EQ(rig.window.panels[11].caption, "1");
    EXPECT_EQ(rig.window.panels[11].fontColour, game::clBlue);
    EXPECT_EQ(rig.Slot(game::slot::MissCount), 1);
    // With chkNoMiss ticked by the design settings, a miss ends the trial by starting the restart
    // timer.
    EXPECT_TRUE(rig.clock.Enabled(Timer::tmrRestart));
}

// Without chkNoMiss the early click on the 2 turns panel 13 red but the trial goes on, so the 2
// can still be found there.
TEST(Click, ACorrectClickOnARedPanelShowsTheNumberInBlueOnRed) {
    GameRig rig;
    Prepared(rig).window.Checkmark(Check::chkNoMiss) = false;
    rig.StartAndDeal();
    rig.Click(13); // the 2, too early
    rig.Click(11);
    rig.Click(13);
    EXPECT_EQ(rig.window.panels[13].colour, game::clRed);
    EXPECT_EQ(rig.window.panels[13].caption, "2");
    EXPECT_EQ(rig.window.panels[13].fontColour, game::clBlue);
}

TEST(Click, AfterAMissWithoutNoMissFoundNumbersShowButNeitherScoreNorWin) {
    GameRig rig;
    Prepared(rig).window.Checkmark(Check::chkNoMiss) = false;
    rig.window.Checkmark(Check::chkSound) = true;
    rig.StartAndDeal();
    rig.Run(600);
    rig.Click(0);
    rig.ClickAllInOrder();
    // The b marks fall on panels 9, 11 and 13, where 3, 1 and 2 were dealt.
    EXPECT_EQ(testsupport::FontBoard(rig.window), "kkkkk kkkkb kbkbk kkkkk kkkkk");
    EXPECT_EQ(rig.Score(), 0);
    EXPECT_EQ(rig.Slot(game::slot::NextNumber), 4);
    // All three numbers were found, yet a trial with a miss is neither scored nor won, so no
    // restart is scheduled.
    EXPECT_FALSE(rig.clock.Enabled(Timer::tmrRestart));
    EXPECT_TRUE(rig.window.playedFiles.empty());
    // One Exclamation for the miss, then one Ok for each of the three finds.
    ASSERT_EQ(rig.window.systemSounds.size(), 4u);
    EXPECT_EQ(rig.window.systemSounds[0].beep, SystemBeep::Exclamation);
    EXPECT_EQ(rig.window.systemSounds[3].beep, SystemBeep::Ok);
}

// The second miss comes 500 ms into the first miss's 700 ms wait; the board clears 700 ms after
// the first miss, not after the second.
TEST(Click, ASecondMissDuringTheRestartWaitCountsButDoesNotLengthenIt) {
    GameRig rig;
    Prepared(rig).StartAndDeal();
    rig.Run(600);
    rig.Click(0);
    rig.Run(500);
    rig.Click(1);
    EXPECT_EQ(rig.Slot(game::slot::MissCount), 2);
    EXPECT_EQ(rig.window.panels[1].colour, game::clRed);
    rig.Run(199);
    EXPECT_EQ(rig.window.panels[1].colour, game::clRed);
    rig.Run(1); // 700 ms after the first miss
    EXPECT_EQ(testsupport::ColourBoard(rig.window), "wwwww wwwww wwwww wwwww wwwww");
}

TEST(Click, AWonTrialWithGuideSoundsPlaysTheSoundFileAndStartsTheNextTrialAfter700Ms) {
    GameRig rig;
    Prepared(rig).window.Checkmark(Check::chkSound) = true;
    rig.StartAndDeal();
    rig.Run(600);
    rig.ClickAllInOrder();
    ASSERT_EQ(rig.window.playedFiles.size(), 1u);
    EXPECT_EQ(rig.window.playedFiles[0].path, "/opt/orvantel/help/seikai.wav");
    ASSERT_EQ(rig.window.systemSounds.size(), 3u);
    for (const testsupport::SystemSound& sound : rig.window.systemSounds) {
        EXPECT_EQ(sound.beep, SystemBeep::Ok);
    }
    // Three finds at 6 points each give 18, the last of them being the click that wins.
    EXPECT_EQ(rig.Score(), 18); // the winning click scores too
    // The next trial starts 700 ms after the win: at 699 ms the found numbers still show, and at
    // 700 ms the cells are empty again.
    rig.Run(699);
    EXPECT_EQ(testsupport::FontBoard(rig.window), "kkkkk kkkkb kbkbk kkkkk kkkkk");
    rig.Run(1);
    EXPECT_EQ(testsupport::CellBoard(rig.game.GameData()), "..... ..... ..... ..... .....");
}

TEST(Click, MakesNoSoundWithoutGuideSounds) {
    GameRig rig;
    Prepared(rig).StartAndDeal();
    // A miss during the display phase followed by three finds in the restart wait, so both kinds
    // of click are heard from, and neither makes a sound.
    rig.Click(0);
    rig.Click(11);
    rig.Click(13);
    rig.Click(9);
    EXPECT_TRUE(rig.window.systemSounds.empty());
    EXPECT_TRUE(rig.window.playedFiles.empty());
}

struct ThirtyCase {
    // Whether the deal starts at 1 or 0; last is the number whose find wins: 25 or 24, since a
    // cmbMax of 30 deals only 25 numbers.
    bool startAtOne;
    int last;
};

class MaxThirty : public testing::TestWithParam<ThirtyCase> {};

TEST_P(MaxThirty, IsWonAtTheTwentyFifthNumberAndScoresAsTwentyFive) {
    GameRig rig;
    Prepared(rig).window.Text(Combo::cmbMax) = "30";
    rig.window.Checkmark(Check::chkStart1) = GetParam().startAtOne;
    rig.StartAndDeal();
    // Clicks the 24 numbers before last, none of which may win.
    for (int number = GetParam().last - 24; number < GetParam().last; ++number) {
        rig.Click(rig.PanelOf(number));
    }
    EXPECT_FALSE(rig.clock.Enabled(Timer::tmrRestart));
    rig.Click(rig.PanelOf(GetParam().last));
    EXPECT_TRUE(rig.clock.Enabled(Timer::tmrRestart));
    // Each of the 25 clicks scores 25 / 0.5 = 50, the count capped at 25 rather than the 30 of
    // cmbMax.
    EXPECT_EQ(rig.Score(), 25 * 50);
}

INSTANTIATE_TEST_SUITE_P(Start1, MaxThirty, testing::Values(ThirtyCase{true, 25}, ThirtyCase{false, 24}));

TEST(Click, WithNothingDealtEveryClickIsAMiss) {
    // Each text reads as a count of zero or less, or as no number, so nothing is dealt.
    for (const char* maxText : {"0", "", "-3", "x"}) {
        GameRig rig;
        Prepared(rig).window.Text(Combo::cmbMax) = maxText;
        // Without chkNoMiss the first miss does not end the trial, so all 25 clicks are judged.
        rig.window.Checkmark(Check::chkNoMiss) = false;
        rig.StartAndDeal();
        for (int panel = 0; panel < game::PanelCount; ++panel) {
            rig.Click(panel);
        }
        EXPECT_EQ(rig.Slot(game::slot::MissCount), 25) << "cmbMax \"" << maxText << '"';
        EXPECT_EQ(testsupport::ColourBoard(rig.window), "rrrrr rrrrr rrrrr rrrrr rrrrr");
    }
}

// Options changed after the deal of 1 … 3 (or 0 … 2 without chkStart1), then the three numbers
// found in order: the click after which the trial counts as won (0: never).
struct ChangeCase {
    const char* name;
    // chkStart1 at the deal, so 1, 2, 3 or 0, 1, 2 are on the board before the change.
    bool startAtOneAtDeal;
    std::function<void(testsupport::FakeGameWindow&)> change;
    // For example Start1Unticked: 1 to 3 are dealt, but the options now give 0 as first and 3
    // numbers, so 2 is the last; the trial is won at the second click, which finds the 2.
    int wonAtClick;
};

const ChangeCase ChangeCases[] = {
    {"Unchanged", true, [](testsupport::FakeGameWindow&) {}, 3},
    {"Start1Unticked", true, [](testsupport::FakeGameWindow& w) { w.Checkmark(Check::chkStart1) = false; },
     2},
    {"Start1Ticked", false, [](testsupport::FakeGameWindow& w) { w.Checkmark(Check::chkStart1) = true; }, 0},
    {"MaxLowered", true, [](testsupport::FakeGameWindow& w) { w.Text(Combo::cmbMax) = "2"; }, 2},
    {"MaxRaised", true, [](testsupport::FakeGameWindow& w) { w.Text(Combo::cmbMax) = "5"; }, 0},
};

class ControlsChangedMidTrial : public testing::TestWithParam<ChangeCase> {};

TEST_P(ControlsChangedMidTrial, TakeEffectAtTheNextClick) {
    GameRig rig;
    Prepared(rig).window.Checkmark(Check::chkStart1) = GetParam().startAtOneAtDeal;
    rig.StartAndDeal();
    GetParam().change(rig.window);
    // Read from the rig rather than fixed at 1, because the deal starts at 0 when chkStart1 was
    // unticked.
    const std::int32_t first = rig.Slot(game::slot::NextNumber);
    int wonAt = 0;
    for (int click = 1; click <= 3; ++click) {
        rig.Click(rig.PanelOf(first + click - 1));
        // Records only the first click after which the restart timer runs; a trial that is never
        // won leaves it 0.
        if (wonAt == 0 && rig.clock.Enabled(Timer::tmrRestart)) {
            wonAt = click;
        }
    }
    EXPECT_EQ(wonAt, GetParam().wonAtClick);
}

INSTANTIATE_TEST_SUITE_P(Options, ControlsChangedMidTrial, testing::ValuesIn(ChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& param) { return param.param.name; });

TEST(Click, NewTextsAndAfterimageChangeThePointsOfTheNextClick) {
    GameRig rig;
    Prepared(rig).StartAndDeal();
    rig.Click(11);
    EXPECT_EQ(rig.Score(), 6);
    // The next click scores 3 / 0.1 truncated in single precision, 29 rather than 30.
    rig.window.Text(Combo::cmbLookTime) = "0.1";
    rig.Click(13);
    EXPECT_EQ(rig.Score(), 6 + 29);
    rig.window.Checkmark(Check::chkAfterimage) = false;
    rig.window.Text(Combo::cmbMax) = "25";
    // Without the afterimage the points are doubled before truncation: 25 / 0.1 gives 499.
    rig.Click(9); // N = 25 now: the trial is not won, but the click scores as for 25
    EXPECT_EQ(rig.Score(), 6 + 29 + 499);
    EXPECT_FALSE(rig.clock.Enabled(Timer::tmrRestart));
}

TEST(PanelClick, TracesTheIndexFromThePanelsName) {
    for (const auto& [name, panel] :
         {std::pair{"Panel7", 7}, std::pair{"Panel24", 24}, std::pair{"Panel0", 0}}) {
        GameRig rig;
        // Every cell holds the 0 and NextNumber is 0 here, so the click is a find wherever the
        // traced index lands and shows "0" only on that panel.
        rig.game.PanelClick(name); // before the first Start every cell holds the 0
        EXPECT_EQ(rig.window.panels[static_cast<std::size_t>(panel)].caption, "0") << name;
        EXPECT_EQ(rig.Slot(game::slot::NextNumber), 1);
    }
}

TEST(Click, OnAnIndexOutsideTheBoardChangesNothing) {
    GameRig rig;
    Prepared(rig).StartAndDeal();
    const game::GameDataSlots before = rig.game.GameData();
    // Includes both int32 extremes, so any bounds check must not overflow on the index.
    for (std::int32_t i :
         {-1, 25, 26, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
        rig.Click(i);
    }
    EXPECT_EQ(rig.game.GameData(), before);
    // The fake window counts writes to panels outside the board; none may happen.
    EXPECT_EQ(rig.window.badPanelWrites, 0);
    EXPECT_FALSE(rig.clock.Enabled(Timer::tmrRestart));
}

} // namespace

// The trial in time: Start, the countdown, the display, the limit clock and its time-out, the restart
// wait and the end of the game. Times are virtual milliseconds since the first Start.

#include "game/Messages.h"
#include "tests/support/Board.h"
#include "tests/support/GameRig.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using game::Bar;
using game::Check;
using game::Combo;
using game::Label;
using game::Timer;
using testsupport::CaptionBoard;
using testsupport::CellBoard;
using testsupport::GameRig;
using testsupport::Millis;

const std::string TimeUp = "\x8E\x9E\x8A\xD4\x90\xD8\x82\xEA\x81\x49";                   // 時間切れ！
const std::string GameOver = "\x8F\x49\x97\xB9\x82\xC5\x82\xB7\x81\x49\n"                // 終了です！
                             "\x82\xB2\x8B\xEA\x98\x4A\x97\x6C\x82\xC5\x82\xB5\x82\xBD"; // ご苦労様でした
const std::string Blank = "..... ..... ..... ..... .....";

// With the design's settings and the seconds digit 0 the first deal puts 1, 2, 3 on panels 11, 13, 9.
class TrialFlow : public testing::Test {
protected:
    TrialFlow() { rig.window.fixedLocalSeconds = 0; }

    std::string LimitCaption() { return rig.window.LabelOf(Label::lblLimit).caption; }
    int LimitPosition() { return rig.window.BarOf(Bar::ProgressBar2).position; }
    bool Dealt() { return rig.PanelOf(rig.Slot(game::slot::NextNumber)) >= 0; }

    GameRig rig;
};

TEST(Messages, AreTheShiftJisBytesOfTheGamesTexts) {
    EXPECT_EQ(std::string(game::TimeUpText), TimeUp);
    EXPECT_EQ(std::string(game::GameOverText), GameOver);
}

TEST_F(TrialFlow, FirstStartStartsTheGameClockAtZeroAndClearsEveryCell) {
    ASSERT_FALSE(rig.game.GameStarted());
    ASSERT_EQ(CellBoard(rig.game.GameData()), "00000 00000 00000 00000 00000");
    rig.PressStart();
    EXPECT_TRUE(rig.game.GameStarted());
    EXPECT_EQ(rig.Slot(game::slot::ElapsedSeconds), 0);
    EXPECT_TRUE(rig.clock.Enabled(Timer::tmrEndTimer));
    EXPECT_EQ(CellBoard(rig.game.GameData()), Blank);
    EXPECT_TRUE(rig.window.messages.empty());
    rig.Run(5000);
    EXPECT_EQ(rig.Slot(game::slot::ElapsedSeconds), 5);
}

TEST_F(TrialFlow, CountdownFillsTheBarInTenStepsAndDealsAtTheEleventhTick) {
    rig.PressStart();
    for (int step = 1; step <= 10; ++step) {
        rig.Run(200);
        EXPECT_EQ(rig.window.BarOf(Bar::ProgressBar1).position, step);
        EXPECT_TRUE(rig.window.BarOf(Bar::ProgressBar1).visible);
    }
    rig.Run(199);
    EXPECT_EQ(CaptionBoard(rig.window), Blank);
    rig.Run(1); // 2.2 s after Start
    EXPECT_EQ(CaptionBoard(rig.window), "..... ....3 .1.2. ..... .....");
    EXPECT_FALSE(rig.window.BarOf(Bar::ProgressBar1).visible);
    EXPECT_EQ(rig.window.BarOf(Bar::ProgressBar1).position, 0);
    EXPECT_FALSE(rig.clock.Enabled(Timer::tmrStartCount));
    EXPECT_TRUE(rig.clock.Enabled(Timer::tmrLimit));
    EXPECT_EQ(rig.Slot(game::slot::NextNumber), 1);
    EXPECT_EQ(rig.Slot(game::slot::MissCount), 0);
}

TEST_F(TrialFlow, TimeOutComesAtTheTwentySixthLimitTick) {
    rig.StartAndDeal(); // at 2200
    rig.RunUntil(2200 + 25'000);
    EXPECT_EQ(LimitPosition(), 25);
    rig.RunUntil(2200 + 25'999);
    EXPECT_EQ(LimitCaption(), "");
    EXPECT_NE(CellBoard(rig.game.GameData()), Blank);
    rig.RunUntil(2200 + 26'000);
    EXPECT_EQ(LimitCaption(), TimeUp);
    EXPECT_EQ(CellBoard(rig.game.GameData()), Blank); // Start ran
    EXPECT_FALSE(rig.clock.Enabled(Timer::tmrLimit));
    EXPECT_TRUE(rig.clock.Enabled(Timer::tmrStartCount));
    EXPECT_TRUE(rig.window.tones.empty());
}

TEST_F(TrialFlow, TimeUpStaysOnScreenUntilOneSecondAfterTheNextDeal) {
    rig.StartAndDeal();
    rig.RunUntil(28'200 + 2200); // time-out, then the next deal
    EXPECT_TRUE(Dealt());
    EXPECT_EQ(LimitCaption(), TimeUp);
    rig.Run(999);
    EXPECT_EQ(LimitCaption(), TimeUp);
    rig.Run(1);
    EXPECT_EQ(LimitCaption(), "");
    EXPECT_EQ(LimitPosition(), 1);
    // The new trial gets the full 26 s.
    rig.RunUntil(30'400 + 25'999);
    EXPECT_EQ(LimitCaption(), "");
    rig.Run(1);
    EXPECT_EQ(LimitCaption(), TimeUp);
}

TEST_F(TrialFlow, TimeOutWithGuideSoundsClearsThePanelsAfterBothTones) {
    rig.window.Checkmark(Check::chkSound) = true;
    rig.StartAndDeal();
    rig.RunUntil(28'200);
    ASSERT_EQ(rig.window.tones.size(), 2u);
    EXPECT_EQ(rig.window.tones[0].frequency, 120);
    EXPECT_EQ(rig.window.tones[0].milliseconds, 300);
    EXPECT_EQ(rig.window.tones[0].startedAt, 28'200);
    EXPECT_EQ(rig.window.tones[1].frequency, 120);
    EXPECT_EQ(rig.window.tones[1].milliseconds, 500);
    EXPECT_EQ(rig.window.tones[1].startedAt, 28'500);
    EXPECT_EQ(rig.Now(), 29'000);
    for (const testsupport::PanelLook& look : rig.window.panels) {
        EXPECT_EQ(look.changedAt, 29'000);
    }
    EXPECT_EQ(rig.clock.NextDue(Timer::tmrStartCount), 29'200);
}

TEST_F(TrialFlow, TimeOutComesWithinTwentyFiveToTwentySixSecondsWhenTheLimitClockRunsOn) {
    rig.StartAndDeal();        // deal at 2200, limit ticks at 3200, 4200, …
    rig.Run(300);              // 2500
    rig.ClickAllInOrder();     // won: the restart comes at 3200
    rig.RunUntil(3200 + 2200); // the next deal, at 5400; the limit clock keeps its rhythm
    ASSERT_TRUE(Dealt());
    EXPECT_EQ(LimitPosition(), 0);
    rig.RunUntil(5400 + 25'799);
    EXPECT_EQ(LimitCaption(), "");
    rig.Run(1);
    EXPECT_EQ(LimitCaption(), TimeUp); // 25.8 s after the deal
}

TEST_F(TrialFlow, StartDuringTheCountdownClearsThePanelsButNeitherRestartsNorDelaysIt) {
    rig.PressStart();
    rig.Run(1000);
    rig.Click(7); // a red panel, to see the clearing
    rig.PressStart();
    EXPECT_EQ(testsupport::ColourBoard(rig.window), "wwwww wwwww wwwww wwwww wwwww");
    EXPECT_EQ(rig.window.BarOf(Bar::ProgressBar1).position, 5);
    rig.RunUntil(2199);
    EXPECT_FALSE(Dealt());
    rig.RunUntil(2200);
    EXPECT_TRUE(Dealt());
}

TEST_F(TrialFlow, StartDuringATrialAbandonsItButTheLimitClockRunsOnUntilTheDeal) {
    rig.StartAndDeal();
    rig.RunUntil(2200 + 3000); // answering; three limit ticks
    rig.PressStart();          // at 5200
    EXPECT_EQ(CaptionBoard(rig.window), Blank);
    EXPECT_EQ(CellBoard(rig.game.GameData()), Blank);
    EXPECT_EQ(LimitPosition(), 3);
    EXPECT_TRUE(rig.clock.Enabled(Timer::tmrLimit));
    rig.RunUntil(6200);
    EXPECT_EQ(LimitPosition(), 4);
    rig.RunUntil(5200 + 2200);
    EXPECT_TRUE(Dealt());
    EXPECT_EQ(LimitPosition(), 0);
}

TEST_F(TrialFlow, StartWhileTheNumbersShowAbandonsTheTrialAtOnce) {
    rig.StartAndDeal();
    rig.Run(100);
    rig.PressStart();
    EXPECT_EQ(CaptionBoard(rig.window), Blank);
    rig.Run(400); // the display time ends during the countdown and finds nothing to mark
    EXPECT_EQ(testsupport::ColourBoard(rig.window), "wwwww wwwww wwwww wwwww wwwww");
}

TEST_F(TrialFlow, TimeOutDuringTheCountdownLeavesItRunningAndGivesTheNextTrialTheFullTime) {
    rig.StartAndDeal(); // time-out due at 28 200
    rig.RunUntil(27'000);
    rig.PressStart(); // countdown from 27 000, deal at 29 200
    rig.RunUntil(28'200);
    EXPECT_EQ(LimitCaption(), TimeUp);
    EXPECT_FALSE(rig.clock.Enabled(Timer::tmrLimit));
    rig.RunUntil(29'199);
    EXPECT_FALSE(Dealt());
    rig.RunUntil(29'200);
    EXPECT_TRUE(Dealt());
    rig.RunUntil(30'199);
    EXPECT_EQ(LimitCaption(), TimeUp);
    rig.RunUntil(30'200);
    EXPECT_EQ(LimitCaption(), "");
    rig.RunUntil(29'200 + 25'999);
    EXPECT_EQ(LimitCaption(), "");
    rig.RunUntil(29'200 + 26'000);
    EXPECT_EQ(LimitCaption(), TimeUp);
}

TEST_F(TrialFlow, TimeOutDuringTheRestartWaitStartsTheCountdownAndTheRestartOnlyClearsAgain) {
    rig.StartAndDeal();
    rig.RunUntil(27'900);
    rig.Click(0);         // a miss with chkNoMiss: the restart comes at 28 600
    rig.RunUntil(28'200); // the time-out starts the countdown: deal at 30 400
    EXPECT_EQ(LimitCaption(), TimeUp);
    EXPECT_EQ(rig.clock.NextDue(Timer::tmrStartCount), 28'400);
    rig.RunUntil(28'600);
    EXPECT_FALSE(rig.clock.Enabled(Timer::tmrRestart));
    EXPECT_EQ(rig.window.BarOf(Bar::ProgressBar1).position, 2);
    rig.RunUntil(30'399);
    EXPECT_FALSE(Dealt());
    rig.RunUntil(30'400);
    EXPECT_TRUE(Dealt());
}

TEST_F(TrialFlow, DisplayTimeBeyondTheLimitKeepsTheNumbersUntilTheTimeOut) {
    rig.window.Text(Combo::cmbLookTime) = "27";
    rig.StartAndDeal();
    rig.RunUntil(28'199);
    EXPECT_EQ(CaptionBoard(rig.window), "..... ....3 .1.2. ..... .....");
    rig.RunUntil(28'200);
    EXPECT_EQ(CaptionBoard(rig.window), Blank);
    rig.RunUntil(29'200); // the display timer's tick finds every cell empty
    EXPECT_EQ(testsupport::ColourBoard(rig.window), "wwwww wwwww wwwww wwwww wwwww");
    EXPECT_FALSE(rig.clock.Enabled(Timer::tmrClearWhite));
    rig.RunUntil(30'400); // the next deal starts it afresh
    EXPECT_EQ(rig.clock.NextDue(Timer::tmrClearWhite), 30'400 + 27'000);
}

// The look of the board when the numbers vanish, after these clicks during the display: the 1 found
// (panel 11), an empty panel missed (panel 0), the panel of the 3 clicked too early (panel 9).
struct HidingCase {
    bool afterimage;
    const char* colours;
};

class Hiding : public testing::TestWithParam<HidingCase> {};

TEST_P(Hiding, BlanksEveryPanelAndMarksThoseThatHeldANumberWithTheAfterimage) {
    GameRig rig;
    rig.window.fixedLocalSeconds = 0;
    rig.window.Checkmark(Check::chkNoMiss) = false;
    rig.window.Checkmark(Check::chkAfterimage) = GetParam().afterimage;
    rig.StartAndDeal();
    rig.Click(11);
    rig.Click(0);
    rig.Click(9);
    ASSERT_EQ(CaptionBoard(rig.window), "..... ....3 .1.2. ..... .....");
    ASSERT_EQ(testsupport::FontBoard(rig.window), "kkkkk kkkkk kbkkk kkkkk kkkkk");
    rig.Run(500);
    EXPECT_EQ(CaptionBoard(rig.window), Blank);
    EXPECT_EQ(testsupport::FontBoard(rig.window), "kkkkk kkkkk kkkkk kkkkk kkkkk");
    EXPECT_EQ(testsupport::ColourBoard(rig.window), GetParam().colours);
    // The 1 still counts as found.
    EXPECT_EQ(rig.Slot(game::slot::NextNumber), 2);
}

INSTANTIATE_TEST_SUITE_P(Afterimage, Hiding,
                         testing::Values(HidingCase{true, "rwwww wwwwy wywyw wwwww wwwww"},
                                         HidingCase{false, "rwwww wwwwr wwwww wwwww wwwww"}));

// Without clicks every trial times out: deals at 2200 + k × 28 200, time-outs 26 s after each.
// The time-out at 620 400 is the first Start after the game clock reached 600.
class GameEnd : public TrialFlow {};

TEST_F(GameEnd, TheFirstStartAfterSixHundredGameClockTicksOnlyShowsTheEndMessage) {
    rig.PressStart();
    rig.RunUntil(620'399);
    EXPECT_TRUE(rig.window.messages.empty());
    const std::string lastLayout = CellBoard(rig.game.GameData());
    rig.RunUntil(620'400);
    ASSERT_EQ(rig.window.messages.size(), 1u);
    EXPECT_EQ(rig.window.messages[0].text, GameOver);
    EXPECT_EQ(LimitCaption(), TimeUp);
    EXPECT_EQ(CellBoard(rig.game.GameData()), lastLayout); // the board stays as the trial left it

    // After that only the game clock moves.
    rig.RunUntil(700'000);
    EXPECT_EQ(rig.window.messages.size(), 1u);
    EXPECT_EQ(rig.Slot(game::slot::ElapsedSeconds), 700);
    EXPECT_EQ(LimitPosition(), 25);
    EXPECT_FALSE(rig.clock.Enabled(Timer::tmrLimit));
    EXPECT_FALSE(rig.clock.Enabled(Timer::tmrStartCount));
    EXPECT_EQ(CellBoard(rig.game.GameData()), lastLayout);

    rig.PressStart();
    EXPECT_EQ(rig.window.messages.size(), 2u);
    EXPECT_FALSE(rig.clock.Enabled(Timer::tmrStartCount));
    EXPECT_EQ(CellBoard(rig.game.GameData()), lastLayout);
}

TEST_F(GameEnd, IsOverOnceTheGameClockHasCountedSixHundredTicks) {
    rig.PressStart();
    rig.RunUntil(599'999);
    ASSERT_EQ(rig.Slot(game::slot::ElapsedSeconds), 599);
    rig.PressStart();
    EXPECT_TRUE(rig.window.messages.empty());
    EXPECT_EQ(CellBoard(rig.game.GameData()), Blank);
    rig.RunUntil(600'000);
    ASSERT_EQ(rig.Slot(game::slot::ElapsedSeconds), 600);
    rig.Click(0); // a miss, to leave a mark that a new trial would clear
    rig.PressStart();
    ASSERT_EQ(rig.window.messages.size(), 1u);
    EXPECT_EQ(rig.window.panels[0].colour, game::clRed);
}

TEST_F(GameEnd, ATimeOutOpensASecondEndMessageWhileTheFirstIsOpen) {
    rig.PressStart();
    rig.RunUntil(610'000); // a trial dealt at 594 400 runs on; its time-out is due at 620 400
    rig.window.messageBoxOpenFor = 15'000;
    rig.ClickAt(615'000, 0); // the box is modal: this click is lost
    const std::int32_t missesBefore = rig.Slot(game::slot::MissCount);
    rig.PressStart();
    ASSERT_EQ(rig.window.messages.size(), 2u);
    EXPECT_EQ(rig.window.messages[0].openedAt, 610'000);
    EXPECT_EQ(rig.window.messages[1].openedAt, 620'400);
    EXPECT_EQ(rig.window.messages[1].alsoOpen, 1);
    EXPECT_EQ(rig.window.messages[1].text, GameOver);
    EXPECT_EQ(rig.window.messages[0].closedAt, 635'400);
    EXPECT_EQ(rig.window.mostMessageBoxesOpen, 2);
    EXPECT_EQ(LimitCaption(), TimeUp);
    EXPECT_EQ(rig.undeliveredInputs, 1);
    EXPECT_EQ(rig.Slot(game::slot::MissCount), missesBefore);
}

TEST_F(GameEnd, AWonTrialAfterTheEndShowsTheEndMessageAfterTheRestartWait) {
    rig.PressStart();
    rig.RunUntil(601'000); // the trial dealt at 594 400 is being answered; the game clock is past 600
    rig.ClickAllInOrder();
    EXPECT_EQ(rig.Score(), 18); // a clean trial still scores
    rig.Run(700);
    ASSERT_EQ(rig.window.messages.size(), 1u);
    EXPECT_EQ(rig.window.messages[0].openedAt, 601'700);
    // The limit clock still runs out and shows the end message once more.
    rig.RunUntil(620'400);
    EXPECT_EQ(rig.window.messages.size(), 2u);
    EXPECT_EQ(LimitCaption(), TimeUp);
}

} // namespace

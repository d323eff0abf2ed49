// The virtual clock keeps the timer rules the engine relies on; the engine's tests build on them.

#include "tests/support/VirtualClock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using game::Timer;
using testsupport::Millis;
using testsupport::VirtualClock;

class Clock : public testing::Test {
protected:
    // Each of the five timers gets a handler that logs its id and the time; single tests replace
    // handlers as they need.
    Clock() {
        for (Timer timer : {Timer::tmrStartCount, Timer::tmrClearWhite, Timer::tmrLimit, Timer::tmrRestart,
                            Timer::tmrEndTimer}) {
            clock.SetHandler(timer, [this, timer] { log.push_back({timer, clock.Now()}); });
        }
    }

    struct Tick {
        Timer timer;
        Millis at;
        // The defaulted comparison lets EXPECT_EQ compare whole logs.
        bool operator==(const Tick&) const = default;
    };

    VirtualClock clock;
    std::vector<Tick> log;
};

TEST_F(Clock, SwitchingOnARunningTimerKeepsItsRhythmAndAStoppedOneStartsAFullInterval) {
    // Trace: ticks at 1000; enabling again at 1500 keeps the 2000 due time; off after the 2000
    // tick; on at 2300, so the next tick is at 3300.
    clock.SetEnabled(Timer::tmrLimit, true); // 1000 ms
    clock.RunUntil(1500);
    clock.SetEnabled(Timer::tmrLimit, true);
    clock.RunUntil(2000);
    clock.SetEnabled(Timer::tmrLimit, false);
    clock.RunUntil(2300);
    clock.SetEnabled(Timer::tmrLimit, true);
    clock.RunUntil(3300);
    EXPECT_EQ(log,
              (std::vector<Tick>{{Timer::tmrLimit, 1000}, {Timer::tmrLimit, 2000}, {Timer::tmrLimit, 3300}}));
}

TEST_F(Clock, ANewIntervalStartsAFullOneAndTheSameIntervalChangesNothing) {
    clock.SetEnabled(Timer::tmrClearWhite, true); // 500 ms, due at 500
    clock.RunUntil(300);
    // At 300 the same 500 keeps the due time at 500; a new 700 restarts the count from 300, giving
    // 1000.
    clock.SetInterval(Timer::tmrClearWhite, 500);
    EXPECT_EQ(clock.NextDue(Timer::tmrClearWhite), 500);
    clock.SetInterval(Timer::tmrClearWhite, 700);
    EXPECT_EQ(clock.NextDue(Timer::tmrClearWhite), 1000);
    clock.SetEnabled(Timer::tmrClearWhite, false);
    // A new interval on a stopped timer does not enable it, so nothing is logged.
    clock.SetInterval(Timer::tmrClearWhite, 900); // stopped: nothing starts
    clock.RunUntil(5000);
    EXPECT_TRUE(log.empty());
}

TEST_F(Clock, TicksThatFallDueWhileTheThreadIsHeldRunLateOnceEachInTimeOrder) {
    clock.SetEnabled(Timer::tmrEndTimer, true);   // 1000, 2000, …
    clock.SetEnabled(Timer::tmrStartCount, true); // 200, 400, …
    clock.SetHandler(Timer::tmrStartCount, [this] {
        log.push_back({Timer::tmrStartCount, clock.Now()});
        if (log.size() == 1) {
            // Hold moves the clock to 2700 inside this handler. Countdown ticks due from 400 to
            // 2600 collapse into one, as do end-timer ticks due at 1000 and 2000; they run in the
            // order they fell due.
            clock.Hold(2500); // a long tone at 200
        }
    });
    clock.RunUntil(3000);
    // At 2700 the end timer (due 1000) and the countdown (due 400) each wait with one tick; both then
    // keep their rhythm.
    const std::vector<Tick> expected = {{Timer::tmrStartCount, 200}, {Timer::tmrStartCount, 2700},
                                        {Timer::tmrEndTimer, 2700},  {Timer::tmrStartCount, 2800},
                                        {Timer::tmrEndTimer, 3000},  {Timer::tmrStartCount, 3000}};
    EXPECT_EQ(log, expected);
}

TEST_F(Clock, RunsInputAndTicksNestedInsideAHandlerThatPumpsMessages) {
    clock.SetEnabled(Timer::tmrRestart, true); // 700
    clock.SetEnabled(Timer::tmrLimit, true);   // 1000, 2000, …
    std::vector<std::string> inputs;
    clock.SetHandler(Timer::tmrRestart, [this] {
        // Disabled first, so the nested run below cannot dispatch this timer again.
        clock.SetEnabled(Timer::tmrRestart, false);
        log.push_back({Timer::tmrRestart, clock.Now()});
        EXPECT_EQ(clock.Depth(), 1);
        // The nested run dispatches the limit ticks and the 1500 input at depth 2; the outer run
        // then resumes at 2700 and goes on to 2800.
        clock.RunUntil(clock.Now() + 2000); // a box open for 2 s
    });
    clock.At(1500, [&] { inputs.push_back("at 1500 depth " + std::to_string(clock.Depth())); });
    clock.RunUntil(2800);
    EXPECT_EQ(
        log, (std::vector<Tick>{{Timer::tmrRestart, 700}, {Timer::tmrLimit, 1000}, {Timer::tmrLimit, 2000}}));
    EXPECT_EQ(inputs, std::vector<std::string>{"at 1500 depth 2"});
    EXPECT_EQ(clock.Now(), 2800);
}

} // namespace

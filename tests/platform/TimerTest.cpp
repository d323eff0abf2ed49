// Behaviour of platform::Timer against a real event loop. Bounds are generous: these check which
// rule applied (a kept rhythm ticks before a restarted one could), not how punctual the system is.

#include "window/platform/Timer.h"

#include <chrono>
#include <thread>
#include <vector>

#include <QElapsedTimer>
#include <QTest>

namespace {

// Records when each tick arrived, in ms on a clock started with the recorder.
class TickLog {
public:
    // The clock starts before the connection exists, so every recorded time counts from when the
    // log was built. Ticks are recorded only while something runs the event loop, such as
    // QTest::qWait or WaitForTicks.
    explicit TickLog(platform::Timer& timer) {
        clock_.start();
        QObject::connect(&timer, &platform::Timer::Tick, [this] { ticks_.push_back(clock_.elapsed()); });
    }
    qint64 Now() const { return clock_.elapsed(); }
    const std::vector<qint64>& Ticks() const { return ticks_; }
    // qWaitFor keeps the event loop running while it polls, and that is what lets the timer's
    // ticks arrive. It returns false once timeoutMs (5000 by default) has passed without the count
    // being reached.
    bool WaitForTicks(std::size_t count, int timeoutMs = 5000) {
        return QTest::qWaitFor([&] { return ticks_.size() >= count; }, timeoutMs);
    }

private:
    QElapsedTimer clock_;
    std::vector<qint64> ticks_;
};

// sleep_for holds the thread without running the event loop, so intervals that fall due meanwhile
// go unserved. QTest::qWait would have processed them.
void BlockThread(std::chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

} // namespace

class TimerTest : public QObject {
    Q_OBJECT

private slots:
    void switchingOnARunningTimerKeepsItsRhythm();
    void settingTheSameIntervalKeepsTheRhythm();
    void aNewIntervalOnARunningTimerStartsAFullNewOne();
    void switchingOnStartsAFullIntervalAndSwitchingOffStopsTicks();
    void aBusyThreadGetsOneTickForManyIntervals();
    void aHandlerThatSwitchesItsTimerOffGetsNoFurtherTick();
    void intervalZeroNeverTicksButStaysSwitchedOn();
};

// The timer is switched on at about 0 ms and again at about 150 ms. With the rhythm kept, the
// first tick comes near 1000 ms. A restart would put it near 1150 ms, which is switchedAgainAt +
// 1000, and the check rejects that.
void TimerTest::switchingOnARunningTimerKeepsItsRhythm() {
    platform::Timer timer("t", 1000);
    TickLog log(timer);
    timer.SetEnabled(true);
    QTest::qWait(150);
    const qint64 switchedAgainAt = log.Now();
    timer.SetEnabled(true);
    QVERIFY(timer.Enabled());
    QVERIFY(log.WaitForTicks(1));
    // A restart would put the tick a full interval after the second switch-on.
    QVERIFY2(log.Ticks()[0] < switchedAgainAt + 1000, "switching on again restarted the interval");
}

// The same interval is set at about 150 ms. With the rhythm kept, the tick arrives near 1000 ms,
// under the bound of about 1150 ms.
void TimerTest::settingTheSameIntervalKeepsTheRhythm() {
    platform::Timer timer("t", 1000);
    TickLog log(timer);
    timer.SetEnabled(true);
    QTest::qWait(150);
    const qint64 setAgainAt = log.Now();
    timer.SetInterval(1000);
    QVERIFY(log.WaitForTicks(1));
    QVERIFY2(log.Ticks()[0] < setAgainAt + 1000, "setting the same interval restarted the timer");
}

// The interval changes at about 200 ms. A restart puts the ticks at 1100 ms and 2000 ms or later.
// The -1 allows for elapsed() rounding to whole milliseconds.
void TimerTest::aNewIntervalOnARunningTimerStartsAFullNewOne() {
    platform::Timer timer("t", 1000);
    TickLog log(timer);
    timer.SetEnabled(true);
    QTest::qWait(200);
    const qint64 changedAt = log.Now();
    timer.SetInterval(900);
    QCOMPARE(timer.Interval(), 900);
    QVERIFY(log.WaitForTicks(2));
    // Kept rhythm would tick 900 ms after the switch-on, before changedAt + 900.
    QVERIFY(log.Ticks()[0] >= changedAt + 900 - 1);
    // The second tick must also wait two full new intervals from the change, so the new interval
    // goes on evenly after its first tick.
    QVERIFY(log.Ticks()[1] >= changedAt + 2 * 900 - 1);
}

void TimerTest::switchingOnStartsAFullIntervalAndSwitchingOffStopsTicks() {
    platform::Timer timer("t", 300);
    TickLog log(timer);

    timer.SetEnabled(true);
    // 200 ms is less than the 300 ms interval, so the timer is switched off before its first tick
    // falls due. The 500 ms wait that follows covers the ticks it would have given at 300 ms and
    // 600 ms.
    QTest::qWait(200);
    timer.SetEnabled(false);
    QVERIFY(!timer.Enabled());
    QTest::qWait(500);
    QVERIFY2(log.Ticks().empty(), "a timer switched off before its interval ended still ticked");

    const qint64 switchedOnAt = log.Now();
    // Switching on again must wait a full 300 ms and not the 100 ms that was left over from the
    // first run.
    timer.SetEnabled(true);
    QVERIFY(log.WaitForTicks(1));
    QVERIFY(log.Ticks()[0] >= switchedOnAt + 300 - 1);
    timer.SetEnabled(false);
    // 700 ms covers two more intervals, so any tick after switching off would show up in the
    // count.
    QTest::qWait(700);
    QCOMPARE(log.Ticks().size(), std::size_t{1});
}

// Blocking for 1100 ms lets five 200 ms intervals fall due. The 60 ms wait ends at about 1160 ms,
// before the sixth interval is due at 1200 ms. Any tick beyond one is therefore a catch-up tick,
// and the test expects none.
void TimerTest::aBusyThreadGetsOneTickForManyIntervals() {
    platform::Timer timer("t", 200);
    TickLog log(timer);
    timer.SetEnabled(true);
    BlockThread(std::chrono::milliseconds(1100)); // five intervals and a half pass unserved
    QTest::qWait(60);
    QCOMPARE(log.Ticks().size(), std::size_t{1});
}

void TimerTest::aHandlerThatSwitchesItsTimerOffGetsNoFurtherTick() {
    platform::Timer timer("t", 50);
    int ticks = 0;
    // The handler blocks for 150 ms, which is three 50 ms intervals, before switching its own
    // timer off. A tick that was already due must not be delivered afterwards.
    QObject::connect(&timer, &platform::Timer::Tick, [&] {
        ++ticks;
        BlockThread(std::chrono::milliseconds(150)); // lets the next interval fall due meanwhile
        timer.SetEnabled(false);
    });
    timer.SetEnabled(true);
    QVERIFY(QTest::qWaitFor([&] { return ticks > 0; }, 5000));
    // 300 ms would cover six more intervals if the timer were still ticking.
    QTest::qWait(300);
    QCOMPARE(ticks, 1);
}

void TimerTest::intervalZeroNeverTicksButStaysSwitchedOn() {
    // The test expects a negative interval to be stored as 0, just like 0 itself.
    for (const int interval : {0, -5}) {
        platform::Timer timer("t", 1000);
        TickLog log(timer);
        // The interval is set before the switch-on, so the timer is on with interval 0 from the
        // start.
        timer.SetInterval(interval);
        timer.SetEnabled(true);
        QCOMPARE(timer.Interval(), 0);
        QVERIFY(timer.Enabled());
        QTest::qWait(200);
        QVERIFY2(log.Ticks().empty(), "a timer with interval 0 ticked");

        const qint64 givenIntervalAt = log.Now();
        // Giving a switched-on timer a positive interval starts the ticks, and the first one comes
        // a full 100 ms later.
        timer.SetInterval(100);
        QVERIFY(log.WaitForTicks(1));
        QVERIFY(log.Ticks()[0] >= givenIntervalAt + 100 - 1);

        timer.SetInterval(0); // stops a running timer's ticks as well
        const std::size_t ticksBefore = log.Ticks().size();
        QTest::qWait(300);
        QCOMPARE(log.Ticks().size(), ticksBefore);
        // Interval 0 only stops the ticks. The timer itself stays switched on.
        QVERIFY(timer.Enabled());
    }
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, which gives the event loop the timer needs
// without a display. The .moc include supplies the meta-object code for the Q_OBJECT class
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TimerTest)
#include "TimerTest.moc"

#pragma once
// A repeating timer with the switching rules the game is written against. A bare QTimer restarts on
// every start() and on every setInterval() while it runs; this one changes its rhythm only when its
// state really changes:
// - switching on a running timer, or setting the interval it already has, changes nothing;
// - switching a stopped timer on, or giving a running one a new interval, starts a full interval now;
// - switching off stops its ticks at once, also from inside its own handler;
// - a thread that was busy for several intervals gets one tick, not a burst;
// - an interval of 0 means the timer does not tick at all, though it stays switched on; a later
//   non-zero interval starts it then. Negative intervals count as 0.
// Ticks run on the thread that owns the timer, through the Tick signal.
//
// Ticks keep to their deadlines, whole intervals after the start, to within the system's wake-up
// time: a kernel timer on the monotonic clock wakes the event loop at the deadline itself. Qt's own
// timers wait in whole milliseconds, rounded up, and so tick up to a millisecond or two late; the
// numbers' display time rests on this timer.

#include <chrono>

#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

namespace platform {

class Timer : public QObject {
    Q_OBJECT

public:
    Timer(const QString& objectName, int milliseconds, QObject* parent = nullptr);
    ~Timer() override;

    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

    void SetInterval(int milliseconds);
    int Interval() const { return interval_; }

    // What drives the ticks. Benchmark knob, process-wide: the display-timing benchmark compares the
    // deadline clock with Qt's own precise and coarse timers. Each timer takes the setting at its
    // next start. The program never changes it.
    enum class Clock { Deadline, QtPrecise, QtCoarse };
    static void UseClock(Clock clock);

signals:
    void Tick();

private:
    using Monotonic = std::chrono::steady_clock;

    bool ShouldRun() const { return enabled_ && interval_ > 0; }
    void StartFullInterval();
    void Stop();
    void ArmDeadline();
    void OnDeadline();
    void OnQtTimeout();

    QTimer timer_;
    int deadlineFd_ = -1; // the kernel timer; -1 where none could be made (Qt's precise timer instead)
    QSocketNotifier* deadlineNotifier_ = nullptr;
    Monotonic::time_point deadline_;
    Clock clock_ = Clock::Deadline;
    bool enabled_ = false;
    int interval_ = 0;
};

} // namespace platform

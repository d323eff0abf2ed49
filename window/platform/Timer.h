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

#include <QObject>
#include <QString>
#include <QTimer>

namespace platform {

class Timer : public QObject {
    Q_OBJECT

public:
    Timer(const QString& objectName, int milliseconds, QObject* parent = nullptr);

    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

    void SetInterval(int milliseconds);
    int Interval() const { return interval_; }

    // Benchmark knob, process-wide: true makes every timer use Qt's default coarse kind from its
    // next start on, for comparing the display timing against it. The program never sets it.
    static void UseCoarseTimers(bool coarse);

signals:
    void Tick();

private:
    bool ShouldRun() const { return enabled_ && interval_ > 0; }
    void StartFullInterval();
    void OnQtTimeout();

    QTimer timer_;
    bool enabled_ = false;
    int interval_ = 0;
};

} // namespace platform

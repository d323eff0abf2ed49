#include "window/platform/Timer.h"

#include <algorithm>

namespace platform {
namespace {

bool useCoarseTimers = false;

} // namespace

void Timer::UseCoarseTimers(bool coarse) {
    useCoarseTimers = coarse;
}

Timer::Timer(const QString& objectName, int milliseconds, QObject* parent)
    : QObject(parent)
    , interval_(std::max(milliseconds, 0)) {
    setObjectName(objectName);
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, &Timer::OnQtTimeout);
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (ShouldRun()) {
        StartFullInterval();
    } else {
        timer_.stop();
    }
}

void Timer::SetInterval(int milliseconds) {
    const int interval = std::max(milliseconds, 0);
    if (interval == interval_) {
        return;
    }
    interval_ = interval;
    if (ShouldRun()) {
        StartFullInterval();
    } else {
        timer_.stop();
    }
}

void Timer::StartFullInterval() {
    // Coarse timers may fire up to 5 % early; the game's intervals are promises of "not before".
    timer_.setTimerType(useCoarseTimers ? Qt::CoarseTimer : Qt::PreciseTimer);
    timer_.start(interval_); // start() on an active QTimer restarts it: a full interval from now.
}

void Timer::OnQtTimeout() {
    // A tick that was already on its way when the timer was switched off is dropped.
    if (ShouldRun()) {
        emit Tick();
    }
}

} // namespace platform

#include "window/platform/Timer.h"

#include <algorithm>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace platform {
namespace {

Timer::Clock processClock = Timer::Clock::Deadline;

timespec ToTimespec(std::chrono::steady_clock::time_point point) {
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(point.time_since_epoch());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((sinceEpoch - seconds).count())};
}

} // namespace

void Timer::UseClock(Clock clock) {
    processClock = clock;
}

Timer::Timer(const QString& objectName, int milliseconds, QObject* parent)
    : QObject(parent)
    , interval_(std::max(milliseconds, 0)) {
    setObjectName(objectName);
    timer_.setSingleShot(false);
    connect(&timer_, &QTimer::timeout, this, &Timer::OnQtTimeout);
    // std::chrono::steady_clock is CLOCK_MONOTONIC, the clock the kernel timer runs on.
    deadlineFd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (deadlineFd_ >= 0) {
        deadlineNotifier_ = new QSocketNotifier(deadlineFd_, QSocketNotifier::Read, this);
        connect(deadlineNotifier_, &QSocketNotifier::activated, this, &Timer::OnDeadline);
    }
}

Timer::~Timer() {
    if (deadlineFd_ >= 0) {
        delete deadlineNotifier_;
        ::close(deadlineFd_);
    }
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (ShouldRun()) {
        StartFullInterval();
    } else {
        Stop();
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
        Stop();
    }
}

void Timer::StartFullInterval() {
    Stop();
    clock_ = deadlineFd_ >= 0 ? processClock : Clock::QtPrecise;
    if (clock_ == Clock::Deadline) {
        deadline_ = Monotonic::now() + std::chrono::milliseconds(interval_);
        ArmDeadline();
        return;
    }
    // Coarse timers may fire up to 5 % early; the game's intervals are promises of "not before".
    timer_.setTimerType(clock_ == Clock::QtCoarse ? Qt::CoarseTimer : Qt::PreciseTimer);
    timer_.start(interval_);
}

void Timer::Stop() {
    timer_.stop();
    if (deadlineFd_ >= 0) {
        const itimerspec disarmed{};
        ::timerfd_settime(deadlineFd_, 0, &disarmed, nullptr); // also forgets an expiry not yet read
    }
}

void Timer::ArmDeadline() {
    const itimerspec once{{0, 0}, ToTimespec(deadline_)};
    ::timerfd_settime(deadlineFd_, TFD_TIMER_ABSTIME, &once, nullptr);
}

void Timer::OnDeadline() {
    std::uint64_t expiries = 0;
    // Nothing to read: the timer was re-armed or stopped after this expiry was noticed.
    if (::read(deadlineFd_, &expiries, sizeof expiries) != static_cast<ssize_t>(sizeof expiries) ||
        !ShouldRun() || clock_ != Clock::Deadline) {
        return;
    }
    // The next deadline keeps the rhythm; one that has passed already (a busy thread) moves to a full
    // interval from now, so that several missed intervals make one tick. Set before the handler
    // runs, so a handler that switches the timer off or restarts it has the last word.
    const auto interval = std::chrono::milliseconds(interval_);
    const auto now = Monotonic::now();
    deadline_ += interval;
    if (deadline_ <= now) {
        deadline_ = now + interval;
    }
    ArmDeadline();
    emit Tick();
}

void Timer::OnQtTimeout() {
    // A tick that was already on its way when the timer was switched off is dropped.
    if (ShouldRun()) {
        emit Tick();
    }
}

} // namespace platform

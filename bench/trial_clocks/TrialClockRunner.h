#pragma once
// Lets the real window play trials that nobody answers: Start once, then every trial runs out its time
// limit, and the time-out starts the next. Reports for each trial the countdown, from the Start to the
// finished frame with the numbers, and the limit, from that frame to the finished frame that shows the
// time-out.

#include "bench/window_probe/FrameClock.h"

#include <cstdint>
#include <functional>

class QEventLoop;
class TForm1;

namespace bench {

class TrialClockRunner {
public:
    using Report = std::function<void(const char* what, std::int64_t ns)>; // "countdown" or "limit"

    TrialClockRunner(TForm1& form, Report report);
    TrialClockRunner(const TrialClockRunner&) = delete;
    TrialClockRunner& operator=(const TrialClockRunner&) = delete;

    // Clicks Start and runs the event loop until `trials` trials have timed out. False when they took
    // far longer than their limits.
    bool Play(int trials);

private:
    enum class Phase { Idle, Countdown, Dealt, Shown };

    void OnFrame(const FrameClock::Frame& frame);
    bool PaintedNumbers(const FrameClock::Frame& frame) const;
    bool PaintedTimeOut(const FrameClock::Frame& frame) const;
    void OnStart();

    TForm1& form_;
    Report report_;
    FrameClock frames_;
    Phase phase_ = Phase::Idle;
    std::int64_t startNs_ = 0;
    std::int64_t shownNs_ = 0;
    int timedOut_ = 0;
    int target_ = 0;
    QEventLoop* loop_ = nullptr;
};

} // namespace bench

#pragma once
// A deterministic single-thread scheduler for the game's five timers and for input scheduled at
// virtual times. It keeps the rules the engine relies on:
// - switching on a running timer changes nothing; switching a stopped one on starts a full interval;
// - a new interval on a running timer starts a full new one, the same interval changes nothing;
// - ticks and inputs run one at a time, in time order;
// - a handler that holds the thread (Hold) makes ticks that fall due meanwhile run late, and a timer
//   never has more than one tick waiting: its rhythm carries on, missed intervals collapse into one tick;
// - RunUntil may be called from inside a handler (a modal box pumping messages): ticks then run nested.

#include "game/GameWindow.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace testsupport {

using Millis = std::int64_t;

// What ran: a timer's tick or a scheduled input.
struct Dispatch {
    bool isTimer = false;
    game::Timer timer = game::Timer::tmrStartCount;
    Millis dueAt = 0; // when it fell due
    Millis ranAt = 0; // when it ran (later when the thread was held)
};

class VirtualClock {
public:
    using Action = std::function<void()>;
    static constexpr int TimerCount = 5;

    VirtualClock();

    Millis Now() const { return now_; }

    void SetHandler(game::Timer timer, Action handler);
    void SetEnabled(game::Timer timer, bool enabled);
    void SetInterval(game::Timer timer, int milliseconds);
    bool Enabled(game::Timer timer) const { return Slot(timer).enabled; }
    int Interval(game::Timer timer) const { return Slot(timer).interval; }
    // When the running timer's next tick falls due (in the past while it waits to run).
    Millis NextDue(game::Timer timer) const { return Slot(timer).nextDue; }
    std::uint64_t Ticks(game::Timer timer) const { return Slot(timer).ticks; }

    // Input delivered at `when` (or as soon as the thread is free after it).
    void At(Millis when, Action action);

    // The running handler keeps the thread for `milliseconds`: time passes, nothing runs.
    void Hold(Millis milliseconds);

    // Runs everything due up to `until` in time order; afterwards Now() is `until`, or later when a
    // handler held the thread past it.
    void RunUntil(Millis until);
    void RunFor(Millis milliseconds) { RunUntil(now_ + milliseconds); }

    // Called after every tick or input has run (not for nested ones only: for all of them).
    void SetAfterEach(std::function<void(const Dispatch&)> observer) { afterEach_ = std::move(observer); }

    // How deep RunUntil is nested right now (0 outside, 1 in a handler run from the top).
    int Depth() const { return depth_; }

private:
    struct TimerSlot {
        Action handler;
        bool enabled = false;
        int interval = 1000;
        Millis nextDue = 0;
        std::uint64_t order = 0; // breaks ties between things due at the same moment
        std::uint64_t ticks = 0;
    };

    TimerSlot& Slot(game::Timer timer) { return timers_[static_cast<std::size_t>(timer)]; }
    const TimerSlot& Slot(game::Timer timer) const { return timers_[static_cast<std::size_t>(timer)]; }
    void Arm(TimerSlot& slot);
    bool RunNext(Millis until);

    Millis now_ = 0;
    std::uint64_t nextOrder_ = 0;
    int depth_ = 0;
    std::array<TimerSlot, TimerCount> timers_;
    std::map<std::pair<Millis, std::uint64_t>, Action> inputs_;
    std::function<void(const Dispatch&)> afterEach_;
};

} // namespace testsupport

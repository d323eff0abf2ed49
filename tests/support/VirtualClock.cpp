/*
 * Runs the five game timers and scheduled inputs on virtual time, one at a time. Each step RunNext
 * picks the earliest due item, ordered by (due time, sequence number), from both the timer slots
 * and the input map. It moves now forward, runs the item and reports it to an observer. Timers
 * collapse missed intervals into one late tick. RunUntil may be re-entered from a handler, which
 * tracks its depth.
 */
#include "tests/support/VirtualClock.h"

#include <algorithm>

namespace testsupport {

VirtualClock::VirtualClock() {
    // The design intervals of the five timers.
    Slot(game::Timer::tmrStartCount).interval = 200;
    Slot(game::Timer::tmrClearWhite).interval = 500;
    Slot(game::Timer::tmrLimit).interval = 1000;
    Slot(game::Timer::tmrRestart).interval = 700;
    Slot(game::Timer::tmrEndTimer).interval = 1000;
}

void VirtualClock::SetHandler(game::Timer timer, Action handler) {
    Slot(timer).handler = std::move(handler);
}

// The next tick falls one full interval from now, and a fresh sequence number makes a timer armed
// later lose ties to earlier ones.
void VirtualClock::Arm(TimerSlot& slot) {
    slot.nextDue = now_ + slot.interval;
    slot.order = nextOrder_++;
}

void VirtualClock::SetEnabled(game::Timer timer, bool enabled) {
    TimerSlot& slot = Slot(timer);
    // Disabling keeps nextDue; RunNext ignores disabled slots, and re-enabling re-arms from now.
    if (slot.enabled == enabled) {
        return;
    }
    slot.enabled = enabled;
    if (enabled) {
        Arm(slot);
    }
}

void VirtualClock::SetInterval(game::Timer timer, int milliseconds) {
    TimerSlot& slot = Slot(timer);
    // A timer of no interval would never let the thread go; the toolkit's timers have a minimum too.
    milliseconds = std::max(milliseconds, 1);
    if (slot.interval == milliseconds) {
        return;
    }
    slot.interval = milliseconds;
    if (slot.enabled) {
        Arm(slot);
    }
}

void VirtualClock::At(Millis when, Action action) {
    // Inputs draw from the same sequence counter as timer arming, so a tie between an input and a
    // tick goes to whichever was scheduled or armed first.
    inputs_.emplace(std::make_pair(when, nextOrder_++), std::move(action));
}

void VirtualClock::Hold(Millis milliseconds) {
    // Negative holds are ignored, so time never runs backwards.
    now_ += std::max<Millis>(milliseconds, 0);
}

void VirtualClock::RunUntil(Millis until) {
    ++depth_;
    while (RunNext(until)) {
    }
    --depth_;
    // If a handler held the thread past until, now stays where it is.
    now_ = std::max(now_, until);
}

bool VirtualClock::RunNext(Millis until) {
    TimerSlot* earliest = nullptr;
    std::size_t earliestIndex = 0;
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        TimerSlot& slot = timers_[i];
        if (!slot.enabled) {
            continue;
        }
        if (earliest == nullptr ||
            std::pair(slot.nextDue, slot.order) < std::pair(earliest->nextDue, earliest->order)) {
            earliest = &slot;
            earliestIndex = i;
        }
    }
    // An input runs first only when its (time, sequence) key is strictly smaller than the earliest
    // enabled timer's.
    const bool inputFirst =
        !inputs_.empty() &&
        (earliest == nullptr || inputs_.begin()->first < std::pair(earliest->nextDue, earliest->order));

    Dispatch dispatch;
    if (inputFirst) {
        auto input = inputs_.begin();
        if (input->first.first > until) {
            return false;
        }
        dispatch.dueAt = input->first.first;
        // An input whose time has already passed runs at the current time, not at its scheduled
        // one.
        now_ = std::max(now_, dispatch.dueAt);
        dispatch.ranAt = now_;
        // Removed before it runs, so a nested RunUntil inside it cannot run it again.
        const Action action = std::move(input->second);
        inputs_.erase(input);
        if (action) {
            action();
        }
    } else {
        if (earliest == nullptr || earliest->nextDue > until) {
            return false;
        }
        dispatch.isTimer = true;
        dispatch.timer = static_cast<game::Timer>(earliestIndex);
        dispatch.dueAt = earliest->nextDue;
        now_ = std::max(now_, dispatch.dueAt);
        dispatch.ranAt = now_;
        // The rhythm carries on; every interval that passed while the thread was held is this one tick.
        while (earliest->nextDue <= now_) {
            earliest->nextDue += earliest->interval;
        }
        // nextDue is advanced before the handler runs, so a nested RunUntil inside the handler
        // does not repeat this tick.
        ++earliest->ticks;
        if (earliest->handler) {
            earliest->handler();
        }
    }
    // Nested dispatches are reported before the one that contains them, because their observer
    // calls finish first.
    if (afterEach_) {
        afterEach_(dispatch);
    }
    return true;
}

} // namespace testsupport

/*
 * Plays one trial as a phase machine: Idle, Countdown, Dealt, Shown, Ticked, Hidden. Three hooks
 * set in the constructor (the Start click, the countdown bar reset to zero, the display timer's
 * tick) and the frame callback each move the phase on, but only from the phase they expect. This
 * lets events outside a trial pass without effect. Run resets the state, clicks Start and runs a
 * local event loop. Advance quits that loop on Hidden, or a 20 s timer ends it.
 */
#include "bench/display_timing/DisplayTrialRunner.h"

#include "bench/window_probe/Monotonic.h"
#include "window/PanelWidget.h"
#include "window/Unit1.h"
#include "window/platform/Timer.h"

#include <cstdio>

#include <QComboBox>
#include <QEventLoop>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace bench {

DisplayTrialRunner::DisplayTrialRunner(TForm1& form)
    : form_(form)
    , frames_(&form, [this](const FrameClock::Frame& frame) { OnFrame(frame); }) {
    // Connected after the window's own handlers, so these run when the handler is done.
    QObject::connect(form.cmdStart, &QPushButton::clicked, [this] {
        // Accepted only from Idle, so a second click during a trial does not restart its timing.
        if (phase_ == Phase::Idle) {
            trial_.startNs = MonotonicNs();
            Advance(Phase::Countdown);
        }
    });
    // The deal resets the countdown bar just after it starts the display timer and before any frame
    // shows the numbers, so the deal is seen here.
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, [this](int value) {
        if (phase_ == Phase::Countdown && value == 0) {
            trial_.dealNs = MonotonicNs();
            Advance(Phase::Dealt);
        }
    });
    QObject::connect(form.tmrClearWhite, &platform::Timer::Tick, [this] {
        if (phase_ == Phase::Shown) {
            trial_.tickNs = MonotonicNs();
            Advance(Phase::Ticked);
        }
    });
}

std::optional<DisplayTrial> DisplayTrialRunner::Run(const QString& lookTime) {
    form_.cmbLookTime->setCurrentIndex(form_.cmbLookTime->findText(lookTime));
    trial_ = DisplayTrial{};
    phase_ = Phase::Idle;
    // The click runs the Start handlers at once; if they already carried the trial to Hidden, the
    // check below skips the loop.
    QTest::mouseClick(form_.cmdStart, Qt::LeftButton);

    QEventLoop loop;
    waiting_ = &loop;
    // The timer is parented to the loop, so it dies with this Run and cannot quit a later Run's
    // loop.
    QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
    if (phase_ != Phase::Hidden) {
        loop.exec();
    }
    waiting_ = nullptr;
    const bool complete = phase_ == Phase::Hidden;
    if (!complete) {
        static const char* const kPhases[] = {"before Start", "in the countdown",       "after the deal",
                                              "while shown",  "after the display tick", "hidden"};
        // The names follow the order of the Phase values, one for each of the six.
        std::fprintf(stderr, "the trial stopped %s\n", kPhases[static_cast<int>(phase_)]);
    }
    // Back to Idle, so ticks, frames and bar changes after the Run no longer count.
    phase_ = Phase::Idle;
    return complete ? std::optional<DisplayTrial>(trial_) : std::nullopt;
}

void DisplayTrialRunner::OnFrame(const FrameClock::Frame& frame) {
    // The showing frame is known by what it painted. The hiding frame is judged by the whole
    // board, since a cleared panel may hold no caption to find.
    if (phase_ == Phase::Dealt && PaintedNumbers(frame.painted)) {
        trial_.showPaintNs = frame.startNs;
        trial_.showFlushedNs = frame.flushedNs;
        trial_.shownNs = frame.doneNs;
        Advance(Phase::Shown);
    } else if (phase_ == Phase::Ticked && BoardIsBlank()) {
        trial_.hidePaintNs = frame.startNs;
        trial_.hideFlushedNs = frame.flushedNs;
        trial_.hiddenNs = frame.doneNs;
        Advance(Phase::Hidden);
    }
}

bool DisplayTrialRunner::PaintedNumbers(const std::vector<QWidget*>& painted) const {
    for (QWidget* widget : painted) {
        auto* panel = qobject_cast<window::PanelWidget*>(widget);
        // pnParent is the board's container, not a number panel, so its caption does not count.
        if (panel != nullptr && panel != form_.pnParent && !panel->Caption().isEmpty()) {
            return true;
        }
    }
    return false;
}

bool DisplayTrialRunner::BoardIsBlank() const {
    for (const auto* panel : form_.pnParent->findChildren<window::PanelWidget*>()) {
        if (!panel->Caption().isEmpty()) {
            return false;
        }
    }
    return true;
}

void DisplayTrialRunner::Advance(Phase phase) {
    phase_ = phase;
    // While the click is still running, waiting_ is null and only the phase is set; Run then sees
    // Hidden itself.
    if (phase == Phase::Hidden && waiting_ != nullptr) {
        waiting_->quit();
    }
}

} // namespace bench

#include "bench/trial_clocks/TrialClockRunner.h"

#include "bench/window_probe/Monotonic.h"
#include "window/PanelWidget.h"
#include "window/Unit1.h"
#include "window/platform/Timer.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace bench {
namespace {

// A trial lasts the countdown and the limit, 2.2 s + 26 s; twice that is plenty.
constexpr int kTrialTimeoutMs = 60'000;

} // namespace

TrialClockRunner::TrialClockRunner(TForm1& form, Report report)
    : form_(form)
    , report_(std::move(report))
    , frames_(&form, [this](const FrameClock::Frame& frame) { OnFrame(frame); }) {
    // Connected after the window's own handlers, so these run when the handler is done.
    QObject::connect(form.cmdStart, &QPushButton::clicked, [this] { OnStart(); });
    QObject::connect(form.tmrLimit, &platform::Timer::Tick, [this] {
        if (!form_.tmrLimit->Enabled()) { // only the time-out switches it off, then starts a trial
            ++timedOut_;
            OnStart();
            if (timedOut_ >= target_ && loop_ != nullptr) {
                loop_->quit();
            }
        }
    });
    // The deal resets the countdown bar just after it starts the display timer (see the display
    // benchmark); the numbers' frame follows at once.
    QObject::connect(form.ProgressBar1, &QProgressBar::valueChanged, [this](int value) {
        if (phase_ == Phase::Countdown && value == 0) {
            phase_ = Phase::Dealt;
        }
    });
}

void TrialClockRunner::OnStart() {
    startNs_ = MonotonicNs();
    phase_ = Phase::Countdown;
}

bool TrialClockRunner::Play(int trials) {
    QEventLoop loop;
    target_ = trials;
    loop_ = &loop;
    QTimer::singleShot(trials * kTrialTimeoutMs, &loop, &QEventLoop::quit);
    QTest::mouseClick(form_.cmdStart, Qt::LeftButton);
    loop.exec();
    loop_ = nullptr;
    return timedOut_ >= trials;
}

void TrialClockRunner::OnFrame(const FrameClock::Frame& frame) {
    if (phase_ == Phase::Dealt && PaintedNumbers(frame)) {
        shownNs_ = frame.doneNs;
        report_("countdown", shownNs_ - startNs_);
        phase_ = Phase::Shown;
    } else if (phase_ == Phase::Shown && PaintedTimeOut(frame)) {
        report_("limit", frame.doneNs - shownNs_);
        phase_ = Phase::Idle;
    }
}

bool TrialClockRunner::PaintedNumbers(const FrameClock::Frame& frame) const {
    for (QWidget* widget : frame.painted) {
        auto* panel = qobject_cast<window::PanelWidget*>(widget);
        if (panel != nullptr && panel != form_.pnParent && !panel->Caption().isEmpty()) {
            return true;
        }
    }
    return false;
}

bool TrialClockRunner::PaintedTimeOut(const FrameClock::Frame& frame) const {
    for (QWidget* widget : frame.painted) {
        if (widget == form_.lblLimit && !form_.lblLimit->text().isEmpty()) {
            return true;
        }
    }
    return false;
}

} // namespace bench

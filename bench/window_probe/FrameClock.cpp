#include "bench/window_probe/FrameClock.h"

#include "bench/window_probe/DisplayServer.h"
#include "bench/window_probe/Monotonic.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace bench {

FrameClock::FrameClock(QWidget* window, FrameHandler onFrame)
    : window_(window)
    , onFrame_(std::move(onFrame)) {
    QCoreApplication::instance()->installEventFilter(this);
}

FrameClock::~FrameClock() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool FrameClock::StartsFrame(QObject* watched, const QEvent* event) const {
    const QWindow* handle = window_->windowHandle();
    switch (event->type()) {
    case QEvent::UpdateRequest:
        return watched == window_ || (handle != nullptr && watched == handle);
    case QEvent::Expose:
    case QEvent::Paint: // an exposed window is painted through a paint event of its own
        return handle != nullptr && watched == handle;
    default:
        return false;
    }
}

bool FrameClock::PaintsInWindow(QObject* watched, const QEvent* event) const {
    if (event->type() != QEvent::Paint || !watched->isWidgetType()) {
        return false;
    }
    return static_cast<QWidget*>(watched)->window() == window_;
}

bool FrameClock::eventFilter(QObject* watched, QEvent* event) {
    if (PaintsInWindow(watched, event)) {
        painted_.push_back(static_cast<QWidget*>(watched));
        if (depth_ == 0) {
            ++untimedPaints_;
        }
        return false;
    }
    if (depth_ == 0 && StartsFrame(watched, event)) {
        DeliverFrame(watched, event);
        return true; // delivered here already
    }
    return false;
}

// The frame is painted and flushed inside the window's own handling of the event; the clock reads
// after it and after the display server has answered.
void FrameClock::DeliverFrame(QObject* watched, QEvent* event) {
    const std::int64_t startNs = MonotonicNs();
    ++depth_;
    watched->event(event);
    --depth_;
    if (painted_.empty()) {
        return;
    }
    const std::int64_t flushedNs = MonotonicNs();
    WaitForDisplayServer();
    Frame frame{startNs, flushedNs, MonotonicNs(), {}};
    frame.painted.swap(painted_);
    onFrame_(frame);
}

} // namespace bench

// Linked into a program for the start-up benchmark only: when ORVANTEL_BENCH_FIRST_FRAME_FD names an
// open file descriptor, the program writes to it the monotonic time in nanoseconds at which its first
// frame was finished (painted, flushed and taken by the display server), then the hook steps aside.
// Without the variable it does nothing. The hook installs itself as the application object is made.

#include "bench/window_probe/DisplayServer.h"
#include "bench/window_probe/Monotonic.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

class FirstFrameHook : public QObject {
public:
    FirstFrameHook(int fd, QObject* parent) : QObject(parent), fd_(fd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            painted_ = true;
            return false;
        }
        if (!inFrame_ && StartsFrame(watched, event)) {
            inFrame_ = true;
            watched->event(event);
            inFrame_ = false;
            if (painted_) {
                bench::WaitForDisplayServer();
                Report(bench::MonotonicNs());
            }
            return true; // delivered here already
        }
        return false;
    }

private:
    // A top-level window paints on an update request to it or to its platform window, or on exposure.
    static bool StartsFrame(QObject* watched, const QEvent* event) {
        switch (event->type()) {
        case QEvent::UpdateRequest:
            return watched->isWindowType() ||
                   (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow());
        case QEvent::Expose:
        case QEvent::Paint:
            return watched->isWindowType();
        default:
            return false;
        }
    }

    void Report(std::int64_t ns) {
        const std::string line = std::to_string(ns) + "\n";
        [[maybe_unused]] const ssize_t written = ::write(fd_, line.data(), line.size());
        ::close(fd_);
        QCoreApplication::instance()->removeEventFilter(this);
        deleteLater();
    }

    int fd_;
    bool painted_ = false;
    bool inFrame_ = false;
};

void InstallFirstFrameHook() {
    const QByteArray fd = qgetenv("ORVANTEL_BENCH_FIRST_FRAME_FD");
    if (fd.isEmpty()) {
        return;
    }
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new FirstFrameHook(fd.toInt(), application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstFrameHook)

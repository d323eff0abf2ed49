#pragma once
// Turns the termination signals (SIGTERM, SIGINT, SIGHUP) into a call on the event loop. The signal
// handler only writes the signal's number into a pipe; the loop reads it and runs the callback, so
// closing the window happens as any other close does, never inside the handler.

#include <csignal>
#include <functional>

#include <QObject>

class QSocketNotifier;

namespace app {

class ShutdownSignals : public QObject {
public:
    // Only one may exist at a time; the previous handlers come back when it is destroyed.
    explicit ShutdownSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~ShutdownSignals() override;

    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

private:
    static void OnSignal(int number);
    void DrainPipe();

    std::function<void()> onSignal_;
    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    struct sigaction previous_[3] = {};
};

} // namespace app

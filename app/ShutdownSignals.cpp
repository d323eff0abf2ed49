/*
 * Turns the three termination signals into a callback on the event loop. The constructor opens a
 * non-blocking pipe, publishes its write end for the static handler, watches the read end with a
 * QSocketNotifier and installs the handler with SA_RESTART, keeping the previous actions. The
 * destructor puts those actions back before it clears the write end and closes the pipe.
 */
#include "app/ShutdownSignals.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include <QSocketNotifier>

namespace app {
namespace {

constexpr int kSignals[3] = {SIGTERM, SIGINT, SIGHUP};

// The write end of the one live instance's pipe, for the signal handler.
volatile std::sig_atomic_t writeEnd = -1;

} // namespace

ShutdownSignals::ShutdownSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent)
    , onSignal_(std::move(onSignal)) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("Cannot create the pipe for termination signals");
    }
    // The handler is static and cannot reach the object, so it finds the pipe only through this
    // file-scope variable.
    writeEnd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ShutdownSignals::DrainPipe);

    struct sigaction action = {};
    action.sa_handler = &ShutdownSignals::OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t index = 0; index < std::size(kSignals); ++index) {
        ::sigaction(kSignals[index], &action, &previous_[index]);
    }
}

ShutdownSignals::~ShutdownSignals() {
    for (std::size_t index = 0; index < std::size(kSignals); ++index) {
        ::sigaction(kSignals[index], &previous_[index], nullptr);
    }
    writeEnd = -1;
    delete notifier_;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void ShutdownSignals::OnSignal(int number) {
    // The write may change errno, so the interrupted code gets its own errno back.
    const int savedErrno = errno;
    const int fd = writeEnd;
    if (fd >= 0) {
        const char byte = static_cast<char>(number);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1); // a full pipe already holds a request
    }
    errno = savedErrno;
}

void ShutdownSignals::DrainPipe() {
    char buffer[64];
    // Reads until the non-blocking pipe is empty, so several signals waiting together cause a
    // single callback.
    while (::read(pipe_[0], buffer, sizeof buffer) > 0) {
    }
    onSignal_();
}

} // namespace app

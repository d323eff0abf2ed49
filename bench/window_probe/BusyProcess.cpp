#include "bench/window_probe/BusyProcess.h"

#include <csignal>
#include <cstdint>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

BusyProcess::BusyProcess() {
    pid_ = ::fork();
    if (pid_ == 0) {
        // The child of a threaded process may only run what needs no lock: a bare loop does.
        volatile std::uint64_t spins = 0;
        for (;;) {
            spins = spins + 1;
        }
    }
}

BusyProcess::~BusyProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

} // namespace bench

#pragma once
// Load for the benchmarks: a child process that keeps one core fully busy until it is stopped.

#include <sys/types.h>

namespace bench {

class BusyProcess {
public:
    BusyProcess(); // starts spinning at once
    ~BusyProcess();
    BusyProcess(const BusyProcess&) = delete;
    BusyProcess& operator=(const BusyProcess&) = delete;

    bool Running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

} // namespace bench

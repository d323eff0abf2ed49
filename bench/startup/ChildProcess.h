#pragma once
// A program started by the start-up benchmark, and what /proc and the kernel's clocks tell about it.

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

class ChildProcess {
public:
    // Starts `program` with this process's environment plus `extraEnvironment` ("NAME=value").
    // Descriptors opened without close-on-exec are inherited.
    ChildProcess(const std::string& program, const std::vector<std::string>& extraEnvironment);
    ~ChildProcess(); // Terminate()
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // The monotonic clock just before the process was created.
    std::int64_t StartedNs() const { return startedNs_; }

    std::int64_t CpuNs() const;   // user and system time of all its threads so far
    long ContextSwitches() const; // voluntary and involuntary, all threads: its wake-ups
    long PeakResidentKb() const;  // VmHWM
    int Threads() const;

    // SIGTERM, as a desktop session ends a program; SIGKILL if it is still there after five seconds.
    void Terminate();

private:
    std::string StatusField(const std::string& path, const std::string& name) const;

    pid_t pid_ = -1;
    std::int64_t startedNs_ = 0;
};

} // namespace bench

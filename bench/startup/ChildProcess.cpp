/*
 * Starts a program with posix_spawn and reads its resource use: CPU time from the kernel's
 * per-process CPU clock, and context switches, peak resident memory and thread count from fields
 * in /proc. Every reader works from pid_. After a failed start or a Terminate, CpuNs gives -1 and
 * the /proc readers find no file and give 0. Terminate sets pid_ to -1, so the destructor's call
 * after an explicit one does nothing.
 */
#include "bench/startup/ChildProcess.h"

#include "bench/window_probe/Monotonic.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>

extern char** environ;

namespace bench {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& extraEnvironment) {
    // The extra entries are placed ahead of the inherited ones.
    std::vector<std::string> environment(extraEnvironment);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    // Taken just before the spawn, so measured times include process creation.
    startedNs_ = MonotonicNs();
    // posix_spawn uses the path as given, with no PATH search. On failure pid_ is -1 and Started
    // is false.
    if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        pid_ = -1;
    }
}

ChildProcess::~ChildProcess() {
    Terminate();
}

std::int64_t ChildProcess::CpuNs() const {
    clockid_t clock{};
    timespec used{};
    if (pid_ <= 0 || ::clock_getcpuclockid(pid_, &clock) != 0 || ::clock_gettime(clock, &used) != 0) {
        return -1;
    }
    return static_cast<std::int64_t>(used.tv_sec) * 1'000'000'000 + used.tv_nsec;
}

std::string ChildProcess::StatusField(const std::string& path, const std::string& name) const {
    std::ifstream status(path);
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0) {
            // Returns the text after the colon, leading whitespace included. atol and atoi skip
            // that whitespace and stop at " kB", so "VmHWM:   5120 kB" gives 5120. A missing field
            // gives an empty string, which becomes 0.
            return line.substr(name.size() + 1);
        }
    }
    return {};
}

long ChildProcess::ContextSwitches() const {
    long switches = 0;
    std::error_code error;
    const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
    // With the error_code overload, a missing task folder yields 0 instead of throwing. Each
    // thread's voluntary and involuntary counts are added.
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        const std::string status = task.path().string() + "/status";
        switches += std::atol(StatusField(status, "voluntary_ctxt_switches").c_str());
        switches += std::atol(StatusField(status, "nonvoluntary_ctxt_switches").c_str());
    }
    return switches;
}

long ChildProcess::PeakResidentKb() const {
    return std::atol(StatusField("/proc/" + std::to_string(pid_) + "/status", "VmHWM").c_str());
}

int ChildProcess::Threads() const {
    return std::atoi(StatusField("/proc/" + std::to_string(pid_) + "/status", "Threads").c_str());
}

void ChildProcess::Terminate() {
    if (pid_ <= 0) {
        return;
    }
    ::kill(pid_, SIGTERM);
    // Up to 500 polls 10 ms apart, about five seconds, before SIGKILL and a blocking wait.
    for (int waited = 0; waited < 500; ++waited) {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

} // namespace bench

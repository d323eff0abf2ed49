#pragma once
// Runs a piece of a test in a forked child: for what must not touch the test process (resource limits,
// dropped privileges) or may hang or be killed. The child's exit code is the body's result.

#include <cerrno>
#include <csignal>
#include <exception>
#include <functional>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

struct ChildEnd {
    bool exited = false; // ended through exit, with `exitCode`
    int exitCode = -1;
    int signal = 0; // the signal that ended it otherwise
};

inline constexpr int kChildThrew = 126;
inline constexpr int kChildCannotDropPrivileges = 125;

inline ChildEnd WaitForChild(pid_t pid) {
    ChildEnd end;
    int status = 0;
    pid_t waited = -1;
    do {
        waited = ::waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != pid) {
        return end;
    }
    end.exited = WIFEXITED(status);
    end.exitCode = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

inline ChildEnd RunInChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        return {};
    }
    if (pid == 0) {
        int code = kChildThrew;
        try {
            code = body();
        } catch (...) {
        }
        ::_exit(code); // no gtest or sanitizer exit handlers in the child
    }
    return WaitForChild(pid);
}

// Permission checks do not bind root, so a test running as root becomes "nobody" in its child.
inline bool DropToUnprivilegedUser() {
    if (::geteuid() != 0) {
        return true;
    }
    constexpr uid_t kNobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

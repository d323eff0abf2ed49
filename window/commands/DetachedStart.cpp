#include "window/commands/DetachedStart.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace commands {
namespace {

// Everything posix_spawn needs, prepared before the fork. The forked child of a program with threads
// must not allocate or take locks: it only calls posix_spawn, which glibc implements with a clone of
// its own and no allocation, and _exit.
class SpawnRequest {
public:
    SpawnRequest(const std::string& program, const std::vector<std::string>& arguments)
        : program_(program)
        , arguments_(arguments) {
        argv_.push_back(program_.data());
        for (std::string& argument : arguments_) {
            argv_.push_back(argument.data());
        }
        argv_.push_back(nullptr);

        posix_spawn_file_actions_init(&actions_);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
#endif

        posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes_, &none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setflags(&attributes_,
                                 POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    }
    ~SpawnRequest() {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnRequest(const SpawnRequest&) = delete;
    SpawnRequest& operator=(const SpawnRequest&) = delete;

    // Runs in the forked child.
    bool Spawn() {
        pid_t pid = 0;
        return posix_spawn(&pid, program_.c_str(), &actions_, &attributes_, argv_.data(), environ) == 0;
    }

private:
    std::string program_;
    std::vector<std::string> arguments_;
    std::vector<char*> argv_;
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
};

constexpr int kStarted = 0;
constexpr int kNotStarted = 1;

} // namespace

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
    SpawnRequest request(program, arguments);
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        _exit(request.Spawn() ? kStarted : kNotStarted);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == kStarted;
}

} // namespace commands

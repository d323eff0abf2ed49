/*
 * Helpers for tools that start a program as a child and judge how it ends: reading and writing
 * whole files, a temporary folder that removes itself, a fork-and-exec launcher, deadline-bound
 * waits on /proc and waitpid, and a text form of a wait status. A pid from Start is meant to be
 * passed to WaitForEnd or KillAndReap, which reap the child. SettingsText builds the settings file
 * for a state, and StateFromText feeds bytes through settings::LoadSettings into a StateWindow, so
 * expected and read states can be compared with SettingsState's operator==. ToHex and FromHex turn
 * bytes into lowercase hex pairs and back.
 */
#include "bench/kill_close/ProgramRuns.h"

#include "settings/Settings.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace bench {
namespace {

namespace fs = std::filesystem;

// The check box's setting in `state`, const or not.
template <typename State> auto Box(State& state, settings::Check check) {
    // Each listed check maps to its field, and chkSound falls through to the sound field.
    // Returning a pointer lets a const and a non-const state share this code.
    switch (check) {
    case settings::Check::chkStart1:
        return &state.start1;
    case settings::Check::chkAfterimage:
        return &state.afterimage;
    case settings::Check::chkNoMiss:
        return &state.noMiss;
    case settings::Check::chkSound:
        break;
    }
    return &state.sound;
}

// The file's state as a window that starts from the design values sees it after LoadSettings.
class StateWindow : public settings::SettingsWindow {
public:
    // Starts from SettingsState's design values, so any setting the file leaves out keeps its
    // design value.
    SettingsState state;

    int Top() const override { return state.top; }
    int Left() const override { return state.left; }
    void SetTop(int top) override { state.top = top; }
    void SetLeft(int left) override { state.left = left; }
    // Any combo other than cmbMax reads and writes lookTime.
    std::string ComboText(settings::Combo combo) const override {
        return combo == settings::Combo::cmbMax ? state.max : state.lookTime;
    }
    void SetComboText(settings::Combo combo, const std::string& text) override {
        (combo == settings::Combo::cmbMax ? state.max : state.lookTime) = text;
    }
    bool Checked(settings::Check check) const override { return *Box(state, check); }
    void SetChecked(settings::Check check, bool checked) override { *Box(state, check) = checked; }
    // Progress calls are ignored, since nothing is shown.
    void SetProgressVisible(bool) override {}
    void SetProgressPosition(int) override {}
    void UpdateProgress() override {}
    // Only records that LoadSettings reported a file error; both message texts are dropped.
    void ShowFileError(const std::string&, const std::string&) override { fileError = true; }

    bool fileError = false;
};

// For example ("chkSound", true) gives "chkSound=1\r\n".
std::string CheckLine(const char* key, bool on) {
    return std::string(key) + (on ? "=1" : "=0") + "\r\n";
}

} // namespace

std::optional<std::string> FileBytes(const std::string& path) {
    struct stat info {};
    // stat rejects missing paths and anything that is not a regular file, such as a directory,
    // before opening, so these give nothing rather than an empty string.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream is checked after close, so a failure while flushing the last bytes also gives
    // false.
    return static_cast<bool>(out);
}

bool CopyExecutable(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
    if (error) {
        return false;
    }
    // Applies the source's permission bits to the target, which carries over the execute bits the
    // copy needs in order to be started.
    fs::permissions(to, fs::status(from).permissions(), error);
    return !error;
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
    // mkdtemp replaces the six X's in place with a unique name and creates the folder. On failure
    // path_ stays empty, IsReady is false and the destructor removes nothing.
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
    }
}

ScratchFolder::~ScratchFolder() {
    if (!path_.empty()) {
        std::error_code ignored;
        // Errors are ignored, so the destructor never throws.
        fs::remove_all(path_, ignored);
    }
}

pid_t Start(const Launch& launch) {
    // argv[0] is the program path, used both as the path given to execv and as the name the
    // program sees.
    std::vector<std::string> words{launch.program};
    words.insert(words.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    const pid_t pid = ::fork();
    // The parent gets the child's pid, or -1 when fork fails, and returns. Only the child, which
    // sees 0, goes on below.
    if (pid != 0) {
        return pid;
    }
    // The child: only async-signal-safe calls until exec.
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(launch.stdoutFd >= 0 ? launch.stdoutFd : null, STDOUT_FILENO);
    // An empty stderrPath means /dev/null. Otherwise the file is opened for appending, which keeps
    // earlier output, and /dev/null is used if it cannot be opened.
    const int err = launch.stderrPath.empty()
                        ? null
                        : ::open(launch.stderrPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    ::dup2(err >= 0 ? err : null, STDERR_FILENO);
    ::dup2(null, STDIN_FILENO);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Groups are cleared, then the group id is set, then the user id, because once setuid gives up
    // root the other two can no longer be changed. The same number serves as user and group id.
    // Exit 125 marks a failed switch and 127 a failed exec, which DescribeEnd shows as "exit 125"
    // or "exit 127".
    if (launch.runAs) {
        const uid_t id = *launch.runAs;
        if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0) {
            ::_exit(125);
        }
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

bool WaitUntilCatching(pid_t pid, int signalNumber, milliseconds deadline) {
    const auto until = Clock::now() + deadline;
    // Re-read every 5 ms. If the file cannot be opened, nothing is read and the wait goes on until
    // the deadline.
    const std::string statusPath = "/proc/" + std::to_string(pid) + "/status";
    while (Clock::now() < until) {
        std::ifstream status(statusPath);
        std::string line;
        while (std::getline(status, line)) {
            // A State line containing Z marks a zombie, a process that has ended but is not yet
            // reaped.
            if (line.rfind("State:", 0) == 0 && line.find('Z') != std::string::npos) {
                return false; // ended already
            }
            if (line.rfind("SigCgt:", 0) == 0) {
                // SigCgt is a hex mask with bit n-1 set when signal n has a handler. For SIGTERM
                // (15) the test looks at bit 14, value 0x4000. strtoull skips the tab after the
                // colon.
                const unsigned long long mask = std::strtoull(line.c_str() + 7, nullptr, 16);
                if ((mask >> (signalNumber - 1)) & 1U) {
                    return true;
                }
            }
        }
        std::this_thread::sleep_for(milliseconds(5));
    }
    return false;
}

std::optional<int> WaitForEnd(pid_t pid, milliseconds deadline) {
    const auto until = Clock::now() + deadline;
    for (;;) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs.
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            return status;
        }
        // EINTR is retried. Any other error, such as a pid that is not a child or was already
        // reaped, gives nothing, the same answer as a hang.
        if (ended < 0 && errno != EINTR) {
            return std::nullopt;
        }
        // The deadline is checked after a poll, so even a zero deadline looks once.
        if (Clock::now() >= until) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

void KillAndReap(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    // Blocks until the child is reaped, retrying whenever a signal interrupts the wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

std::string DescribeEnd(const std::optional<int>& status) {
    if (!status) {
        return "hung";
    }
    if (WIFEXITED(*status)) {
        return "exit " + std::to_string(WEXITSTATUS(*status));
    }
    if (WIFSIGNALED(*status)) {
        return "signal " + std::to_string(WTERMSIG(*status)) + " (" + ::strsignal(WTERMSIG(*status)) + ")";
    }
    return "status " + std::to_string(*status);
}

std::string SettingsText(const SettingsState& state) {
    std::string text;
    text += "This_Top=" + std::to_string(state.top) + "\r\n";
    text += "This_Left=" + std::to_string(state.left) + "\r\n";
    text += "cmbMax=" + state.max + "\r\n";
    text += "cmbLookTime=" + state.lookTime + "\r\n";
    text += CheckLine("chkStart1", state.start1);
    text += CheckLine("chkAfterimage", state.afterimage);
    text += CheckLine("chkNoMiss", state.noMiss);
    text += CheckLine("chkSound", state.sound);
    return text;
}

SettingsState StateFromText(const std::string& bytes) {
    ScratchFolder folder("orvantel-state");
    StateWindow window;
    // If the folder or the write fails, LoadSettings is not called and the design values come back
    // unchanged.
    if (folder.IsReady() && WriteFileBytes(folder.Path() + "/" + kSettingsName, bytes)) {
        settings::LoadSettings(window, folder.Path() + "/");
    }
    return window.state;
}

std::string ToHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        // Example: byte 0xA5 has high nibble 10, giving 'a', and low nibble 5, giving '5'.
        hex.push_back(digits[value >> 4]);
        hex.push_back(digits[value & 0xF]);
    }
    return hex;
}

std::string FromHex(const std::string& hex) {
    std::string bytes;
    // An odd last digit is ignored. Each pair is parsed in base 16, so "a5" gives the single byte
    // 0xA5.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

} // namespace bench

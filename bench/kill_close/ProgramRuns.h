#pragma once
// What the close-time reliability tools share: copies of a program in folders of their own, starting
// them on Qt's offscreen platform, waiting for them with a deadline, and the settings file's state as
// the program reads it.

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

inline constexpr const char* kSettingsName = "Tesravini.ini";

// The bytes of a file, or nothing when no regular file can be read there.
std::optional<std::string> FileBytes(const std::string& path);
bool WriteFileBytes(const std::string& path, const std::string& bytes);
// Copies an executable with its permissions.
bool CopyExecutable(const std::string& from, const std::string& to);

// A fresh folder under the temporary folder (TMPDIR), removed with everything in it at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool IsReady() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

struct Launch {
    std::string program;
    std::vector<std::string> arguments; // after the program's own name
    int stdoutFd = -1;                  // -1: /dev/null
    std::string stderrPath;             // "": /dev/null; appended to otherwise
    std::optional<uid_t> runAs;         // user and group to switch to before the program starts
};

// Starts the program with QT_QPA_PLATFORM=offscreen; -1 when the fork fails.
pid_t Start(const Launch& launch);

// True once `pid` catches `signalNumber`: from then on a termination signal asks the window to close.
bool WaitUntilCatching(pid_t pid, int signalNumber, milliseconds deadline);

// The wait status of `pid` once it has ended, or nothing when it is still running at the deadline.
std::optional<int> WaitForEnd(pid_t pid, milliseconds deadline);

// Kills a process that did not end in time and reaps it.
void KillAndReap(pid_t pid);

// "exit 0", "exit 3", "signal 9 (Killed)", "hung".
std::string DescribeEnd(const std::optional<int>& status);

// The eight settings as the window holds them, in the order of the file.
struct SettingsState {
    int top = 147;
    int left = 59;
    std::string max = "3";
    std::string lookTime = "0.5";
    bool start1 = true;
    bool afterimage = true;
    bool noMiss = true;
    bool sound = false;

    bool operator==(const SettingsState&) const = default;
};

// The file the program writes for `state`: eight "key=value" lines, each ended by CR LF.
std::string SettingsText(const SettingsState& state);

// What the program's settings reader makes of `bytes`, starting from the design values.
SettingsState StateFromText(const std::string& bytes);

std::string ToHex(const std::string& bytes);
std::string FromHex(const std::string& hex);

} // namespace bench

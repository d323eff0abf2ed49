// odd_settings_paths: the built program closed (SIGTERM, as a session end does) where its settings file
// cannot be written as usual: a full disk, no free inode, a read-only mount, a folder it may not write,
// and a settings path that is a folder, a FIFO, a dangling or looping symbolic link, or a link to a
// file elsewhere. Every case must end with exit code 0 within the deadline, leave an old file whole
// where one existed, and leave no hidden temporary file behind; where the obstacle can be removed, a
// second start must read the old file and write its settings.
//
// Usage: odd_settings_paths [program]     (default: the program of this build)
// The disk, inode and mount cases mount small tmpfs file systems and need root; without root they are
// skipped. The folder-permission cases run the program as the user nobody when started as root.
// Exit code 0 when every case that ran behaved.

#include "bench/kill_close/ProgramRuns.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using std::chrono::milliseconds;

constexpr milliseconds kDeadline{20000};
constexpr uid_t kNobody = 65534;

// An old file the program would rewrite: its settings in another form than the program writes them (no
// window position, no final CR LF), so that the rewrite shows.
const std::string kOldContent = "cmbMax=7\r\ncmbLookTime=1.5\r\nchkStart1=0\r\nchkSound=1";

std::string NewContent() {
    bench::SettingsState state;
    state.max = "7";
    state.lookTime = "1.5";
    state.start1 = false;
    state.sound = true;
    return bench::SettingsText(state);
}

// Unmounts what it mounted, last first, whatever happens to the case.
class Mounts {
public:
    ~Mounts() {
        for (auto point = points_.rbegin(); point != points_.rend(); ++point) {
            ::umount2(point->c_str(), MNT_DETACH);
        }
    }
    bool Tmpfs(const std::string& folder, const std::string& options) {
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            return false;
        }
        points_.push_back(folder);
        return true;
    }

private:
    std::vector<std::string> points_;
};

struct Folder {
    std::string path;
    std::string program;
    std::string settings;
    std::optional<uid_t> runAs;
    Mounts mounts;
};

struct RunResult {
    std::optional<int> status; // nothing: hung
    bool started = false;
    long long milliseconds = 0;
};

RunResult RunAndClose(const Folder& folder, const std::string& stderrPath) {
    RunResult result;
    const auto begin = Clock::now();
    bench::Launch launch{folder.program, {}, -1, stderrPath, folder.runAs};
    const pid_t pid = bench::Start(launch);
    if (pid < 0) {
        return result;
    }
    result.started = bench::WaitUntilCatching(pid, SIGTERM, kDeadline);
    if (result.started) {
        ::kill(pid, SIGTERM);
    }
    result.status = bench::WaitForEnd(pid, kDeadline);
    if (!result.status) {
        bench::KillAndReap(pid);
    }
    result.milliseconds = std::chrono::duration_cast<milliseconds>(Clock::now() - begin).count();
    return result;
}

bool EndedWithZero(const RunResult& run) {
    return run.started && run.status && WIFEXITED(*run.status) && WEXITSTATUS(*run.status) == 0;
}

long Temporaries(const std::string& folder) {
    long count = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        count += entry.path().filename().string().rfind(std::string(".") + bench::kSettingsName, 0) == 0;
    }
    return count;
}

std::string Describe(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return "nothing";
    }
    if (S_ISLNK(info.st_mode)) {
        char target[4096];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        target[length > 0 ? length : 0] = '\0';
        const bool resolves = ::stat(path.c_str(), &info) == 0;
        return std::string("a link to ") + target + (resolves ? "" : " (dangling)");
    }
    if (S_ISDIR(info.st_mode)) {
        std::error_code error;
        const auto entries = std::distance(fs::directory_iterator(path, error), fs::directory_iterator());
        return "a folder of " + std::to_string(entries) + " entries";
    }
    if (S_ISFIFO(info.st_mode)) {
        return "a FIFO";
    }
    const auto bytes = bench::FileBytes(path);
    if (!bytes) {
        return "an unreadable file";
    }
    if (*bytes == kOldContent) {
        return "the old file";
    }
    if (*bytes == NewContent()) {
        return "the new file";
    }
    return "a file of " + std::to_string(bytes->size()) + " other bytes";
}

// Fills the file system of `folder` to the last byte: a further write of one byte must fail.
bool FillDisk(const std::string& folder) {
    const std::string filler = folder + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const std::string chunk(65536, 'f');
    for (const std::size_t size : {std::size_t{65536}, std::size_t{4096}, std::size_t{1}}) {
        while (::write(fd, chunk.data(), size) > 0) {
        }
    }
    ::close(fd);
    const std::string probe = folder + "/probe";
    const int probeFd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const bool full = probeFd >= 0 && ::write(probeFd, "x", 1) < 0 && errno == ENOSPC;
    if (probeFd >= 0) {
        ::close(probeFd);
    }
    ::unlink(probe.c_str());
    return full;
}

// Uses up every free inode of the file system of `folder` with empty files.
bool UseAllInodes(const std::string& folder) {
    for (int index = 0; index < 100000; ++index) {
        const std::string name = folder + "/inode-" + std::to_string(index);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            return errno == ENOSPC;
        }
        ::close(fd);
    }
    return false;
}

struct Case {
    const char* name;
    enum class User { Self, Nobody } user; // Nobody: as root, the program runs as nobody
    bool needsRoot;
    // Makes the folder's obstacle; false when it cannot be made here.
    std::function<bool(Folder&)> prepare;
    // What must be found at the settings path after the close ("" when anything goes).
    std::string expected;
    // Removes the obstacle for a second start, which must then write the new file; null: no second start.
    std::function<bool(Folder&)> remove;
    // Another place that must hold the new file after the close; null: none.
    std::function<std::string(const Folder&)> alsoNew;
};

bool CopyProgram(Folder& folder, const std::string& program) {
    return bench::CopyExecutable(program, folder.program);
}

bool WriteOld(const Folder& folder) {
    return bench::WriteFileBytes(folder.settings, kOldContent);
}

std::uint64_t SizeOnDisk(const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? 0 : size;
}

std::vector<Case> Cases(const std::string& program) {
    auto copyAndOld = [program](Folder& folder) { return CopyProgram(folder, program) && WriteOld(folder); };
    // A tmpfs just large enough for the program and the old file.
    auto smallTmpfs = [program](Folder& folder, const std::string& extra) {
        const std::uint64_t kib = SizeOnDisk(program) / 1024 + 256;
        return folder.mounts.Tmpfs(folder.path, "mode=0755,size=" + std::to_string(kib) + "k" + extra);
    };
    auto elsewhere = [](const Folder& folder) { return folder.path + "/../elsewhere/real.ini"; };

    using User = Case::User;
    return {
        {"ordinary folder (for comparison)", User::Self, false, copyAndOld, "the new file", nullptr, nullptr},
        {"full disk (tmpfs without a free byte)", User::Self, true,
         [=](Folder& folder) {
             return smallTmpfs(folder, "") && copyAndOld(folder) && FillDisk(folder.path);
         },
         "the old file", [](Folder& folder) { return ::unlink((folder.path + "/filler").c_str()) == 0; },
         nullptr},
        {"full disk, no settings file yet", User::Self, true,
         [=](Folder& folder) {
             return smallTmpfs(folder, "") && CopyProgram(folder, program) && FillDisk(folder.path);
         },
         "nothing", nullptr, nullptr},
        {"no free inode (tmpfs)", User::Self, true,
         [=](Folder& folder) {
             return smallTmpfs(folder, ",nr_inodes=64") && copyAndOld(folder) && UseAllInodes(folder.path);
         },
         "the old file", [](Folder& folder) { return ::unlink((folder.path + "/inode-0").c_str()) == 0; },
         nullptr},
        {"read-only mount", User::Self, true,
         [=](Folder& folder) {
             return smallTmpfs(folder, "") && copyAndOld(folder) &&
                    ::mount(nullptr, folder.path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
         },
         "the old file",
         [](Folder& folder) {
             return ::mount(nullptr, folder.path.c_str(), nullptr, MS_REMOUNT, nullptr) == 0;
         },
         nullptr},
        {"program folder without write permission (0555)", User::Nobody, false,
         [=](Folder& folder) { return copyAndOld(folder) && ::chmod(folder.path.c_str(), 0555) == 0; },
         "the old file", [](Folder& folder) { return ::chmod(folder.path.c_str(), 0777) == 0; }, nullptr},
        {"read-only settings file (0444), writable folder", User::Nobody, false,
         [=](Folder& folder) {
             return copyAndOld(folder) && ::chmod(folder.settings.c_str(), 0444) == 0 &&
                    ::chmod(folder.path.c_str(), 0777) == 0;
         },
         "", nullptr, nullptr},
        {"settings path is a folder", User::Self, false,
         [=](Folder& folder) {
             return CopyProgram(folder, program) && ::mkdir(folder.settings.c_str(), 0755) == 0 &&
                    bench::WriteFileBytes(folder.settings + "/inside.txt", "kept");
         },
         "a folder of 1 entries", nullptr, nullptr},
        {"settings path is a FIFO", User::Self, false,
         [=](Folder& folder) {
             return CopyProgram(folder, program) && ::mkfifo(folder.settings.c_str(), 0644) == 0;
         },
         "a FIFO", nullptr, nullptr},
        {"settings path is a dangling link", User::Self, false,
         [=](Folder& folder) {
             return CopyProgram(folder, program) && ::symlink("gone/real.ini", folder.settings.c_str()) == 0;
         },
         "a link to gone/real.ini (dangling)", nullptr, nullptr},
        {"settings path is a link to itself", User::Self, false,
         [=](Folder& folder) {
             return CopyProgram(folder, program) &&
                    ::symlink(bench::kSettingsName, folder.settings.c_str()) == 0;
         },
         std::string("a link to ") + bench::kSettingsName + " (dangling)", nullptr, nullptr},
        {"settings path is a link to a file elsewhere", User::Self, false,
         [=](Folder& folder) {
             const std::string target = elsewhere(folder);
             return CopyProgram(folder, program) &&
                    ::mkdir((folder.path + "/../elsewhere").c_str(), 0755) == 0 &&
                    bench::WriteFileBytes(target, kOldContent) &&
                    ::symlink("../elsewhere/real.ini", folder.settings.c_str()) == 0;
         },
         "a link to ../elsewhere/real.ini", nullptr, elsewhere},
    };
}

} // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : ORVANTEL_PROGRAM;
    if (!bench::FileBytes(program)) {
        std::fprintf(stderr, "usage: %s [program]   (no program at %s)\n", argv[0], program.c_str());
        return 2;
    }
    const bool root = ::geteuid() == 0;
    bench::ScratchFolder scratch("orvantel-odd-paths");
    if (!scratch.IsReady() || ::chmod(scratch.Path().c_str(), 0755) != 0) {
        std::perror("scratch folder");
        return 2;
    }
    const std::string stderrPath = scratch.Path() + "/program-stderr.log";

    int failures = 0;
    int index = 0;
    std::printf("%-50s %-7s %-36s %-13s %s\n", "case", "close", "left at the path", "second start",
                "verdict");
    for (const Case& oddCase : Cases(program)) {
        const std::string caseRoot = scratch.Path() + "/case" + std::to_string(index++);
        ::mkdir(caseRoot.c_str(), 0755);
        Folder folder;
        folder.path = caseRoot + "/program";
        ::mkdir(folder.path.c_str(), 0755);
        folder.program = folder.path + "/orvantel";
        folder.settings = folder.path + "/" + bench::kSettingsName;
        if (root && oddCase.user == Case::User::Nobody) {
            folder.runAs = kNobody; // root would pass every permission check
        }
        if (oddCase.needsRoot && !root) {
            std::printf("%-50s skipped: needs root\n", oddCase.name);
            continue;
        }
        if (!oddCase.prepare(folder)) {
            std::printf("%-50s could not be set up: %s\n", oddCase.name, std::strerror(errno));
            ++failures;
            continue;
        }

        std::vector<std::string> problems;
        const RunResult first = RunAndClose(folder, stderrPath);
        const std::string left = Describe(folder.settings);
        if (!EndedWithZero(first)) {
            problems.push_back(first.started ? "ended with " + bench::DescribeEnd(first.status)
                                             : "never got ready");
        }
        if (!oddCase.expected.empty() && left != oddCase.expected) {
            problems.push_back("expected " + oddCase.expected);
        }
        if (oddCase.alsoNew && Describe(oddCase.alsoNew(folder)) != "the new file") {
            problems.push_back("the link's target holds " + Describe(oddCase.alsoNew(folder)));
        }
        if (const long temporaries = Temporaries(folder.path); temporaries > 0) {
            problems.push_back(std::to_string(temporaries) + " hidden temporary files left");
        }

        std::string second = "-";
        if (oddCase.remove) {
            if (!oddCase.remove(folder)) {
                problems.push_back("the obstacle could not be removed");
            } else {
                const RunResult again = RunAndClose(folder, stderrPath);
                second = Describe(folder.settings);
                if (!EndedWithZero(again)) {
                    problems.push_back("second start ended with " + bench::DescribeEnd(again.status));
                }
                if (second != "the new file") {
                    problems.push_back("second start left " + second);
                }
            }
        }
        const std::string close = bench::DescribeEnd(first.status) + (first.status ? "" : "!");
        std::string verdict = problems.empty() ? "ok" : "FAILED:";
        for (const std::string& problem : problems) {
            verdict += " " + problem + ";";
        }
        std::printf("%-50s %-7s %-36s %-13s %s (%lld ms)\n", oddCase.name, close.c_str(), left.c_str(),
                    second.c_str(), verdict.c_str(), first.milliseconds);
        failures += problems.empty() ? 0 : 1;
        ::chmod(folder.path.c_str(), 0755); // so that the scratch folder can be removed
    }
    std::printf("%d case(s) failed\n", failures);
    return failures == 0 ? 0 : 1;
}

// kill_close_soak: the program's close, killed at random moments, many times over. Afterwards the
// settings file must always hold either the whole old or the whole new content, and the next start of
// the program must read it.
//
// Usage: kill_close_soak [runs] [seed]     (defaults: 1000 runs, a random seed)
// Exit code 0 when no run left a partial or lost file, no start read something else than the file
// held, and no program crashed or hung.
//
// Each run starts a copy of this tool in a folder of its own, beside the settings file the previous
// run left. The copy is the program itself: it runs the program's own start-up (RunOrvantel, the real
// window TForm1 on the offscreen platform) and, once the window is shown, reports the settings it
// loaded, changes them through the window's controls as the player would (the combo boxes' texts, the
// check boxes' clicks, the window moved) and reports what the close must save. The tool then asks the
// program to close with SIGTERM, as a session end does, and sends SIGKILL at a random moment of that
// close: half of the kills fall anywhere between the SIGTERM and the program's typical end, half into
// the settings write itself: counted from the moment inotify reports the write's hidden file, over the
// typical length of a write measured beforehand.
// Starting the program with a changed file on disk would not do: the program writes what its window
// holds, so its settings have to change inside the running program.

#include "app/Startup.h"
#include "bench/kill_close/ProgramRuns.h"
#include "window/ShiftJis.h"
#include "window/Unit1.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <random>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::SettingsState;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr const char* kProgramMode = "--program";
constexpr milliseconds kStartDeadline{30000};
constexpr milliseconds kCloseDeadline{20000};
constexpr int kCalibrationRuns = 12;

// ---- The program side: a copy of this tool started with kProgramMode

struct Change {
    bool wanted = false;
    SettingsState state;
};

Change& RequestedChange() {
    static Change change;
    return change;
}

SettingsState WindowState(const TForm1& form) {
    SettingsState state;
    state.top = form.Top();
    state.left = form.Left();
    state.max = form.ComboText(settings::Combo::cmbMax);
    state.lookTime = form.ComboText(settings::Combo::cmbLookTime);
    state.start1 = form.Checked(settings::Check::chkStart1);
    state.afterimage = form.Checked(settings::Check::chkAfterimage);
    state.noMiss = form.Checked(settings::Check::chkNoMiss);
    state.sound = form.Checked(settings::Check::chkSound);
    return state;
}

void Report(const char* tag, const SettingsState& state) {
    const std::string line = std::string(tag) + " " + bench::ToHex(bench::SettingsText(state)) + "\n";
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t count = ::write(STDOUT_FILENO, line.data() + written, line.size() - written);
        if (count <= 0 && errno != EINTR) {
            return;
        }
        written += count > 0 ? static_cast<std::size_t>(count) : 0;
    }
}

void ClickTo(QCheckBox* box, bool on) {
    if (box->isChecked() != on) {
        box->click();
    }
}

void ChangeSettingsOnceShown() {
    if (Form1 == nullptr || !Form1->isVisible()) {
        QTimer::singleShot(5, &ChangeSettingsOnceShown);
        return;
    }
    Report("loaded", WindowState(*Form1));
    const SettingsState& wanted = RequestedChange().state;
    Form1->move(wanted.left, wanted.top);
    Form1->cmbMax->setEditText(window::FromShiftJis(wanted.max));
    Form1->cmbLookTime->setEditText(window::FromShiftJis(wanted.lookTime));
    ClickTo(Form1->chkStart1, wanted.start1);
    ClickTo(Form1->chkAfterimage, wanted.afterimage);
    ClickTo(Form1->chkNoMiss, wanted.noMiss);
    ClickTo(Form1->chkSound, wanted.sound);
    Report("changed", WindowState(*Form1));
}

// Runs inside the application object's constructor; the first timer tick comes once the event loop
// runs, that is, after the window has been shown.
void ChangeSettingsInTheRunningProgram() {
    if (RequestedChange().wanted) {
        QTimer::singleShot(0, &ChangeSettingsOnceShown);
    }
}

int RunAsProgram(int argc, char** argv) {
    if (argc != 10) {
        return 2;
    }
    Change& change = RequestedChange();
    change.wanted = true;
    change.state.top = std::atoi(argv[2]);
    change.state.left = std::atoi(argv[3]);
    change.state.max = bench::FromHex(argv[4]);
    change.state.lookTime = bench::FromHex(argv[5]);
    change.state.start1 = argv[6][0] == '1';
    change.state.afterimage = argv[7][0] == '1';
    change.state.noMiss = argv[8][0] == '1';
    change.state.sound = argv[9][0] == '1';
    return app::RunOrvantel(argv[0]);
}

// ---- The killing side

// Combo box texts in code page 932 bytes: the lists' own, and the odd ones a player can type.
const std::vector<std::string> kMaxTexts = {"2",        "3",
                                            "5",        "9",
                                            "12",       "20",
                                            "25",       "0",
                                            "-5",       "",
                                            "abc",      "1e40",
                                            "\x82\x52", "\x82\xa0\x82\xa2",
                                            "7 ",       std::string(500, '8')};
const std::vector<std::string> kLookTimeTexts = {"0.1",  "0.5", "0.7",  "1.0", "3.0",
                                                 "0.05", "nan", "1e40", "",    "\x82\x51.0"};

SettingsState RandomState(std::mt19937& random) {
    std::uniform_int_distribution<int> position(0, 200);
    std::uniform_int_distribution<std::size_t> maxText(0, kMaxTexts.size() - 1);
    std::uniform_int_distribution<std::size_t> lookText(0, kLookTimeTexts.size() - 1);
    std::bernoulli_distribution on(0.5);
    SettingsState state;
    state.top = position(random);
    state.left = position(random);
    state.max = kMaxTexts[maxText(random)];
    state.lookTime = kLookTimeTexts[lookText(random)];
    state.start1 = on(random);
    state.afterimage = on(random);
    state.noMiss = on(random);
    state.sound = on(random);
    return state;
}

std::vector<std::string> ProgramArguments(const SettingsState& state) {
    auto bit = [](bool on) { return std::string(on ? "1" : "0"); };
    return {kProgramMode,
            std::to_string(state.top),
            std::to_string(state.left),
            bench::ToHex(state.max),
            bench::ToHex(state.lookTime),
            bit(state.start1),
            bit(state.afterimage),
            bit(state.noMiss),
            bit(state.sound)};
}

// Reads one "tag hex" line from the program within the deadline.
std::optional<std::pair<std::string, std::string>> ReadReport(int fd, std::string& pending,
                                                              Clock::time_point until) {
    for (;;) {
        const std::size_t end = pending.find('\n');
        if (end != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            const std::size_t blank = line.find(' ');
            if (blank == std::string::npos) {
                return std::nullopt;
            }
            return std::make_pair(line.substr(0, blank), bench::FromHex(line.substr(blank + 1)));
        }
        const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
        if (left <= 0) {
            return std::nullopt;
        }
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(left)) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) {
            return std::nullopt; // the program ended
        }
        if (count > 0) {
            pending.append(buffer, static_cast<std::size_t>(count));
        }
    }
}

void SleepUntil(Clock::time_point moment) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
    timespec until{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// What inotify saw of one close: the hidden temporary file created, and the settings file renamed in.
struct WriteEvents {
    std::optional<Clock::time_point> created;
    std::optional<Clock::time_point> renamed;
};

bool IsTemporaryName(const std::string& name) {
    return name.rfind(std::string(".") + bench::kSettingsName + ".", 0) == 0;
}

void DrainEvents(int inotifyFd, WriteEvents& events) {
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t count = ::read(inotifyFd, buffer, sizeof buffer);
        if (count <= 0) {
            return;
        }
        const auto now = Clock::now();
        for (ssize_t offset = 0; offset < count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            const std::string name = event->len > 0 ? std::string(event->name) : std::string();
            if ((event->mask & IN_CREATE) && IsTemporaryName(name) && !events.created) {
                events.created = now;
            }
            if ((event->mask & IN_MOVED_TO) && name == bench::kSettingsName && !events.renamed) {
                events.renamed = now;
            }
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

long RemoveTemporaries(const std::string& folder) {
    long count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (IsTemporaryName(entry.path().filename().string())) {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
            ++count;
        }
    }
    return count;
}

struct KillMoment {
    bool fromWriteStart = false; // counted from the hidden file's creation, not from the SIGTERM
    microseconds delay{0};
};

struct Tally {
    long runs = 0;
    long old = 0;
    long updated = 0;
    long partial = 0;
    long lost = 0;
    long badStart = 0;      // a start whose loaded settings differ from the file it found
    long crashedOrHung = 0; // ended by anything but exit 0 or our SIGKILL, or never ended
    long inconsistent = 0;  // the file does not match what inotify saw of the write
    long killedBeforeWrite = 0;
    long killedDuringWrite = 0;
    long killedAfterRename = 0;
    long closedBeforeKill = 0;
    long temporariesLeft = 0;
};

class Soak {
public:
    Soak(std::string folder, std::string program, std::mt19937& random)
        : folder_(std::move(folder))
        , program_(std::move(program))
        , settingsPath_(folder_ + "/" + bench::kSettingsName)
        , stderrPath_(folder_ + "/program-stderr.log")
        , random_(random) {
        inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (inotify_ >= 0) {
            ::inotify_add_watch(inotify_, folder_.c_str(), IN_CREATE | IN_MOVED_TO);
        }
    }
    ~Soak() {
        if (inotify_ >= 0) {
            ::close(inotify_);
        }
    }
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    bool IsReady() const { return inotify_ >= 0; }
    const std::string& StderrPath() const { return stderrPath_; }

    // Closes without a kill; gives the moments of the write and of the end after the SIGTERM.
    struct Timing {
        microseconds created{0};
        microseconds renamed{0};
        microseconds ended{0};
    };
    std::optional<Timing> TimeOneClose(std::string& problem) {
        Running run;
        if (!StartChanged(run, problem)) {
            return std::nullopt;
        }
        WriteEvents events;
        DrainEvents(inotify_, events);
        events = {};
        const auto closeStart = Clock::now();
        ::kill(run.pid, SIGTERM);
        std::optional<int> status;
        while (!status && Clock::now() - closeStart < kCloseDeadline) {
            pollfd readable{inotify_, POLLIN, 0};
            ::poll(&readable, 1, 1);
            DrainEvents(inotify_, events);
            status = bench::WaitForEnd(run.pid, milliseconds(0));
        }
        const auto ended = Clock::now();
        ::close(run.output);
        if (!status) {
            bench::KillAndReap(run.pid);
        }
        const auto found = bench::FileBytes(settingsPath_);
        if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0 || !events.created ||
            !events.renamed || found != run.changed) {
            problem = "an unkilled close ended with " + bench::DescribeEnd(status) +
                      (found == run.changed ? "" : " and did not leave the changed settings");
            return std::nullopt;
        }
        auto since = [&](Clock::time_point moment) {
            return std::chrono::duration_cast<microseconds>(moment - closeStart);
        };
        return Timing{since(*events.created), since(*events.renamed), since(ended)};
    }

    // One start, change and close, with a SIGKILL `delay` after the SIGTERM, or after the hidden file
    // of the write appeared.
    bool KillOneClose(const KillMoment& moment, Tally& tally, std::string& problem) {
        Running run;
        ++tally.runs;
        if (!StartChanged(run, problem)) {
            ++tally.badStart;
            return false;
        }
        WriteEvents events;
        DrainEvents(inotify_, events);
        events = {};
        auto countFrom = Clock::now();
        ::kill(run.pid, SIGTERM);
        if (moment.fromWriteStart) {
            while (!events.created && Clock::now() - countFrom < kCloseDeadline) {
                pollfd readable{inotify_, POLLIN, 0};
                ::poll(&readable, 1, 100);
                DrainEvents(inotify_, events);
            }
            countFrom = events.created.value_or(Clock::now());
        }
        SleepUntil(countFrom + moment.delay);
        ::kill(run.pid, SIGKILL); // a no-op on a program that has ended and awaits its reaping
        const std::optional<int> status = bench::WaitForEnd(run.pid, kCloseDeadline);
        ::close(run.output);
        if (!status) {
            bench::KillAndReap(run.pid);
        }
        DrainEvents(inotify_, events);
        tally.temporariesLeft += RemoveTemporaries(folder_);

        const bool closed = status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
        const bool killed = status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL;
        if (!closed && !killed) {
            ++tally.crashedOrHung;
            problem = "the program ended with " + bench::DescribeEnd(status);
        }
        const auto found = bench::FileBytes(settingsPath_);
        bool expectNew = false;
        if (closed) {
            ++tally.closedBeforeKill;
            expectNew = true;
        } else if (events.renamed) {
            ++tally.killedAfterRename;
            expectNew = true;
        } else if (events.created) {
            ++tally.killedDuringWrite;
        } else {
            ++tally.killedBeforeWrite;
        }
        if (!found) {
            ++tally.lost;
            problem = "no settings file after the kill";
            return false;
        }
        if (*found == run.old) {
            ++tally.old;
        } else if (*found == run.changed) {
            ++tally.updated;
        } else {
            ++tally.partial;
            problem = "a partial settings file of " + std::to_string(found->size()) + " bytes";
            return false;
        }
        if ((*found == run.changed) != expectNew && run.changed != run.old) {
            ++tally.inconsistent;
        }
        return problem.empty();
    }

    // A last start, closed normally, that must load exactly what the last kill left.
    bool FinalStartReads(std::string& problem) {
        Running run;
        if (!StartChanged(run, problem)) {
            return false;
        }
        ::kill(run.pid, SIGTERM);
        const std::optional<int> status = bench::WaitForEnd(run.pid, kCloseDeadline);
        ::close(run.output);
        if (!status) {
            bench::KillAndReap(run.pid);
        }
        return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
    }

private:
    struct Running {
        pid_t pid = -1;
        int output = -1;
        std::string old;     // the file before the start
        std::string changed; // what the close must write
    };

    // Starts the program with the file as it is, checks that it loaded it, and has it change to a new
    // random state.
    bool StartChanged(Running& run, std::string& problem) {
        run.old = bench::FileBytes(settingsPath_).value_or(std::string());
        const SettingsState before = bench::StateFromText(run.old);
        SettingsState next = RandomState(random_);
        while (next == before) {
            next = RandomState(random_);
        }
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
            problem = "no pipe";
            return false;
        }
        bench::Launch launch{program_, ProgramArguments(next), pipeEnds[1], stderrPath_, std::nullopt};
        run.pid = bench::Start(launch);
        ::close(pipeEnds[1]);
        run.output = pipeEnds[0];
        if (run.pid < 0) {
            ::close(run.output);
            problem = "fork failed";
            return false;
        }
        std::string pending;
        const auto until = Clock::now() + kStartDeadline;
        const auto loaded = ReadReport(run.output, pending, until);
        const auto changed = loaded ? ReadReport(run.output, pending, until) : std::nullopt;
        if (!loaded || !changed || loaded->first != "loaded" || changed->first != "changed") {
            problem = "the program did not start and report its settings";
            bench::KillAndReap(run.pid);
            ::close(run.output);
            return false;
        }
        if (loaded->second != bench::SettingsText(before)) {
            problem = "the start loaded other settings than the file held";
            bench::KillAndReap(run.pid);
            ::close(run.output);
            return false;
        }
        run.changed = changed->second;
        return true;
    }

    std::string folder_;
    std::string program_;
    std::string settingsPath_;
    std::string stderrPath_;
    std::mt19937& random_;
    int inotify_ = -1;
};

template <typename Duration> Duration Median(std::vector<Duration> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

long long Us(microseconds value) {
    return static_cast<long long>(value.count());
}

int RunSoak(long runs, unsigned seed) {
    bench::ScratchFolder folder("orvantel-kill-close");
    if (!folder.IsReady()) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::string program = folder.Path() + "/orvantel";
    if (!bench::CopyExecutable("/proc/self/exe", program)) {
        std::fprintf(stderr, "cannot copy the program into %s\n", folder.Path().c_str());
        return 2;
    }
    bench::WriteFileBytes(folder.Path() + "/" + bench::kSettingsName, bench::SettingsText(SettingsState{}));

    std::mt19937 random(seed);
    Soak soak(folder.Path(), program, random);
    if (!soak.IsReady()) {
        std::perror("inotify");
        return 2;
    }

    std::vector<microseconds> created;
    std::vector<microseconds> renamed;
    std::vector<microseconds> ended;
    const auto calibrationStart = Clock::now();
    for (int run = 0; run < kCalibrationRuns; ++run) {
        std::string problem;
        const auto timing = soak.TimeOneClose(problem);
        if (!timing) {
            std::fprintf(stderr, "calibration run %d: %s (program messages: %s)\n", run, problem.c_str(),
                         soak.StderrPath().c_str());
            return 2;
        }
        created.push_back(timing->created);
        renamed.push_back(timing->renamed);
        ended.push_back(timing->ended);
    }
    const auto startAndClose = (Clock::now() - calibrationStart) / kCalibrationRuns;
    const microseconds createdAt = Median(created);
    const microseconds renamedAt = Median(renamed);
    const microseconds endedAt = Median(ended);
    std::vector<microseconds> writing;
    for (std::size_t run = 0; run < created.size(); ++run) {
        writing.push_back(renamed[run] - created[run]);
    }
    const microseconds writeTime = Median(writing);
    const microseconds writeSpan = writeTime + writeTime / 2;

    std::uniform_int_distribution<long long> anywhere(0, Us(endedAt + endedAt / 10));
    std::uniform_int_distribution<long long> inTheWrite(0, Us(writeSpan));
    std::bernoulli_distribution aimAtTheWrite(0.5);

    Tally tally;
    std::vector<std::string> problems;
    const auto soakStart = Clock::now();
    for (long run = 0; run < runs; ++run) {
        KillMoment moment;
        moment.fromWriteStart = aimAtTheWrite(random);
        moment.delay = microseconds(moment.fromWriteStart ? inTheWrite(random) : anywhere(random));
        std::string problem;
        if (!soak.KillOneClose(moment, tally, problem) && problems.size() < 10) {
            problems.push_back("run " + std::to_string(run) + ", kill " + std::to_string(Us(moment.delay)) +
                               " us after the " + (moment.fromWriteStart ? "write began" : "SIGTERM") + ": " +
                               problem);
        }
        if ((run + 1) % 100 == 0) {
            std::fprintf(stderr, "%ld/%ld runs\n", run + 1, runs);
        }
    }
    const double soakSeconds = std::chrono::duration<double>(Clock::now() - soakStart).count();
    std::string finalProblem;
    const bool finalStartReads = soak.FinalStartReads(finalProblem);

    std::printf("Program: this tool's own copy running the program's start-up and window (offscreen)\n");
    std::printf("Seed %u; %ld runs in %.1f s (%.0f ms a run; a start, change and close took %lld ms)\n", seed,
                runs, soakSeconds, 1000.0 * soakSeconds / static_cast<double>(std::max(runs, 1L)),
                static_cast<long long>(std::chrono::duration_cast<milliseconds>(startAndClose).count()));
    std::printf("Typical close after SIGTERM: hidden file created at %lld us, renamed over the settings at "
                "%lld us, program ended at %lld us\n",
                Us(createdAt), Us(renamedAt), Us(endedAt));
    std::printf("Kills: half at 0 .. %lld us after the SIGTERM, half at 0 .. %lld us after the hidden file "
                "appeared (a typical write, its file sync included, takes %lld us)\n",
                Us(endedAt + endedAt / 10), Us(writeSpan), Us(writeTime));
    std::printf("%8s %8s %8s %8s %8s %10s %12s %12s\n", "runs", "old", "new", "partial", "lost", "bad start",
                "crash/hang", "inconsistent");
    std::printf("%8ld %8ld %8ld %8ld %8ld %10ld %12ld %12ld\n", tally.runs, tally.old, tally.updated,
                tally.partial, tally.lost, tally.badStart, tally.crashedOrHung, tally.inconsistent);
    std::printf("Where the kills landed: before the write %ld, during the write %ld, after the rename %ld; "
                "closed before the kill %ld\n",
                tally.killedBeforeWrite, tally.killedDuringWrite, tally.killedAfterRename,
                tally.closedBeforeKill);
    std::printf("Hidden temporary files left by killed writes (removed after counting): %ld\n",
                tally.temporariesLeft);
    std::printf("Final start read the last file: %s\n",
                finalStartReads ? "yes" : ("NO: " + finalProblem).c_str());
    for (const std::string& problem : problems) {
        std::printf("  %s\n", problem.c_str());
    }
    const bool sound = tally.partial == 0 && tally.lost == 0 && tally.badStart == 0 &&
                       tally.crashedOrHung == 0 && tally.inconsistent == 0 && finalStartReads;
    return sound ? 0 : 1;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(ChangeSettingsInTheRunningProgram)

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kProgramMode) == 0) {
        return RunAsProgram(argc, argv);
    }
    const long runs = argc > 1 ? std::atol(argv[1]) : 1000;
    const unsigned seed =
        argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
    if (runs < 1) {
        std::fprintf(stderr, "usage: %s [runs] [seed]\n", argv[0]);
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    return RunSoak(runs, seed);
}

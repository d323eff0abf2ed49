// startup_bench: how fast the program opens, how much memory it holds and how quiet it is while
// nobody plays, against a bare Qt window as the floor.
// - First frame: from just before the process is created to the first finished frame of its window
//   (painted, flushed, taken by the display server), median of N runs after one warm-up run.
// - Peak RSS (VmHWM) and the CPU time and wake-ups (context switches) in 10 idle seconds before the
//   first Start, from 1 s after the start on, of the real program.
// Every program runs from a copy in a temporary folder: the settings file lands there.
//
// Usage: startup_bench [--runs N] [--idle-seconds S]   (N = 10, S = 10 by default)
// Needs a display (Xvfb).

#include "bench/startup/ChildProcess.h"
#include "bench/window_probe/Figures.h"
#include "bench/window_probe/Monotonic.h"
#include "bench/window_probe/Table.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kGoalFirstFrameMs = 60;
constexpr double kGoalPeakRssMb = 45;
constexpr double kGoalIdleCpuMs = 10;

struct Options {
    int runs = 10;
    int idleSeconds = 10;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int index = 1; index + 1 < argc; ++index) {
        if (std::strcmp(argv[index], "--runs") == 0) {
            options.runs = std::max(1, std::atoi(argv[++index]));
        } else if (std::strcmp(argv[index], "--idle-seconds") == 0) {
            options.idleSeconds = std::max(1, std::atoi(argv[++index]));
        }
    }
    return options;
}

// A copy of `program` named `name` in a folder of its own under `root`.
std::string CopyInto(const fs::path& root, const std::string& folder, const std::string& program,
                     const std::string& name) {
    const fs::path target = root / folder / name;
    fs::create_directories(target.parent_path());
    fs::copy_file(program, target, fs::copy_options::overwrite_existing);
    return target.string();
}

// Milliseconds from the process's creation to its first finished frame; negative if none came.
double FirstFrameMs(const std::string& program) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return -1;
    }
    ::fcntl(ends[1], F_SETFD, 0); // the writing end goes to the child
    bench::ChildProcess child(program, {"ORVANTEL_BENCH_FIRST_FRAME_FD=" + std::to_string(ends[1])});
    ::close(ends[1]);
    pollfd ready{ends[0], POLLIN, 0};
    double ms = -1;
    if (child.Started() && ::poll(&ready, 1, 10'000) == 1) {
        char text[64] = {};
        if (::read(ends[0], text, sizeof text - 1) > 0) {
            ms = bench::NsToMs(std::atoll(text) - child.StartedNs());
        }
    }
    ::close(ends[0]);
    return ms;
}

struct Quiet {
    double cpuMs = 0;
    long wakeUps = 0;
    double peakRssMb = 0;
    int threads = 0;
};

Quiet MeasureIdle(const std::string& program, int idleSeconds) {
    bench::ChildProcess child(program, {});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::int64_t cpuBefore = child.CpuNs();
    const long switchesBefore = child.ContextSwitches();
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    Quiet quiet;
    quiet.cpuMs = bench::NsToMs(child.CpuNs() - cpuBefore);
    quiet.wakeUps = child.ContextSwitches() - switchesBefore;
    quiet.peakRssMb = static_cast<double>(child.PeakResidentKb()) / 1024.0;
    quiet.threads = child.Threads();
    return quiet;
}

std::string Ratio(double value, double floor) {
    return floor > 0 ? bench::Fixed(value / floor, 2) + "x" : "-";
}

} // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    char pattern[] = "/tmp/orvantel-startup-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = pattern;
    const std::string probed = CopyInto(root, "probed", ORVANTEL_FIRST_FRAME_PATH, "orvantel");
    const std::string bare = CopyInto(root, "bare", BARE_WINDOW_PATH, "bare_window");
    const std::string program = CopyInto(root, "program", ORVANTEL_PROGRAM_PATH, "orvantel");

    std::fprintf(stderr, "first frames: %d runs each after a warm-up\n", options.runs);
    std::vector<double> programFrames;
    std::vector<double> bareFrames;
    for (int run = 0; run <= options.runs; ++run) {
        // The two take turns, so a drift in the machine's load touches both alike.
        const double programMs = FirstFrameMs(probed);
        const double bareMs = FirstFrameMs(bare);
        if (programMs < 0 || bareMs < 0) {
            std::fprintf(stderr, "a run showed no frame\n");
            continue;
        }
        if (run > 0) {
            programFrames.push_back(programMs);
            bareFrames.push_back(bareMs);
        }
    }
    std::fprintf(stderr, "idle: %d s each\n", options.idleSeconds);
    const Quiet programQuiet = MeasureIdle(program, options.idleSeconds);
    const Quiet bareQuiet = MeasureIdle(bare, options.idleSeconds);
    fs::remove_all(root);

    using bench::Fixed;
    const double programMedian = bench::Median(programFrames);
    const double bareMedian = bench::Median(bareFrames);
    std::printf("Start-up: process creation to first finished frame (median of %d runs after a warm-up), "
                "peak RSS, and CPU time and wake-ups in %d idle s before the first Start\n\n",
                static_cast<int>(programFrames.size()), options.idleSeconds);
    bench::Table table({"program", "first frame median", "min", "max", "peak RSS MB", "idle CPU ms",
                        "idle wake-ups", "threads"});
    auto minMax = [](const std::vector<double>& values) {
        const auto summary = bench::SummarizeErrors(values);
        return std::pair{Fixed(summary.lowest, 1), Fixed(summary.highest, 1)};
    };
    const auto [programMin, programMax] = minMax(programFrames);
    const auto [bareMin, bareMax] = minMax(bareFrames);
    table.AddRow({"orvantel", Fixed(programMedian, 1), programMin, programMax,
                  Fixed(programQuiet.peakRssMb, 1), Fixed(programQuiet.cpuMs, 2),
                  std::to_string(programQuiet.wakeUps), std::to_string(programQuiet.threads)});
    table.AddRow({"bare Qt window", Fixed(bareMedian, 1), bareMin, bareMax, Fixed(bareQuiet.peakRssMb, 1),
                  Fixed(bareQuiet.cpuMs, 2), std::to_string(bareQuiet.wakeUps),
                  std::to_string(bareQuiet.threads)});
    table.AddRow({"ratio", Ratio(programMedian, bareMedian), "", "",
                  Ratio(programQuiet.peakRssMb, bareQuiet.peakRssMb),
                  Ratio(programQuiet.cpuMs, bareQuiet.cpuMs), "", ""});
    table.AddRow({"goal", "<= " + Fixed(kGoalFirstFrameMs, 0), "", "", "<= " + Fixed(kGoalPeakRssMb, 0),
                  "<= " + Fixed(kGoalIdleCpuMs, 0), "", ""});
    auto verdict = [](bool met) { return std::string(met ? "met" : "MISSED"); };
    table.AddRow({"orvantel", verdict(programMedian <= kGoalFirstFrameMs), "", "",
                  verdict(programQuiet.peakRssMb <= kGoalPeakRssMb),
                  verdict(programQuiet.cpuMs <= kGoalIdleCpuMs), "", ""});
    std::printf("%s", table.Render().c_str());
    return 0;
}

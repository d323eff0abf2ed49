// trial_clocks_bench: the game's two long clocks on the real window. The countdown: from Start to the
// finished frame with the numbers (nominal 11 x 200 ms). The time limit: from that frame to the
// finished frame with the time-out text, when the limit clock was off before the deal (nominal 26 s).
// Nobody answers, so every trial runs out its limit and the time-out starts the next one.
//
// Usage: trial_clocks_bench [--trials N] [--processes P]
//   N trials in all (20 by default), played by P windows at once (4 by default), each in a process
//   of its own. The windows start a quarter of a trial apart, so their ticks never meet: 20 trials
//   take about 2.7 minutes instead of 9.4 played one after the other (--processes 1).
// Needs a display (Xvfb) or QT_QPA_PLATFORM=offscreen.

#include "app/Startup.h"
#include "bench/trial_clocks/TrialClockRunner.h"
#include "bench/window_probe/Figures.h"
#include "bench/window_probe/Monotonic.h"
#include "bench/window_probe/Table.h"
#include "window/Unit1.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QProcess>
#include <QTest>

namespace {

constexpr int kCountdownMs = 2200;
constexpr int kLimitMs = 26000;
constexpr int kTrialMs = kCountdownMs + kLimitMs;

struct Options {
    int trials = 20;
    int processes = 4;
    bool worker = false;
    int workerTrials = 0;
    int workerDelayMs = 0;
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int index = 1; index < argc; ++index) {
        const bool hasValue = index + 1 < argc;
        if (std::strcmp(argv[index], "--trials") == 0 && hasValue) {
            options.trials = std::max(1, std::atoi(argv[++index]));
        } else if (std::strcmp(argv[index], "--processes") == 0 && hasValue) {
            options.processes = std::max(1, std::atoi(argv[++index]));
        } else if (std::strcmp(argv[index], "--worker") == 0 && index + 2 < argc) {
            options.worker = true;
            options.workerTrials = std::atoi(argv[++index]);
            options.workerDelayMs = std::atoi(argv[++index]);
        }
    }
    return options;
}

// One window: waits its turn, plays its trials and prints "countdown NS" and "limit NS" lines.
int RunWorker(char* programName, int trials, int delayMs) {
    app::UseDevicePixels();
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    QApplication application(qtArgc, qtArgv);
    app::DescribeApplication(application);

    TForm1 form;
    form.chkSound->setChecked(false); // the time-out's tones would hold the thread for 0.8 s
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window was never exposed\n");
        return 1;
    }
    QTest::qWait(300 + delayMs);
    bench::TrialClockRunner runner(form, [](const char* what, std::int64_t ns) {
        std::printf("%s %lld\n", what, static_cast<long long>(ns));
        std::fflush(stdout);
    });
    return runner.Play(trials) ? 0 : 1;
}

struct Samples {
    std::vector<double> countdownErrorMs;
    std::vector<double> limitErrorMs;
};

void ParseWorkerOutput(const QByteArray& output, Samples& samples) {
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() != 2) {
            continue;
        }
        const double ms = bench::NsToMs(fields[1].toLongLong());
        if (fields[0] == "countdown") {
            samples.countdownErrorMs.push_back(ms - kCountdownMs);
        } else if (fields[0] == "limit") {
            samples.limitErrorMs.push_back(ms - kLimitMs);
        }
    }
}

Samples RunWorkers(const Options& options, const QString& program) {
    const int processes = std::min(options.processes, options.trials);
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int index = 0; index < processes; ++index) {
        // Trials shared out as evenly as they go; the starts spread over one trial's length.
        const int trials = options.trials / processes + (index < options.trials % processes ? 1 : 0);
        const int delayMs = index * kTrialMs / processes;
        auto worker = std::make_unique<QProcess>();
        worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker->start(program,
                      {QStringLiteral("--worker"), QString::number(trials), QString::number(delayMs)});
        workers.push_back(std::move(worker));
    }
    Samples samples;
    for (auto& worker : workers) {
        worker->waitForFinished(-1);
        if (worker->exitStatus() != QProcess::NormalExit || worker->exitCode() != 0) {
            std::fprintf(stderr, "a window's trials did not all complete\n");
        }
        ParseWorkerOutput(worker->readAllStandardOutput(), samples);
    }
    return samples;
}

void PrintSummary(bench::Table& table, const char* clock, int nominalMs, const std::vector<double>& errors) {
    using bench::Fixed;
    const auto summary = bench::SummarizeErrors(errors);
    table.AddRow({clock, std::to_string(nominalMs), std::to_string(summary.count),
                  Fixed(summary.mean, 3, true), Fixed(summary.sd, 3), Fixed(summary.worst, 3),
                  Fixed(summary.lowest, 3, true), Fixed(summary.highest, 3, true)});
}

} // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    if (options.worker) {
        return RunWorker(argv[0], options.workerTrials, options.workerDelayMs);
    }
    QCoreApplication application(argc, argv);
    const int processes = std::min(options.processes, options.trials);
    std::fprintf(stderr, "playing %d trials in %d windows at once, about %d s\n", options.trials, processes,
                 (options.trials + processes - 1) / processes * kTrialMs / 1000 + kTrialMs / 1000);
    const Samples samples = RunWorkers(options, QCoreApplication::applicationFilePath());

    std::printf("Countdown and time limit, finished frame to finished frame (%d trials, %d windows at once "
                "in processes of their own, started a %s of a trial apart)\n",
                options.trials, processes,
                processes == 1 ? "whole" : ("1/" + std::to_string(processes)).c_str());
    std::printf("Errors in ms against the nominal time\n\n");
    bench::Table table({"clock", "nominal", "trials", "mean err", "sd", "worst", "min", "max"});
    PrintSummary(table, "Start -> numbers", kCountdownMs, samples.countdownErrorMs);
    PrintSummary(table, "deal -> time-out", kLimitMs, samples.limitErrorMs);
    std::printf("%s", table.Render().c_str());
    return 0;
}

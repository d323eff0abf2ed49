// display_timing_bench: plays trials on the real window and times, with the monotonic clock, how long
// the numbers stay on screen: from the finished frame that shows them to the finished frame that hides
// them, against the display time's interval. Four runs in one: the game's own deadline timers on an
// idle machine and with one core kept busy by a load process, then, for comparison, the timers
// switched to Qt's precise and to Qt's default coarse timers, idle.
//
// Usage: display_timing_bench [--trials N]   (N trials per display time, 20 by default; ~4.5 min a run)
// Needs a display (Xvfb) or QT_QPA_PLATFORM=offscreen.

#include "app/Startup.h"
#include "bench/display_timing/DisplayTrialRunner.h"
#include "bench/window_probe/BusyProcess.h"
#include "bench/window_probe/Figures.h"
#include "bench/window_probe/Monotonic.h"
#include "bench/window_probe/Table.h"
#include "window/Unit1.h"
#include "window/platform/Timer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

namespace {

struct LookTime {
    const char* text;
    int nominalMs; // the interval the display time gives
};

constexpr LookTime kLookTimes[] = {{"0.1", 100}, {"0.5", 500}, {"0.7", 699}, {"3.0", 3000}};

// The goals on screen time, in ms.
constexpr double kGoalMeanMs = 1.0;
constexpr double kGoalSdMs = 0.5;
constexpr double kGoalWorstIdleMs = 2.0;
constexpr double kGoalWorstLoadedMs = 3.0;

// A game ends 600 s after its first Start; a fresh window well before that keeps every Start playing.
constexpr std::int64_t kFreshWindowAfterNs = 500'000'000'000;

using Clock = platform::Timer::Clock;

struct Run {
    std::string timers;
    Clock clock;
    bool loaded;
};

const Run kRuns[] = {{"deadline", Clock::Deadline, false},
                     {"deadline", Clock::Deadline, true},
                     {"Qt precise", Clock::QtPrecise, false},
                     {"Qt coarse", Clock::QtCoarse, false}};
constexpr std::size_t kGameRun = 0;   // the program's timers, idle
constexpr std::size_t kCoarseRun = 3; // Qt's default timers, idle

// Per display time: the on-screen error, and where the time went.
struct Samples {
    std::vector<double> errorMs;      // hidden - shown - nominal
    std::vector<double> flushErrorMs; // the same timed at the flushes, without the display server
    std::vector<double> showWaitMs;   // show paint begins - deal
    std::vector<double> showPaintMs;  // show frame flushed - show paint begins
    std::vector<double> showServerMs; // shown - show frame flushed
    std::vector<double> latenessMs;   // tick - deal - nominal
    std::vector<double> hideWaitMs;   // hide paint begins - tick
    std::vector<double> hidePaintMs;  // hide frame flushed - hide paint begins
    std::vector<double> hideServerMs; // hidden - hide frame flushed
    std::vector<double> countdownMs;  // shown - start
};

using RunSamples = std::map<int, Samples>; // by nominal interval

std::unique_ptr<TForm1> OpenWindow() {
    auto form = std::make_unique<TForm1>();
    // The trial's own options: no tones in the way; the afterimage as the design has it.
    form->chkSound->setChecked(false);
    form->chkAfterimage->setChecked(true);
    form->cmbMax->setCurrentIndex(form->cmbMax->findText(QStringLiteral("3")));
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) {
        std::fprintf(stderr, "the window was never exposed\n");
    }
    QTest::qWait(300);
    return form;
}

void Record(Samples& samples, const bench::DisplayTrial& trial, int nominalMs) {
    using bench::NsToMs;
    samples.errorMs.push_back(NsToMs(trial.hiddenNs - trial.shownNs) - nominalMs);
    samples.flushErrorMs.push_back(NsToMs(trial.hideFlushedNs - trial.showFlushedNs) - nominalMs);
    samples.showWaitMs.push_back(NsToMs(trial.showPaintNs - trial.dealNs));
    samples.showPaintMs.push_back(NsToMs(trial.showFlushedNs - trial.showPaintNs));
    samples.showServerMs.push_back(NsToMs(trial.shownNs - trial.showFlushedNs));
    samples.latenessMs.push_back(NsToMs(trial.tickNs - trial.dealNs) - nominalMs);
    samples.hideWaitMs.push_back(NsToMs(trial.hidePaintNs - trial.tickNs));
    samples.hidePaintMs.push_back(NsToMs(trial.hideFlushedNs - trial.hidePaintNs));
    samples.hideServerMs.push_back(NsToMs(trial.hiddenNs - trial.hideFlushedNs));
    samples.countdownMs.push_back(NsToMs(trial.shownNs - trial.startNs));
}

RunSamples PlayRun(const Run& run, int trials) {
    platform::Timer::UseClock(run.clock);
    std::unique_ptr<bench::BusyProcess> load;
    if (run.loaded) {
        load = std::make_unique<bench::BusyProcess>();
    }
    RunSamples samples;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<bench::DisplayTrialRunner> runner;
    std::int64_t openedNs = 0;
    auto freshWindow = [&] {
        runner.reset();
        form = OpenWindow();
        runner = std::make_unique<bench::DisplayTrialRunner>(*form);
        openedNs = bench::MonotonicNs();
        for (const LookTime& lookTime : kLookTimes) { // warm-up: glyphs, caches; not counted
            runner->Run(QString::fromLatin1(lookTime.text));
        }
    };
    freshWindow();
    for (int trial = 0; trial < trials; ++trial) {
        if (bench::MonotonicNs() - openedNs > kFreshWindowAfterNs) {
            freshWindow();
        }
        // The display times take turns, so a drift in the machine's load touches them alike.
        for (const LookTime& lookTime : kLookTimes) {
            const auto result = runner->Run(QString::fromLatin1(lookTime.text));
            if (!result) {
                std::fprintf(stderr, "%s %s: trial %d with %s did not complete\n", run.timers.c_str(),
                             run.loaded ? "loaded" : "idle", trial, lookTime.text);
                continue;
            }
            Record(samples[lookTime.nominalMs], *result, lookTime.nominalMs);
        }
    }
    if (runner->UntimedPaints() != 0) {
        std::fprintf(stderr, "%d paints outside timed frames\n", runner->UntimedPaints());
    }
    runner.reset();
    form.reset();
    platform::Timer::UseClock(Clock::Deadline);
    return samples;
}

std::string Verdict(const Run& run, const bench::ErrorSummary& summary) {
    if (run.clock != Clock::Deadline) {
        return "-";
    }
    if (run.loaded) {
        return summary.worst <= kGoalWorstLoadedMs ? "met" : "MISSED";
    }
    const bool met =
        std::abs(summary.mean) <= kGoalMeanMs && summary.sd <= kGoalSdMs && summary.worst <= kGoalWorstIdleMs;
    return met ? "met" : "MISSED";
}

// "mean sd max" of a part of the time.
std::string MeanAndMost(const std::vector<double>& values, bool sign = false) {
    const auto summary = bench::SummarizeErrors(values);
    return bench::Fixed(summary.mean, 2, sign) + " " + bench::Fixed(summary.sd, 2) + " " +
           bench::Fixed(summary.highest, 2, sign);
}

double WorstOf(const RunSamples& samples) {
    double worst = 0;
    for (const auto& [nominal, perText] : samples) {
        worst = std::max(worst, bench::SummarizeErrors(perText.errorMs).worst);
    }
    return worst;
}

int TrialsFromArguments(int argc, char** argv) {
    for (int index = 1; index + 1 < argc; ++index) {
        if (std::strcmp(argv[index], "--trials") == 0) {
            return std::max(1, std::atoi(argv[index + 1]));
        }
    }
    return 20;
}

} // namespace

int main(int argc, char** argv) {
    const int trials = TrialsFromArguments(argc, argv);
    app::UseDevicePixels();
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    app::DescribeApplication(application);

    std::vector<RunSamples> results;
    for (const Run& run : kRuns) {
        std::fprintf(stderr, "playing %d trials x %zu display times: %s timers, %s\n", trials,
                     std::size(kLookTimes), run.timers.c_str(), run.loaded ? "one core busy" : "idle");
        results.push_back(PlayRun(run, trials));
    }

    using bench::Fixed;
    std::printf(
        "Numbers on screen, from the frame that shows them to the frame that hides them (platform %s)\n",
        qPrintable(QGuiApplication::platformName()));
    std::printf("Errors in ms against the interval; goal idle |mean| <= %.0f, sd <= %.1f, worst <= %.0f; "
                "one core busy: worst <= %.0f.\nA frame counts when the display server has taken it; \"at "
                "flush\" times it when the program has handed it over.\n\n",
                kGoalMeanMs, kGoalSdMs, kGoalWorstIdleMs, kGoalWorstLoadedMs);
    bench::Table errors({"timers", "load", "text", "nominal", "trials", "mean err", "sd", "worst", "min",
                         "max", "goal", "at flush: mean sd worst"});
    bench::Table causes({"timers", "load", "text", "deal->paint", "show paint", "show server", "timer late",
                         "tick->paint", "hide paint", "hide server", "start->shown"});
    for (std::size_t index = 0; index < std::size(kRuns); ++index) {
        const Run& run = kRuns[index];
        for (const LookTime& lookTime : kLookTimes) {
            const Samples& samples = results[index][lookTime.nominalMs];
            const auto summary = bench::SummarizeErrors(samples.errorMs);
            const auto atFlush = bench::SummarizeErrors(samples.flushErrorMs);
            const std::string load = run.loaded ? "busy" : "idle";
            errors.AddRow(
                {run.timers, load, lookTime.text, std::to_string(lookTime.nominalMs),
                 std::to_string(summary.count), Fixed(summary.mean, 3, true), Fixed(summary.sd, 3),
                 Fixed(summary.worst, 3), Fixed(summary.lowest, 3, true), Fixed(summary.highest, 3, true),
                 Verdict(run, summary),
                 Fixed(atFlush.mean, 2, true) + " " + Fixed(atFlush.sd, 2) + " " + Fixed(atFlush.worst, 2)});
            causes.AddRow({run.timers, load, lookTime.text, MeanAndMost(samples.showWaitMs),
                           MeanAndMost(samples.showPaintMs), MeanAndMost(samples.showServerMs),
                           MeanAndMost(samples.latenessMs, true), MeanAndMost(samples.hideWaitMs),
                           MeanAndMost(samples.hidePaintMs), MeanAndMost(samples.hideServerMs),
                           Fixed(bench::SummarizeErrors(samples.countdownMs).mean, 1)});
        }
    }
    std::printf("%s\n", errors.Render().c_str());
    std::printf("Where the time goes, mean sd max in ms: deal->paint, show paint (painted and flushed), show "
                "server (until the display server has taken it), timer late (tick after the deal minus the "
                "interval), the same three for the hiding frame; start->shown is the mean countdown\n\n");
    std::printf("%s\n", causes.Render().c_str());

    bench::Table ratios({"text", "worst Qt coarse", "worst deadline", "ratio"});
    for (const LookTime& lookTime : kLookTimes) {
        const double coarse = bench::SummarizeErrors(results[kCoarseRun][lookTime.nominalMs].errorMs).worst;
        const double game = bench::SummarizeErrors(results[kGameRun][lookTime.nominalMs].errorMs).worst;
        ratios.AddRow(
            {lookTime.text, Fixed(coarse, 3), Fixed(game, 3), game > 0 ? Fixed(coarse / game, 1) : "-"});
    }
    const double coarseWorst = WorstOf(results[kCoarseRun]);
    const double gameWorst = WorstOf(results[kGameRun]);
    ratios.AddRow({"all", Fixed(coarseWorst, 3), Fixed(gameWorst, 3),
                   gameWorst > 0 ? Fixed(coarseWorst / gameWorst, 1) : "-"});
    std::printf(
        "Worst error, Qt's default coarse timers against the game's deadline timers (both idle)\n\n%s",
        ratios.Render().c_str());
    return 0;
}

#pragma once
// Plays one trial on the real window up to the moment the numbers are gone: picks the display time in
// its combo box, clicks Start, and times the countdown's deal, the frame that shows the numbers, the
// display timer's tick and the frame that hides them.

#include "bench/window_probe/FrameClock.h"

#include <cstdint>
#include <optional>

#include <QString>

class TForm1;
class QEventLoop;

namespace bench {

struct DisplayTrial {
    std::int64_t startNs = 0;       // cmdStartClick has run
    std::int64_t dealNs = 0;        // the deal has started the display timer
    std::int64_t showPaintNs = 0;   // the frame with the numbers begins to paint,
    std::int64_t showFlushedNs = 0; // is handed to the display server,
    std::int64_t shownNs = 0;       // and is taken by it
    std::int64_t tickNs = 0;        // the display timer's handler has run
    std::int64_t hidePaintNs = 0;   // the same for the frame without them
    std::int64_t hideFlushedNs = 0;
    std::int64_t hiddenNs = 0;
};

class DisplayTrialRunner {
public:
    explicit DisplayTrialRunner(TForm1& form);
    DisplayTrialRunner(const DisplayTrialRunner&) = delete;
    DisplayTrialRunner& operator=(const DisplayTrialRunner&) = delete;

    // Empty when the numbers did not come and go within a generous time.
    std::optional<DisplayTrial> Run(const QString& lookTime);

    int UntimedPaints() const { return frames_.UntimedPaints(); }

private:
    enum class Phase { Idle, Countdown, Dealt, Shown, Ticked, Hidden };

    void OnFrame(const FrameClock::Frame& frame);
    bool PaintedNumbers(const std::vector<QWidget*>& painted) const;
    bool BoardIsBlank() const;
    void Advance(Phase phase);

    TForm1& form_;
    FrameClock frames_;
    Phase phase_ = Phase::Idle;
    DisplayTrial trial_;
    QEventLoop* waiting_ = nullptr;
};

} // namespace bench

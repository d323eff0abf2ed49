/*
 * Implements the engine's window interface by recording every call in public fields that tests
 * read or preset. Panel writes are range-checked and time-stamped, and bar positions are clamped
 * into their range. Out-of-range panel indexes and bar positions are counted rather than rejected.
 * Timer calls go straight to the shared VirtualClock. Beep holds the clock for the tone's length,
 * and ShowMessage can run the clock while a box stays open, so engine ticks can happen inside it.
 */
#include "tests/support/FakeGameWindow.h"

#include <algorithm>

namespace testsupport {

using game::Bar;
using game::Check;
using game::Combo;
using game::Label;

// ProgressBar1 gets range 0 to 10 and starts hidden; ProgressBar2 gets range 0 to 25 and starts
// visible.
FakeGameWindow::FakeGameWindow(VirtualClock& clockToUse) : clock(clockToUse) {
    Checkmark(Check::chkStart1) = true;
    Checkmark(Check::chkAfterimage) = true;
    Checkmark(Check::chkNoMiss) = true;
    Checkmark(Check::chkSound) = false;
    Text(Combo::cmbMax) = "3";
    Text(Combo::cmbLookTime) = "0.5";
    LabelOf(Label::lblTotalScore).caption = " ";
    BarOf(Bar::ProgressBar1) = BarState{0, 10, 0, false, 0};
    BarOf(Bar::ProgressBar2) = BarState{0, 25, 0, true, 0};
}

// Each valid write stamps changedAt, even one that stores an unchanged value. An index outside 0
// to PanelCount − 1 is counted and gets null, so the three setters then do nothing.
PanelLook* FakeGameWindow::PanelAt(int panel) {
    if (panel < 0 || panel >= game::PanelCount) {
        ++badPanelWrites;
        return nullptr;
    }
    PanelLook& look = panels[static_cast<std::size_t>(panel)];
    look.changedAt = clock.Now();
    return &look;
}

void FakeGameWindow::SetPanelColor(int panel, game::Colour colour) {
    if (PanelLook* look = PanelAt(panel)) {
        look->colour = colour;
    }
}

void FakeGameWindow::SetPanelFontColor(int panel, game::Colour colour) {
    if (PanelLook* look = PanelAt(panel)) {
        look->fontColour = colour;
    }
}

void FakeGameWindow::SetPanelCaption(int panel, const std::string& caption) {
    if (PanelLook* look = PanelAt(panel)) {
        look->caption = caption;
    }
}

bool FakeGameWindow::Checked(Check check) const {
    return checks[static_cast<std::size_t>(check)];
}

std::string FakeGameWindow::ComboText(Combo combo) const {
    return combos[static_cast<std::size_t>(combo)];
}

void FakeGameWindow::SetLabelCaption(Label label, const std::string& caption) {
    LabelOf(label).caption = caption;
}

void FakeGameWindow::RefreshLabel(Label label) {
    ++LabelOf(label).refreshes;
}

int FakeGameWindow::BarPosition(Bar bar) const {
    return bars[static_cast<std::size_t>(bar)].position;
}

void FakeGameWindow::SetBarPosition(Bar bar, int position) {
    BarState& state = BarOf(bar);
    // The bad write is still stored, clamped: with range 0 to 10, a position of 12 stores 10 and
    // adds one to badBarWrites.
    if (position < state.min || position > state.max) {
        ++badBarWrites;
    }
    // A progress bar keeps its position within its range.
    state.position = std::clamp(position, state.min, state.max);
}

void FakeGameWindow::SetBarVisible(Bar bar, bool visible) {
    BarOf(bar).visible = visible;
}

void FakeGameWindow::RefreshBar(Bar bar) {
    ++BarOf(bar).refreshes;
}

void FakeGameWindow::SetTimerEnabled(game::Timer timer, bool enabled) {
    clock.SetEnabled(timer, enabled);
}

void FakeGameWindow::SetTimerInterval(game::Timer timer, int milliseconds) {
    clock.SetInterval(timer, milliseconds);
}

void FakeGameWindow::ShowMessage(const std::string& message) {
    // An index is kept rather than a reference because ticks run inside this call may open nested
    // boxes that push onto messages and can reallocate it.
    const std::size_t index = messages.size();
    // closedAt starts equal to openedAt and is overwritten once the box closes; alsoOpen takes the
    // count before this box is added.
    messages.push_back(ShownMessage{message, clock.Now(), clock.Now(), openMessageBoxes});
    ++openMessageBoxes;
    mostMessageBoxesOpen = std::max(mostMessageBoxesOpen, openMessageBoxes);
    if (messageBoxOpenFor > 0) {
        // The box pumps messages: the timers keep running while it is open.
        clock.RunUntil(clock.Now() + messageBoxOpenFor);
    }
    --openMessageBoxes;
    messages[index].closedAt = clock.Now();
}

void FakeGameWindow::Beep(int frequency, int milliseconds) {
    tones.push_back(Tone{frequency, milliseconds, clock.Now()});
    // Time advances with nothing running, so timer ticks that fall due during the tone run late.
    clock.Hold(milliseconds);
}

void FakeGameWindow::MessageBeep(game::SystemBeep beep) {
    systemSounds.push_back(SystemSound{beep, clock.Now()});
}

void FakeGameWindow::PlaySoundFileAsync(const std::string& path) {
    playedFiles.push_back(PlayedFile{path, clock.Now()});
}

int FakeGameWindow::LocalSeconds() const {
    ++localClockReads;
    // The read is counted in both branches.
    if (fixedLocalSeconds) {
        return *fixedLocalSeconds;
    }
    const Millis wall = clock.Now() + localClockOffset;
    // Whole seconds of the shifted virtual time, modulo 60; for example Now 61 500 with offset 0
    // gives 61 % 60 = 1.
    return static_cast<int>((wall / 1000) % 60);
}

} // namespace testsupport

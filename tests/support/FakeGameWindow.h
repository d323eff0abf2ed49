#pragma once
// A window for the engine without widgets: every operation lands in a plain field that the tests read
// or set. Timers go to a VirtualClock; a tone holds the clock for its length; a message box can stay
// open for a virtual time, during which due ticks run inside ShowMessage.

#include "game/GameData.h"
#include "game/GameWindow.h"
#include "tests/support/VirtualClock.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct PanelLook {
    game::Colour colour = game::clWhite;
    game::Colour fontColour = game::clBlack;
    std::string caption;
    Millis changedAt = 0; // virtual time of the last write to any of the three
};

struct BarState {
    int min = 0;
    int max = 0;
    int position = 0;
    bool visible = false;
    int refreshes = 0;
};

struct LabelState {
    std::string caption;
    int refreshes = 0;
};

struct ShownMessage {
    std::string text;
    Millis openedAt = 0;
    Millis closedAt = 0;
    int alsoOpen = 0; // boxes already open when this one opened
};

struct Tone {
    int frequency = 0;
    int milliseconds = 0;
    Millis startedAt = 0;
};

struct SystemSound {
    game::SystemBeep beep = game::SystemBeep::Ok;
    Millis at = 0;
};

struct PlayedFile {
    std::string path;
    Millis at = 0;
};

class FakeGameWindow : public game::GameWindow {
public:
    // The window as designed: "3" and "0.5", chkStart1, chkAfterimage and chkNoMiss ticked, chkSound
    // not, 25 blank white panels, lblTotalScore holding one space, ProgressBar1 hidden.
    explicit FakeGameWindow(VirtualClock& clock);

    // The controls the player sets.
    bool& Checkmark(game::Check check) { return checks[static_cast<std::size_t>(check)]; }
    std::string& Text(game::Combo combo) { return combos[static_cast<std::size_t>(combo)]; }
    BarState& BarOf(game::Bar bar) { return bars[static_cast<std::size_t>(bar)]; }
    LabelState& LabelOf(game::Label label) { return labels[static_cast<std::size_t>(label)]; }
    bool MessageBoxOpen() const { return openMessageBoxes > 0; }

    // GameWindow
    void SetPanelColor(int panel, game::Colour colour) override;
    void SetPanelFontColor(int panel, game::Colour colour) override;
    void SetPanelCaption(int panel, const std::string& caption) override;
    bool Checked(game::Check check) const override;
    std::string ComboText(game::Combo combo) const override;
    void SetLabelCaption(game::Label label, const std::string& caption) override;
    void RefreshLabel(game::Label label) override;
    int BarPosition(game::Bar bar) const override;
    void SetBarPosition(game::Bar bar, int position) override;
    void SetBarVisible(game::Bar bar, bool visible) override;
    void RefreshBar(game::Bar bar) override;
    void SetTimerEnabled(game::Timer timer, bool enabled) override;
    void SetTimerInterval(game::Timer timer, int milliseconds) override;
    void ShowMessage(const std::string& message) override;
    void Beep(int frequency, int milliseconds) override;
    void MessageBeep(game::SystemBeep beep) override;
    void PlaySoundFileAsync(const std::string& path) override;
    int LocalSeconds() const override;

    VirtualClock& clock;

    std::array<PanelLook, game::PanelCount> panels;
    std::array<bool, 4> checks{};
    std::array<std::string, 2> combos;
    std::array<LabelState, 2> labels;
    std::array<BarState, 2> bars;

    // How long the player leaves each message box open; 0 closes it at once, without running ticks.
    Millis messageBoxOpenFor = 0;
    int openMessageBoxes = 0;
    int mostMessageBoxesOpen = 0;
    std::vector<ShownMessage> messages;

    std::vector<Tone> tones;
    std::vector<SystemSound> systemSounds;
    std::vector<PlayedFile> playedFiles;

    // The local clock's seconds: fixed when set, else the virtual time plus an offset.
    std::optional<int> fixedLocalSeconds;
    Millis localClockOffset = 0;
    mutable int localClockReads = 0;

    // Faults of the engine that the toolkit would hide: panel indexes or bar positions out of range.
    int badPanelWrites = 0;
    int badBarWrites = 0;

private:
    PanelLook* PanelAt(int panel);
};

} // namespace testsupport

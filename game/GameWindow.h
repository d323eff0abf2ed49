#pragma once
// Everything the game needs of the window, and nothing more. The window implements it with real
// widgets and timers; the tests implement it with a fake board and a virtual clock.

#include <cstdint>
#include <string>

namespace game {

// Colours as the board stores them: 0x00BBGGRR.
using Colour = std::uint32_t;
inline constexpr Colour clWhite = 0xFFFFFF;
inline constexpr Colour clBlack = 0x000000;
inline constexpr Colour clBlue = 0xFF0000;
inline constexpr Colour clRed = 0x0000FF;
inline constexpr Colour clAfterimage = 0x99FFFF; // pale yellow

enum class Combo { cmbMax, cmbLookTime };
enum class Check { chkStart1, chkAfterimage, chkNoMiss, chkSound };
enum class Label { lblLimit, lblTotalScore };
enum class Bar { ProgressBar1, ProgressBar2 };
enum class Timer { tmrStartCount, tmrClearWhite, tmrLimit, tmrRestart, tmrEndTimer };
enum class SystemBeep { Exclamation, Ok };

class GameWindow {
public:
    virtual ~GameWindow() = default;

    // Panels 0 … 24; each change shows without further calls.
    virtual void SetPanelColor(int panel, Colour colour) = 0;
    virtual void SetPanelFontColor(int panel, Colour colour) = 0;
    virtual void SetPanelCaption(int panel, const std::string& caption) = 0;

    // Options, read at the moment they are needed.
    virtual bool Checked(Check check) const = 0;
    virtual std::string ComboText(Combo combo) const = 0;

    // Sets the caption; `Refresh` draws the control before returning.
    virtual void SetLabelCaption(Label label, const std::string& caption) = 0;
    virtual void RefreshLabel(Label label) = 0;

    // Position reads back the value last written; `Refresh` draws the bar before returning.
    virtual int BarPosition(Bar bar) const = 0;
    virtual void SetBarPosition(Bar bar, int position) = 0;
    virtual void SetBarVisible(Bar bar, bool visible) = 0;
    virtual void RefreshBar(Bar bar) = 0;

    // Switching on a running timer changes nothing; setting the interval it has changes nothing;
    // a new interval on a running timer starts a full new one.
    virtual void SetTimerEnabled(Timer timer, bool enabled) = 0;
    virtual void SetTimerInterval(Timer timer, int milliseconds) = 0;

    // A modal box with an OK button; timers keep firing while it is open.
    virtual void ShowMessage(const std::string& message) = 0;

    // Returns only when the tone has ended.
    virtual void Beep(int frequency, int milliseconds) = 0;
    // Both return at once.
    virtual void MessageBeep(SystemBeep beep) = 0;
    virtual void PlaySoundFileAsync(const std::string& path) = 0;

    // The seconds field (0 … 59) of the local clock now.
    virtual int LocalSeconds() const = 0;
};

} // namespace game

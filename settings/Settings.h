#pragma once
// The settings file "Tesravini.ini" in the program's folder: the window's position and the six choices.

#include <string>

namespace settings {

enum class Combo { cmbMax, cmbLookTime };
enum class Check { chkStart1, chkAfterimage, chkNoMiss, chkSound };

// What loading and saving need of the main window.
class SettingsWindow {
public:
    virtual ~SettingsWindow() = default;

    virtual int Top() const = 0;
    virtual int Left() const = 0;
    virtual void SetTop(int top) = 0;
    virtual void SetLeft(int left) = 0;

    virtual std::string ComboText(Combo combo) const = 0;
    virtual void SetComboText(Combo combo, const std::string& text) = 0;
    virtual bool Checked(Check check) const = 0;
    virtual void SetChecked(Check check, bool checked) = 0;

    // ProgressBar1, which flashes while the file is written.
    virtual void SetProgressVisible(bool visible) = 0;
    virtual void SetProgressPosition(int position) = 0;
    virtual void UpdateProgress() = 0; // repaints the bar before returning

    // The read failure box ("File Error").
    virtual void ShowFileError(const std::string& text, const std::string& caption) = 0;
};

inline constexpr const char* kSettingsFileName = "Tesravini.ini";

// The file holds "key=value" lines, each ended by CR LF, in this order: This_Top, This_Left (integers),
// cmbMax, cmbLookTime (the combo boxes' texts, unchanged), chkStart1, chkAfterimage, chkNoMiss, chkSound
// ("1" on, "0" off). `appDir` ends with a '/'.

// Reads appDir + "Tesravini.ini" once at start-up and applies every line it recognises, in file order
// (a repeated key ends with its last value). A line belongs to the key its first bytes spell exactly;
// the byte after the key is skipped unseen and the rest of the line is the value. Only CR LF ends a line.
// Settings the file does not name keep the window's values. A file that exists but cannot be read is
// reported through ShowFileError.
void LoadSettings(SettingsWindow& window, const std::string& appDir);

// Writes the eight settings to appDir + "Tesravini.ini" (replacing the file atomically) while the
// progress bar flashes empty, then full. The result of the write is not reported.
void SaveSettings(SettingsWindow& window, const std::string& appDir);

} // namespace settings

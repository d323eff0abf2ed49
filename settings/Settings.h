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

// Reads appDir + "Tesravini.ini" once at start-up and applies every line it recognises.
void LoadSettings(SettingsWindow& window, const std::string& appDir);
// Writes the eight settings to appDir + "Tesravini.ini"; the result of the write is not reported.
void SaveSettings(SettingsWindow& window, const std::string& appDir);

} // namespace settings

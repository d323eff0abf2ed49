#include "settings/Settings.h"

#include "settings/WholeFile.h"
#include "text/TextHelpers.h"

#include <array>
#include <string>

namespace settings {
namespace {

constexpr const char* kLineEnd = "\r\n";

// The progress bar's Max: full when the write is done.
constexpr int kProgressFull = 10;

// A check box is on only for the exact value "1".
bool IsOn(const std::string& value) {
    return value == "1";
}

struct Setting {
    const char* key;
    void (*apply)(SettingsWindow& window, const std::string& value);
};

// In the order the file holds them; a line counts as the first key that its first bytes spell.
// No key begins another, so the order never changes which key applies.
const std::array<Setting, 8> kSettings = {{
    {"This_Top", [](SettingsWindow& w, const std::string& v) { w.SetTop(text::TextToInt(v)); }},
    {"This_Left", [](SettingsWindow& w, const std::string& v) { w.SetLeft(text::TextToInt(v)); }},
    {"cmbMax", [](SettingsWindow& w, const std::string& v) { w.SetComboText(Combo::cmbMax, v); }},
    {"cmbLookTime", [](SettingsWindow& w, const std::string& v) { w.SetComboText(Combo::cmbLookTime, v); }},
    {"chkStart1", [](SettingsWindow& w, const std::string& v) { w.SetChecked(Check::chkStart1, IsOn(v)); }},
    {"chkAfterimage",
     [](SettingsWindow& w, const std::string& v) { w.SetChecked(Check::chkAfterimage, IsOn(v)); }},
    {"chkNoMiss", [](SettingsWindow& w, const std::string& v) { w.SetChecked(Check::chkNoMiss, IsOn(v)); }},
    {"chkSound", [](SettingsWindow& w, const std::string& v) { w.SetChecked(Check::chkSound, IsOn(v)); }},
}};

// The byte right after the key is skipped unseen (it is "=" in every file we write); the value is
// the rest of the line.
void ApplyLine(SettingsWindow& window, const std::string& line) {
    const int lineLength = static_cast<int>(line.size());
    for (const Setting& setting : kSettings) {
        const int keyLength = static_cast<int>(std::char_traits<char>::length(setting.key));
        if (text::LeftText(keyLength, line) == setting.key) {
            setting.apply(window, text::RightText(lineLength - keyLength - 1, line));
            return;
        }
    }
}

std::string CheckLine(const char* key, bool on) {
    return std::string(key) + (on ? "=1" : "=0") + kLineEnd;
}

std::string SettingsText(const SettingsWindow& window) {
    std::string content;
    content += "This_Top=" + std::to_string(window.Top()) + kLineEnd;
    content += "This_Left=" + std::to_string(window.Left()) + kLineEnd;
    content += "cmbMax=" + window.ComboText(Combo::cmbMax) + kLineEnd;
    content += "cmbLookTime=" + window.ComboText(Combo::cmbLookTime) + kLineEnd;
    content += CheckLine("chkStart1", window.Checked(Check::chkStart1));
    content += CheckLine("chkAfterimage", window.Checked(Check::chkAfterimage));
    content += CheckLine("chkNoMiss", window.Checked(Check::chkNoMiss));
    content += CheckLine("chkSound", window.Checked(Check::chkSound));
    return content;
}

} // namespace

void LoadSettings(SettingsWindow& window, const std::string& appDir) {
    std::string rest = ReadWholeFile(appDir + kSettingsFileName,
                                     [&window](const std::string& message, const std::string& caption) {
                                         window.ShowFileError(message, caption);
                                     });
    while (!rest.empty()) {
        const std::string line = text::CutHead(kLineEnd, rest);
        if (!line.empty()) {
            ApplyLine(window, line);
        }
    }
}

void SaveSettings(SettingsWindow& window, const std::string& appDir) {
    window.SetProgressVisible(true);
    window.SetProgressPosition(0);
    window.UpdateProgress();

    // The window closes whatever the outcome; a failed write leaves the previous file whole.
    static_cast<void>(WriteWholeFile(SettingsText(window), appDir + kSettingsFileName));

    window.SetProgressPosition(kProgressFull);
    window.UpdateProgress();
    window.SetProgressVisible(false);
}

} // namespace settings

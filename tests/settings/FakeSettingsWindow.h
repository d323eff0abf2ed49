#pragma once
// A stand-in for the main window: it holds the eight settings in plain fields, starting at the
// window's design values, and records what is done to the progress bar and the file-error box.

#include "settings/Settings.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct WindowState {
    int top = 147;
    int left = 59;
    std::string cmbMax = "3";
    std::string cmbLookTime = "0.5";
    bool chkStart1 = true;
    bool chkAfterimage = true;
    bool chkNoMiss = true;
    bool chkSound = false;

    bool operator==(const WindowState&) const = default;
};

inline void PrintTo(const WindowState& s, std::ostream* out) {
    *out << "{top " << s.top << ", left " << s.left << ", cmbMax '" << s.cmbMax << "', cmbLookTime '"
         << s.cmbLookTime << "', boxes " << s.chkStart1 << s.chkAfterimage << s.chkNoMiss << s.chkSound
         << "}";
}

class FakeSettingsWindow : public settings::SettingsWindow {
public:
    WindowState state;
    // The progress bar's calls in order: "Visible=1", "Position=0", "Update", ...; when `watchedFile` is
    // set, each "Update" also says whether that file exists at the moment of the repaint.
    std::vector<std::string> progressCalls;
    std::string watchedFile;
    std::vector<std::pair<std::string, std::string>> fileErrors; // (text, caption) per box shown

    int Top() const override { return state.top; }
    int Left() const override { return state.left; }
    void SetTop(int top) override { state.top = top; }
    void SetLeft(int left) override { state.left = left; }

    std::string ComboText(settings::Combo combo) const override {
        return combo == settings::Combo::cmbMax ? state.cmbMax : state.cmbLookTime;
    }
    void SetComboText(settings::Combo combo, const std::string& text) override {
        (combo == settings::Combo::cmbMax ? state.cmbMax : state.cmbLookTime) = text;
    }
    bool Checked(settings::Check check) const override { return Box(state, check); }
    void SetChecked(settings::Check check, bool checked) override { Box(state, check) = checked; }

    void SetProgressVisible(bool visible) override {
        progressCalls.push_back(visible ? "Visible=1" : "Visible=0");
    }
    void SetProgressPosition(int position) override {
        progressCalls.push_back("Position=" + std::to_string(position));
    }
    void UpdateProgress() override {
        if (watchedFile.empty()) {
            progressCalls.push_back("Update");
        } else {
            progressCalls.push_back(std::filesystem::exists(watchedFile) ? "Update (file there)"
                                                                         : "Update (no file)");
        }
    }

    void ShowFileError(const std::string& text, const std::string& caption) override {
        fileErrors.emplace_back(text, caption);
    }

private:
    template <typename State>
    static auto Box(State& held, settings::Check check) -> decltype((held.chkStart1)) {
        switch (check) {
        case settings::Check::chkStart1:
            return held.chkStart1;
        case settings::Check::chkAfterimage:
            return held.chkAfterimage;
        case settings::Check::chkNoMiss:
            return held.chkNoMiss;
        case settings::Check::chkSound:
            break;
        }
        return held.chkSound;
    }
};

// Arbitrary bytes as the settings file, read exactly as at start-up: the bytes become "Tesravini.ini"
// in a private folder and LoadSettings reads them (whole-file read, line cutting, number reading) into
// a window that records every setting it is given. The recorded calls must be those of a plain model
// of the file format. The loaded state is then saved and loaded again, and must come back unchanged.

#include "settings/Settings.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/ModelTextToInt.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using fuzz::Require;
using fuzz::Shown;
using settings::Check;
using settings::Combo;

// ---- The window ----

// The keys in file order; a recorded call names its setting by the index of its key.
constexpr std::array<std::string_view, 8> kKeys = {"This_Top",  "This_Left",     "cmbMax",    "cmbLookTime",
                                                   "chkStart1", "chkAfterimage", "chkNoMiss", "chkSound"};
enum Key : int { kTop, kLeft, kCmbMax, kCmbLookTime, kFirstCheck };

struct State {
    int top = 147;
    int left = 59;
    std::array<std::string, 2> combos = {"3", "0.5"};
    std::array<bool, 4> checks = {true, true, true, false};

    bool operator==(const State&) const = default;
};

std::string Describe(const State& s) {
    return "top " + std::to_string(s.top) + ", left " + std::to_string(s.left) + ", cmbMax " +
           Shown(s.combos[0]) + ", cmbLookTime " + Shown(s.combos[1]) + ", boxes " +
           std::to_string(s.checks[0]) + std::to_string(s.checks[1]) + std::to_string(s.checks[2]) +
           std::to_string(s.checks[3]);
}

// One setter call: the key's index and the value it carried (the others stay empty).
struct Call {
    int key = -1;
    int number = 0;
    std::string text;
    bool on = false;

    bool operator==(const Call&) const = default;
};

std::string Describe(const std::vector<Call>& calls) {
    std::string shown;
    for (const Call& call : calls) {
        shown += "  " + std::string(kKeys.at(static_cast<std::size_t>(call.key))) + " " +
                 std::to_string(call.number) + " " + Shown(call.text) + " " + std::to_string(call.on) + "\n";
    }
    return shown;
}

int ComboIndex(Combo combo) {
    const int index = static_cast<int>(combo);
    Require(index == 0 || index == 1, "a combo box is one of the two");
    return index;
}

int CheckIndex(Check check) {
    const int index = static_cast<int>(check);
    Require(index >= 0 && index < 4, "a check box is one of the four");
    return index;
}

class RecordingWindow : public settings::SettingsWindow {
public:
    State state;
    std::vector<Call> calls;
    std::vector<std::string> progress;
    int fileErrors = 0;

    int Top() const override { return state.top; }
    int Left() const override { return state.left; }
    void SetTop(int top) override {
        calls.push_back({.key = kTop, .number = top});
        state.top = top;
    }
    void SetLeft(int left) override {
        calls.push_back({.key = kLeft, .number = left});
        state.left = left;
    }

    std::string ComboText(Combo combo) const override {
        return state.combos.at(static_cast<std::size_t>(ComboIndex(combo)));
    }
    void SetComboText(Combo combo, const std::string& text) override {
        const int index = ComboIndex(combo);
        calls.push_back({.key = kCmbMax + index, .text = text});
        state.combos.at(static_cast<std::size_t>(index)) = text;
    }

    bool Checked(Check check) const override {
        return state.checks.at(static_cast<std::size_t>(CheckIndex(check)));
    }
    void SetChecked(Check check, bool checked) override {
        // A check mark is only ever on or off: look at the byte the bool arrived in.
        unsigned char raw = 0;
        std::memcpy(&raw, &checked, 1);
        Require(raw <= 1, "a check mark is set only to true or false", "byte " + std::to_string(raw));
        const int index = CheckIndex(check);
        calls.push_back({.key = kFirstCheck + index, .on = checked});
        state.checks.at(static_cast<std::size_t>(index)) = checked;
    }

    void SetProgressVisible(bool visible) override {
        progress.push_back(visible ? "Visible=1" : "Visible=0");
    }
    void SetProgressPosition(int position) override {
        progress.push_back("Position=" + std::to_string(position));
    }
    void UpdateProgress() override { progress.emplace_back("Update"); }

    void ShowFileError(const std::string&, const std::string&) override { ++fileErrors; }
};

// ---- The model of the file format ----

Call ModelCall(int key, std::string_view value) {
    if (key == kTop || key == kLeft) {
        return {.key = key, .number = fuzz::ModelTextToInt(value)};
    }
    if (key == kCmbMax || key == kCmbLookTime) {
        return {.key = key, .text = std::string(value)};
    }
    return {.key = key, .on = value == "1"};
}

// The file ends at its first zero byte; lines end at CR LF (a last line without it counts); empty lines
// and lines that begin with no key are skipped; the byte after the key is skipped unseen.
std::vector<Call> ModelCalls(std::string_view file) {
    file = file.substr(0, file.find('\0'));
    std::vector<Call> calls;
    std::size_t start = 0;
    while (start < file.size()) {
        const std::size_t end = file.find("\r\n", start);
        const std::string_view line = file.substr(start, end == std::string_view::npos ? end : end - start);
        start = end == std::string_view::npos ? file.size() : end + 2;
        for (int key = 0; key < static_cast<int>(kKeys.size()) && !line.empty(); ++key) {
            const std::string_view name = kKeys[static_cast<std::size_t>(key)];
            if (line.starts_with(name)) {
                calls.push_back(ModelCall(key, line.substr(std::min(line.size(), name.size() + 1))));
                break;
            }
        }
    }
    return calls;
}

std::string ModelFile(const State& s) {
    std::string file = "This_Top=" + std::to_string(s.top) + "\r\nThis_Left=" + std::to_string(s.left) +
                       "\r\ncmbMax=" + s.combos[0] + "\r\ncmbLookTime=" + s.combos[1] + "\r\n";
    for (std::size_t i = 0; i < s.checks.size(); ++i) {
        file += std::string(kKeys[kFirstCheck + i]) + (s.checks[i] ? "=1\r\n" : "=0\r\n");
    }
    return file;
}

// ---- The private folder ----

class PrivateFolder {
public:
    PrivateFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orvantel-fuzz-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr, "a private temporary folder can be made");
        path_ = pattern;
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    std::string Dir() const { return path_ + "/"; }
    std::string SettingsPath() const { return Dir() + settings::kSettingsFileName; }

    std::size_t EntryCount() const {
        DIR* folder = ::opendir(path_.c_str());
        Require(folder != nullptr, "the private folder can be listed");
        std::size_t count = 0;
        while (const dirent* entry = ::readdir(folder)) {
            count += std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0;
        }
        ::closedir(folder);
        return count;
    }

private:
    std::string path_;
};

const PrivateFolder& Folder() {
    static const PrivateFolder folder; // once per process, removed at exit
    return folder;
}

void StoreFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Require(fd >= 0, "the settings file can be written", std::strerror(errno));
    std::size_t written = 0;
    while (written < size) {
        const ssize_t count = ::write(fd, data + written, size - written);
        Require(count > 0, "the settings file can be written", std::strerror(errno));
        written += static_cast<std::size_t>(count);
    }
    Require(::close(fd) == 0, "the settings file can be closed");
}

std::string StoredFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    Require(fd >= 0, "a saved settings file exists", std::strerror(errno));
    std::string bytes;
    char chunk[4096];
    ssize_t count = 0;
    while ((count = ::read(fd, chunk, sizeof chunk)) > 0) {
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return bytes;
}

// Every field differs from `s`, so a setting the second load failed to apply shows.
State Opposite(const State& s) {
    State other;
    other.top = s.top ^ 1;
    other.left = s.left ^ 1;
    other.combos = {s.combos[0] + "#", s.combos[1] + "#"};
    for (std::size_t i = 0; i < s.checks.size(); ++i) {
        other.checks[i] = !s.checks[i];
    }
    return other;
}

bool HoldsLineEndOrZero(const std::string& text) {
    return text.find("\r\n") != std::string::npos || text.find('\0') != std::string::npos;
}

void CheckLoad(const std::string& input, const RecordingWindow& window) {
    Require(window.fileErrors == 0, "a readable settings file shows no file error");
    Require(window.progress.empty(), "loading leaves the progress bar alone");
    const std::vector<Call> expected = ModelCalls(input);
    Require(window.calls == expected, "loading sets exactly what the file's lines say, in file order",
            "file " + Shown(input) + "\ncalls\n" + Describe(window.calls) + "expected\n" +
                Describe(expected));
}

// A loaded value never holds CR LF (it ends the line) nor a zero byte (it ends the file), and with
// neither a saved combo text comes back whole: so every loaded state is saved and loaded back exactly.
void CheckRoundTrip(const State& loaded) {
    Require(!HoldsLineEndOrZero(loaded.combos[0]) && !HoldsLineEndOrZero(loaded.combos[1]),
            "a loaded combo text holds no CR LF and no zero byte", Describe(loaded));

    RecordingWindow saver;
    saver.state = loaded;
    settings::SaveSettings(saver, Folder().Dir());
    const std::vector<std::string> flash = {"Visible=1",   "Position=0", "Update",
                                            "Position=10", "Update",     "Visible=0"};
    Require(saver.progress == flash, "saving flashes the progress bar empty, then full");
    Require(saver.calls.empty(), "saving changes no setting");
    const std::string stored = StoredFile(Folder().SettingsPath());
    Require(stored == ModelFile(loaded), "saving writes the eight lines exactly",
            "stored " + Shown(stored) + "\nexpected " + Shown(ModelFile(loaded)));
    Require(Folder().EntryCount() == 1, "saving leaves only the settings file behind");

    RecordingWindow reader;
    reader.state = Opposite(loaded);
    settings::LoadSettings(reader, Folder().Dir());
    Require(reader.fileErrors == 0, "a saved settings file reads without error");
    Require(reader.state == loaded, "a saved state loads back unchanged",
            "saved  " + Describe(loaded) + "\nloaded " + Describe(reader.state));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const std::string input(reinterpret_cast<const char*>(data), size);
        StoreFile(Folder().SettingsPath(), data, size);
        RecordingWindow window;
        settings::LoadSettings(window, Folder().Dir());
        CheckLoad(input, window);
        CheckRoundTrip(window.state);
    } catch (const std::exception& error) {
        fuzz::Fail("no exception leaves loading or saving", error.what());
    } catch (...) {
        fuzz::Fail("no exception leaves loading or saving");
    }
    return 0;
}

#pragma once
// A desktop made of a set of file paths. It builds the browser places from the folders it is given,
// the way an installer lays them out, and records every start as one line of text.

#include "window/commands/CommandPlatform.h"

#include <set>
#include <string>
#include <vector>

namespace commands_test {

class FakeCommandPlatform final : public commands::CommandPlatform {
public:
    std::set<std::string> files;
    std::string programFiles = "/pf (x86)";
    std::vector<std::string> calls;

    bool IsFile(const std::string& path) override { return files.count(path) > 0; }
    std::string ProgramFilesFolder() override { return programFiles; }
    commands::BrowserPlaces BrowserPlacesFor(const std::string& folder, const std::string& folderWithoutX86,
                                             const std::string& winDir) override {
        return {folder + "/Google/Chrome/chrome", folderWithoutX86 + "/Google/Chrome/chrome",
                winDir + "xdg-open"};
    }
    std::string FileManagerPlace(const std::string& winDir) override { return winDir + "xdg-open"; }
    void OpenThroughShell(const std::string& program, const std::string& argument) override {
        calls.push_back("shell " + program + " [" + argument + "]");
    }
    void StartWithoutWaiting(const std::string& program, const std::string& argument) override {
        calls.push_back("start " + program + " [" + argument + "]");
    }
    void ProcessWaitingMessages() override { calls.push_back("messages"); }
};

} // namespace commands_test

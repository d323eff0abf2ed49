#pragma once
// The help and folder commands on a Linux desktop: Google Chrome in /opt, else Debian's Chromium, else
// the desktop's default browser through xdg-open; the folder opens in the desktop's file manager through
// xdg-open. Every program starts detached, its argument handed over as it is (StartDetached).

#include "window/commands/CommandPlatform.h"

#include <functional>
#include <string>

namespace commands {

struct LinuxPlaces {
    std::string programFiles = "/opt";
    std::string chromeUnderProgramFiles = "/google/chrome/chrome";
    std::string chromium = "/usr/bin/chromium";
    std::string opener = "xdg-open"; // in the system's program folder
};

class LinuxCommandPlatform final : public CommandPlatform {
public:
    // `processWaitingMessages` lets the window handle its waiting events (QCoreApplication::processEvents).
    explicit LinuxCommandPlatform(std::function<void()> processWaitingMessages, LinuxPlaces places = {});

    bool IsFile(const std::string& path) override;
    std::string ProgramFilesFolder() override;
    BrowserPlaces BrowserPlacesFor(const std::string& programFiles, const std::string& programFilesWithoutX86,
                                   const std::string& winDir) override;
    std::string FileManagerPlace(const std::string& winDir) override;
    void OpenThroughShell(const std::string& program, const std::string& argument) override;
    void StartWithoutWaiting(const std::string& program, const std::string& argument) override;
    void ProcessWaitingMessages() override;

private:
    std::function<void()> processWaitingMessages_;
    LinuxPlaces places_;
};

} // namespace commands

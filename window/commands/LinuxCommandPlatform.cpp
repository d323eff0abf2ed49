#include "window/commands/LinuxCommandPlatform.h"

#include "window/commands/DetachedStart.h"

#include <sys/stat.h>
#include <utility>

namespace commands {
namespace {

std::vector<std::string> ArgumentsOf(const std::string& argument) {
    if (argument.empty()) {
        return {};
    }
    return {argument};
}

} // namespace

LinuxCommandPlatform::LinuxCommandPlatform(std::function<void()> processWaitingMessages, LinuxPlaces places)
    : processWaitingMessages_(std::move(processWaitingMessages))
    , places_(std::move(places)) {
}

bool LinuxCommandPlatform::IsFile(const std::string& path) {
    struct stat status {};
    return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string LinuxCommandPlatform::ProgramFilesFolder() {
    return places_.programFiles;
}

// Debian's Chromium is no program of the Program Files folder: it is the second place in any case.
BrowserPlaces LinuxCommandPlatform::BrowserPlacesFor(const std::string& programFiles,
                                                     const std::string& /*programFilesWithoutX86*/,
                                                     const std::string& winDir) {
    return {programFiles + places_.chromeUnderProgramFiles, places_.chromium, winDir + places_.opener};
}

std::string LinuxCommandPlatform::FileManagerPlace(const std::string& winDir) {
    return winDir + places_.opener;
}

// Starting the program with the document as its argument is the desktop's way of opening it here.
void LinuxCommandPlatform::OpenThroughShell(const std::string& program, const std::string& argument) {
    StartDetached(program, ArgumentsOf(argument));
}

void LinuxCommandPlatform::StartWithoutWaiting(const std::string& program, const std::string& argument) {
    StartDetached(program, ArgumentsOf(argument));
}

void LinuxCommandPlatform::ProcessWaitingMessages() {
    if (processWaitingMessages_) {
        processWaitingMessages_();
    }
}

} // namespace commands

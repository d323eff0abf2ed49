#pragma once
// What the help and folder commands need of the desktop they run on. LinuxCommandPlatform is the real
// one; the tests use a fake.

#include <string>

namespace commands {

// Where each browser would be installed; the commands test which of them exist.
struct BrowserPlaces {
    std::string firstChrome;
    std::string secondChrome;
    std::string otherBrowser; // the desktop's own browser, used when no Chrome is installed
};

class CommandPlatform {
public:
    virtual ~CommandPlatform() = default;

    // True when a file, not a folder, exists at the path (links followed).
    virtual bool IsFile(const std::string& path) = 0;

    // The folder programs are installed under, without a trailing separator; may be empty.
    virtual std::string ProgramFilesFolder() = 0;

    // The browsers' places. `programFiles` is the folder above; `programFilesWithoutX86` is the same
    // with " (x86)" cut out, the folder of the other program architecture; `winDir` is the system's
    // program folder, ending in a separator.
    virtual BrowserPlaces BrowserPlacesFor(const std::string& programFiles,
                                           const std::string& programFilesWithoutX86,
                                           const std::string& winDir) = 0;

    // The file manager's place in the system's program folder `winDir`.
    virtual std::string FileManagerPlace(const std::string& winDir) = 0;

    // Both start `program` with `argument` as its one argument (none when empty) and return at once;
    // the program is never waited for and a failed start is not reported. The first is the desktop's
    // way of opening a document, the second the plain start of a program.
    virtual void OpenThroughShell(const std::string& program, const std::string& argument) = 0;
    virtual void StartWithoutWaiting(const std::string& program, const std::string& argument) = 0;

    // Lets the window handle the messages that are already waiting, then returns.
    virtual void ProcessWaitingMessages() = 0;
};

} // namespace commands

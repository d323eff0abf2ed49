#include "window/commands/HelpCommands.h"

#include "window/commands/FileUrl.h"
#include "window/commands/FolderPath.h"
#include "window/commands/SplitAt.h"

#include <string_view>
#include <vector>

namespace commands {
namespace {

// Where the help page may lie, relative to the program's folder, in the order they are tried.
constexpr const char* kHelpPlaces[] = {"help/index.htm", "../help/index.htm", "index.htm"};

// The end of a Program Files folder's name that holds programs of the other architecture.
constexpr std::string_view kOtherArchitectureMarker = " (x86)";

struct HelpPage {
    bool found = false;
    std::string path;
    std::string url;
};

// A root folder already ends in its separator; every other folder gets one.
std::string Joined(const std::string& folder, const std::string& relative) {
    if (!folder.empty() && folder.back() == '/') {
        return folder + relative;
    }
    return folder + "/" + relative;
}

HelpPage FindHelpPage(const std::string& appDir, CommandPlatform& platform) {
    const std::string folder = FolderWithoutTrailingSeparator(appDir);
    for (const char* place : kHelpPlaces) {
        std::string path = Joined(folder, place);
        if (platform.IsFile(path)) {
            std::string url = FileUrlOf(path);
            return {true, std::move(path), std::move(url)};
        }
    }
    return {};
}

std::string WithoutOtherArchitectureMarker(const std::string& folder) {
    std::vector<char> source(folder.begin(), folder.end());
    source.push_back('\0');
    std::vector<char> destination(source.size(), '\0');
    SplitAt(destination, source, kOtherArchitectureMarker);
    return destination.data();
}

// The desktop's own browser is started plainly when the page's path went into its URL unchanged, and
// opened as a document otherwise; either way it gets the URL as its one argument.
void OpenInOtherBrowser(const HelpPage& page, const std::string& browser, CommandPlatform& platform) {
    if (!platform.IsFile(browser)) {
        return;
    }
    if (page.url == "file://" + page.path) {
        platform.StartWithoutWaiting(browser, page.url);
        platform.ProcessWaitingMessages();
    } else {
        platform.OpenThroughShell(browser, page.url);
    }
}

} // namespace

void OpenHelpPage(const std::string& appDir, const std::string& winDir, CommandPlatform& platform) {
    const HelpPage page = FindHelpPage(appDir, platform);
    const std::string programFiles = platform.ProgramFilesFolder();
    const BrowserPlaces places =
        platform.BrowserPlacesFor(programFiles, WithoutOtherArchitectureMarker(programFiles), winDir);

    // Chrome from the first of its places where it is installed, once; with no page it opens empty.
    for (const std::string* chrome : {&places.firstChrome, &places.secondChrome}) {
        if (platform.IsFile(*chrome)) {
            platform.OpenThroughShell(*chrome, page.url);
            return;
        }
    }
    // The desktop's own browser would show nothing but an error without a page.
    if (page.found) {
        OpenInOtherBrowser(page, places.otherBrowser, platform);
    }
}

void OpenProgramFolder(const std::string& appDir, const std::string& winDir, CommandPlatform& platform) {
    const std::string fileManager = platform.FileManagerPlace(winDir);
    if (!platform.IsFile(fileManager)) {
        return;
    }
    platform.StartWithoutWaiting(fileManager, FolderWithoutTrailingSeparator(appDir));
    platform.ProcessWaitingMessages();
}

} // namespace commands

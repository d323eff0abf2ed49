#pragma once
// The commands of the Help menu: "How to use" opens the help page in a browser, "This program's folder"
// opens the program's folder in the file manager. Neither shows a message or reports a failure: when
// nothing suitable is found, less or nothing happens.

#include "window/commands/CommandPlatform.h"

#include <string>

namespace commands {

// Finds the help page under the program's folder `appDir` ("help/index.htm", then "../help/index.htm",
// then "index.htm") and opens it, as a file URL, in Chrome from the first of its two places where it is
// installed. Without Chrome the desktop's own browser in `winDir` opens the page. Without a page only a
// Chrome starts, with no page to show. `appDir` and `winDir` end in a separator.
void OpenHelpPage(const std::string& appDir, const std::string& winDir, CommandPlatform& platform);

// Starts the file manager in `winDir` on the program's folder `appDir`; nothing when it is not there.
void OpenProgramFolder(const std::string& appDir, const std::string& winDir, CommandPlatform& platform);

} // namespace commands

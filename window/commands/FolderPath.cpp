#include "window/commands/FolderPath.h"

#include "text/TextHelpers.h"

namespace commands {
namespace {

// 0-based index of the last "/", found by walking forward from the start so that character bounds
// are kept; npos when there is none.
std::size_t LastSeparator(const std::string& path) {
    std::size_t last = std::string::npos;
    std::size_t walked = 0;
    std::string rest = path;
    for (int found = text::FindText("/", rest); found > 0; found = text::FindText("/", rest)) {
        last = walked + static_cast<std::size_t>(found) - 1;
        walked = last + 1;
        rest.erase(0, static_cast<std::size_t>(found));
    }
    return last;
}

} // namespace

std::string FolderWithoutTrailingSeparator(const std::string& path) {
    const std::size_t separator = LastSeparator(path);
    if (separator == std::string::npos) {
        return {};
    }
    const bool keepsSeparator = separator == 0 || path[separator - 1] == '/';
    return path.substr(0, keepsSeparator ? separator + 1 : separator);
}

} // namespace commands

#pragma once
// The address a browser is given for a local file.

#include <string>

namespace commands {

// "file://" followed by the absolute path, with every byte but the letters, digits, "-", ".", "_", "~"
// and the separator "/" written as "%" and two upper-case hex digits: a space becomes "%20", and so do
// quotes, "%", "#", "?" and each byte of a non-ASCII character, so the browser reads back exactly the
// bytes of the path.
std::string FileUrlOf(const std::string& path);

} // namespace commands

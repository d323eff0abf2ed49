#pragma once
// The two folders the program knows and the title of the application, as byte strings.

#include <string>

namespace window {

inline constexpr char kPathSeparator = '/';

// The folder part of `path`: everything up to and including its last separator, "" without one.
// Walks the path one character at a time, so that no byte inside a double-byte character counts.
std::string ExtractFilePath(const std::string& path);

// Appends a separator unless the last byte already is one (an empty folder gets one too).
std::string WithTrailingSeparator(const std::string& folder);

// The full path of the running executable, byte for byte as the file system names it.
std::string ExecutablePath();

// The folder of the running executable, ending in a separator.
std::string ApplicationFolder();

// The folder of the system's programs, where the file manager starter is looked for.
std::string SystemFolder();

// The application's title: the executable's file name up to its first dot, its first character in
// upper case and the others in lower case ("orvantel" gives "Orvantel").
std::string ApplicationTitle(const std::string& executablePath);

} // namespace window

#pragma once
// Moving a whole file in one piece between the disk and a byte string.

#include <functional>
#include <string>

namespace settings {

inline constexpr const char* kFileErrorText =
    "Can't perform one of the following file operations: Open, Seek, Read, Close.";
inline constexpr const char* kFileErrorCaption = "File Error";

// Shows the read failure to the player (an OK/Cancel box, no icon); supplied by the window layer.
using FileErrorHook = std::function<void(const std::string& text, const std::string& caption)>;

// The file's bytes up to its first zero byte. A missing path, a folder, an empty file, or anything that
// is not a regular file (FIFO, socket, device) gives "" silently; any other failure calls `onError` once
// with kFileErrorText and kFileErrorCaption and gives "".
std::string ReadWholeFile(const std::string& path, const FileErrorHook& onError);

// Replaces the file at `path` by exactly the bytes of `text`, atomically: the old file stays whole until
// the new one is complete on disk. True only when every byte reached the new file.
bool WriteWholeFile(const std::string& text, const std::string& path);

} // namespace settings

#pragma once
// Moving a whole file in one piece between the disk and a byte string. Bytes are kept exactly: no
// byte-order mark, no code-page conversion, no line-end translation.

#include <functional>
#include <string>

namespace settings {

inline constexpr const char* kFileErrorText =
    "Can't perform one of the following file operations: Open, Seek, Read, Close.";
inline constexpr const char* kFileErrorCaption = "File Error";

// Shows the read failure to the player (an OK/Cancel box, no icon); supplied by the window layer.
using FileErrorHook = std::function<void(const std::string& text, const std::string& caption)>;

// The file's bytes up to its first zero byte.
// Silently "": a path where nothing can be found (missing, or not even looked up, such as one behind a
// folder without search permission), a folder, an empty file, and anything that is not a regular file
// (FIFO, socket, device: never opened in a way that could wait, never read).
// Otherwise a failure to open, seek, read or close the file, a file of 2 GiB or more, or no memory for
// it calls `onError` once (when set) with kFileErrorText and kFileErrorCaption and gives "".
// The file is sized once and read into one buffer of size + 1 bytes; reading continues only after a
// short read, up to the end of the file. A symbolic link is followed. Nothing is locked: writers
// replace the file atomically, so a reader always sees one whole version.
std::string ReadWholeFile(const std::string& path, const FileErrorHook& onError);

// Replaces the file at `path` by exactly the bytes of `text`, atomically: the bytes go to a new hidden
// file beside it (".<name>.<pid>-<n>.tmp", created exclusively with mode 0666 less the umask, then given
// the old file's permissions where there was one), which is synced and then renamed over the old one;
// finally the folder is synced. Until the rename the old file is untouched, so a crash or kill leaves
// either the whole old or the whole new content. A killed writer leaves its hidden file behind; the next
// successful write removes those whose writer no longer runs.
// A symbolic link at `path` is followed to the regular file it leads to, which is replaced; the link
// stays. Refused (false, nothing written): a file without any write permission (read-only, whoever
// runs the program), a folder, FIFO, socket or device at the path, a dangling or looping link, a path
// ending in '/'.
// True only when every byte reached the new file and the file and its folder were synced. Any failure
// before the rename removes the hidden file and leaves the old file as it was. A failure to sync the
// folder after the rename also gives false: the new content is then in place but its name may not
// survive a system crash.
bool WriteWholeFile(const std::string& text, const std::string& path);

} // namespace settings

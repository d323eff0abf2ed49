#include "settings/WholeFile.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <optional>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace settings {
namespace {

// Owns one open file descriptor and closes it on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    bool IsOpen() const { return fd_ >= 0; }
    int Get() const { return fd_; }

    // Closes now and says whether the system reported success. Never retried: on Linux the
    // descriptor is gone even when close reports EINTR.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// ---- Reading ----

enum class ReadOutcome { Read, NoFile, Failed };

struct ReadResult {
    ReadOutcome outcome;
    std::string text;
};

// Sizes of 2 GiB and more are outside the reader's range.
constexpr off_t kLargestReadableSize = INT32_MAX;

ReadResult Failed() {
    return {ReadOutcome::Failed, {}};
}

// Fills `buffer` with up to `size` bytes. One read call normally does it; the loop only covers short
// reads (an interrupted call, or Linux's cap of about 2 GiB on one read) and stops at the end of file.
std::optional<std::size_t> ReadAll(int fd, char* buffer, std::size_t size) {
    std::size_t total = 0;
    while (total < size) {
        const ssize_t count = ::read(fd, buffer + total, size - total);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        total += static_cast<std::size_t>(count);
    }
    return total;
}

ReadResult ReadRegularFile(const std::string& path) {
    // O_NONBLOCK: should a FIFO or device have replaced the file since it was looked at, the open must
    // not wait for a writer. It changes nothing for a regular file.
    FileDescriptor file(OpenRetrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.IsOpen()) {
        return errno == ENOENT ? ReadResult{ReadOutcome::NoFile, {}} : Failed();
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        return Failed();
    }
    if (!S_ISREG(info.st_mode)) {
        return {ReadOutcome::NoFile, {}};
    }
    const off_t size = ::lseek(file.Get(), 0, SEEK_END);
    if (size < 0 || size > kLargestReadableSize || ::lseek(file.Get(), 0, SEEK_SET) != 0) {
        return Failed();
    }
    const auto byteCount = static_cast<std::size_t>(size);
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[byteCount + 1]);
    if (!buffer) {
        return Failed();
    }
    buffer[0] = '\0';
    const std::optional<std::size_t> bytesRead = ReadAll(file.Get(), buffer.get(), byteCount);
    if (!bytesRead) {
        return Failed();
    }
    buffer[*bytesRead] = '\0';
    if (!file.Close()) {
        return Failed();
    }
    try {
        return {ReadOutcome::Read, std::string(buffer.get())}; // up to the first zero byte
    } catch (const std::bad_alloc&) {
        return Failed();
    }
}

// ---- Writing ----

// Where the new bytes go: the path itself, or the regular file a symbolic link at the path leads to,
// so that a linked settings file is updated in place and the link stays. An existing file keeps its
// permissions.
struct Destination {
    std::string path;
    std::optional<mode_t> mode; // the existing file's permission bits
};

std::optional<Destination> WriteDestination(const std::string& path) {
    if (path.empty() || path.back() == '/') {
        return std::nullopt;
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? std::optional<Destination>(Destination{path, std::nullopt}) : std::nullopt;
    }
    std::string target = path;
    if (S_ISLNK(info.st_mode)) {
        const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                                   &std::free);
        if (!resolved || ::stat(resolved.get(), &info) != 0) {
            return std::nullopt; // dangling or looping
        }
        target = resolved.get();
    }
    if (!S_ISREG(info.st_mode)) {
        return std::nullopt; // a folder, FIFO, socket or device is never replaced
    }
    if ((info.st_mode & 0222) == 0) {
        return std::nullopt; // a file marked read-only stays as it is, for root too
    }
    return Destination{target, info.st_mode & 07777};
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The writer's process id in a temporary name made by CreateTemporaryBeside, or nothing for any other name.
std::optional<pid_t> TemporaryWriter(const std::string& name, const std::string& prefix) {
    const std::string suffix = ".tmp";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return std::nullopt;
    }
    const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const std::size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9 ||
        middle.find_first_not_of("0123456789") != dash ||
        middle.find_first_not_of("0123456789", dash + 1) != std::string::npos || dash + 1 == middle.size()) {
        return std::nullopt;
    }
    return static_cast<pid_t>(std::stol(middle.substr(0, dash)));
}

struct TemporaryFile {
    std::string path;
    int fd = -1;
};

// A new, hidden file beside the destination: ".Tesravini.ini.<pid>-<n>.tmp". O_EXCL makes the name
// ours alone; a name left by an earlier, killed writer is skipped.
std::optional<TemporaryFile> CreateTemporaryBeside(const std::string& destination) {
    static std::atomic<unsigned> counter{0};
    const std::string stem =
        FolderOf(destination) + "." + NameOf(destination) + "." + std::to_string(::getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        TemporaryFile temporary;
        temporary.path = stem + "-" + std::to_string(counter++) + ".tmp";
        temporary.fd =
            OpenRetrying(temporary.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (temporary.fd >= 0) {
            return temporary;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Every byte or false: partial writes continue where they stopped, interrupted ones are repeated.
bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (count == 0) {
            return false; // no progress and no error: give up rather than spin
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// Makes the rename itself durable. A filesystem that cannot sync folders says EINVAL; that is no
// failure of ours.
bool SyncFolder(const std::string& folder) {
    FileDescriptor directory(
        OpenRetrying(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory.IsOpen()) {
        return false;
    }
    const bool synced = ::fsync(directory.Get()) == 0 || errno == EINVAL;
    return directory.Close() && synced;
}

// A writer killed between creating its temporary file and the rename leaves the file behind. Those of
// writers that no longer run are removed; a live writer's file, or one of a process we may not
// signal, is left alone.
void RemoveTemporariesOfEndedWriters(const std::string& destination) {
    const std::string folder = FolderOf(destination);
    // Appended piece by piece: "." + a temporary string trips a false -Wrestrict of GCC 12 at -O3.
    std::string prefix(1, '.');
    prefix += NameOf(destination);
    prefix += '.';
    const auto closeFolder = [](DIR* folderStream) { ::closedir(folderStream); };
    const std::unique_ptr<DIR, decltype(closeFolder)> directory(
        ::opendir(folder.empty() ? "." : folder.c_str()), closeFolder);
    if (!directory) {
        return;
    }
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::optional<pid_t> writer = TemporaryWriter(entry->d_name, prefix);
        if (writer && *writer != ::getpid() && ::kill(*writer, 0) != 0 && errno == ESRCH) {
            ::unlink((folder + entry->d_name).c_str());
        }
    }
}

bool ReplaceAtomically(const std::string& text, const Destination& destination) {
    std::optional<TemporaryFile> temporary = CreateTemporaryBeside(destination.path);
    if (!temporary) {
        return false;
    }
    FileDescriptor file(temporary->fd);
    const bool complete = WriteAll(file.Get(), text) &&
                          (!destination.mode || ::fchmod(file.Get(), *destination.mode) == 0) &&
                          ::fsync(file.Get()) == 0;
    const bool closed = file.Close();
    if (!complete || !closed || ::rename(temporary->path.c_str(), destination.path.c_str()) != 0) {
        ::unlink(temporary->path.c_str());
        return false;
    }
    const bool durable = SyncFolder(FolderOf(destination.path));
    RemoveTemporariesOfEndedWriters(destination.path);
    return durable;
}

} // namespace

std::string ReadWholeFile(const std::string& path, const FileErrorHook& onError) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {}; // nothing there, a folder, or no regular file: nothing to read, nothing to say
    }
    ReadResult result = ReadRegularFile(path);
    if (result.outcome == ReadOutcome::Failed && onError) {
        onError(kFileErrorText, kFileErrorCaption);
    }
    return std::move(result.text);
}

bool WriteWholeFile(const std::string& text, const std::string& path) {
    const std::optional<Destination> destination = WriteDestination(path);
    return destination && ReplaceAtomically(text, *destination);
}

} // namespace settings

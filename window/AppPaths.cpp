/*
 * Derives the executable's path, its folder and the application title as byte strings, walking
 * paths one Shift-JIS character at a time through ShiftJisCharLength so that bytes inside a
 * double-byte character never count as a separator or get their case changed. ExecutablePath reads
 * the /proc/self/exe link, falling back to Qt's application path, and ApplicationFolder cuts that
 * at the last separator.
 */
#include "window/AppPaths.h"

#include "window/ShiftJis.h"

#include <unistd.h>
#include <vector>

#include <QCoreApplication>
#include <QFile>

namespace window {
namespace {

std::string ReadExecutableLink() {
    // readlink neither terminates the text nor reports truncation, so a result filling the whole
    // buffer may be cut; the buffer doubles from 256 up to 65536 bytes, and a path that never fits
    // gives "".
    for (std::size_t size = 256; size <= 65536; size *= 2) {
        std::vector<char> buffer(size);
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
    }
    return {};
}

char AsciiUpper(char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
}

char AsciiLower(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

std::string FileName(const std::string& path) {
    // The folder part ends after the last separator, so what remains is the file name.
    return path.substr(ExtractFilePath(path).size());
}

} // namespace

std::string ExtractFilePath(const std::string& path) {
    std::size_t folderEnd = 0;
    for (std::size_t position = 0; position < path.size();) {
        const std::size_t length = ShiftJisCharLength(path, position);
        if (length == 1 && path[position] == kPathSeparator) {
            folderEnd = position + 1;
        }
        position += length;
    }
    return path.substr(0, folderEnd);
}

std::string WithTrailingSeparator(const std::string& folder) {
    if (!folder.empty() && folder.back() == kPathSeparator) {
        return folder;
    }
    return folder + kPathSeparator;
}

std::string ExecutablePath() {
    std::string path = ReadExecutableLink();
    if (path.empty()) {
        // Without /proc, Qt's own search (the first argument against PATH) is the best there is.
        path = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    }
    return path;
}

std::string ApplicationFolder() {
    return WithTrailingSeparator(ExtractFilePath(ExecutablePath()));
}

std::string SystemFolder() {
    return WithTrailingSeparator("/usr/bin");
}

std::string ApplicationTitle(const std::string& executablePath) {
    std::string title = FileName(executablePath);
    // find gives npos without a dot, and substr then keeps the whole name.
    title = title.substr(0, title.find('.'));
    for (std::size_t position = 0; position < title.size();) {
        const std::size_t length = ShiftJisCharLength(title, position);
        if (length == 1) {
            title[position] = position == 0 ? AsciiUpper(title[position]) : AsciiLower(title[position]);
        }
        position += length;
    }
    return title;
}

} // namespace window

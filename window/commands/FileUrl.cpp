/*
 * Builds a file URL by appending each path byte either unchanged or percent-encoded.
 */
#include "window/commands/FileUrl.h"

namespace commands {
namespace {

// Unreserved URL characters plus the slash; everything else, including bytes above 127, gets
// encoded.
bool StandsAsItIs(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
}

} // namespace

std::string FileUrlOf(const std::string& path) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string url = "file://";
    url.reserve(url.size() + 3 * path.size());
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (StandsAsItIs(byte)) {
            url += c;
        } else {
            url += '%';
            // High nibble first: a space, 0x20, becomes "%20".
            url += kHexDigits[byte >> 4];
            url += kHexDigits[byte & 0x0F];
        }
    }
    return url;
}

} // namespace commands

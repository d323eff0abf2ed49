/*
 * Splits a terminated text at a marker by viewing it inside the source buffer, then writing both
 * parts back with moves that allow overlap within one buffer.
 */
#include "window/commands/SplitAt.h"

#include <algorithm>
#include <cstring>

namespace commands {
namespace {

std::string_view TextIn(std::span<const char> buffer) {
    const auto end = std::find(buffer.begin(), buffer.end(), '\0');
    return {buffer.data(), static_cast<std::size_t>(end - buffer.begin())};
}

// Writes `text` and a terminator at the front of `buffer`, cut to fit. `text` may lie in `buffer`.
void PutText(std::span<char> buffer, std::string_view text) {
    if (buffer.empty()) {
        return;
    }
    // One byte stays for the terminator: a 4-byte buffer holds at most 3 characters.
    const std::size_t count = std::min(text.size(), buffer.size() - 1);
    if (count > 0) {
        std::memmove(buffer.data(), text.data(), count);
    }
    buffer[count] = '\0';
}

} // namespace

void SplitAt(std::span<char> destination, std::span<char> source, std::string_view marker) {
    const std::string_view text = TextIn(source);
    const std::size_t at = text.find(marker);
    if (at == std::string_view::npos) {
        // Destination is written before source is cleared, because text still views source's
        // bytes.
        PutText(destination, text);
        PutText(source, {});
        return;
    }
    PutText(destination, text.substr(0, at));
    std::size_t rest = at + marker.size();
    while (rest < text.size() && text[rest] == ' ') {
        ++rest;
    }
    PutText(source, text.substr(rest));
}

} // namespace commands

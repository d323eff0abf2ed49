#include "text/TextHelpers.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <utility>

namespace text {
namespace {

// Positions and counts are worked out in 64 bits: start + count - 1 and length - count + 1 may not fit
// an int for extreme arguments.
using Position = std::int64_t;

Position Length(const std::string& text) {
    return static_cast<Position>(text.size());
}

bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xEF);
}

bool IsTrailByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// `index` is 0-based.
bool DoubleByteCharacterStartsAt(const std::string& text, std::size_t index) {
    return index + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[index])) &&
           IsTrailByte(static_cast<unsigned char>(text[index + 1]));
}

std::string Mid(const std::string& text, Position start, Position count) {
    const Position length = Length(text);
    if (start > length || count < 1) {
        return {};
    }
    if (start < 1) {
        start = 1;
    }
    const Position last = std::min(start + count - 1, length);
    return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(last - start + 1));
}

bool MatchesAt(const std::string& needle, const std::string& haystack, std::size_t index) {
    return index + needle.size() <= haystack.size() && haystack.compare(index, needle.size(), needle) == 0;
}

bool IsDigitOrFullStop(char byte) {
    return (byte >= '0' && byte <= '9') || byte == '.';
}

} // namespace

std::string MidText(const std::string& text, int start, int count) {
    return Mid(text, start, count);
}

int FindText(const std::string& needle, const std::string& haystack) {
    if (needle.empty()) {
        return 0;
    }
    // Positions past INT_MAX cannot be reported, so the walk ends there.
    const std::size_t end = std::min<std::size_t>(haystack.size(), INT_MAX);
    std::size_t index = 0;
    while (index < end) {
        if (MatchesAt(needle, haystack, index)) {
            return static_cast<int>(index + 1);
        }
        index += DoubleByteCharacterStartsAt(haystack, index) ? 2 : 1;
    }
    return 0;
}

std::string LeftText(int count, const std::string& text) {
    return Mid(text, 1, count);
}

std::string RightText(int count, const std::string& text) {
    return Mid(text, Length(text) - count + 1, count);
}

std::string CutHead(const std::string& delimiter, std::string& buffer) {
    const int position = FindText(delimiter, buffer);
    if (position <= 0) {
        std::string head = std::move(buffer);
        buffer.clear();
        return head;
    }
    std::string head = LeftText(position - 1, buffer);
    buffer = Mid(buffer, Length(head) + Length(delimiter) + 1, Length(buffer) - Length(head));
    return head;
}

std::string KeepDigits(const std::string& text) {
    // Byte by byte: no byte of a double-byte character is a digit or a full stop, so none passes.
    std::string kept;
    for (const char byte : text) {
        if (IsDigitOrFullStop(byte)) {
            kept += byte;
        }
    }
    return kept;
}

} // namespace text

#pragma once
// The integer reading of the text helpers, modelled plainly: atol in the classic locale, accumulated in
// 64 bits and wrapped to 32 bits at every step.

#include <cstdint>
#include <string_view>

namespace fuzz {

inline bool IsClassicSpace(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r';
}

inline std::int32_t ModelTextToInt(std::string_view text) {
    constexpr std::int64_t kWrap = std::int64_t{1} << 32;
    std::size_t i = 0;
    while (i < text.size() && IsClassicSpace(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t accumulated = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        accumulated = (accumulated * 10 + (text[i] - '0')) % kWrap;
    }
    if (negative) {
        accumulated = (kWrap - accumulated) % kWrap;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(accumulated));
}

} // namespace fuzz

// Reading numbers from texts in the classic ("C") locale. Nothing here consults the process locale:
// the syntax is scanned by hand and the scanned digits are converted with std::from_chars.

#include "text/TextHelpers.h"

#include <cfloat>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>
#include <system_error>

namespace text {
namespace {

// The white space of isspace in the classic locale.
bool IsSpace(char byte) {
    return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

bool IsDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

std::size_t SkipSpace(std::string_view text, std::size_t index) {
    while (index < text.size() && IsSpace(text[index])) {
        ++index;
    }
    return index;
}

std::size_t SkipDigits(std::string_view text, std::size_t index) {
    while (index < text.size() && IsDigit(text[index])) {
        ++index;
    }
    return index;
}

struct ScannedNumber {
    bool negative = false;
    std::string_view magnitude; // digits, full stop and exponent: the part after the sign
};

// The longest leading decimal number of the text: white space, sign, digits with at most one full
// stop (at least one digit in all), then an exponent only when a digit follows its 'e' and sign.
std::optional<ScannedNumber> ScanDecimalNumber(std::string_view text) {
    ScannedNumber number;
    std::size_t index = SkipSpace(text, 0);
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) {
        number.negative = text[index] == '-';
        ++index;
    }
    const std::size_t start = index;
    index = SkipDigits(text, index);
    std::size_t digitCount = index - start;
    if (index < text.size() && text[index] == '.') {
        const std::size_t fractionStart = index + 1;
        index = SkipDigits(text, fractionStart);
        digitCount += index - fractionStart;
    }
    if (digitCount == 0) {
        return std::nullopt;
    }
    if (index < text.size() && (text[index] == 'e' || text[index] == 'E')) {
        std::size_t exponent = index + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < text.size() && IsDigit(text[exponent])) {
            index = SkipDigits(text, exponent);
        }
    }
    number.magnitude = text.substr(start, index - start);
    return number;
}

// A magnitude outside the single-precision range either rounds beyond FLT_MAX or below half the
// smallest subnormal. The decimal power of its first non-zero digit, plus the exponent, tells which.
bool IsAtLeastOne(std::string_view magnitude) {
    const std::size_t exponentMark = magnitude.find_first_of("eE");
    const std::string_view mantissa = magnitude.substr(0, exponentMark);
    const std::size_t point = mantissa.find('.');
    const auto integerDigits =
        static_cast<std::int64_t>(point == std::string_view::npos ? mantissa.size() : point);

    std::optional<std::int64_t> leadingPower;
    for (std::size_t i = 0; i < mantissa.size() && !leadingPower; ++i) {
        if (mantissa[i] != '.' && mantissa[i] != '0') {
            const auto offset = static_cast<std::int64_t>(i);
            leadingPower = offset < integerDigits ? integerDigits - 1 - offset : integerDigits - offset;
        }
    }
    if (!leadingPower) {
        return false;
    }

    std::int64_t exponent = 0;
    if (exponentMark != std::string_view::npos) {
        std::size_t index = exponentMark + 1;
        const bool negativeExponent = magnitude[index] == '-';
        if (magnitude[index] == '+' || magnitude[index] == '-') {
            ++index;
        }
        constexpr std::int64_t kSaturated = 1'000'000'000'000; // far beyond any float, far below overflow
        for (; index < magnitude.size() && exponent < kSaturated; ++index) {
            exponent = exponent * 10 + (magnitude[index] - '0');
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    return *leadingPower + exponent >= 0;
}

// from_chars<float> rounds the exact decimal straight to single precision: no double rounding through
// double. It reports a result that rounds to infinity or to zero as out of range.
float NearestFloat(std::string_view magnitude) {
    float value = 0.0f;
    const auto result = std::from_chars(magnitude.data(), magnitude.data() + magnitude.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        return IsAtLeastOne(magnitude) ? FLT_MAX : 0.0f;
    }
    if (result.ec != std::errc{}) {
        return 0.0f;
    }
    return value;
}

} // namespace

std::int32_t TextToInt(const std::string& text) {
    std::size_t index = SkipSpace(text, 0);
    bool negative = false;
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) {
        negative = text[index] == '-';
        ++index;
    }
    // Unsigned arithmetic wraps modulo 2^32 without undefined behaviour; the final conversion to a
    // signed value is modular too.
    std::uint32_t value = 0;
    for (; index < text.size() && IsDigit(text[index]); ++index) {
        value = value * 10u + static_cast<std::uint32_t>(text[index] - '0');
    }
    if (negative) {
        value = 0u - value;
    }
    return static_cast<std::int32_t>(value);
}

float TextToFloat(const std::string& text) {
    const std::optional<ScannedNumber> number = ScanDecimalNumber(text);
    if (!number) {
        return 0.0f;
    }
    const float magnitude = NearestFloat(number->magnitude);
    return number->negative ? -magnitude : magnitude;
}

} // namespace text

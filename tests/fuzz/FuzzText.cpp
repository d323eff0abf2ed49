// Arbitrary texts and numbers through the text helpers. The input is split into a start, a count, a
// needle (sometimes cut out of the text, so that matches happen) and the text; each helper's result is
// checked against a plain model of its rule, and the number readers against the C library where the
// two readings agree by definition.

#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/ModelTextToInt.h"
#include "text/TextHelpers.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

namespace {

using fuzz::Require;
using fuzz::Shown;

// ---- Models ----

// Positions and counts in 64 bits, so that no extreme argument overflows the model.
std::string ModelMid(const std::string& text, std::int64_t start, std::int64_t count) {
    const auto length = static_cast<std::int64_t>(text.size());
    if (start > length || count < 1) {
        return {};
    }
    start = std::max<std::int64_t>(start, 1);
    const std::int64_t last = std::min(start + count - 1, length);
    return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(last - start + 1));
}

bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xEF);
}

bool IsTrailByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// Which 0-based indexes start a character, walking from the first byte.
std::vector<bool> CharacterStarts(const std::string& text) {
    std::vector<bool> starts(text.size(), false);
    for (std::size_t i = 0; i < text.size();) {
        starts[i] = true;
        const bool doubleByte = i + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[i])) &&
                                IsTrailByte(static_cast<unsigned char>(text[i + 1]));
        i += doubleByte ? 2 : 1;
    }
    return starts;
}

bool IsDigitOrFullStop(char byte) {
    return (byte >= '0' && byte <= '9') || byte == '.';
}

// ---- Checks ----

void CheckSubstrings(const std::string& text, int start, int count) {
    const std::string mid = text::MidText(text, start, count);
    Require(mid.size() <= static_cast<std::size_t>(std::max(count, 0)), "MidText gives at most count bytes");
    const std::int64_t first = std::max<std::int64_t>(start, 1);
    Require(mid.empty() || text.compare(static_cast<std::size_t>(first - 1), mid.size(), mid) == 0,
            "MidText gives the bytes found at the start position");
    Require(mid == ModelMid(text, start, count), "MidText follows the substring rule",
            Shown(text) + " start " + std::to_string(start) + " count " + std::to_string(count) + " gave " +
                Shown(mid));

    const auto length = static_cast<std::int64_t>(text.size());
    Require(text::LeftText(count, text) == ModelMid(text, 1, count), "LeftText is MidText from 1");
    const std::string right = text::RightText(count, text);
    Require(right == ModelMid(text, length - count + 1, count), "RightText is MidText from the end",
            Shown(text) + " count " + std::to_string(count) + " gave " + Shown(right));
}

void CheckFind(const std::string& needle, const std::string& haystack) {
    const int found = text::FindText(needle, haystack);
    const std::vector<bool> starts = CharacterStarts(haystack);
    int expected = 0;
    if (!needle.empty()) {
        for (std::size_t i = 0; i < haystack.size() && expected == 0; ++i) {
            if (starts[i] && haystack.compare(i, needle.size(), needle) == 0 &&
                i + needle.size() <= haystack.size()) {
                expected = static_cast<int>(i + 1);
            }
        }
    }
    const std::string detail = "needle " + Shown(needle) + " haystack " + Shown(haystack) + " gave " +
                               std::to_string(found) + ", expected " + std::to_string(expected);
    Require(found >= 0 && static_cast<std::size_t>(found) <= haystack.size(),
            "FindText stays in the haystack", detail);
    if (found > 0) {
        const auto index = static_cast<std::size_t>(found - 1);
        Require(haystack.compare(index, needle.size(), needle) == 0 &&
                    index + needle.size() <= haystack.size(),
                "FindText reports a place where the needle occurs", detail);
        Require(starts[index], "FindText reports a match only where a character starts", detail);
    }
    Require(found == expected, "FindText reports the first match at a character start", detail);
}

void CheckCutHead(const std::string& delimiter, const std::string& buffer) {
    std::string rest = buffer;
    const std::string head = text::CutHead(delimiter, rest);
    const std::string detail = "delimiter " + Shown(delimiter) + " buffer " + Shown(buffer) + " gave head " +
                               Shown(head) + " rest " + Shown(rest);
    const int found = text::FindText(delimiter, buffer);
    if (found > 0) {
        Require(head.size() == static_cast<std::size_t>(found - 1), "CutHead cuts at the delimiter found",
                detail);
        Require(head + delimiter + rest == buffer, "CutHead's head, delimiter and rest make the buffer",
                detail);
    } else {
        Require(head == buffer && rest.empty(), "CutHead without a delimiter takes the whole buffer", detail);
    }
}

void CheckKeepDigits(const std::string& text) {
    const std::string kept = text::KeepDigits(text);
    std::string expected;
    std::copy_if(text.begin(), text.end(), std::back_inserter(expected), IsDigitOrFullStop);
    Require(std::all_of(kept.begin(), kept.end(), IsDigitOrFullStop), "KeepDigits keeps only digits and '.'",
            Shown(text) + " gave " + Shown(kept));
    Require(kept == expected, "KeepDigits keeps every digit and '.' in order",
            Shown(text) + " gave " + Shown(kept));
}

// The length of the run of digits where atol would read them, or 0 when there is none.
std::size_t LeadingDigitCount(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && fuzz::IsClassicSpace(text[i])) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i + digits < text.size() && text[i + digits] >= '0' && text[i + digits] <= '9') {
        ++digits;
    }
    return digits;
}

void CheckTextToInt(const std::string& text) {
    const std::int32_t value = text::TextToInt(text);
    Require(value == fuzz::ModelTextToInt(text), "TextToInt reads as atol with 32-bit wrap",
            Shown(text) + " gave " + std::to_string(value) + ", expected " +
                std::to_string(fuzz::ModelTextToInt(text)));
    // With at most 18 digits strtol cannot saturate, and its value wrapped to 32 bits is the reading.
    // The process never sets a locale, so strtol reads in the classic one.
    if (LeadingDigitCount(text) <= 18) {
        const long wide = std::strtol(text.c_str(), nullptr, 10);
        const auto wrapped =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned long>(wide)));
        Require(value == wrapped, "TextToInt agrees with strtol wrapped to 32 bits",
                Shown(text) + " gave " + std::to_string(value) + ", strtol " + std::to_string(wide));
    }
}

bool SameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string FloatText(float value) {
    char shown[64];
    std::snprintf(shown, sizeof shown, "%.9g (%a)", static_cast<double>(value), static_cast<double>(value));
    return shown;
}

// strtof reads the same decimal syntax, rounds the same way and keeps the text's sign on a zero; it
// differs only by its hexadecimal form, INF and NAN (which read as 0 here) and by giving infinity where
// the reading gives the largest finite value.
void CheckTextToFloat(const std::string& text) {
    const float value = text::TextToFloat(text);
    Require(std::isfinite(value), "TextToFloat is finite", Shown(text) + " gave " + FloatText(value));

    std::size_t i = 0;
    while (i < text.size() && fuzz::IsClassicSpace(text[i])) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::string body = text.substr(i);
    const bool hexadecimal = body.size() >= 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X');
    const bool word = !body.empty() && std::strchr("iInN", body[0]) != nullptr && body[0] != '\0';
    if (hexadecimal || word) {
        Require(value == 0.0f, "TextToFloat reads no hexadecimal, INF or NAN",
                Shown(text) + " gave " + FloatText(value));
        return;
    }
    errno = 0;
    const float library = std::strtof(text.c_str(), nullptr);
    if (std::isinf(library)) {
        Require(SameFloat(value, std::copysign(FLT_MAX, library)),
                "TextToFloat gives the largest float of the text's sign beyond the range",
                Shown(text) + " gave " + FloatText(value));
        return;
    }
    Require(SameFloat(value, library), "TextToFloat agrees with strtof",
            Shown(text) + " gave " + FloatText(value) + ", strtof " + FloatText(library));
}

// Mostly small, sometimes any int at all (INT_MIN and INT_MAX included).
int ConsumePositionOrCount(FuzzedDataProvider& provider) {
    if (provider.ConsumeIntegralInRange(0, 3) == 0) {
        return provider.ConsumeIntegral<int>();
    }
    return provider.ConsumeIntegralInRange(-8, 1100);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        FuzzedDataProvider provider(data, size);
        const int start = ConsumePositionOrCount(provider);
        const int count = ConsumePositionOrCount(provider);
        const bool needleFromText = provider.ConsumeBool();
        const auto needleStart = provider.ConsumeIntegral<std::uint16_t>();
        const auto needleLength = provider.ConsumeIntegralInRange<std::size_t>(0, 8);
        std::string needle = provider.ConsumeRandomLengthString(16);
        const std::string text = provider.ConsumeRemainingBytesAsString();
        if (needleFromText && !text.empty()) {
            needle = text.substr(needleStart % text.size(), needleLength);
        }

        CheckSubstrings(text, start, count);
        CheckFind(needle, text);
        CheckCutHead(needle, text);
        CheckCutHead("\r\n", text); // as the settings reader cuts its lines
        CheckKeepDigits(text);
        CheckTextToInt(text);
        CheckTextToInt(needle);
        CheckTextToFloat(text);
        CheckTextToFloat(needle);
    } catch (const std::exception& error) {
        fuzz::Fail("no exception leaves the text helpers", error.what());
    } catch (...) {
        fuzz::Fail("no exception leaves the text helpers");
    }
    return 0;
}

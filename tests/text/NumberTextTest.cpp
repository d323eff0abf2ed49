/*
 * Table-driven tests for the text module's number readers. Integer parsing must skip leading
 * whitespace, stop at the first non-digit and wrap modulo 2^32. Float parsing must round straight
 * to single precision, reject infinity and NaN spellings, saturate overflow to ±FLT_MAX and
 * underflow to subnormals or signed zero. It must also read a full stop as the decimal point under
 * a locale whose decimal separator is a comma. Each case is traced with Shown so that failures
 * print non-printable bytes readably.
 */
#include "tests/text/ShownBytes.h"
#include "text/TextHelpers.h"

#include <bit>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace text {
namespace {

TEST(TextToInt, ReadsALeadingIntegerAndWrapsLikeA32BitAccumulator) {
    struct Case {
        std::string text;
        std::int32_t expected;
    };
    // Examples of the wrap: "2147483648" gives INT_MIN, "4294967297" is 2^32 + 1 and gives 1, and
    // "-2147483649" gives INT_MAX. The embedded NUL ends the digits after "1".
    const std::vector<Case> cases = {
        {"", 0},
        {"  42", 42},
        {"4 2", 4},
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {"+-7", 0},
        {" -7", -7},
        {"+7", 7},
        {"\t\n\v\f\r 5", 5},
        {"007", 7},
        {"0x10", 0},
        {"1.9", 1},
        {"100\rThis_Left=20", 100},
        {std::string("1\0"
                     "2",
                     3),
         1},
        {"2147483647", 2147483647},
        {"2147483648", -2147483647 - 1},
        {"-2147483648", -2147483647 - 1},
        {"-2147483649", 2147483647},
        {"4294967297", 1},
        {"99999999999999999999", 1661992959},
        {"\x82\x50", 0}, // a full-width digit is no digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text));
        EXPECT_EQ(TextToInt(c.text), c.expected);
    }
}

// Compares bit patterns, so that the sign of a zero counts and a NaN never slips through.
std::uint32_t Bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

TEST(TextToFloat, ReadsTheLeadingDecimalNumberAsTheNearestSinglePrecisionValue) {
    struct Case {
        std::string text;
        float expected;
    };
    // The float just above 1.0, that is 1 + 2^-23.
    const float oneAbove1 = std::nextafter(1.0f, 2.0f);
    const std::vector<Case> cases = {
        {"", 0.0f},
        {"abc", 0.0f},
        {".5", 0.5f},
        {"  2.5x", 2.5f},
        {"1e1", 10.0f},
        {"1,5", 1.0f},
        {"0x10", 0.0f},
        {".", 0.0f},
        {"0.1", 0.1f},
        {"0.4", 0.4f},
        {"3.0", 3.0f},
        {"-0.5", -0.5f},
        {"+3", 3.0f},
        {"5.", 5.0f},
        {"\t\n 7", 7.0f},
        {"-.5e-1", -0.05f},
        {"1E+2", 100.0f},
        {"1e", 1.0f},
        {"1e+", 1.0f},
        {"1e-2x", 0.01f},
        {"1.2.3", 1.2f},
        {"+-1", 0.0f},
        {"- 1", 0.0f},
        {"-0", -0.0f},
        {"00000.000001e6", 1.0f},
        // Rounded once, straight to single precision: through double this would give 1 + 2^-22.
        {"1.0000001788139343261718749", oneAbove1},
        // No infinities or NaN.
        {"inf", 0.0f},
        {"INF", 0.0f},
        {"-INFINITY", 0.0f},
        {"NAN", 0.0f},
        {"nan(1)", 0.0f},
        // Beyond the range: saturated at the largest finite value.
        {"3.4028235e38", FLT_MAX},
        {"3.4028236e38", FLT_MAX},
        {"1e39", FLT_MAX},
        {"-1e39", -FLT_MAX},
        {"1e999999999999999999999", FLT_MAX},
        {"100000000000000000000000000000000000000000000000000e-5", FLT_MAX},
        // Below the range: the nearest subnormal, or a zero of the number's sign.
        {"1e-40", 1e-40f},
        {"1.4e-45", std::nextafter(0.0f, 1.0f)},
        {"1e-50", 0.0f},
        {"-1e-50", -0.0f},
        {"0.0000000000000000000000000000000000000000000000000001", 0.0f},
        {"1e-999999999999999999999", 0.0f},
        {"0e999999999999", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text));
        const float value = TextToFloat(c.text);
        // The value is streamed as well, so a failure shows the numbers next to the differing bit
        // patterns.
        EXPECT_EQ(Bits(value), Bits(c.expected)) << value << " instead of " << c.expected;
    }
}

TEST(TextToFloat, GivesTheSinglePrecisionValueThatCallersWiden) {
    // Widened exactly, single-precision 0.1 lies a little above the double 0.1, and callers see
    // that larger value.
    EXPECT_DOUBLE_EQ(static_cast<double>(TextToFloat("0.1")), 0.100000001490116119384765625);
    EXPECT_GT(static_cast<double>(TextToFloat("0.1")), 0.1);
    EXPECT_DOUBLE_EQ(static_cast<double>(TextToFloat("0.4")), 0.4000000059604644775390625);
    EXPECT_EQ(static_cast<double>(TextToFloat("0.5")), 0.5);
}

// The numbers of the program are written with a full stop whatever the player's locale.
class UnderACommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because a later setlocale call may overwrite the text the returned
        // pointer refers to.
        saved_ = std::setlocale(LC_ALL, nullptr);
        // Takes the first of these locale names that the system accepts, and skips the test when
        // none is installed.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                return;
            }
        }
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_F(UnderACommaLocale, NumbersStillReadWithAFullStop) {
    // Confirms that the chosen locale really uses a comma, so the checks below test what they
    // claim.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(TextToFloat("0.5"), 0.5f);
    EXPECT_EQ(TextToFloat("2.25e1"), 22.5f);
    // The comma stays a terminator even here: only "1" is read.
    EXPECT_EQ(TextToFloat("1,5"), 1.0f);
    EXPECT_EQ(TextToInt(" -12"), -12);
}

} // namespace
} // namespace text

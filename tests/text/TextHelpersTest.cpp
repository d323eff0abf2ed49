#include "text/TextHelpers.h"

#include "tests/text/ShownBytes.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace text {
namespace {

TEST(MidText, TakesBytesFromARaisedStartWithoutShorteningTheCount) {
    struct Case {
        std::string text;
        int start;
        int count;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"abcdef", 0, 3, "abc"},
        {"abcdef", -5, 2, "ab"},
        {"abcdef", 5, 10, "ef"},
        {"abcdef", 2, 3, "bcd"},
        {"abc", 4, 1, ""},
        {"abc", 3, 0, ""},
        {"abc", 1, -1, ""},
        {"", 0, 5, ""},
        {"abc", 2, INT_MAX, "bc"},
        {"abc", INT_MIN, INT_MAX, "abc"},
        {"abc", INT_MAX, INT_MAX, ""},
        {"abc", 1, INT_MIN, ""},
        {"\x82\xA0\x82\xA2", 2, 2, "\xA0\x82"}, // bytes, so a character can be cut in two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text) + " start " + std::to_string(c.start) + " count " +
                     std::to_string(c.count));
        EXPECT_EQ(MidText(c.text, c.start, c.count), c.expected);
    }
}

TEST(LeftAndRightText, TakeTheFirstOrLastBytesAndNeverMoreThanTheText) {
    struct Case {
        int count;
        std::string text;
        std::string left;
        std::string right;
    };
    const std::vector<Case> cases = {
        {0, "abc", "", ""},
        {1, "abc", "a", "c"},
        {2, "abc", "ab", "bc"},
        {3, "abc", "abc", "abc"},
        {5, "abc", "abc", "abc"},
        {-1, "abc", "", ""},
        {INT_MAX, "abc", "abc", "abc"},
        {INT_MIN, "abc", "", ""},
        {2, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text) + " count " + std::to_string(c.count));
        EXPECT_EQ(LeftText(c.count, c.text), c.left);
        EXPECT_EQ(RightText(c.count, c.text), c.right);
    }
}

TEST(FindText, FindsTheFirstMatchThatStartsOnACharacterBoundary) {
    struct Case {
        std::string needle;
        std::string haystack;
        int expected;
    };
    const std::vector<Case> cases = {
        {"", "abc", 0},
        {"a", "", 0},
        {"abc", "ab", 0},
        {"c", "abc", 3},
        {"ab", "aab", 2},
        {"bc", "abcbc", 2},
        {"x", "abc", 0},
        {"A", "a", 0}, // exact bytes, no case folding
        // 0x81 0x40 is the ideographic space: its second byte is not a character of its own.
        {"\x40", "\x81\x40", 0},
        {"\x40", "\x81\x40\x40", 3},
        {"A",
         "\x82\xA0"
         "A",
         3},
        {"\x82",
         "\x82\xA0"
         "A",
         1},                     // a match may end inside a character
        {"\x40", "\xF0\x40", 2}, // 0xF0 is no lead byte
        {"\x40", "\xEF\x40", 0}, // 0xEF is the last lead byte
        {"\x40", "\xA0\x40", 2}, // 0xA0 lies between the two lead ranges
        {"\x7F",
         "\x81\x7F"
         "A",
         2},                     // 0x7F is no trail byte
        {"\xFC", "\x81\xFC", 0}, // 0xFC is the last trail byte
        {"\xFD", "\x81\xFD", 2}, // 0xFD is no trail byte
        {"\x81", "a\x81", 2},    // a lead byte in the last place stands alone
        {"\x81\x40", "\x81\x81\x40", 0},
        {"\x81\x40", "a\x81\x81\x40", 0},
        {"\x81\x40", "aa\x81\x40", 3},
        {"\r\n", "\x82\xA0\r\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("needle " + Shown(c.needle) + " in " + Shown(c.haystack));
        EXPECT_EQ(FindText(c.needle, c.haystack), c.expected);
    }
}

TEST(CutHead, SplitsAtTheFirstDelimiterAndDropsIt) {
    struct Case {
        std::string delimiter;
        std::string buffer;
        std::string head;
        std::string rest;
    };
    const std::vector<Case> cases = {
        {"ab", "xxabyy", "xx", "yy"},
        {"ab", "abyy", "", "yy"},
        {"ab", "xxab", "xx", ""},
        {"ab", "xxyy", "xxyy", ""},
        {"ab", "xxabyyabzz", "xx", "yyabzz"},
        {"", "xxyy", "xxyy", ""},
        {"ab", "", "", ""},
        {"\r\n", "one\r\ntwo\r\n", "one", "two\r\n"},
        {"\r\n", "a\rb\r\n", "a\rb", ""}, // a lone CR is no line end
        {"\r\n", "a\nb", "a\nb", ""},
        // The delimiter is not searched inside a character: 0x81 '@' is one character.
        {"@", "\x81@@x", "\x81@", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("delimiter " + Shown(c.delimiter) + " buffer " + Shown(c.buffer));
        std::string buffer = c.buffer;
        EXPECT_EQ(CutHead(c.delimiter, buffer), c.head);
        EXPECT_EQ(buffer, c.rest);
    }
}

TEST(CutHead, TakesATextApartLineByLine) {
    std::string buffer = "This_Top=147\r\n\r\ncmbMax=3";
    std::vector<std::string> lines;
    while (!buffer.empty()) {
        lines.push_back(CutHead("\r\n", buffer));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"This_Top=147", "", "cmbMax=3"}));
}

TEST(KeepDigits, KeepsOnlyAsciiDigitsAndFullStops) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Panel12", "12"},
        {"Panel0", "0"},
        {"-1.5 s", "1.5"},
        {"1.2.3", "1.2.3"},
        {"", ""},
        {"abc", ""},
        {"\x82\x4F\x82\x50", ""}, // full-width digits are not ASCII digits
        {"\x81\x44"
         "7",
         "7"}, // full-width full stop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Shown(c.text));
        EXPECT_EQ(KeepDigits(c.text), c.expected);
    }
}

} // namespace
} // namespace text

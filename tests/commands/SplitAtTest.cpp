/*
 * Tests SplitAt, which copies the text before the first occurrence of a marker in a
 * zero-terminated source buffer into a destination buffer. It then moves what follows the marker,
 * less leading spaces, to the front of the source. Without the marker the whole text goes to the
 * destination and the source is left empty. The destination is always terminated and never written
 * past its span, and a source with no zero byte is read as filling its buffer.
 */
#include "window/commands/SplitAt.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

struct SplitCase {
    const char* name;
    std::string source;
    std::string marker;
    std::string destinationAfter;
    std::string sourceAfter;
};

class SplitAtTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitAtTable, LeavesTheTextBeforeTheMarkerAndTheRestAfterIt) {
    const SplitCase& c = GetParam();
    // Zero-initialized, so the source copied in below without its terminator still ends with a
    // zero byte.
    std::array<char, 260> source{};
    std::array<char, 260> destination{};
    destination.fill('#'); // whatever the buffer held before
    std::memcpy(source.data(), c.source.data(), c.source.size());

    commands::SplitAt(destination, source, c.marker);

    EXPECT_EQ(std::string(destination.data()), c.destinationAfter);
    EXPECT_EQ(std::string(source.data()), c.sourceAfter);
}

// Spaces before the marker stay in the destination ("abc  (x86)x" gives "abc "), only the first
// occurrence splits, and an empty marker splits at the start. The search is by bytes, so a 0x5C
// inside a two-byte character counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitAtTable,
    testing::Values(SplitCase{"MarkerAtTheEnd", "/mnt/c/Program Files (x86)", " (x86)",
                              "/mnt/c/Program Files", ""},
                    SplitCase{"NoMarker", "/mnt/c/Program Files", " (x86)", "/mnt/c/Program Files", ""},
                    SplitCase{"SpacesAfterTheMarkerSkipped", "abc (x86)   def ", " (x86)", "abc", "def "},
                    SplitCase{"SpacesBeforeTheMarkerKept", "abc  (x86)x", " (x86)", "abc ", "x"},
                    SplitCase{"MarkerAtTheStart", " (x86)rest", " (x86)", "", "rest"},
                    SplitCase{"OnlyTheFirstOccurrence", "a (x86) b (x86)", " (x86)", "a", "b (x86)"},
                    SplitCase{"EmptySource", "", " (x86)", "", ""},
                    SplitCase{"EmptyMarkerSplitsAtTheStart", "  abc", "", "", "abc"},
                    // 0x95 0x5C is one Shift-JIS character; a plain byte search still finds the 0x5C in it.
                    SplitCase{"PlainByteSearch",
                              "\x95\x5C"
                              "abc",
                              "\x5C", "\x95", "abc"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SplitAt, NeverWritesPastASmallDestination) {
    std::array<char, 8> destination{};
    destination.fill('G');
    std::array<char, 32> source{};
    std::strcpy(source.data(), "abcdefghijk (x86) z");

    // The span of 4 allows 3 characters plus the terminator, so "abcdefghijk" becomes "abc" and
    // bytes 4 to 7 keep their 'G'.
    commands::SplitAt(std::span(destination).first(4), source, " (x86)");

    EXPECT_EQ(std::string(destination.data()), "abc");
    EXPECT_EQ(std::string(destination.data() + 4, 4), "GGGG");
    EXPECT_EQ(std::string(source.data()), "z");
}

TEST(SplitAt, ReadsAnUnterminatedSourceAsFillingItsBuffer) {
    // Nine bytes with no zero byte; the rest after the marker, "c", is followed by a written
    // terminator.
    std::array<char, 9> source{'a', 'b', ' ', '(', 'x', '8', '6', ')', 'c'};
    std::array<char, 16> destination{};

    commands::SplitAt(destination, source, " (x86)");

    EXPECT_EQ(std::string(destination.data()), "ab");
    EXPECT_EQ(std::string(source.data(), 2), std::string("c\0", 2));

    std::array<char, 4> whole{'w', 'x', 'y', 'z'};
    // There is no "(" in "wxyz", so all four bytes go to the destination with a terminator, and
    // the source's first byte is zeroed, leaving it empty.
    commands::SplitAt(destination, whole, "(");
    EXPECT_EQ(std::string(destination.data()), "wxyz");
    EXPECT_EQ(whole[0], '\0');
}

} // namespace

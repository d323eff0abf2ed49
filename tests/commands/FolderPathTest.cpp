/*
 * Checks FolderWithoutTrailingSeparator on a named table of paths. In each row the result is the
 * path up to its last "/", dropping that "/" unless it is the first byte or follows another "/",
 * so "/orvantel" gives "/" and "/games//" stays whole; a path without any "/" gives an empty
 * result.
 */
#include "window/commands/FolderPath.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// path is the input; folder is the exact string the function must return for it.
struct FolderCase {
    const char* name;
    std::string path;
    std::string folder;
};

class FolderWithoutTrailingSeparatorTable : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderWithoutTrailingSeparatorTable, GivesTheFolderWithoutItsLastSeparator) {
    EXPECT_EQ(commands::FolderWithoutTrailingSeparator(GetParam().path), GetParam().folder);
}

// Each row's name becomes its test's name, so it must hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderWithoutTrailingSeparatorTable,
    testing::Values(
        FolderCase{"ProgramPath", "/home/u/.local/lib/orvantel/orvantel", "/home/u/.local/lib/orvantel"},
        FolderCase{"FolderWithSeparator", "/home/u/.local/lib/orvantel/", "/home/u/.local/lib/orvantel"},
        FolderCase{"RootKeepsItsSeparator", "/", "/"}, FolderCase{"ProgramInTheRoot", "/orvantel", "/"},
        FolderCase{"SeparatorAfterASeparatorKept", "/games//", "/games//"},
        FolderCase{"RelativeFolder", "games/", "games"}, FolderCase{"NoSeparator", "orvantel", ""},
        FolderCase{"Empty", "", ""}, FolderCase{"ColonIsAnOrdinaryByte", "/c:/", "/c:"},
        FolderCase{"SpacesAndQuotesKept", "/my \"games\"/it's/", "/my \"games\"/it's"},
        // 0x81 before "/" is no double-byte character: "/" is no trail byte.
        FolderCase{"LeadByteBeforeTheSeparator", "/a\x81/", "/a\x81"},
        // 0x95 0x5C is a Shift-JIS character; the walk steps over it whole.
        FolderCase{"ShiftJisCharacters", "/\x95\x5C/\x95\x5C/x", "/\x95\x5C/\x95\x5C"}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace

/*
 * Checks, through a fake platform whose file set decides which paths exist, which programs
 * OpenHelpPage and OpenProgramFolder start and with what argument, comparing the fake's recorded
 * calls with the expected ones in order. OpenHelpPage looks for the help page in three places
 * under the program's folder. It then starts the first browser found, Chrome at either of two
 * places before the desktop's opener, giving it the page as a file URL. A spaced URL reaches the
 * opener through a "shell" call, an unspaced one through "start" followed by a "messages" entry,
 * and with no page only Chrome is started.
 */
#include "window/commands/HelpCommands.h"

#include "tests/commands/FakeCommandPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using commands_test::FakeCommandPlatform;
using testing::ElementsAre;
using testing::IsEmpty;

// The folder handed to the commands as winDir; kOpener is this folder followed by the opener's
// name.
const std::string kWinDir = "/usr/bin/";
const std::string kOpener = "/usr/bin/xdg-open";
// The two Chrome places differ only by " (x86)" after the program-files folder; the
// ProgramFilesWithoutTheMarker test sets that folder to "/pf" without the marker.
const std::string kFirstChrome = "/pf (x86)/Google/Chrome/chrome";
const std::string kSecondChrome = "/pf/Google/Chrome/chrome";

const std::string kAppDir = "/games/orvantel/";
const std::string kPage = "/games/orvantel/help/index.htm";
const std::string kPageUrl = "file:///games/orvantel/help/index.htm";
// The other two places, as the command names them (the fake desktop does not resolve "..").
const std::string kPageAbove = "/games/orvantel/../help/index.htm";
const std::string kPageBeside = "/games/orvantel/index.htm";
const std::string kSpacedAppDir = "/my games/orvantel/";
const std::string kSpacedPage = "/my games/orvantel/help/index.htm";
// The space in the folder name becomes %20 in the URL; every other byte stays as it is.
const std::string kSpacedPageUrl = "file:///my%20games/orvantel/help/index.htm";

// One row: the program folder, the paths the fake reports as existing, and the calls expected in
// order; name becomes the test's suffix.
struct HelpCase {
    const char* name;
    std::string appDir;
    std::set<std::string> files;
    std::vector<std::string> calls;
};

class HelpCommandTable : public testing::TestWithParam<HelpCase> {};

TEST_P(HelpCommandTable, StartsTheBrowserTheDesktopOffers) {
    FakeCommandPlatform platform;
    platform.files = GetParam().files;

    commands::OpenHelpPage(GetParam().appDir, kWinDir, platform);

    // Comparing the whole vector also catches extra calls, such as a second browser started after
    // the first.
    EXPECT_EQ(platform.calls, GetParam().calls);
}

// Rows read as a decision table. A found page goes to kFirstChrome if present, else to
// kSecondChrome, and only one browser is started even when both exist. Without a page Chrome still
// starts, with an empty argument ("[]"). Without Chrome the opener gets the page: the plain URL
// through "start" plus a "messages" entry, the %20 URL through "shell" with none. Without Chrome
// and without a page, or without any browser, nothing is called.
INSTANTIATE_TEST_SUITE_P(
    DecisionTable, HelpCommandTable,
    testing::Values(HelpCase{"PageAndFirstChrome",
                             kAppDir,
                             {kPage, kFirstChrome, kOpener},
                             {"shell " + kFirstChrome + " [" + kPageUrl + "]"}},
                    HelpCase{"PageAndSecondChromeOnly",
                             kAppDir,
                             {kPage, kSecondChrome, kOpener},
                             {"shell " + kSecondChrome + " [" + kPageUrl + "]"}},
                    HelpCase{"PageAndBothChromesStartsTheFirstOnce",
                             kAppDir,
                             {kPage, kFirstChrome, kSecondChrome},
                             {"shell " + kFirstChrome + " [" + kPageUrl + "]"}},
                    HelpCase{"SpacedPageAndChrome",
                             kSpacedAppDir,
                             {kSpacedPage, kFirstChrome},
                             {"shell " + kFirstChrome + " [" + kSpacedPageUrl + "]"}},
                    HelpCase{"NoPageAndFirstChrome",
                             kAppDir,
                             {kFirstChrome, kSecondChrome, kOpener},
                             {"shell " + kFirstChrome + " []"}},
                    HelpCase{"NoPageAndSecondChromeOnly",
                             kAppDir,
                             {kSecondChrome, kOpener},
                             {"shell " + kSecondChrome + " []"}},
                    HelpCase{"PageWithoutChromeStartsTheOpener",
                             kAppDir,
                             {kPage, kOpener},
                             {"start " + kOpener + " [" + kPageUrl + "]", "messages"}},
                    HelpCase{"SpacedPageWithoutChromeOpensThroughTheOpener",
                             kSpacedAppDir,
                             {kSpacedPage, kOpener},
                             {"shell " + kOpener + " [" + kSpacedPageUrl + "]"}},
                    HelpCase{"NoPageWithoutChrome", kAppDir, {kOpener}, {}},
                    HelpCase{"PageWithoutChromeOrOpener", kAppDir, {kPage}, {}},
                    HelpCase{"SpacedPageWithoutChromeOrOpener", kSpacedAppDir, {kSpacedPage}, {}},
                    HelpCase{"Nothing", kAppDir, {}, {}}),
    [](const auto& row) { return std::string(row.param.name); });

// One row: the program folder, the candidate pages present, and the URL Chrome must receive.
struct PlaceCase {
    const char* name;
    std::string appDir;
    std::set<std::string> pages;
    std::string url; // given to Chrome; empty for no page
};

class HelpPagePlaces : public testing::TestWithParam<PlaceCase> {};

TEST_P(HelpPagePlaces, FindsTheFirstPlaceUnderTheProgramsFolder) {
    FakeCommandPlatform platform;
    platform.files = GetParam().pages;
    // kFirstChrome is always present, so the argument of the single shell call shows which page
    // place won.
    platform.files.insert(kFirstChrome);

    commands::OpenHelpPage(GetParam().appDir, kWinDir, platform);

    EXPECT_THAT(platform.calls, ElementsAre("shell " + kFirstChrome + " [" + GetParam().url + "]"));
}

// Places are tried in this order: appDir + "help/index.htm", then appDir + "../help/index.htm" as
// written, then appDir + "index.htm"; the first row holds all three and gets the first. With
// appDir "/" the first place is "/help/index.htm". Paths that do not start at appDir are never
// found, and the program folder itself, with or without its trailing separator, is not taken as a
// page.
INSTANTIATE_TEST_SUITE_P(
    Places, HelpPagePlaces,
    testing::Values(
        PlaceCase{"HelpFolderBesideTheProgram", kAppDir, {kPage, kPageAbove, kPageBeside}, kPageUrl},
        PlaceCase{"HelpFolderAboveTheProgram",
                  kAppDir,
                  {kPageAbove, kPageBeside},
                  "file:///games/orvantel/../help/index.htm"},
        PlaceCase{"PageBesideTheProgram",
                  kAppDir,
                  {"/games/orvantel/index.htm"},
                  "file:///games/orvantel/index.htm"},
        PlaceCase{"ProgramInTheRoot", "/", {"/help/index.htm"}, "file:///help/index.htm"},
        // Places relative to the current folder are not what the command looks for.
        PlaceCase{
            "RelativePlacesAreNotTried", kAppDir, {"help/index.htm", "../help/index.htm", "index.htm"}, ""},
        PlaceCase{"AFolderIsNoPage", kAppDir, {"/games/orvantel/", "/games/orvantel"}, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// With programFiles "/pf", the folder without the marker and the folder as given are both "/pf",
// so both Chrome places are kSecondChrome; ElementsAre with one element shows it is started once,
// not twice.
TEST(HelpCommand, ProgramFilesWithoutTheMarkerGivesOnePlaceStartedOnce) {
    FakeCommandPlatform platform;
    platform.programFiles = "/pf";
    platform.files = {kPage, kSecondChrome};

    commands::OpenHelpPage(kAppDir, kWinDir, platform);

    EXPECT_THAT(platform.calls, ElementsAre("shell " + kSecondChrome + " [" + kPageUrl + "]"));
}

// Same shape as HelpCase, for OpenProgramFolder.
struct FolderCase {
    const char* name;
    std::string appDir;
    std::set<std::string> files;
    std::vector<std::string> calls;
};

class FolderCommandTable : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderCommandTable, StartsTheFileManagerOnTheProgramsFolder) {
    FakeCommandPlatform platform;
    platform.files = GetParam().files;

    commands::OpenProgramFolder(GetParam().appDir, kWinDir, platform);

    EXPECT_EQ(platform.calls, GetParam().calls);
}

// The opener receives appDir with its trailing separator dropped, "/" staying "/", and with spaces
// and quotes untouched, through "start" and one "messages" entry. In FileManagerMissing the only
// path is kOpener with a trailing slash, which is a different path, so nothing is called.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderCommandTable,
    testing::Values(FolderCase{"FileManagerPresent",
                               kAppDir,
                               {kOpener},
                               {"start " + kOpener + " [/games/orvantel]", "messages"}},
                    FolderCase{"FolderWithSpacesAndQuotesUnchanged",
                               "/my \"games\"/it's here/",
                               {kOpener},
                               {"start " + kOpener + " [/my \"games\"/it's here]", "messages"}},
                    FolderCase{
                        "RootKeepsItsSeparator", "/", {kOpener}, {"start " + kOpener + " [/]", "messages"}},
                    FolderCase{"FileManagerMissing", kAppDir, {"/usr/bin/xdg-open/"}, {}}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace

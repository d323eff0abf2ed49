/*
 * Checks SaveSettings and LoadSettings against a fake window and a real file in a fresh temporary
 * folder per test. Saving writes the eight settings as key=value lines ended by CR LF and flashes
 * the progress bar around the write. A save that cannot write shows no box. Loading starts from
 * whatever the window holds, applies each line whose start matches a key, and leaves the design
 * values alone when the file is missing. The file-error box appears only when the file exists but
 * cannot be read.
 */
#include "settings/Settings.h"

#include "settings/WholeFile.h"
#include "tests/settings/FakeSettingsWindow.h"
#include "tests/settings/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace settings {
namespace {

namespace fs = std::filesystem;

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.IsReady()); }

    // TemporaryFolder's operator/ inserts the '/', so Path() is the settings file inside the
    // test's folder.
    std::string Path() const { return folder / kSettingsFileName; }

    std::string Stored() const {
        std::ifstream in(Path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The temporary ofstream is closed at the end of the statement. That flushes the bytes before
    // LoadSettings opens the file, and each call replaces the file's earlier contents.
    void Store(const std::string& bytes) const { std::ofstream(Path(), std::ios::binary) << bytes; }

    TemporaryFolder folder;
};

// The eight lines are 14+14+10+17+13+17+13+12 bytes, which makes 110.
constexpr const char* kDesignFile = "This_Top=147\r\n"
                                    "This_Left=59\r\n"
                                    "cmbMax=3\r\n"
                                    "cmbLookTime=0.5\r\n"
                                    "chkStart1=1\r\n"
                                    "chkAfterimage=1\r\n"
                                    "chkNoMiss=1\r\n"
                                    "chkSound=0\r\n";

TEST_F(SettingsFile, SaveWritesTheDesignStateAsEightLinesOf110Bytes) {
    FakeSettingsWindow window;
    SaveSettings(window, folder.Dir());
    EXPECT_EQ(Stored(), kDesignFile);
    EXPECT_EQ(Stored().size(), 110u);
}

TEST_F(SettingsFile, SaveWritesEverySettingUnchanged) {
    FakeSettingsWindow window;
    // Negative and large positions and non-ASCII combo bytes must be saved byte for byte and must
    // come back unchanged on load.
    window.state = {.top = -20,
                    .left = 2000,
                    .cmbMax = "\x82\x50\x82\x4F",
                    .cmbLookTime = "0.25",
                    .chkStart1 = false,
                    .chkAfterimage = false,
                    .chkNoMiss = false,
                    .chkSound = true};
    SaveSettings(window, folder.Dir());
    EXPECT_EQ(Stored(), "This_Top=-20\r\nThis_Left=2000\r\ncmbMax=\x82\x50\x82\x4F\r\ncmbLookTime=0.25\r\n"
                        "chkStart1=0\r\nchkAfterimage=0\r\nchkNoMiss=0\r\nchkSound=1\r\n");

    FakeSettingsWindow next;
    LoadSettings(next, folder.Dir());
    EXPECT_EQ(next.state, window.state);
}

// With watchedFile set, the fake window reports whether the file exists at each repaint. "no file"
// then "file there" proves the write happens between Position=0 and Position=10.
TEST_F(SettingsFile, SaveFlashesTheProgressBarEmptyBeforeTheWriteAndFullAfterIt) {
    FakeSettingsWindow window;
    window.watchedFile = Path();
    SaveSettings(window, folder.Dir());
    EXPECT_EQ(window.progressCalls,
              (std::vector<std::string>{"Visible=1", "Position=0", "Update (no file)", "Position=10",
                                        "Update (file there)", "Visible=0"}));
}

TEST_F(SettingsFile, SaveThatCannotWriteStillFlashesAndShowsNothing) {
    FakeSettingsWindow window;
    // The folder does not exist, so the write fails. The progress calls are unchanged, and neither
    // a box nor the folder appears.
    SaveSettings(window, folder.Dir() + "missing-folder/");
    EXPECT_EQ(window.progressCalls, (std::vector<std::string>{"Visible=1", "Position=0", "Update",
                                                              "Position=10", "Update", "Visible=0"}));
    EXPECT_TRUE(window.fileErrors.empty());
    EXPECT_FALSE(fs::exists(folder.Dir() + "missing-folder"));
}

TEST_F(SettingsFile, LoadWithoutAFileKeepsTheDesignValuesAndShowsNothing) {
    FakeSettingsWindow window;
    LoadSettings(window, folder.Dir());
    EXPECT_EQ(window.state, WindowState{});
    EXPECT_TRUE(window.fileErrors.empty());
    EXPECT_FALSE(fs::exists(Path()));
}

TEST_F(SettingsFile, LoadOfAnUnreadableFileShowsTheFileErrorAndKeepsTheDesignValues) {
    Store("This_Top=5\r\n");
    // At 1 << 31 bytes the file is too large to read. This_Top=5 therefore never applies, and only
    // the error box results.
    fs::resize_file(Path(), std::uintmax_t{1} << 31); // 2 GiB, sparse: too large to read
    FakeSettingsWindow window;
    LoadSettings(window, folder.Dir());
    EXPECT_EQ(window.state, WindowState{});
    using Box = std::pair<std::string, std::string>;
    EXPECT_EQ(window.fileErrors, (std::vector<Box>{{kFileErrorText, kFileErrorCaption}}));
}

TEST_F(SettingsFile, LoadAppliesEachLineByItsKeyPrefix) {
    struct Case {
        std::string file;
        WindowState expected; // the design state, except where given
    };
    // Each case's expected state starts from the design values. A key matches only at the start of
    // a line, with the case as written. The value starts one byte after the key, whatever that
    // byte is: "cmbMaxX=5" gives "=5". Numbers read as 0 when there are no digits, and 2147483648
    // wraps to the lowest int. A checkbox is set only by exactly "1", so "01" or "1 " clears it.
    // Later lines override earlier ones.
    const std::vector<Case> cases = {
        {"", {}},
        {kDesignFile, {}},
        {"This_Top=-5\r\nThis_Left=7\r\ncmbMax=12\r\ncmbLookTime=1.5\r\n"
         "chkStart1=0\r\nchkAfterimage=0\r\nchkNoMiss=0\r\nchkSound=1\r\n",
         {.top = -5,
          .left = 7,
          .cmbMax = "12",
          .cmbLookTime = "1.5",
          .chkStart1 = false,
          .chkAfterimage = false,
          .chkNoMiss = false,
          .chkSound = true}},
        {"This_Top=-20\r\n", {.top = -20}},
        {"This_Top= 300\r\n", {.top = 300}},
        {"This_Top=abc\r\n", {.top = 0}},
        {"This_Top=\r\n", {.top = 0}},
        {"This_Top\r\n", {.top = 0}},
        {"This_Top:150\r\n", {.top = 150}}, // the byte after the key is not looked at
        {"This_Top=2147483648\r\n", {.top = -2147483647 - 1}},
        {"This_Top=100\rThis_Left=20\r\n", {.top = 100}}, // a lone CR ends no line
        {"this_top=100\r\n", {}},
        {" This_Top=100\r\n", {}},
        {"This_Left=20\r\n", {.left = 20}},
        {"cmbMax= 7\r\n", {.cmbMax = " 7"}},
        {"cmbMax=\r\n", {.cmbMax = ""}},
        {"cmbMaxX=5\r\n", {.cmbMax = "=5"}},
        {"cmbMax=5\r\ncmbMax=9\r\n", {.cmbMax = "9"}},
        {"cmbLookTime=0.25\r\n", {.cmbLookTime = "0.25"}},
        {"cmbLookTime=\x82\x4F.\x82\x54\r\n", {.cmbLookTime = "\x82\x4F.\x82\x54"}},
        {"chkSound=1\r\n", {.chkSound = true}},
        {"chkSound=1\r\nchkSound=0\r\n", {}},
        {"chkSound=1\r\nchkSound=01\r\n", {}},
        {"chkSound=1\r\nchkSound=true\r\n", {}},
        {"chkSound=1\r\nchkSound=1 \r\n", {}},
        {"chkSound=1\r\nchkSound\r\n", {}},
        {"chkStart1=\r\n", {.chkStart1 = false}},
        {"Volume=3\r\n", {}},
        {"\r\n\r\nThis_Left=8\r\n\r\n\r\nThis_Top=9\r\n", {.top = 9, .left = 8}},
        {"This_Top=5\r\nchkSound=1", {.top = 5, .chkSound = true}}, // no final CR LF
        // Line feeds alone end no line: the first key takes the rest of the file as its value.
        {"This_Top=12\nThis_Left=30\ncmbMax=7\n", {.top = 12}},
        {"cmbMax=7\nchkSound=1\n", {.cmbMax = "7\nchkSound=1\n"}},
    };
    // Store replaces the same file for every case, and each case loads into a fresh window at the
    // design values.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.file));
        Store(c.file);
        FakeSettingsWindow window;
        LoadSettings(window, folder.Dir());
        EXPECT_EQ(window.state, c.expected);
        // No file content, however malformed, counts as a file error.
        EXPECT_TRUE(window.fileErrors.empty());
    }
}

} // namespace
} // namespace settings

// The Linux layer for real: stand-in programs, shell scripts written into a temporary folder, record
// the argv they receive, and the tests compare it byte for byte.

#include "window/commands/LinuxCommandPlatform.h"

#include "window/commands/DetachedStart.h"
#include "window/commands/HelpCommands.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Records "$0" and every argument, each ended by a zero byte, in "<its own path>.record"; the file
// appears whole or not at all.
constexpr const char* kStandInScript = "#!/bin/sh\n"
                                       "printf '%s\\0' \"$0\" \"$@\" > \"$0.part\"\n"
                                       "mv -- \"$0.part\" \"$0.record\"\n";

// Bytes that a shell, a command line or a URL would treat specially, and a UTF-8 word.
const std::string kAwkwardName =
    "my \"games\" & 'more'; $(date) `id` 100% #1 \xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0";

// Gives each test its own folder under the system temp directory, made by mkdtemp and removed with
// everything in it afterwards, so recorded files from one test never reach another.
class LinuxLayer : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orvantel-commands-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer in place, so the pattern string holds the
        // created path after the call; a failed ASSERT here ends the test before its body runs.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code form of remove_all keeps TearDown from throwing when removal fails.
        fs::remove_all(root_, ignored);
    }

    std::string Root() const { return root_.string(); }

    // Writes the recording script at path, creating its folders, and makes it executable;
    // returning path lets a test both start the script and compare it with the recorded $0.
    std::string WriteStandIn(const std::string& path) const {
        fs::create_directories(fs::path(path).parent_path());
        // The temporary stream is destroyed at the end of this statement, so the script is flushed
        // and closed before it is made executable and run.
        std::ofstream(path) << kStandInScript;
        fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        return path;
    }

    static void WriteFile(const std::string& path) {
        fs::create_directories(fs::path(path).parent_path());
        // Only the file's existence matters to the commands; the content is arbitrary.
        std::ofstream(path) << "<!DOCTYPE html>";
    }

    // What the stand-in at `path` recorded; empty when it was not started within 10 s.
    static std::string RecordOf(const std::string& path) {
        // The program runs detached and may finish after StartDetached returns, so this polls
        // every 10 ms for up to 10 s. Because the script moves .part to .record, a record that
        // exists is complete. If it never appears, the failed ifstream yields an empty string.
        const std::string record = path + ".record";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(record, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static std::vector<std::string> ArgvRecordedBy(const std::string& path) {
        const std::string bytes = RecordOf(path);
        std::vector<std::string> argv;
        // Splits on zero bytes, which end each argument: "p\0a\0\0" gives "p", "a" and "" and
        // stops at start 5, so empty arguments survive and no extra empty one is added after the
        // last terminator; std::min turns npos into the end for an unterminated tail.
        for (std::size_t start = 0; start < bytes.size();) {
            const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
            argv.push_back(bytes.substr(start, end - start));
            start = end + 1;
        }
        return argv;
    }

    static bool NoChildLeft() {
        // errno is cleared first so that only this call's ECHILD counts; waitpid with -1 and
        // WNOHANG fails with ECHILD only when this process has no child at all, running or
        // unreaped.
        errno = 0;
        return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
    }

private:
    fs::path root_;
};

TEST_F(LinuxLayer, StartsAProgramWithEveryArgumentAsItIsAndLeavesNoChild) {
    // Both the program's folder and its first argument hold kAwkwardName, so the path and argv
    // must pass through without any shell or quoting step.
    const std::string program = WriteStandIn(Root() + "/" + kAwkwardName + "/stand-in");
    // An empty argument, an option-like one, a newline and a glob must each arrive as exactly one
    // unchanged argv entry.
    const std::vector<std::string> arguments = {kAwkwardName, "", "-n", "a\nb", "*"};

    EXPECT_TRUE(commands::StartDetached(program, arguments));
    // Checked right after the return, so StartDetached must have reaped any child of its own
    // before returning.
    EXPECT_TRUE(NoChildLeft());

    // argv[0] is the program path exactly as passed.
    const std::vector<std::string> expected = {program, kAwkwardName, "", "-n", "a\nb", "*"};
    EXPECT_EQ(ArgvRecordedBy(program), expected);
}

TEST_F(LinuxLayer, AStartedProgramGetsNoneOfThisProcesssFilesButTheStandardOnes) {
    const std::string program = Root() + "/list-files";
    // $$ is the script shell's own process id, so the listing names the descriptors the started
    // program inherited.
    std::ofstream(program) << "#!/bin/sh\n"
                              "ls /proc/$$/fd > \"$0.part\"\n"
                              "mv -- \"$0.part\" \"$0.record\"\n";
    fs::permissions(program, fs::perms::owner_all);
    // Opened without O_CLOEXEC, so only StartDetached itself can keep it from the child;
    // descriptors 0 to 2 are taken, hence at least 3.
    const int inheritable = open(program.c_str(), O_RDONLY); // no O_CLOEXEC
    ASSERT_GE(inheritable, 3);

    ASSERT_TRUE(commands::StartDetached(program, {}));
    std::istringstream listing(RecordOf(program));
    // Closed only after the record arrives, so the descriptor stayed open for the whole time the
    // child could inherit it.
    close(inheritable);

    std::set<int> open;
    // Reads numbers until the stream fails at its end.
    for (int fd = 0; listing >> fd;) {
        open.insert(fd);
    }
    EXPECT_TRUE(open.count(0) && open.count(1) && open.count(2));
    EXPECT_EQ(open.count(inheritable), 0u);
}

TEST_F(LinuxLayer, AProgramThatCannotStartFailsQuietlyAndLeavesNoChild) {
    EXPECT_FALSE(commands::StartDetached(Root() + "/missing", {"x"}));
    // A missing path and a folder both fail to execute; StartDetached reports false and leaves
    // nothing to reap.
    EXPECT_FALSE(commands::StartDetached(Root(), {})); // a folder
    EXPECT_TRUE(NoChildLeft());
}

TEST_F(LinuxLayer, FolderCommandHandsTheFolderToTheOpenerAsOneArgument) {
    const std::string winDir = Root() + "/bin/";
    const std::string opener = WriteStandIn(winDir + "xdg-open");
    // The folder is given with a trailing slash below and must reach the opener without it, as one
    // argv entry, whatever bytes its name holds.
    const std::string folder = Root() + "/" + kAwkwardName;
    int messageRounds = 0;
    // The callback counts message rounds; a successful start runs exactly one, as the expectation
    // below requires.
    commands::LinuxCommandPlatform platform([&] { ++messageRounds; });

    commands::OpenProgramFolder(folder + "/", winDir, platform);

    const std::vector<std::string> expected = {opener, folder};
    EXPECT_EQ(ArgvRecordedBy(opener), expected);
    EXPECT_EQ(messageRounds, 1);
    EXPECT_TRUE(NoChildLeft());
}

TEST_F(LinuxLayer, FolderCommandWithoutTheOpenerDoesNothing) {
    int messageRounds = 0;
    commands::LinuxCommandPlatform platform([&] { ++messageRounds; });

    commands::OpenProgramFolder(Root() + "/", Root() + "/bin/", platform);

    EXPECT_EQ(messageRounds, 0);
    // An empty root shows nothing was written, not even the bin folder or a record.
    EXPECT_TRUE(fs::is_empty(Root()));
}

// Which browser stand-ins exist, and which one must receive the page.
struct BrowserCase {
    const char* name;
    bool chrome;
    bool chromium;
    const char* receiver; // "chrome", "chromium" or "opener"
};

// Combines the temp-folder fixture with a BrowserCase parameter.
class LinuxHelpCommand : public LinuxLayer, public testing::WithParamInterface<BrowserCase> {};

TEST_P(LinuxHelpCommand, GivesThePageAsAFileUrlToTheFirstBrowserFound) {
    const std::string winDir = Root() + "/bin/";
    commands::LinuxPlaces places;
    // All browser places are moved into the temp folder so no browser installed on the system is
    // started.
    places.programFiles = Root() + "/opt";
    places.chromium = Root() + "/usr/bin/chromium";
    // Chrome's path is the program-files folder with chromeUnderProgramFiles appended.
    const std::string chrome = places.programFiles + places.chromeUnderProgramFiles;
    const std::string opener = WriteStandIn(winDir + "xdg-open");
    if (GetParam().chrome) {
        WriteStandIn(chrome);
    }
    if (GetParam().chromium) {
        WriteStandIn(places.chromium);
    }
    const std::string appDir = Root() + "/" + kAwkwardName + "/";
    // The page sits in the help folder beside the program, the first place the help command tries.
    WriteFile(appDir + "help/index.htm");
    commands::LinuxCommandPlatform platform([] {}, places);

    commands::OpenHelpPage(appDir, winDir, platform);

    // Picks the path of the program that must have been started, from the row's receiver name.
    const std::string receiver = GetParam().receiver == std::string("chrome")     ? chrome
                                 : GetParam().receiver == std::string("chromium") ? places.chromium
                                                                                  : opener;
    // The expected URL keeps Root() as it is and writes each byte of kAwkwardName other than
    // letters and digits as %XX in upper-case hex, including each byte of the UTF-8 word and '%'
    // itself as %25.
    const std::string url =
        "file://" + Root() +
        "/my%20%22games%22%20%26%20%27more%27%3B%20%24%28date%29%20%60id%60%20100%25%20%231%20"
        "%E3%82%B2%E3%83%BC%E3%83%A0/help/index.htm";
    const std::vector<std::string> expected = {receiver, url};
    EXPECT_EQ(ArgvRecordedBy(receiver), expected);
    // Every other program must have left no record, so exactly one browser ran.
    for (const std::string& other : {chrome, places.chromium, opener}) {
        if (other != receiver) {
            EXPECT_FALSE(fs::exists(other + ".record")) << other;
        }
    }
    EXPECT_TRUE(NoChildLeft());
}

// Chrome wins over Chromium, Chromium wins without Chrome, and the opener gets the page only when
// neither exists.
INSTANTIATE_TEST_SUITE_P(Browsers, LinuxHelpCommand,
                         testing::Values(BrowserCase{"ChromeFirst", true, true, "chrome"},
                                         BrowserCase{"ChromiumWithoutChrome", false, true, "chromium"},
                                         BrowserCase{"OpenerWithoutEither", false, false, "opener"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LinuxCommandPlatform, LooksForChromeThenChromiumThenTheDesktopsOpener) {
    commands::LinuxCommandPlatform platform([] {});
    const std::string programFiles = platform.ProgramFilesFolder();

    // The same program-files folder is given for both program-files arguments; the opener, also
    // used as the file manager, is looked for under the winDir given.
    const commands::BrowserPlaces places = platform.BrowserPlacesFor(programFiles, programFiles, "/usr/bin/");

    EXPECT_EQ(places.firstChrome, "/opt/google/chrome/chrome");
    EXPECT_EQ(places.secondChrome, "/usr/bin/chromium");
    EXPECT_EQ(places.otherBrowser, "/usr/bin/xdg-open");
    EXPECT_EQ(platform.FileManagerPlace("/usr/bin/"), "/usr/bin/xdg-open");
}

TEST_F(LinuxLayer, IsFileHoldsForFilesAndLinksToThemOnly) {
    const std::string file = Root() + "/file";
    WriteFile(file);
    // A symbolic link to the file must count as a file; the folder, a missing path and the empty
    // path must not.
    fs::create_symlink(file, Root() + "/link");
    commands::LinuxCommandPlatform platform([] {});

    EXPECT_TRUE(platform.IsFile(file));
    EXPECT_TRUE(platform.IsFile(Root() + "/link"));
    EXPECT_FALSE(platform.IsFile(Root()));
    EXPECT_FALSE(platform.IsFile(Root() + "/missing"));
    EXPECT_FALSE(platform.IsFile(""));
}

} // namespace

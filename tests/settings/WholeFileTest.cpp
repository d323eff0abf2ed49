/*
 * Exercises ReadWholeFile and WriteWholeFile on real files in a fresh temporary folder. Reading
 * returns the bytes up to the first zero byte. It quietly returns nothing where there is nothing
 * to read, and calls the failure hook once when a file exists but cannot be opened or is 2 GiB or
 * more. Writing replaces the target file whole, follows symbolic links, keeps an existing file's
 * permissions, and refuses anything that is not a regular file. When it cannot store every byte it
 * returns false and leaves the old file and no hidden file behind. Cases that change the user, set
 * resource limits or could block run in a forked child and are judged by its exit code.
 */
#include "settings/WholeFile.h"

#include "tests/settings/ChildProcess.h"
#include "tests/settings/TemporaryFolder.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace settings {
namespace {

namespace fs = std::filesystem;

// The stream is opened in binary mode, so the bytes come back untranslated, and a file that cannot
// be opened gives an empty string.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Store(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The names are sorted so that comparisons do not depend on directory order. Hidden dot files are
// listed too, which lets the tests see leftover temporary files.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Binding a Unix socket creates a socket file on disk that is not a regular file. The ASSERT_LT
// keeps room for the terminating zero, which the zero-initialised address supplies. A failed
// ASSERT only leaves this helper, not the calling test.
void MakeSocketAt(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd); // the socket file stays
}

class WholeFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.IsReady()); }

    // Reads and counts the failure boxes shown.
    std::string Read(const std::string& path) {
        // Each hook call is recorded as "text | caption", so a single comparison with failureBox
        // checks both the count and the wording.
        return ReadWholeFile(path, [this](const std::string& text, const std::string& caption) {
            boxes.push_back(text + " | " + caption);
        });
    }

    TemporaryFolder folder;
    std::vector<std::string> boxes;
    const std::string failureBox = std::string(kFileErrorText) + " | " + kFileErrorCaption;
};

TEST_F(WholeFile, ReadGivesNothingAndSaysNothingWhereNoFileHasBytes) {
    fs::create_directory(folder / "folder");
    Store(folder / "empty", "");
    fs::create_symlink(folder / "nowhere", folder / "dangling");
    MakeSocketAt(folder / "socket");
    // None of these paths has bytes to read: a missing file, a missing parent, a folder, an empty
    // file, a dangling link and a socket. Each must give "" without a box.
    for (const std::string name :
         {"missing", "missing-folder/file", "folder", "empty", "dangling", "socket"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Read(folder / name), "");
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(fs::exists(folder / "missing")); // reading creates nothing
}

TEST_F(WholeFile, ReadDoesNotWaitForAWriterOfAFifo) {
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0666), 0);
    // Opening a FIFO for reading with no writer could block. If it does, the alarm ends the child
    // with SIGALRM, so end.exited becomes false.
    const ChildEnd end = RunInChild([&] {
        ::alarm(5); // a read that waits for a writer is ended by SIGALRM
        // After the fork the child has its own copy of boxes, so its check cannot see or change
        // the parent's vector.
        return Read(folder / "fifo").empty() && boxes.empty() ? 0 : 1;
    });
    EXPECT_TRUE(end.exited) << "ended by signal " << end.signal;
    EXPECT_EQ(end.exitCode, 0);
}

TEST_F(WholeFile, ReadKeepsEveryByteUpToTheFirstZero) {
    struct Case {
        std::string stored;
        std::string read;
    };
    // Only a zero byte ends what is returned. CR, LF, a byte-order mark and high bytes all pass
    // through unchanged.
    const std::vector<Case> cases = {
        {std::string("abcd\0fgh", 8), "abcd"},
        {std::string("\0abc", 4), ""},
        {"a\r\nb\rc\nd", "a\r\nb\rc\nd"}, // no line-end translation, no final line end added
        {"\xEF\xBB\xBFkey=1\r\n", "\xEF\xBB\xBFkey=1\r\n"}, // a byte-order mark is just bytes
        {"\x82\xA0\x82\xA2\xFF", "\x82\xA0\x82\xA2\xFF"},
    };
    for (const Case& c : cases) {
        Store(folder / "file", c.stored);
        EXPECT_EQ(Read(folder / "file"), c.read);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WholeFile, ReadFollowsASymbolicLink) {
    Store(folder / "real", "content");
    fs::create_symlink(folder / "real", folder / "link");
    EXPECT_EQ(Read(folder / "link"), "content");
}

TEST_F(WholeFile, ReadOfAFileThatCannotBeOpenedShowsTheBoxOnce) {
    // Group and others get search permission on the folder, so the unprivileged child can reach
    // the file and fail only on the file's own mode of none.
    fs::permissions(folder.Dir(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
    Store(folder / "locked", "secret");
    fs::permissions(folder / "locked", fs::perms::none);
    const ChildEnd end = RunInChild([&] {
        // Permission checks do not bind root, so the child drops to an unprivileged user first and
        // reports a separate code if it cannot.
        if (!DropToUnprivilegedUser()) {
            return kChildCannotDropPrivileges;
        }
        const bool empty = Read(folder / "locked").empty();
        return empty && boxes == std::vector<std::string>{failureBox} ? 0 : 1;
    });
    if (end.exitCode == kChildCannotDropPrivileges) {
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    }
    EXPECT_EQ(end.exitCode, 0);
}

TEST_F(WholeFile, ReadOfAFileOf2GiBOrMoreShowsTheBoxOnce) {
    const std::string path = folder / "huge";
    Store(path, "");
    // 1 << 31 is 2147483648 bytes, one more than the largest int, and the test expects this size
    // to be refused.
    fs::resize_file(path, std::uintmax_t{1} << 31); // sparse: takes no disk space
    EXPECT_EQ(Read(path), "");
    EXPECT_EQ(boxes, std::vector<std::string>{failureBox});
    // With a null hook, the same failure gives "" and no call.
    EXPECT_EQ(ReadWholeFile(path, nullptr), ""); // without a hook the failure stays silent
}

TEST_F(WholeFile, WriteLeavesExactlyTheNewBytesAndNoTemporaryFile) {
    const std::string path = folder / "Tesravini.ini";
    const std::vector<std::string> texts = {
        "first version, rather long\r\n",         // creates the file
        "short",                                  // over a longer old content: no tail
        "",                                       // 0 bytes
        "\x82\xA0\r\n\xFF\x01 bytes as they are", // stored unchanged
    };
    for (const std::string& text : texts) {
        EXPECT_TRUE(WriteWholeFile(text, path));
        EXPECT_EQ(Contents(path), text);
        EXPECT_EQ(Read(path), text); // round trip
        // After each write the target is the only entry, so no temporary file is left behind.
        EXPECT_EQ(Entries(folder.Dir()), std::vector<std::string>{"Tesravini.ini"});
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(WholeFile, WriteCreatesTheFileWithTheUsualPermissions) {
    // The umask is process-wide, so it is restored at once. With 027, a new file's 0666 becomes
    // 0640, the mode the test expects.
    const mode_t previous = ::umask(027);
    const bool written = WriteWholeFile("x", folder / "file");
    ::umask(previous);
    ASSERT_TRUE(written);
    struct stat info {};
    ASSERT_EQ(::stat((folder / "file").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(WholeFile, WriteKeepsThePermissionsOfTheFileItReplaces) {
    const std::string path = folder / "Tesravini.ini";
    Store(path, "old");
    // 0600 differs from what a newly created file would get under the usual umask, so the check
    // shows the old mode was copied over.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(WriteWholeFile("new", path));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(Contents(path), "new");
}

TEST_F(WholeFile, WriteLeavesAReadOnlyFileAsItIs) {
    const std::string path = folder / "Tesravini.ini";
    Store(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // The folder stays writable. The refusal therefore comes from the file's read-only mode, and
    // it leaves neither new bytes nor a temporary file.
    EXPECT_FALSE(WriteWholeFile("new", path));
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(Entries(folder.Dir()), std::vector<std::string>{"Tesravini.ini"});
}

TEST_F(WholeFile, WriteRemovesTheHiddenFilesOfWritersThatNoLongerRun) {
    // A child that has ended stands for a writer killed mid-write; the parent still runs.
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string leftByEnded = ".Tesravini.ini." + std::to_string(ended) + "-0.tmp";
    // Hidden files are named after the target, then the writer's pid and a counter. getppid()
    // names the test's own parent, which is still running.
    const std::string ofRunning = ".Tesravini.ini." + std::to_string(::getppid()) + "-3.tmp";
    const std::string notOurs = ".Tesravini.ini.notes.tmp";
    for (const std::string& name : {leftByEnded, ofRunning, notOurs}) {
        Store(folder / name, "partial");
    }
    ASSERT_TRUE(WriteWholeFile("new", folder / "Tesravini.ini"));
    std::vector<std::string> expected{notOurs, ofRunning, "Tesravini.ini"};
    std::sort(expected.begin(), expected.end());
    // Only the ended writer's file goes. The running writer's file and the name without a pid
    // stay.
    EXPECT_EQ(Entries(folder.Dir()), expected);
}

TEST_F(WholeFile, WriteThroughASymbolicLinkReplacesTheFileItLeadsTo) {
    Store(folder / "real", "old");
    fs::create_symlink(folder / "real", folder / "link");
    EXPECT_TRUE(WriteWholeFile("new", folder / "link"));
    // The link itself is kept, and the file it leads to gets the new bytes.
    EXPECT_TRUE(fs::is_symlink(folder / "link"));
    EXPECT_EQ(Contents(folder / "real"), "new");
}

TEST_F(WholeFile, WriteRefusesWhatIsNoFileAndChangesNothing) {
    fs::create_directory(folder / "folder");
    fs::create_symlink(folder / "nowhere", folder / "dangling");
    fs::create_symlink(folder / "folder", folder / "folder-link");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0666), 0);
    Store(folder / "plain", "plain");
    const std::vector<std::string> before = Entries(folder.Dir());
    for (const std::string name :
         {"folder", "dangling", "folder-link", "fifo", "missing-folder/file", "plain/file", "folder/"}) {
        SCOPED_TRACE(name);
        // In a child: a writer that opened the FIFO would wait for a reader until the alarm.
        const ChildEnd end = RunInChild([&] {
            ::alarm(5);
            // The child returns 1 on success, so exit code 0 means the write was refused.
            return WriteWholeFile("text", folder / name) ? 1 : 0;
        });
        EXPECT_TRUE(end.exited) << "ended by signal " << end.signal;
        EXPECT_EQ(end.exitCode, 0) << "the write reported success";
    }
    // A refusal must leave no temporary file and no change to any entry.
    EXPECT_EQ(Entries(folder.Dir()), before);
    EXPECT_TRUE(fs::is_empty(folder / "folder"));
    EXPECT_TRUE(fs::is_fifo(folder / "fifo"));
    EXPECT_EQ(Contents(folder / "plain"), "plain");
}

TEST_F(WholeFile, WriteIntoAFolderWithoutWritePermissionKeepsTheOldFile) {
    const std::string path = folder / "Tesravini.ini";
    Store(path, "old");
    // Owner and others keep read and search permission but lose write, so no hidden file can be
    // created beside the target. The fixture gives the permissions back before removing the
    // folder.
    fs::permissions(folder.Dir(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
    const ChildEnd end = RunInChild([&] {
        if (!DropToUnprivilegedUser()) {
            return kChildCannotDropPrivileges;
        }
        return WriteWholeFile("new", path) ? 1 : 0;
    });
    if (end.exitCode == kChildCannotDropPrivileges) {
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    }
    EXPECT_EQ(end.exitCode, 0) << "the write reported success";
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(Entries(folder.Dir()), std::vector<std::string>{"Tesravini.ini"});
}

// A file-size limit makes the system accept only part of the bytes and then refuse the rest, as a
// full disk does.
TEST_F(WholeFile, WriteThatCannotStoreEveryByteFailsAndKeepsTheOldFile) {
    const std::string path = folder / "Tesravini.ini";
    Store(path, "old");
    const ChildEnd end = RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN); // report the limit as an error instead of ending the process
        // A 100-byte limit lets part of the 4096 bytes through and then refuses the rest. The
        // write must report failure, keep "old" and remove its partial file. Exit code 2 marks a
        // limit that could not be set.
        const rlimit limit{100, 100};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 2;
        }
        return WriteWholeFile(std::string(4096, 'n'), path) ? 1 : 0;
    });
    EXPECT_EQ(end.exitCode, 0) << "the write reported success";
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(Entries(folder.Dir()), std::vector<std::string>{"Tesravini.ini"});
}

} // namespace
} // namespace settings

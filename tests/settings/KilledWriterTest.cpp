// A writer killed at any moment leaves either the whole old or the whole new file. The long soak of the
// same check is the settings_kill_soak benchmark.

#include "settings/WholeFile.h"
#include "tests/settings/ChildProcess.h"
#include "tests/settings/TemporaryFolder.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <thread>

namespace settings {
namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Distinct at every position, so that any mix of the two shows.
std::string Version(char letter, std::size_t size) {
    std::string text(size, letter);
    for (std::size_t i = 0; i < size; i += 64) {
        text[i] = '\n';
    }
    return text;
}

TEST(KilledWriter, LeavesEitherTheWholeOldOrTheWholeNewFile) {
    TemporaryFolder folder;
    ASSERT_TRUE(folder.IsReady());
    const std::string path = folder / "Tesravini.ini";
    const std::string oldText = Version('o', 256 * 1024);
    const std::string newText = Version('n', 256 * 1024);

    // Kill moments spread over about one write: its file sync comes before the rename and its folder
    // sync after, so kills land before, during and after the replacement.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(WriteWholeFile(newText, path));
    const auto writeTime = std::chrono::steady_clock::now() - start;
    const auto longestDelay =
        std::chrono::duration_cast<std::chrono::microseconds>(writeTime) + std::chrono::microseconds(500);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, longestDelay.count());

    constexpr int kRuns = 30;
    for (int run = 0; run < kRuns; ++run) {
        ASSERT_TRUE(WriteWholeFile(oldText, path));
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            for (;;) {
                WriteWholeFile(newText, path);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(writer, SIGKILL);
        const ChildEnd end = WaitForChild(writer);
        ASSERT_EQ(end.signal, SIGKILL);

        const std::string found = Contents(path);
        ASSERT_TRUE(found == oldText || found == newText)
            << "run " << run << ": " << found.size() << " bytes, neither version";
    }
}

} // namespace
} // namespace settings

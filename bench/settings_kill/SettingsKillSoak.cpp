// settings_kill_soak: kills a process that keeps replacing a file with WriteWholeFile, many times at
// random moments, and counts what each kill left: the whole old content, the whole new content, a
// partial file, or no file at all. Only the first two may ever happen.
//
// Usage: settings_kill_soak [runs] [bytes]     (defaults: 1000 runs, 262144 bytes)
// Exit code 0 when no run left a partial or lost file.

#include "settings/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Version(char letter, std::size_t size) {
    std::string text(size, letter);
    for (std::size_t i = 0; i < size; i += 64) {
        text[i] = '\n';
    }
    return text;
}

struct Tally {
    long old = 0;
    long updated = 0;
    long partial = 0;
    long lost = 0;
};

void KillWriterAfter(std::chrono::microseconds delay, const std::string& path, const std::string& text) {
    const pid_t writer = ::fork();
    if (writer < 0) {
        std::perror("fork");
        std::exit(2);
    }
    if (writer == 0) {
        for (;;) {
            settings::WriteWholeFile(text, path);
        }
    }
    std::this_thread::sleep_for(delay);
    ::kill(writer, SIGKILL);
    int status = 0;
    while (::waitpid(writer, &status, 0) < 0 && errno == EINTR) {
    }
}

// The median of five timed writes; negative when a write fails.
std::chrono::microseconds TypicalWriteTime(const std::string& text, const std::string& path) {
    std::vector<std::chrono::microseconds> times;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!settings::WriteWholeFile(text, path)) {
            return std::chrono::microseconds(-1);
        }
        times.push_back(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

long LeftoverTemporaries(const fs::path& folder, const std::string& fileName) {
    long count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        count += entry.path().filename() != fileName ? 1 : 0;
    }
    return count;
}

} // namespace

int main(int argc, char** argv) {
    const long runs = argc > 1 ? std::atol(argv[1]) : 1000;
    const auto bytes = static_cast<std::size_t>(argc > 2 ? std::atol(argv[2]) : 262144);
    if (runs < 1 || bytes < 1) {
        std::fprintf(stderr, "usage: %s [runs] [bytes]\n", argv[0]);
        return 2;
    }

    std::string folderName = (fs::temp_directory_path() / "orvantel-kill-soak-XXXXXX").string();
    if (::mkdtemp(folderName.data()) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }
    const fs::path folder = folderName;
    const std::string fileName = "Tesravini.ini";
    const std::string path = (folder / fileName).string();
    const std::string oldText = Version('o', bytes);
    const std::string newText = Version('n', bytes);

    // Kill moments spread over about one write: its file sync comes before the rename, its folder sync
    // after, so kills land before, during and after the replacement.
    const std::chrono::microseconds writeTime = TypicalWriteTime(newText, path);
    if (writeTime.count() < 0) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 2;
    }
    const auto longestDelay = writeTime + std::chrono::microseconds(500);

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, longestDelay.count());

    Tally tally;
    for (long run = 0; run < runs; ++run) {
        if (!settings::WriteWholeFile(oldText, path)) {
            std::fprintf(stderr, "cannot restore the old content\n");
            return 2;
        }
        KillWriterAfter(std::chrono::microseconds(delay(random)), path, newText);
        if (!fs::exists(path)) {
            ++tally.lost;
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        const std::string found{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (found == oldText) {
            ++tally.old;
        } else if (found == newText) {
            ++tally.updated;
        } else {
            ++tally.partial;
        }
    }
    const long leftovers = LeftoverTemporaries(folder, fileName);
    std::error_code ignored;
    fs::remove_all(folder, ignored);

    std::printf(
        "Writer killed at a random moment of 0 to %lld us (a typical write of %zu bytes: %lld us), seed %u\n",
        static_cast<long long>(longestDelay.count()), bytes, static_cast<long long>(writeTime.count()), seed);
    std::printf("%8s %8s %8s %8s %8s\n", "runs", "old", "new", "partial", "lost");
    std::printf("%8ld %8ld %8ld %8ld %8ld\n", runs, tally.old, tally.updated, tally.partial, tally.lost);
    std::printf("Kills during a write (each leaves its hidden temporary file): %ld\n", leftovers);
    return tally.partial == 0 && tally.lost == 0 ? 0 : 1;
}

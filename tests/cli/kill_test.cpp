// hatsol-cli killed at any moment of a run on a large drawing: the exchange file holds either the drawing as it was or
// the whole result, never a part, and the next run leaves no temporary file behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/drawing_generator.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Kills spread over a run of length T cost about T * kills / 2 in all. Twenty where a run is short; in a slow build
// (the sanitizers) fewer, so the test stays within a budget, but never so few that a phase of the run is missed.
constexpr int kMostKills = 20;
constexpr int kFewestKills = 6;
constexpr std::chrono::seconds kKillBudget(10);

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Starts hatsol-cli on JWC_TEMP.TXT in folder, with its output thrown away.
pid_t StartCli(const fs::path& folder) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        if (::chdir(folder.c_str()) != 0) ::_exit(127);
        ::execl(HATSOL_CLI_PATH, HATSOL_CLI_PATH, "--spacing", "0.2", "--angle", "30", "JWC_TEMP.TXT",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

class KillTest : public ::testing::Test {
protected:
    hatsol::testing::TempFolder temp_;
    const fs::path& folder_ = temp_.Path();
};

TEST_F(KillTest, KilledRunLeavesTheDrawingOrTheWholeResult) {
    hatsol::bench::DrawingParams params;
    params.solids = 400;  // a result of about 0.8 MB: more than one streaming chunk
    const std::string drawing = hatsol::bench::GenerateDrawing(params);
    const fs::path exchange = folder_ / "JWC_TEMP.TXT";

    // A whole run gives the result, and its length spreads the moments of the kills over a run.
    temp_.Write("JWC_TEMP.TXT", drawing);
    const Clock::time_point start = Clock::now();
    ASSERT_EQ(Wait(StartCli(folder_)), 0);
    const Clock::duration runTime = Clock::now() - start;
    const std::string result = ReadAll(exchange);
    ASSERT_NE(result, drawing);

    const int kills = static_cast<int>(
        std::clamp<int64_t>(1 + 2 * kKillBudget / std::max(runTime, Clock::duration(1)), kFewestKills, kMostKills));
    int unchanged = 0;
    int duringWrite = 0;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        temp_.Write("JWC_TEMP.TXT", drawing);
        const pid_t pid = StartCli(folder_);
        std::this_thread::sleep_for(runTime * k / kills);
        ::kill(pid, SIGKILL);
        Wait(pid);
        const std::string bytes = ReadAll(exchange);
        // Compared by flag, not with EXPECT_EQ: a failure must not print megabytes.
        const bool isDrawing = bytes == drawing;
        EXPECT_TRUE(isDrawing || bytes == result) << bytes.size() << " bytes, neither the drawing nor the result";
        unchanged += isDrawing ? 1 : 0;
        const std::string ownTemp = ".JWC_TEMP.TXT.hatsol-" + std::to_string(pid) + "-0.tmp";
        duringWrite += fs::exists(folder_ / ownTemp) ? 1 : 0;
    }
    // Kills that never met a result being written would test nothing.
    EXPECT_GT(unchanged, 0);
    EXPECT_GT(duringWrite, 0);

    // The next run removes whatever the killed runs left.
    temp_.Write("JWC_TEMP.TXT", drawing);
    ASSERT_EQ(Wait(StartCli(folder_)), 0);
    EXPECT_EQ(temp_.Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
    EXPECT_TRUE(ReadAll(exchange) == result);
}

}  // namespace

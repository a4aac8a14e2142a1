// Ctrl+C at two moments of hatsol-cli's run on a large drawing: while the exchange file is read, and while the
// preview is made. Each must end the run with the shell's status for an interrupt, the file as Jw_cad wrote it, no
// preview and no temporary file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "bench/drawing_generator.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A moment that does not come within this time is a hang, and the test fails.
constexpr std::chrono::seconds kMomentLimit{60};

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The position of pid's open file at path, or -1 when pid does not hold it open.
int64_t OpenFilePosition(pid_t pid, const fs::path& path) {
    const fs::path process = "/proc/" + std::to_string(pid);
    std::error_code error;
    for (const fs::directory_entry& fd : fs::directory_iterator(process / "fd", error)) {
        if (fs::read_symlink(fd.path(), error) != path) continue;
        std::ifstream info(process / "fdinfo" / fd.path().filename());
        for (std::string key; info >> key;) {
            int64_t value = 0;
            info >> value;
            if (key == "pos:") return value;
        }
    }
    return -1;
}

bool HasFileStartingWith(const fs::path& folder, const std::string& prefix) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().filename().string().starts_with(prefix)) return true;
    }
    return false;
}

class InterruptTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(Work()); }

    fs::path Work() const { return temp_.Path() / "work"; }
    fs::path Exchange() const { return fs::canonical(Work()) / "JWC_TEMP.TXT"; }

    // Starts hatsol-cli in the work folder with stderr caught outside it.
    pid_t Start(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {HATSOL_CLI_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (std::string& arg : argv) pointers.push_back(arg.data());
        pointers.push_back(nullptr);
        const std::string work = Work().string();
        const std::string err = (temp_.Path() / "stderr").string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int errFile = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(errFile, STDERR_FILENO);
            if (::chdir(work.c_str()) != 0) ::_exit(127);
            ::execv(pointers[0], pointers.data());
            ::_exit(127);
        }
        return pid;
    }

    std::string Stderr() const { return ReadAll(temp_.Path() / "stderr"); }

private:
    hatsol::testing::TempFolder temp_;
};

TEST_F(InterruptTest, InterruptWhileReadingOrMakingThePreviewWritesNothing) {
    struct Case {
        const char* name;
        int32_t solids;
        const char* spacing;
        // True at the moment to interrupt, given the process, the exchange file and the drawing's size.
        std::function<bool(pid_t, const fs::path&, std::uintmax_t)> moment;
    };
    const Case kCases[] = {
        // The reader holds the file open while it reads it a piece at a time; within its first half there is time
        // left for the interrupt to meet the read.
        {"reading", 150000, "100",
         [](pid_t pid, const fs::path& exchange, std::uintmax_t size) {
             const int64_t position = OpenFilePosition(pid, exchange);
             return position >= 0 && static_cast<std::uintmax_t>(position) < size / 2;
         }},
        // The preview's temporary file is created before its scene is made, and the result's only after that.
        {"making the preview", 5000, "0.2",
         [](pid_t, const fs::path& exchange, std::uintmax_t) {
             return HasFileStartingWith(exchange.parent_path(), ".preview.svg.hatsol-") &&
                    !HasFileStartingWith(exchange.parent_path(), ".JWC_TEMP.TXT.hatsol-");
         }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        hatsol::bench::DrawingParams params;
        params.solids = c.solids;
        const std::string drawing = hatsol::bench::GenerateDrawing(params);
        std::ofstream(Exchange(), std::ios::binary) << drawing;

        const pid_t pid = Start({"--spacing", c.spacing, "--svg", "preview.svg", "JWC_TEMP.TXT"});
        const auto deadline = std::chrono::steady_clock::now() + kMomentLimit;
        int raw = 0;
        bool came = false;
        bool ended = false;
        while (!(came = c.moment(pid, Exchange(), drawing.size()))) {
            ended = ::waitpid(pid, &raw, WNOHANG) == pid;
            if (ended || std::chrono::steady_clock::now() > deadline) break;
        }
        if (!ended) {
            ::kill(pid, SIGINT);
            ::waitpid(pid, &raw, 0);
        }
        ASSERT_TRUE(came) << (ended ? "the run ended before the moment came" : "the moment did not come in time");
        ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal, not by the program";
        EXPECT_EQ(WEXITSTATUS(raw), 130);
        EXPECT_NE(Stderr().find("interrupted"), std::string::npos) << Stderr();
        // Compared by flag, not with EXPECT_EQ: a failure must not print megabytes.
        EXPECT_TRUE(ReadAll(Exchange()) == drawing);
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(Work())) {
            names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names, std::vector<std::string>{"JWC_TEMP.TXT"});
    }
}

}  // namespace

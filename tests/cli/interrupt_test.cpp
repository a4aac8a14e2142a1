// Ctrl+C at two moments of hatsol-cli's run on a large drawing: while the exchange file is read, and while the
// preview is made. Each must end the run with the shell's status for an interrupt, the file as Jw_cad wrote it, no
// preview and no temporary file. And Ctrl+C after the result is in place, which must no longer end the run.

#include "cli/interrupt.h"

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

// The id of a process that has ended.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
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

    // Starts hatsol-cli in the work folder with stderr caught outside it, or sent to errFd when one is given.
    pid_t Start(const std::vector<std::string>& args, int errFd = -1) const {
        std::vector<std::string> argv = {HATSOL_CLI_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (std::string& arg : argv) pointers.push_back(arg.data());
        pointers.push_back(nullptr);
        const std::string work = Work().string();
        const std::string err = (temp_.Path() / "stderr").string();
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int errFile = errFd >= 0 ? errFd : ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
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
        // What a run killed earlier left: an interrupted run removes it all the same.
        std::ofstream(Work() / (".JWC_TEMP.TXT.hatsol-" + std::to_string(EndedProcess()) + "-0.tmp")) << "hd\r\n";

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

// Ctrl+C after the result is in place: the run has nothing left to stop and must end as written, with status 0.
// The moment is held still: stderr is a pipe that the test has filled, so the note that follows the result (one of
// the fixture's solids gets no hatch line) waits until the test reads it.
TEST_F(InterruptTest, InterruptAfterTheResultIsInPlaceEndsTheRunAsWritten) {
    const fs::path fixtures = fs::path(HATSOL_SOURCE_DIR) / "tests" / "fixtures" / "cli";
    std::ofstream(Exchange(), std::ios::binary) << ReadAll(fixtures / "unhatched.txt");
    const std::string result = ReadAll(fixtures / "unhatched.expected");
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    ASSERT_EQ(::fcntl(err[1], F_SETFL, O_NONBLOCK), 0);
    const std::string filler(4096, 'x');
    while (::write(err[1], filler.data(), filler.size()) > 0) {
    }
    // Blocking again, for the program's write (the flag belongs to the pipe, not to this end of it).
    ASSERT_EQ(::fcntl(err[1], F_SETFL, 0), 0);

    const pid_t pid = Start({"--spacing", "5", "JWC_TEMP.TXT"}, err[1]);
    ::close(err[1]);
    const auto deadline = std::chrono::steady_clock::now() + kMomentLimit;
    bool came = false;
    while (!(came = ReadAll(Exchange()) == result) && std::chrono::steady_clock::now() < deadline) {
    }
    ::kill(pid, SIGINT);
    std::string said;
    char buffer[4096];
    for (ssize_t got; (got = ::read(err[0], buffer, sizeof(buffer))) > 0;) said.append(buffer, got);
    ::close(err[0]);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    ASSERT_TRUE(came) << "the result did not come in time";
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_TRUE(
        said.ends_with("converted solids got no hatch line (narrower than the spacing, or every line runs "
                       "along an edge); it is deleted\n"))
        << said.substr(said.find_first_not_of('x'));
    EXPECT_EQ(ReadAll(Exchange()), result);
}

// Where the moment cannot be held still: the guard's own end. A process that raises SIGINT inside a guard and again
// after it, having told the guard (or not) that the result is in place, ends by exit 0, or by the signal.
TEST(InterruptGuard, OnceTheResultIsInPlaceCtrlCNoLongerEndsTheProcess) {
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "result in place" : "nothing written");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            {
                hatsol::cli::InterruptGuard guard;
                ::raise(SIGINT);
                if (!guard.Requested()) ::_exit(3);
                if (inPlace) guard.ResultInPlace();
            }
            ::raise(SIGINT);
            ::_exit(0);
        }
        int raw = 0;
        ::waitpid(pid, &raw, 0);
        if (inPlace) {
            ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
            EXPECT_EQ(WEXITSTATUS(raw), 0);
        } else {
            ASSERT_TRUE(WIFSIGNALED(raw)) << "exited with " << WEXITSTATUS(raw);
            EXPECT_EQ(WTERMSIG(raw), SIGINT);
        }
    }
}

}  // namespace

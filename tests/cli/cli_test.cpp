// Runs the hatsol-cli program on copies of small exchange files in a temporary folder.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/special_files.h"
#include "tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// What a terminal showed during a run, and how the run ended.
struct TerminalOutcome {
    int status = -1;  // -1: did not exit by itself in time, or ended by a signal
    std::string screen;
    bool interruptSent = false;
};

// A run that a test starts on a terminal must end within this time, or it is killed and the test fails.
constexpr std::chrono::seconds kTerminalRunLimit{60};

class CliTest : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directories(Work()); }

    // Runs the program in the work folder; stdout and stderr are caught in files outside it, so the work folder
    // shows exactly what the program wrote. A launcher is a shell command that is given the program and its
    // arguments and runs it.
    Outcome Run(const std::vector<std::string>& args, const std::string& launcher = "") const {
        // Appended piece by piece: gcc 12 warns falsely (-Wrestrict) about "literal" + std::string in release builds.
        std::string command = "cd ";
        command += Quote(Work().string());
        command += " && ";
        command += launcher;
        command += ' ';
        command += Quote(HATSOL_CLI_PATH);
        for (const std::string& arg : args) {
            command += ' ';
            command += Quote(arg);
        }
        command += " >";
        command += Quote((folder_ / "stdout").string());
        command += " 2>";
        command += Quote((folder_ / "stderr").string());
        const int raw = std::system(command.c_str());
        Outcome outcome;
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        outcome.out = ReadBytes(folder_ / "stdout").value_or("");
        outcome.err = ReadBytes(folder_ / "stderr").value_or("");
        return outcome;
    }

    // Runs the program in the work folder with stdin, stdout and stderr on a new pseudo-terminal. With interrupt, it
    // sends SIGINT as soon as the first progress line shows, which proves the sweep is under way.
    TerminalOutcome RunOnTerminal(const std::vector<std::string>& args, bool interrupt) const {
        std::vector<std::string> argv = {HATSOL_CLI_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> pointers;
        for (std::string& arg : argv) {
            pointers.push_back(arg.data());
        }
        pointers.push_back(nullptr);
        const std::string work = Work().string();
        int terminal = -1;
        const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
        if (child == 0) {
            if (chdir(work.c_str()) == 0) {
                execv(pointers[0], pointers.data());
            }
            _exit(127);
        }
        TerminalOutcome outcome;
        if (child < 0) {
            return outcome;
        }
        const auto deadline = std::chrono::steady_clock::now() + kTerminalRunLimit;
        for (;;) {
            pollfd ready{terminal, POLLIN, 0};
            if (poll(&ready, 1, 100) > 0) {
                char buffer[4096];
                const ssize_t got = read(terminal, buffer, sizeof(buffer));
                if (got <= 0) {
                    break;  // the program has ended and closed the terminal
                }
                outcome.screen.append(buffer, static_cast<std::size_t>(got));
            }
            if (interrupt && !outcome.interruptSent && outcome.screen.find("pieces written") != std::string::npos) {
                kill(child, SIGINT);
                outcome.interruptSent = true;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                break;
            }
        }
        int raw = 0;
        waitpid(child, &raw, 0);
        close(terminal);
        outcome.status = WIFEXITED(raw) && std::chrono::steady_clock::now() <= deadline ? WEXITSTATUS(raw) : -1;
        return outcome;
    }

    fs::path Work() const { return folder_ / "work"; }
    // The folder around the work folder, for files a test keeps out of the work folder's listing.
    const fs::path& Outside() const { return folder_; }

    std::vector<std::string> WorkFiles() const { return FilesIn(Work()); }

    static std::vector<std::string> FilesIn(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string Fixture(const std::string& name) {
        return ReadBytes(fs::path(HATSOL_SOURCE_DIR) / "tests" / "fixtures" / "cli" / name).value();
    }

    static std::vector<std::string> FixtureArgs(const std::string& name) {
        std::istringstream lines(Fixture(name + ".args"));
        std::vector<std::string> args;
        for (std::string line; std::getline(lines, line);) {
            args.push_back(line);
        }
        return args;
    }

private:
    hatsol::testing::TempFolder temp_;
    const fs::path& folder_ = temp_.Path();
};

// A small triangle with one line through it, and the same file with a block reference added.
constexpr char kTriangle[] = "lg0\r\nly0\r\nlc1\r\nlt1\r\nsl 0 0 10 0 0 10\r\n";
constexpr char kOnlyLines[] = "lg0\r\nly0\r\nlc1\r\nlt1\r\n0 0 10 0\r\nsl 0 0 10 0\r\n";
constexpr char kWithBlock[] = "lg0\r\nly0\r\nlc1\r\nlt1\r\nsl 0 0 10 0 0 10\r\nBL 5 5 door\r\n";

// Each fixture on the default threads, on the calling thread alone and on more workers than cores.
TEST_F(CliTest, FixturesGiveTheirExpectedResultInPlace) {
    for (const std::string name : {"triangle", "square45", "circle", "curves", "patterns", "plan_patterns"}) {
        for (const char* threads : {"", "1", "3"}) {
            SCOPED_TRACE(name + " threads " + threads);
            WriteBytes(Work() / "JWC_TEMP.TXT", Fixture(name + ".txt"));
            std::vector<std::string> args = FixtureArgs(name);
            if (*threads != '\0') args.insert(args.begin(), {"--threads", threads});
            const Outcome outcome = Run(args);
            EXPECT_EQ(outcome.status, 0) << outcome.err;
            EXPECT_EQ(outcome.err, "");
            EXPECT_EQ(ReadBytes(Work() / "JWC_TEMP.TXT"), Fixture(name + ".expected"));
        }
    }
}

// A solid that no hatch line reaches is deleted without a trace, so a written result says how many; the note changes
// no byte of the result, and --quiet leaves it out.
TEST_F(CliTest, SolidsThatGotNoHatchLineAreNamedOnStderr) {
    const std::string note =
        "hatsol-cli: 1 of 2 converted solids got no hatch line (narrower than the spacing, or every line runs along an "
        "edge); ";
    // With the outline on, both solids' edges follow the triangle's piece, corner to corner; the square keeps only
    // these.
    const std::string plain = Fixture("unhatched.expected");
    const std::string outlined = plain +
                                 "z1\r\n0 0 10 0\r\nz1\r\n10 0 0 10\r\nz1\r\n0 10 0 0\r\n"
                                 "z1\r\n6 6 6.1 6\r\nz1\r\n6.1 6 6.1 6.1\r\nz1\r\n6.1 6.1 6 6.1\r\nz1\r\n6 6.1 6 6\r\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string err;
        const std::string& result;
        const char* more = "";  // records added to the fixture's drawing
    };
    const Case cases[] = {
        {"Plain", {}, note + "it is deleted\n", plain},
        {"OneThread", {"--threads", "1"}, note + "it is deleted\n", plain},
        {"Quiet", {"--quiet"}, "", plain},
        {"Outline", {"--outline"}, note + "it keeps only its outline\n", outlined},
        {"QuietOutline", {"-q", "--outline"}, "", outlined},
        {"TwoSquares",
         {},
         "hatsol-cli: 2 of 3 converted solids got no hatch line (narrower than the spacing, or every line runs along "
         "an edge); they are deleted\n",
         plain,
         "sl 7 7 7.1 7 7.1 7.1 7 7.1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Work() / "JWC_TEMP.TXT", Fixture("unhatched.txt") + c.more);
        std::vector<std::string> args = FixtureArgs("unhatched");
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome outcome = Run(args);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(ReadBytes(Work() / "JWC_TEMP.TXT"), c.result);
    }
}

// One line per group, named, changes no byte of the result, and a gap is then not looked at: it may be anything.
TEST_F(CliTest, OneLinePerGroupChangesNoByteWhateverTheGap) {
    for (const std::string name : {"triangle", "square45", "circle"}) {
        SCOPED_TRACE(name);
        WriteBytes(Work() / "JWC_TEMP.TXT", Fixture(name + ".txt"));
        std::vector<std::string> args = FixtureArgs(name);
        args.insert(args.end(), {"--lines", "1", "--gap=wide"});
        const Outcome outcome = Run(args);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(ReadBytes(Work() / "JWC_TEMP.TXT"), Fixture(name + ".expected"));
    }
}

TEST_F(CliTest, GroupCrossAndOutlineOptionsAreTaken) {
    WriteBytes(Work() / "JWC_TEMP.TXT", kTriangle);
    const Outcome outcome = Run({"--lines", "3", "--gap=0.2", "--cross", "--outline", "-o", "result.txt"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(ReadBytes(Work() / "result.txt").value_or("").substr(0, 4), "hd\r\n");
}

TEST_F(CliTest, OutputOptionLeavesTheExchangeFileUntouched) {
    const std::string input = Fixture("square45.txt");
    WriteBytes(Work() / "plan.txt", input);
    std::vector<std::string> args = FixtureArgs("square45");
    args.insert(args.end(), {"-o", "result.txt", "plan.txt"});
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(ReadBytes(Work() / "plan.txt"), input);
    EXPECT_EQ(ReadBytes(Work() / "result.txt"), Fixture("square45.expected"));
}

// --color and --linetype name the codes the user sees; the result must carry exactly those codes.
TEST_F(CliTest, ColourAndLineTypeCodesReachTheResult) {
    struct Case {
        const char* color;
        const char* linetype;
        const char* colorRecord;
        const char* linetypeRecord;
    };
    constexpr Case kCases[] = {{"9", "19", "lc9", "lt19"},
                               {"101", "31", "lc101", "lt31"},
                               {"356", "62", "lc356", "lt62"},
                               {"5", "11", "lc5", "lt11"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.colorRecord);
        WriteBytes(Work() / "JWC_TEMP.TXT", kTriangle);
        const Outcome outcome = Run({"--color", c.color, "--linetype", c.linetype, "--recolor-std"});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const std::string result = ReadBytes(Work() / "JWC_TEMP.TXT").value();
        EXPECT_NE(result.find(std::string("\r\n") + c.colorRecord + "\r\nz1\r\n"), std::string::npos) << result;
        EXPECT_NE(result.find(std::string("\r\n") + c.linetypeRecord + "\r\n"), std::string::npos) << result;
    }
}

// Every refusal: the right status, one plain line on stderr, and nothing written anywhere.
TEST_F(CliTest, RefusalsWriteNothingAndSayWhyInOneLine) {
    struct Case {
        const char* name;
        const char* input;  // nullptr: no exchange file at all
        std::vector<std::string> args;
        int status;
    };
    const Case kCases[] = {
        {"missing file", nullptr, {}, 1},
        {"file is a folder", kTriangle, {"sub"}, 1},
        {"unknown option", kTriangle, {"--spacnig", "2"}, 2},
        {"option without value", kTriangle, {"--angle"}, 2},
        {"colour without item", kTriangle, {"--color", "10"}, 2},
        {"colour not a code", kTriangle, {"--color", "red"}, 2},
        {"line type without item", kTriangle, {"--linetype", "10"}, 2},
        {"lines beyond three", kTriangle, {"--lines", "4"}, 2},
        {"lines not a number", kTriangle, {"--lines", "two"}, 2},
        {"two files", kTriangle, {"JWC_TEMP.TXT", "other.txt"}, 2},
        {"no threads", kTriangle, {"--threads", "0"}, 2},
        {"threads not a number", kTriangle, {"--threads", "many"}, 2},
        {"too many threads", kTriangle, {"--threads", "257"}, 2},
        {"spacing too small", kTriangle, {"--spacing", "0.009"}, 3},
        {"spacing too large", kTriangle, {"--spacing", "100.01"}, 3},
        {"spacing not a number", kTriangle, {"--spacing", "wide"}, 3},
        {"gap not a number", kTriangle, {"--lines", "2", "--gap", "wide"}, 3},
        {"groups as wide as the spacing", kTriangle, {"--lines=3", "--gap", "0.5"}, 3},
        {"width too small", kTriangle, {"--width", "-2"}, 4},
        {"width too large", kTriangle, {"--width", "30001"}, 4},
        {"nothing to convert", kOnlyLines, {}, 5},
        {"block selected", kWithBlock, {}, 6},
        {"result folder missing", kTriangle, {"-o", "no/such/folder/result.txt"}, 1},
        {"preview onto the exchange file", kTriangle, {"--svg", "./JWC_TEMP.TXT"}, 2},
        {"preview onto the exchange file named",
         kTriangle,
         {"--svg", "JWC_TEMP.TXT", "-o", "r.txt", "./JWC_TEMP.TXT"},
         2},
        {"preview onto the result", kTriangle, {"-o", "r.txt", "--svg", "sub/../r.txt"}, 2},
        {"result a dangling link", kTriangle, {"-o", "dangling"}, 1},
        {"preview folder missing", kTriangle, {"--svg", "no/such/folder/preview.svg"}, 1},
        {"spacing too fine for the drawing", "lc1\r\nsl 0 0 1000000 0 0 1000000\r\n", {"--spacing", "0.01"}, 7},
        {"solid spanning 2e300", "lc1\r\nsl -1e300 -1e300 1e300 -1e300 -1e300 1e300\r\n", {"--spacing", "100"}, 7},
    };
    // With a preview a second file is at stake: a refused run must not write it, nor leave its temporary file.
    for (const bool preview : {true, false}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (preview ? ", with preview" : ", streamed"));
            fs::remove_all(Work());
            fs::create_directories(Work() / "sub");
            fs::create_symlink("sub/missing.txt", Work() / "dangling");
            if (c.input != nullptr) {
                WriteBytes(Work() / "JWC_TEMP.TXT", c.input);
            }
            const std::vector<std::string> before = WorkFiles();
            std::vector<std::string> args;
            if (preview) args = {"--svg", "preview.svg"};
            args.insert(args.end(), c.args.begin(), c.args.end());
            const Outcome outcome = Run(args);
            EXPECT_EQ(outcome.status, c.status);
            EXPECT_EQ(outcome.out, "");
            ASSERT_FALSE(outcome.err.empty());
            EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
            EXPECT_EQ(WorkFiles(), before);
            if (c.input != nullptr) {
                EXPECT_EQ(ReadBytes(Work() / "JWC_TEMP.TXT"), std::string(c.input));
            }
        }
    }
}

// A run killed while writing leaves its temporary file beside the result (and the preview's beside it). Every later
// run that reaches those files removes them, also one refused before it writes (or that finds no exchange file): only
// a command line that does not parse touches nothing, since what it names cannot be trusted.
TEST_F(CliTest, StaleTemporaryFilesGoWithEveryRunThatReachesItsFiles) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string killedRun = std::to_string(child);
    const std::vector<std::string> stale = {".JWC_TEMP.TXT.hatsol-" + killedRun + "-0.tmp",
                                            ".preview.svg.hatsol-" + killedRun + "-0.tmp"};
    struct Case {
        const char* name;
        const char* input;  // nullptr: no exchange file at all
        std::vector<std::string> args;
        int status;
    };
    const Case kCases[] = {
        {"written", kTriangle, {}, 0},
        {"no exchange file", nullptr, {}, 1},
        {"spacing rejected", kTriangle, {"--spacing", "0.009"}, 3},
        {"width rejected", kTriangle, {"--width", "30001"}, 4},
        {"nothing to convert", kOnlyLines, {}, 5},
        {"block selected", kWithBlock, {}, 6},
        {"too many lines", "lc1\r\nsl 0 0 1000000 0 0 1000000\r\n", {"--spacing", "0.01"}, 7},
        {"usage error", kTriangle, {"--lines", "4"}, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Work());
        fs::create_directories(Work());
        if (c.input != nullptr) WriteBytes(Work() / "JWC_TEMP.TXT", c.input);
        for (const std::string& name : stale) WriteBytes(Work() / name, "hd\r\n0 0 1");
        std::vector<std::string> expected = WorkFiles();
        if (c.status != 2) std::erase_if(expected, [](const std::string& name) { return name.starts_with("."); });
        if (c.status == 0) expected.push_back("preview.svg");
        std::vector<std::string> args = {"--svg", "preview.svg"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome outcome = Run(args);
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_EQ(WorkFiles(), expected);
    }
}

// A NUL character once ended the text: the line after it was not written back and the second triangle not hatched,
// while "hd" deleted both. Now the file is refused, naming the NUL's line, and nothing is written.
TEST_F(CliTest, NulCharacterRefusesTheFileNamingItsLine) {
    const std::string input =
        std::string("hq\r\nsl 0 0 10 0 10 10\r\n0 0 5 5\r\n") + '\0' + "1 1 2 2\r\nsl 20 0 30 0 30 10\r\n";
    WriteBytes(Work() / "JWC_TEMP.TXT", input);
    const Outcome outcome = Run({});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("line 4 holds a NUL character"), std::string::npos) << outcome.err;
    EXPECT_EQ(ReadBytes(Work() / "JWC_TEMP.TXT"), input);
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"JWC_TEMP.TXT"});
}

constexpr char kEarlierPreview[] = "<svg/>";

// A read-only exchange file or folder is refused with its reason; the file keeps its bytes, an earlier preview
// keeps its own, and no temporary file is left. (The superuser could write both; the mark is kept all the same.)
TEST_F(CliTest, ReadOnlyResultIsRefusedWithItsReason) {
    struct Case {
        const char* name;
        const char* path;  // made read-only
        const char* reason;
    };
    const Case kCases[] = {
        {"file", "JWC_TEMP.TXT", "is read-only; the drawing is unchanged"},
        {"folder", ".", "folder is read-only; the drawing is unchanged"},
    };
    for (const bool preview : {true, false}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (preview ? ", with preview" : ", streamed"));
            fs::remove_all(Work());
            fs::create_directories(Work());
            WriteBytes(Work() / "JWC_TEMP.TXT", kTriangle);
            WriteBytes(Outside() / "preview.svg", kEarlierPreview);
            fs::permissions(Work() / c.path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                            fs::perm_options::remove);
            std::vector<std::string> args;
            // The preview goes elsewhere: in a read-only folder it would be refused before the result.
            if (preview) args = {"--svg", (Outside() / "preview.svg").string()};
            const Outcome outcome = Run(args);
            fs::permissions(Work() / c.path, fs::perms::owner_write, fs::perm_options::add);
            EXPECT_EQ(outcome.status, 1);
            EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
            EXPECT_EQ(WorkFiles(), std::vector<std::string>{"JWC_TEMP.TXT"});
            EXPECT_EQ(ReadBytes(Work() / "JWC_TEMP.TXT"), std::string(kTriangle));
            EXPECT_EQ(ReadBytes(Outside() / "preview.svg"), std::string(kEarlierPreview));
            for (const auto& entry : fs::directory_iterator(Outside())) {
                EXPECT_EQ(entry.path().filename().string().find(".hatsol-"), std::string::npos) << entry.path();
            }
        }
    }
}

// A device, a pipe or a socket as the result, named or behind a link, is refused with its reason: the node stays
// what it was and nothing is created. The devices are private copies made with mknod (skipped where that is not
// allowed); as root, replacing them would have replaced /dev/null itself.
class CliSpecialResult : public CliTest, public ::testing::WithParamInterface<hatsol::testing::SpecialFile> {};

TEST_P(CliSpecialResult, Refused) {
    WriteBytes(Work() / "JWC_TEMP.TXT", kTriangle);
    const std::string node = (Work() / "node").string();
    if (!hatsol::testing::MakeSpecialFile(GetParam(), node)) {
        GTEST_SKIP() << "cannot make a " << GetParam() << " here: " << std::strerror(errno);
    }
    fs::create_symlink("node", Work() / "link");
    for (const std::string result : {"node", "link"}) {
        SCOPED_TRACE(result);
        const Outcome outcome = Run({"-o", result});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.err.find("\"" + result + "\": it is a device, a pipe or a socket, not a regular file"),
                  std::string::npos)
            << outcome.err;
        EXPECT_TRUE(hatsol::testing::IsSpecialFile(GetParam(), node));
        EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"JWC_TEMP.TXT", "link", "node"}));
        EXPECT_EQ(ReadBytes(Work() / "JWC_TEMP.TXT"), std::string(kTriangle));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CliSpecialResult,
                         ::testing::Values(hatsol::testing::SpecialFile::Fifo, hatsol::testing::SpecialFile::NullDevice,
                                           hatsol::testing::SpecialFile::FullDevice,
                                           hatsol::testing::SpecialFile::Socket),
                         [](const auto& row) { return std::string(hatsol::testing::NameOf(row.param)); });

// The exchange file or the result given as a symbolic link: the file the link leads to gets the result, in its own
// folder, and the links stay. In the chain, "hop" lies in "drawings" and names "result.txt" there.
TEST_F(CliTest, LinksAreFollowedToTheFileTheyLeadTo) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // path in the work folder, link text
        std::vector<std::string> args;
        const char* resultFile;                  // in the work folder
        std::vector<std::string> drawingsFiles;  // all that "drawings" holds afterwards
    };
    const Case kCases[] = {
        {"exchange file", {{"JWC_TEMP.TXT", "drawings/plan.txt"}}, {}, "drawings/plan.txt", {"plan.txt", "result.txt"}},
        {"result through a chain",
         {{"out", "drawings/hop"}, {"drawings/hop", "result.txt"}},
         {"-o", "out", "plan.txt"},
         "drawings/result.txt",
         {"hop", "plan.txt", "result.txt"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Work());
        fs::create_directories(Work() / "drawings");
        WriteBytes(Work() / "drawings" / "plan.txt", Fixture("triangle.txt"));
        WriteBytes(Work() / "plan.txt", Fixture("triangle.txt"));
        WriteBytes(Work() / "drawings" / "result.txt", "old");
        for (const auto& [path, text] : c.links) fs::create_symlink(text, Work() / path);
        std::vector<std::string> args = FixtureArgs("triangle");
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome outcome = Run(args);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(ReadBytes(Work() / c.resultFile), Fixture("triangle.expected"));
        for (const auto& [path, text] : c.links) {
            EXPECT_TRUE(fs::is_symlink(Work() / path)) << path;
            EXPECT_EQ(fs::read_symlink(Work() / path).string(), text);
        }
        EXPECT_EQ(FilesIn(Work() / "drawings"), c.drawingsFiles);
    }
}

// A real full disk: a tmpfs of 64 KiB in a mount namespace of the run's own (skipped where one cannot be made). The
// result does not fit; the run says why, and the exchange file on that disk keeps its bytes with nothing beside it.
TEST_F(CliTest, FullDiskLeavesTheExchangeFileAsItWas) {
    if (std::system("unshare -m true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no mount namespace can be made here";
    constexpr int kNoTmpfs = 97;
    // The shell reports the exchange file and the disk's content on stdout after the run.
    const std::string launcher = "unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs disk || exit " +
                                 std::to_string(kNoTmpfs) +
                                 "; cp plan.txt disk/JWC_TEMP.TXT && cd disk && \"$0\" \"$@\"; status=$?; "
                                 "cmp -s JWC_TEMP.TXT ../plan.txt && echo unchanged; ls -A; exit $status'";
    const std::string square = "lc1\r\nsl 0 0 100 0 100 100 0 100\r\n";
    WriteBytes(Work() / "plan.txt", square);
    fs::create_directory(Work() / "disk");
    const Outcome outcome = Run({"--spacing", "0.01"}, launcher);
    if (outcome.status == kNoTmpfs) GTEST_SKIP() << "no tmpfs can be mounted here: " << outcome.err;
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err.find("disk full"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "unchanged\nJWC_TEMP.TXT\n");
}

// A square the program needs a second or more to hatch at the finest spacing, long enough to show progress.
std::string LargeSquare() { return "hp1 0 0\r\nlc1\r\nsl 0 0 3000 0 3000 3000 0 3000\r\n"; }

// Off a terminal (the other tests run with stderr in a file) nothing but errors reaches stderr; on a terminal the
// progress line shows and is blanked out at the end, and --quiet keeps it away. The result is the same each time.
TEST_F(CliTest, ProgressLineOnlyOnATerminalAndNotWhenQuiet) {
    const std::vector<std::string> args = {"--spacing", "0.01", "-o", "result.txt"};
    WriteBytes(Work() / "JWC_TEMP.TXT", LargeSquare());
    const Outcome plain = Run(args);
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.err, "");
    const std::optional<std::string> expected = ReadBytes(Work() / "result.txt");
    ASSERT_TRUE(expected.has_value());

    fs::remove(Work() / "result.txt");
    const TerminalOutcome shown = RunOnTerminal(args, false);
    ASSERT_EQ(shown.status, 0) << shown.screen;
    EXPECT_EQ(ReadBytes(Work() / "result.txt"), expected);
    EXPECT_TRUE(shown.screen.starts_with("\rhatsol-cli: ")) << shown.screen;
    const std::size_t lastLine = shown.screen.rfind("\rhatsol-cli: ");
    const std::size_t end = shown.screen.find('\r', lastLine + 1);
    ASSERT_NE(end, std::string::npos);
    const std::string last = shown.screen.substr(lastLine + 1, end - lastLine - 1);
    EXPECT_TRUE(last.ends_with(" pieces written)")) << last;
    EXPECT_NE(last.find("% ("), std::string::npos) << last;
    // Cleared: the last line overwritten with blanks and the cursor back at its start, and nothing after it.
    std::string cleared(last.size() + 2, ' ');
    cleared.front() = '\r';
    cleared.back() = '\r';
    EXPECT_EQ(shown.screen.substr(end), cleared);

    fs::remove(Work() / "result.txt");
    std::vector<std::string> quietArgs = args;
    quietArgs.push_back("--quiet");
    const TerminalOutcome quiet = RunOnTerminal(quietArgs, false);
    ASSERT_EQ(quiet.status, 0) << quiet.screen;
    EXPECT_EQ(quiet.screen, "");
    EXPECT_EQ(ReadBytes(Work() / "result.txt"), expected);
}

// Ctrl+C while the hatch is being made: the file stays as Jw_cad wrote it, nothing else is left behind, and the
// status is the shell's for an interrupt.
TEST_F(CliTest, InterruptLeavesTheFileAsItWasAndExits130) {
    WriteBytes(Work() / "JWC_TEMP.TXT", LargeSquare());
    const TerminalOutcome outcome = RunOnTerminal({"--spacing", "0.01", "--svg", "preview.svg"}, true);
    ASSERT_TRUE(outcome.interruptSent) << outcome.screen;
    EXPECT_EQ(outcome.status, 130) << outcome.screen;
    EXPECT_EQ(ReadBytes(Work() / "JWC_TEMP.TXT"), LargeSquare());
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"JWC_TEMP.TXT"});
    EXPECT_NE(outcome.screen.find("interrupted"), std::string::npos) << outcome.screen;
}

TEST_F(CliTest, HelpAndVersionWriteNothing) {
    WriteBytes(Work() / "JWC_TEMP.TXT", kTriangle);
    for (const std::string option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const Outcome outcome = Run({option, "--svg", "preview.svg"});
        EXPECT_EQ(outcome.status, 0);
        EXPECT_NE(outcome.out, "");
        EXPECT_EQ(WorkFiles(), std::vector<std::string>{"JWC_TEMP.TXT"});
        EXPECT_EQ(ReadBytes(Work() / "JWC_TEMP.TXT"), std::string(kTriangle));
    }
}

// Element names in order of opening, or nothing when the tags do not nest or an attribute quote is open.
std::optional<std::vector<std::string>> ElementsIfWellFormed(const std::string& xml) {
    std::vector<std::string> open;
    std::vector<std::string> seen;
    std::size_t pos = 0;
    while ((pos = xml.find('<', pos)) != std::string::npos) {
        const std::size_t end = xml.find('>', pos);
        if (end == std::string::npos) {
            return std::nullopt;
        }
        const std::string tag = xml.substr(pos + 1, end - pos - 1);
        pos = end + 1;
        if (tag.starts_with('?')) {
            continue;
        }
        if (std::count(tag.begin(), tag.end(), '"') % 2 != 0) {
            return std::nullopt;
        }
        const std::size_t first = tag.starts_with('/') ? 1 : 0;
        const std::string name = tag.substr(first, tag.find_first_of(" />", 1) - first);
        if (tag.starts_with('/')) {
            if (open.empty() || open.back() != name) {
                return std::nullopt;
            }
            open.pop_back();
        } else {
            seen.push_back(name);
            if (!tag.ends_with('/')) {
                open.push_back(name);
            }
        }
    }
    if (!open.empty()) {
        return std::nullopt;
    }
    return seen;
}

TEST_F(CliTest, SvgPreviewIsWellFormedAndDrawsEveryHatchPiece) {
    WriteBytes(Work() / "JWC_TEMP.TXT", Fixture("triangle.txt"));
    std::vector<std::string> args = FixtureArgs("triangle");
    args.insert(args.end(), {"--svg", "preview.svg"});
    const Outcome outcome = Run(args);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::optional<std::string> svg = ReadBytes(Work() / "preview.svg");
    ASSERT_TRUE(svg.has_value());
    EXPECT_TRUE(svg->starts_with("<?xml"));
    const auto elements = ElementsIfWellFormed(*svg);
    ASSERT_TRUE(elements.has_value()) << *svg;
    ASSERT_FALSE(elements->empty());
    EXPECT_EQ(elements->front(), "svg");

    // Nine pieces in the result, nine moves in the hatch group.
    const std::size_t hatchGroup = svg->find("<g id=\"hatch\"");
    ASSERT_NE(hatchGroup, std::string::npos);
    const std::string hatch = svg->substr(hatchGroup);
    EXPECT_EQ(std::count(hatch.begin(), hatch.end(), 'M'), 9);
    // The triangle of pen colour 1 is drawn, and its hatch in the display colour of colour 1.
    const std::size_t solidsGroup = svg->find("<g id=\"solids\"");
    ASSERT_NE(solidsGroup, std::string::npos);
    EXPECT_NE(svg->substr(solidsGroup, hatchGroup - solidsGroup).find("<path"), std::string::npos);
    EXPECT_NE(hatch.find("stroke=\"#00c0c0\""), std::string::npos);
}

// The preview of each fixture whose picture is kept, byte for byte.
TEST_F(CliTest, FixturePreviewsKeepTheirBytes) {
    for (const std::string name : {"triangle", "square45", "circle", "curves", "patterns"}) {
        SCOPED_TRACE(name);
        WriteBytes(Work() / "JWC_TEMP.TXT", Fixture(name + ".txt"));
        std::vector<std::string> args = FixtureArgs(name);
        args.insert(args.end(), {"--svg", "preview.svg"});
        const Outcome outcome = Run(args);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(ReadBytes(Work() / "preview.svg"), Fixture(name + ".svg"));
    }
}

// The part of the SVG from the group with this id to the end of that group.
std::string Group(const std::string& svg, const std::string& id) {
    const std::size_t start = svg.find("<g id=\"" + id + "\"");
    if (start == std::string::npos) {
        return "";
    }
    std::size_t depth = 0;
    for (std::size_t pos = start; (pos = svg.find("<", pos)) != std::string::npos; ++pos) {
        if (svg.compare(pos, 3, "<g ") == 0 || svg.compare(pos, 3, "<g>") == 0) {
            ++depth;
        } else if (svg.compare(pos, 4, "</g>") == 0 && --depth == 0) {
            return svg.substr(start, pos + 4 - start);
        }
    }
    return "";
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t pos = 0; (pos = text.find(part, pos)) != std::string::npos; pos += part.size()) {
        ++count;
    }
    return count;
}

TEST_F(CliTest, SvgPreviewDrawsEveryPieceInItsOwnColour) {
    // The line writes "lc3" into the result, so the triangle's pieces follow without a colour command of their own.
    WriteBytes(Work() / "JWC_TEMP.TXT", "hq\r\nlc3\r\n0 0 10 10\r\nsl 0 0 10 0 0 10\r\n");
    const Outcome outcome = Run({"--svg", "preview.svg"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::string svg = ReadBytes(Work() / "preview.svg").value();
    const std::string result = ReadBytes(Work() / "JWC_TEMP.TXT").value();
    const std::string hatch = Group(svg, "hatch");
    EXPECT_EQ(Count(hatch, "<path"), 1u) << hatch;
    EXPECT_EQ(Count(hatch, "stroke=\"#00c000\""), 1u) << hatch;
    EXPECT_EQ(Count(hatch, "M"), Count(result, "z1\r\n"));
    EXPECT_GT(Count(hatch, "M"), 0u);
    // The line stays in the drawing and is shown in grey.
    EXPECT_EQ(Count(Group(svg, "context"), "stroke=\"#c0c0c0\""), 1u) << svg;
}

TEST_F(CliTest, SvgPreviewShowsRingsWithTheirHoles) {
    WriteBytes(Work() / "JWC_TEMP.TXT", "lc3\r\nso 0 0 2 1 0 0 0 1\r\n");
    ASSERT_EQ(Run({"--svg", "preview.svg"}).status, 0);
    const std::string solids = Group(ReadBytes(Work() / "preview.svg").value(), "solids");
    EXPECT_NE(solids.find("fill-rule=\"evenodd\""), std::string::npos);
    // One path, two closed outlines: the outer curve and the hole.
    EXPECT_EQ(Count(solids, "<path"), 1u);
    EXPECT_EQ(Count(solids, "Z"), 2u);
}

TEST_F(CliTest, SvgPreviewLeavesOutWhatCannotBeDrawnAndSaysSo) {
    const char* records[] = {"se 0 0 1e308 1 0 0 0 100", "sl -1e308 0 1e308 0", "-1e308 5 1e308 5"};
    for (const char* record : records) {
        SCOPED_TRACE(record);
        fs::remove_all(Work());
        fs::create_directories(Work());
        WriteBytes(Work() / "JWC_TEMP.TXT", std::string("lc3\r\nsl 0 0 10 0 0 10\r\n") + record + "\r\n");
        ASSERT_EQ(Run({"--svg", "preview.svg"}).status, 0);
        const std::string svg = ReadBytes(Work() / "preview.svg").value();
        ASSERT_TRUE(ElementsIfWellFormed(svg).has_value());
        std::string lower = svg;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(lower.find("nan"), std::string::npos) << svg;
        EXPECT_EQ(lower.find("inf"), std::string::npos) << svg;
        EXPECT_NE(svg.find("<desc>1 entities or pieces"), std::string::npos) << svg;
        EXPECT_GT(Count(Group(svg, "hatch"), "M"), 0u);
    }
}

}  // namespace

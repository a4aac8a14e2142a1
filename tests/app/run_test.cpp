#include "app/run/run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange_fixture.h"
#include "util/atomic_file_writer.h"
#include "util/code_page.h"
#include "util/file_ops.h"

namespace hatsol::app {
namespace {

using ::testing::ElementsAre;
using testing::LoadExchangeText;
using testing::TempFolder;

std::vector<std::string> Buffer(const jww::TJGdata& JG) {
    const std::vector<std::string_view> lines = JG.MemLines();
    return {lines.begin(), lines.end()};
}

HatchSettings Settings(double spacing, int32_t ltp) {
    HatchSettings settings;
    settings.Spacing = spacing;
    settings.HatchCol = 7;
    settings.HatchLtp = ltp;
    return settings;
}

// Two lines around a triangle of colour 1. Indicated point 1 at (0, 2.5) and a spacing larger than the triangle
// leave exactly one hatch line across it, y = 2.5, which meets the legs at x = 0 and x = 7.5.
constexpr char kLinesAndTriangle[] =
    "lg0\nly3\nlc2\nlt1\n"
    "0 0 100 0\n"
    "hp1 0 2.5\n"
    "lc1\n"
    "sl 0 0 10 0 0 10\n"
    "lc2\nly4\n"
    "0 10 100 10\n";

TEST(BuildResultCommands, DeletesWritesBackInOrderThenHatchesOnTheCurrentLayer) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder, kLinesAndTriangle);
    const std::optional<int32_t> firstSweepLine = BuildResultCommands(JG, Settings(100.0, 2));
    EXPECT_THAT(Buffer(JG), ElementsAre("hd",
                                        // the lines, with their own attributes, repeats suppressed
                                        "lg0", "ly3", "lc2", "lt1", "0 0 100 0", "ly4", "0 10 100 10",
                                        // the hatch attributes: current layer 3, the chosen line type
                                        "ly3", "lt2",
                                        // the triangle's piece in its own colour 1 (no recolouring asked)
                                        "lc1", "z1", "0 2.5 7.5 2.5"));
    ASSERT_TRUE(firstSweepLine.has_value());
    EXPECT_EQ(*firstSweepLine, 10);
}

TEST(BuildResultCommands, CancelledSweepGivesNothing) {
    struct StopAtOnce final : hatch::SweepProgress {
        bool Continue(int64_t, int64_t) override { return false; }
    };
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder, kLinesAndTriangle);
    StopAtOnce stop;
    EXPECT_FALSE(BuildResultCommands(JG, Settings(100.0, 2), &stop).has_value());
}

// A sweep that cannot be run leaves the buffer as it was, so no "hd" without its hatch can reach a file.
TEST(BuildResultCommands, SweepThatDoesNotFitLeavesTheBufferUntouched) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder, "lc1\nsl 0 0 1000000 0 0 1000000\n");
    EXPECT_FALSE(BuildResultCommands(JG, Settings(0.01, 1)).has_value());
    EXPECT_EQ(JG.t_MemN, 0);
}

// Every piece the sweep writes carries one "z1" line, so the count must equal the "z1" lines after the sweep's start;
// and a progress display reading the count while the sweep runs sees it grow up to that total.
TEST(BuildResultCommands, CountsThePiecesItWrites) {
    struct Recorder final : hatch::SweepProgress {
        const int64_t* pieces = nullptr;
        std::vector<int64_t> seen;
        bool Continue(int64_t, int64_t) override {
            seen.push_back(*pieces);
            return true;
        }
    };
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(
        JG, folder,
        "hp1 0 0.5\nlc1\nsl 0 0 10 0 0 10\nsl 20 0 30 0 30 10 20 10\nsc 50 5 5 1 0 0 6.283185307179586 0\n");
    int64_t pieces = -1;
    Recorder recorder;
    recorder.pieces = &pieces;
    const std::optional<int32_t> firstSweepLine = BuildResultCommands(JG, Settings(1.0, 1), &recorder, &pieces);
    ASSERT_TRUE(firstSweepLine.has_value());
    const std::vector<std::string> buffer = Buffer(JG);
    const auto z1Lines = std::count(buffer.begin() + *firstSweepLine, buffer.end(), "z1");
    EXPECT_GT(z1Lines, 10);
    EXPECT_EQ(pieces, z1Lines);
    ASSERT_FALSE(recorder.seen.empty());
    EXPECT_TRUE(std::is_sorted(recorder.seen.begin(), recorder.seen.end()));
    EXPECT_EQ(recorder.seen.back(), pieces);
}

TEST(BuildResultCommands, PaperUnitsAreDeclaredRightAfterTheDelete) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder, std::string("bz\n") + kLinesAndTriangle);
    ASSERT_TRUE(BuildResultCommands(JG, Settings(100.0, 1)));
    const std::vector<std::string> buffer = Buffer(JG);
    ASSERT_GE(buffer.size(), 3u);
    EXPECT_EQ(buffer[0], "hd");
    EXPECT_EQ(buffer[1], "bz");
    EXPECT_EQ(buffer[2], "lg0");
}

// An "se" solid is not hatched; it comes back exactly where it was, not moved to layer 1.
TEST(BuildResultCommands, SeSolidIsWrittenBackOnItsOwnLayer) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder,
                     "lg2\nly0\nlc1\nlt1\nlw4\n"
                     "hp1 0 2.5\n"
                     "sl 0 0 10 0 0 10\n"
                     "ly5\nlc3\nlw7\n"
                     "se 20 20 3 1 0 0 0 100\n");
    ASSERT_TRUE(BuildResultCommands(JG, Settings(100.0, 1)));
    EXPECT_THAT(Buffer(JG), ElementsAre("hd", "lg2", "ly5", "lc3", "lw7", "se 20 20 3 1 0 0 0 100",
                                        // hatch attributes: current group 2 and layer 0; -1 is the current width 4
                                        "ly0", "lt1", "lw4", "lc1", "z1", "0 2.5 7.5 2.5"));
}

// One entity of every kind, in file order: what stays comes back in that order, the solids that become hatch and
// the block reference (which no command can write) do not.
TEST(BuildResultCommands, WritesBackEveryKindThatStaysInSelectionOrder) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder,
                     "lg0\nly0\nlc1\nlt1\nhp1 0 2.5\n"
                     "0 0 100 0\n"
                     "sl 0 0 10 0 0 10\n"
                     "ci 50 50 5\n"
                     "ci 50 50 5 0 1 1 0\n"
                     "sl 20 0 30 0 30 10 20 10\n"
                     "ch 1 1 1 0 \"A\n"
                     "pt 3 3\n"
                     "pt 4 4 1 0 2\n"
                     "sc 80 80 5 1 0 0 0 1\n"
                     "msg\n0 20 10 20\ncs 5 21 1 0 \"10\n"
                     "BL 7 7 door\n"
                     "sl 60 60 70 60\n"
                     "so 100 100 5 1 0 0 0 2\n"
                     "se 90 90 5 1 0 0 0 100\n"
                     "sg 110 110 5 1 0 0 0 2\n");
    const std::optional<int32_t> firstSweepLine = BuildResultCommands(JG, Settings(100.0, 1));
    ASSERT_TRUE(firstSweepLine.has_value());
    const std::vector<std::string> buffer = Buffer(JG);
    std::vector<std::string> records;
    for (int32_t i = 1; i < *firstSweepLine; ++i) {
        const std::string& line = buffer[static_cast<std::size_t>(i)];
        const bool attribute = line.starts_with("l") || line.starts_with("cn") || line.starts_with("cc") ||
                               line.starts_with("pn") || line.starts_with("z");
        if (!attribute) {
            records.push_back(line);
        }
    }
    EXPECT_THAT(records,
                ElementsAre("0 0 100 0", "ci 50 50 5", "ci 50 50 5 0 1 1 0", "ch 1 1 1 0 \"A", "pt 3 3", "pt 4 4 1 0 2",
                            "msg", "0 20 10 20", "cs 5 21 1 0 \"10", "sl 60 60 70 60", "se 90 90 5 1 0 0 0 100"));
}

// A dimension without text is written back with its length. Far out in the plane the squared differences overflow
// although the length itself is finite, and the text must be that length, not "INF".
TEST(BuildResultCommands, DimensionWithoutTextFarOutGetsItsFiniteLength) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder, "hq\nlc2\nsl 0 0 10 0 10 10\nmsg\n0 0 1e200 1e200\ncs 0 1 1 0 \"\n");
    ASSERT_TRUE(BuildResultCommands(JG, Settings(100.0, 1)));
    EXPECT_THAT(Buffer(JG), ::testing::Contains("cs 0 1 1 0 \"1.4142135623731E200"));
}

// The streamed file holds exactly the bytes of the whole buffer written at once: for a small result, and for results
// of several chunks with a text that each encoding writes differently.
TEST(RunGaibuProc, ReplacesTheExchangeFileWithTheBuffer) {
    // A triangle of 1000 x 1000 at spacing 0.02: some 50,000 pieces, a result of several streaming chunks.
    const std::string large = "hp1 0 0.01\nlc1\nsl 0 0 1000 0 0 1000\nch 1 1 1 0 \"";
    struct Case {
        const char* name;
        std::string input;
        double spacing;
    };
    const Case cases[] = {
        {"small", kLinesAndTriangle, 100.0},
        {"large ANSI", large + "\x93\xFA\x96\x7B\n", 0.02},
        {"large UTF-8", "\xEF\xBB\xBF" + large + "日本\n", 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        jww::TJGdata inMemory;
        LoadExchangeText(inMemory, folder, c.input);
        ASSERT_TRUE(BuildResultCommands(inMemory, Settings(c.spacing, 2)));
        std::string expected = inMemory.MojiCode ? "\xEF\xBB\xBF" : "";
        for (const std::string& line : Buffer(inMemory)) {
            expected += line + "\r\n";
        }
        if (!inMemory.MojiCode) expected = util::EncodeText(expected, util::TextEncoding::Ansi);

        jww::TJGdata JG;
        LoadExchangeText(JG, folder, c.input);
        const std::string path = folder.File("JWC_TEMP.TXT");
        ASSERT_EQ(RunGaibuProc(JG, Settings(c.spacing, 2), path), RunOutcome::Written);
        EXPECT_EQ(util::ReadFileBytes(path), expected);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
        if (c.spacing < 1.0) {
            EXPECT_GT(expected.size(), 2 * jww::kStreamChunk);
        }
    }
}

// Every run that does not write: the exact outcome and reason, the exchange file as it was, and no temporary file
// left beside it.
TEST(RunGaibuProc, RefusedOrStoppedRunLeavesTheFileAndNoTemporaryFile) {
    struct StopAtOnce final : hatch::SweepProgress {
        bool Continue(int64_t, int64_t) override { return false; }
    };
    // Ten million lines of 0.01 across a box of a kilometre: refused before anything is written, because a result
    // without its hatch would delete the solids.
    constexpr char kHugeTriangle[] = "lc1\nsl 0 0 1000000 0 0 1000000\n";
    struct Case {
        const char* name;
        const char* input;
        double spacing;
        const char* target;  // in the folder beside the exchange file
        bool readOnly;       // the exchange file is marked read-only
        bool stop;           // progress stops the sweep at its first line
        RunOutcome outcome;
        util::WriteError error;
    };
    const Case kCases[] = {
        {"sweep too large", kHugeTriangle, 0.01, "JWC_TEMP.TXT", false, false, RunOutcome::TooManyLines,
         util::WriteError::None},
        {"read-only file", kLinesAndTriangle, 100.0, "JWC_TEMP.TXT", true, false, RunOutcome::WriteFailed,
         util::WriteError::TargetReadOnly},
        {"stopped", kLinesAndTriangle, 100.0, "JWC_TEMP.TXT", false, true, RunOutcome::Cancelled,
         util::WriteError::None},
        {"folder missing", kLinesAndTriangle, 100.0, "no_such_folder/JWC_TEMP.TXT", false, false,
         RunOutcome::WriteFailed, util::WriteError::FolderMissing},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        jww::TJGdata JG;
        LoadExchangeText(JG, folder, c.input);
        const std::string path = folder.File("JWC_TEMP.TXT");
        const std::optional<std::string> before = util::ReadFileBytes(path);
        if (c.readOnly) {
            std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                   std::filesystem::perms::others_read);
        }
        StopAtOnce stop;
        EXPECT_EQ(RunGaibuProc(JG, Settings(c.spacing, 2), folder.File(c.target), c.stop ? &stop : nullptr), c.outcome);
        EXPECT_EQ(JG.ResultWriteError(), c.error);
        EXPECT_EQ(util::ReadFileBytes(path), before);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
    }
}

// Two overlapping triangles of different colours hatched by about 10,000 lines: a result larger than one streamed
// chunk, many bands on every thread count, and colour changes within lines and where bands meet.
constexpr char kDenseTriangles[] = "hp1 0 0.005\nlc2\n0 0 100 0\nlc1\nsl 0 0 100 0 0 100\nlc3\nsl 20 10 90 10 20 90\n";

// A row of 240 narrow triangles, coloured two by two 1 and 2, that each of the 60 hatch lines crosses whole: with a
// budget of 2 KB for the text waiting, every line gives several times the budget, so the workers of later bands
// wait for the head, the head hands its band over in parts, and parts end between pieces of one colour and of two.
std::string RowOfTriangles() {
    std::string text = "hp1 0 0.05\n";
    for (int i = 0; i < 240; ++i) {
        const std::string x = std::to_string(i);
        text += (i % 4 < 2 ? "lc1\nsl " : "lc2\nsl ") + x + " 0 " + x + ".9 0 " + x + ".45 6\n";
    }
    return text;
}

// A drawing run on worker threads, with the budget of its runs and the lines after which a run is stopped.
struct ThreadedCase {
    const char* name;
    std::string drawing;
    double spacing;
    int64_t pendingBytes;  // 0: the default
    std::vector<int64_t> stops;
};

std::vector<ThreadedCase> ThreadedCases() {
    return {{"dense triangles", kDenseTriangles, 0.01, 0, {1, 17, 40, 5000, 9000}},
            {"row within a small budget", RowOfTriangles(), 0.1, 2048, {1, 17, 40}}};
}

HatchSettings ThreadedSettings(const ThreadedCase& c, int32_t threads) {
    HatchSettings settings = Settings(c.spacing, 2);
    settings.HatchCol = 1;
    settings.engine.threads = threads;
    settings.engine.pendingBytes = c.pendingBytes;
    return settings;
}

TEST(RunGaibuProc, ResultIsTheSameOnEveryThreadCount) {
    for (const ThreadedCase& c : ThreadedCases()) {
        std::optional<std::string> single;
        for (const int32_t threads : {1, 2, 3, 8}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(threads) + " threads");
            TempFolder folder;
            jww::TJGdata JG;
            LoadExchangeText(JG, folder, c.drawing);
            const std::string path = folder.File("JWC_TEMP.TXT");
            ASSERT_EQ(RunGaibuProc(JG, ThreadedSettings(c, threads), path), RunOutcome::Written);
            const std::optional<std::string> bytes = util::ReadFileBytes(path);
            ASSERT_TRUE(bytes.has_value());
            if (!single) {
                ASSERT_GT(bytes->size(), c.pendingBytes > 0 ? std::size_t{100} * c.pendingBytes : jww::kStreamChunk);
                single = bytes;
            }
            EXPECT_TRUE(*bytes == *single);
        }
    }
}

TEST(RunGaibuProc, StopOnWorkerThreadsLeavesTheFileAsItWas) {
    // Stops when told that stopAfter lines are done.
    struct StopAfter final : hatch::SweepProgress {
        int64_t stopAfter = 0;
        int64_t last = 0;
        bool monotone = true;
        bool Continue(int64_t linesDone, int64_t) override {
            monotone = monotone && linesDone == last + 1;
            last = linesDone;
            return linesDone != stopAfter;
        }
    };
    for (const ThreadedCase& c : ThreadedCases()) {
        for (const int32_t threads : {2, 3, 8}) {
            for (const int64_t stopAfter : c.stops) {
                SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(threads) + " threads, stop after " +
                             std::to_string(stopAfter));
                TempFolder folder;
                jww::TJGdata JG;
                LoadExchangeText(JG, folder, c.drawing);
                const std::string path = folder.File("JWC_TEMP.TXT");
                const std::optional<std::string> before = util::ReadFileBytes(path);
                StopAfter stop;
                stop.stopAfter = stopAfter;
                EXPECT_EQ(RunGaibuProc(JG, ThreadedSettings(c, threads), path, &stop), RunOutcome::Cancelled);
                EXPECT_EQ(stop.last, stopAfter);
                EXPECT_TRUE(stop.monotone);
                EXPECT_TRUE(util::ReadFileBytes(path) == before);
                EXPECT_EQ(folder.Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
            }
        }
    }
}

}  // namespace
}  // namespace hatsol::app

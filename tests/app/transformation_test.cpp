#include "app/run/transformation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "exchange_fixture.h"
#include "util/file_ops.h"

namespace hatsol::app {
namespace {

using testing::TempFolder;

constexpr char kTriangle[] = "hp1 0 2.5\r\nlc1\r\nsl 0 0 10 0 0 10\r\n";

// Short line records: in memory they take several times their file's size, more than twice it.
std::string DenseDrawing() {
    std::string dense = kTriangle;
    for (int k = 0; k < 2000; ++k) dense += "0 0 1 1\r\n";
    return dense;
}

TEST(OpenExchangeFile, SaysWhyAFileWasNotReadAndThenHoldsNoDrawing) {
    struct Case {
        const char* name;
        std::optional<std::string> file;  // nothing: no file at all
        std::uint64_t memoryFloor;
        bool cancel;
        RunOutcome outcome;
    };
    const Case kCases[] = {
        {"read", kTriangle, jww::kReadMemoryFloor, false, RunOutcome::Passed},
        {"missing", std::nullopt, jww::kReadMemoryFloor, false, RunOutcome::Unreadable},
        {"too large", DenseDrawing(), 0, false, RunOutcome::TooLarge},
        {"cancelled", kTriangle, jww::kReadMemoryFloor, true, RunOutcome::Cancelled},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = c.file ? folder.Write("JWC_TEMP.TXT", *c.file) : folder.File("JWC_TEMP.TXT");
        const std::atomic<bool> cancel{c.cancel};
        jww::TJGdata JG;
        EXPECT_EQ(OpenExchangeFile(JG, path, c.memoryFloor, &cancel), c.outcome);
        EXPECT_EQ(JG.EntN, c.outcome == RunOutcome::Passed ? 1 : 0);
    }
}

// A drawing refused whole comes before every value; a file that could not be read is an empty selection, which
// meets the value checks first, as the dialog's count line of 0 leads the user to expect.
TEST(CheckTransformation, ReadRefusalsComeFirstAnUnreadableFileIsAnEmptySelection) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        std::uint64_t memoryFloor;
        const char* spacing;
        RunOutcome outcome;
    };
    const Case kCases[] = {
        {"too large, spacing out of range", DenseDrawing(), 0, "0", RunOutcome::TooLarge},
        {"missing, spacing out of range", std::nullopt, jww::kReadMemoryFloor, "0", RunOutcome::SpacingRejected},
        {"missing", std::nullopt, jww::kReadMemoryFloor, "1", RunOutcome::NothingToConvert},
        {"read", kTriangle, jww::kReadMemoryFloor, "1", RunOutcome::Passed},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = c.file ? folder.Write("JWC_TEMP.TXT", *c.file) : folder.File("JWC_TEMP.TXT");
        jww::TJGdata JG;
        OpenExchangeFile(JG, path, c.memoryFloor);
        HatchDialogValues values = kFirstStartDialogValues;
        values.spacingText = c.spacing;
        EXPECT_EQ(CheckTransformation(JG, values), c.outcome);
    }
}

// The run checks before it writes: values it refuses leave the file as it was and no temporary file beside it.
TEST(RunTransformation, WritesOnlyWhatTheCheckPasses) {
    struct Case {
        const char* name;
        std::string file;
        const char* spacing;
        RunOutcome outcome;
    };
    const Case kCases[] = {
        {"passes", kTriangle, "1", RunOutcome::Written},
        {"width", kTriangle, "1", RunOutcome::WidthRejected},
        {"too many lines", "lc1\r\nsl 0 0 1000000 0 0 1000000\r\n", "0.01", RunOutcome::TooManyLines},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Write("JWC_TEMP.TXT", c.file);
        jww::TJGdata JG;
        ASSERT_EQ(OpenExchangeFile(JG, path), RunOutcome::Passed);
        HatchDialogValues values = kFirstStartDialogValues;
        values.spacingText = c.spacing;
        if (c.outcome == RunOutcome::WidthRejected) values.widthText = "-2";
        EXPECT_EQ(RunTransformation(JG, values, path), c.outcome);
        const std::string bytes = util::ReadFileBytes(path).value_or("");
        if (c.outcome == RunOutcome::Written) {
            EXPECT_TRUE(bytes.starts_with("hd\r\n")) << bytes;
        } else {
            EXPECT_EQ(bytes, c.file);
        }
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"JWC_TEMP.TXT"});
    }
}

}  // namespace
}  // namespace hatsol::app

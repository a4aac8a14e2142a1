// Every kept fuzz reproducer and every seed of the fuzz corpora, run through the harnesses' own checks, so that a
// finding stays fixed in builds without clang.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks.h"
#include "util/file_ops.h"

namespace hatsol::fuzz {
namespace {

namespace fs = std::filesystem;

using Check = std::string (*)(std::string_view);

// Pairs a folder name under tests/fuzz/regressions with the check that each file in it must pass.
struct Harness {
    const char* name;
    Check check;
};

constexpr Harness kHarnesses[] = {
    {"reader", CheckReader},   {"run", CheckRun},       {"settings", CheckSettings},
    {"options", CheckOptions}, {"target", CheckTarget}, {"pattern", CheckPattern},
};

// The dialog line that the run harness reads first: spacing 1, angle 0, width -1, current colour and line type.
constexpr std::string_view kDefaultDialogLine = "1|0|-1|0|0|0\n";
// Groups of three lines 0.1 apart at spacing 0.5 and 30 degrees, cross hatched, with the outlines.
constexpr std::string_view kGroupsDialogLine = "0.5|30|-1|0|0|0|3|0.1|1|1\n";

// HATSOL_SOURCE_DIR must be defined by the build as the source tree's root.
fs::path Source(std::string_view relative) { return fs::path(HATSOL_SOURCE_DIR) / relative; }

// The regular files of a folder with one of the extensions (any when empty), in name order.
std::vector<fs::path> FilesIn(const fs::path& folder, const std::vector<std::string>& extensions = {}) {
    std::vector<fs::path> files;
    // A missing or unreadable folder makes the iterator end at once and gives an empty list. The
    // count assertions in the tests then catch it.
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
        // The extension is compared with its dot and with case as given, so ".txt" matches "a.txt"
        // but not "a.TXT".
        const bool wanted = extensions.empty() || std::find(extensions.begin(), extensions.end(),
                                                            entry.path().extension().string()) != extensions.end();
        if (entry.is_regular_file() && wanted) {
            files.push_back(entry.path());
        }
    }
    // Sorting gives a fixed order, since directory order varies between file systems.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Read(const fs::path& file) {
    const std::optional<std::string> bytes = util::ReadFileBytes(file.string());
    // A failed read marks the test as failed, but the check still runs on empty bytes.
    EXPECT_TRUE(bytes.has_value()) << file;
    return bytes.value_or("");
}

std::vector<fs::path> Drawings() {
    // The sample plan first, then the .txt files of four folders, each folder in name order.
    std::vector<fs::path> drawings{Source("examples/sample_plan.txt")};
    for (const char* folder :
         {"tests/fixtures", "tests/fixtures/cli", "tests/wine/fixtures", "tests/fuzz/seeds/reader"}) {
        const std::vector<fs::path> files = FilesIn(Source(folder), {".txt"});
        drawings.insert(drawings.end(), files.begin(), files.end());
    }
    return drawings;
}

// Every file under each harness's folder must pass that harness's check.
TEST(FuzzRegressions, EveryReproducerPassesItsCheck) {
    int reproducers = 0;
    for (const Harness& harness : kHarnesses) {
        for (const fs::path& file : FilesIn(Source("tests/fuzz/regressions") / harness.name)) {
            SCOPED_TRACE(file.string());
            EXPECT_EQ(harness.check(Read(file)), "");
            ++reproducers;
        }
    }
    // Fails when no reproducer was found at all, for example when the source path is wrong.
    EXPECT_GT(reproducers, 0);
}

TEST(FuzzSeeds, DrawingsPassTheReaderAndRunChecks) {
    const std::vector<fs::path> drawings = Drawings();
    // A minimum count, so that a wrong path or an emptied folder cannot pass silently.
    ASSERT_GE(drawings.size(), 12u);
    for (const fs::path& file : drawings) {
        SCOPED_TRACE(file.string());
        const std::string bytes = Read(file);
        EXPECT_EQ(CheckReader(bytes), "");
        // The run check takes one dialog line, then the drawing. Each drawing is run once with the
        // default values and once with line groups.
        EXPECT_EQ(CheckRun(std::string(kDefaultDialogLine) + bytes), "");
        EXPECT_EQ(CheckRun(std::string(kGroupsDialogLine) + bytes), "");
    }
}

TEST(FuzzSeeds, SettingsFilesAndCommandLinesPassTheirChecks) {
    const std::vector<fs::path> settings = FilesIn(Source("tests/wine/fixtures"), {".dat"});
    const std::vector<fs::path> commandLines = FilesIn(Source("tests/fixtures/cli"), {".args"});
    ASSERT_FALSE(settings.empty());
    ASSERT_FALSE(commandLines.empty());
    for (const fs::path& file : settings) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(CheckSettings(Read(file)), "");
    }
    for (const fs::path& file : commandLines) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(CheckOptions(Read(file)), "");
    }
}

TEST(FuzzSeeds, ResultTargetsPassTheTargetCheck) {
    const std::vector<fs::path> seeds = FilesIn(Source("tests/fuzz/seeds/target"));
    ASSERT_GE(seeds.size(), 10u);
    for (const fs::path& file : seeds) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(CheckTarget(Read(file)), "");
    }
}

TEST(FuzzSeeds, PatternFilesPassThePatternCheck) {
    std::vector<fs::path> files = FilesIn(Source("tests/fuzz/seeds/pattern"));
    ASSERT_GE(files.size(), 6u);
    // The packaged pattern file is added after the count is asserted, so the minimum applies to
    // the seeds alone.
    files.push_back(Source("packaging/hatsol.pat"));
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(CheckPattern(Read(file)), "");
    }
}

// The checks must see faults, not only survive inputs.
TEST(FuzzChecks, NameTheFaultsTheyGuard) {
    jww::TJGdata JG;
    JG.SetEntNo(jww::kKindLine, 0);
    // The selection order lists an entity that no list holds, so counts and the selection order
    // disagree.
    EXPECT_NE(DrawingFault(JG), "") << "a selection order entry without its line";

    jww::TJGdata badText;
    // A three-byte lead followed by only one continuation byte, cut at the end of the text.
    badText.CurFont = "\xE3\x81";
    EXPECT_NE(DrawingFault(badText), "") << "a font name cut inside a character";

    constexpr std::string_view kBytes = "*A\n0,0,0,0,1\n";
    const app::PatternFileContent good = app::ParsePatternFile(kBytes, "fuzz.pat");
    // The unaltered content must pass first, so each altered copy below fails only because of its
    // own change.
    ASSERT_EQ(PatternContentFault(good, kBytes), "");
    app::PatternFileContent zeroSpacing = good;
    zeroSpacing.patterns[0].families[0].offsetAcross = 0.0;
    EXPECT_NE(PatternContentFault(zeroSpacing, kBytes), "") << "lines across 0 apart";
    app::PatternFileContent noFamily = good;
    noFamily.patterns[0].families.clear();
    EXPECT_NE(PatternContentFault(noFamily, kBytes), "") << "a pattern without families";
    app::PatternFileContent beyondTheFile = good;
    beyondTheFile.problems.push_back({"fuzz.pat", 3, "A", app::PatternProblemReason::TooFewNumbers});
    EXPECT_NE(PatternContentFault(beyondTheFile, kBytes), "") << "a problem on a line the file does not have";
}

}  // namespace
}  // namespace hatsol::fuzz

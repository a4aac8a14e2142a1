// The count of converted solids that no hatch piece of the run lies in: the same on every thread count, over every
// sweep of a run, and without a change to the pieces.
#include "hatch/unhatched_solids.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "hatch/hatch.h"
#include "jww/jgdata.h"
#include "piece_checks.h"
#include "tests/temp_folder.h"

namespace hatsol::hatch {
namespace {

using jww::TJGdata;
using testing::CommandBufferSink;
using testing::PieceRecorder;
using testing::Settings;

// Reads exchange text (lines separated by "\n") as a run does.
TJGdata Drawing(std::string_view text) {
    std::string bytes;
    for (const char c : text) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const hatsol::testing::TempFolder folder;
    TJGdata JG;
    JG.OpenTempFile(folder.Write("JWC_TEMP.TXT", bytes));
    return JG;
}

// A triangle that lines at spacing 1 cross, a sliver (20..30 by 0.4..0.6) that only lines across it reach, a small
// square (40.4..40.6 by 0.4..0.6) between the lines of both directions, and a line that is not converted. With two
// lines per group 0.3 apart the hatch lines lie at y = k and k + 0.3, and across at x = k and k - 0.3.
constexpr std::string_view kMix =
    "lg0\nly0\nlc1\nlt1\n"
    "sl 0 0 10 0 0 10\n"
    "sl 20 0.4 30 0.4 30 0.6 20 0.6\n"
    "sl 40.4 0.4 40.6 0.4 40.6 0.6 40.4 0.6\n"
    "0 -5 40 -5\n";

struct Case {
    const char* name;
    std::string_view drawing;
    double spacing;
    int32_t lines;
    bool cross;
    UnhatchedSolids expected;
};

const Case kCases[] = {
    {"NarrowerThanTheSpacing", "lg0\nly0\nlc1\nlt1\nsl 0 0 0.1 0 0.1 0.1 0 0.1\n", 50, 1, false, {1, 1}},
    {"CrossedTriangle", "lg0\nly0\nlc1\nlt1\nsl 0 0 10 0 0 10\n", 1, 1, false, {0, 1}},
    // y = 0 runs along the bottom edge and y = 1 only touches the corner (1, 1).
    {"EveryLineAlongAnEdge", "lg0\nly0\nlc1\nlt1\nsl 0 0 1 0 1 1\n", 1, 1, false, {1, 1}},
    {"GroupsWithoutCross", kMix, 1, 2, false, {2, 3}},
    // The sliver is reached by the cross sweep alone, and that is enough.
    {"GroupsWithCross", kMix, 1, 2, true, {1, 3}},
};

HatchSettings RunSettings(const Case& c, int32_t threads) {
    HatchSettings settings = Settings(c.spacing, 0.0);
    settings.Lines = c.lines;
    settings.Gap = 0.3;
    settings.Cross = c.cross;
    settings.CrossAngle = std::numbers::pi / 2.0;
    settings.Threads = threads;
    return settings;
}

TEST(UnhatchedSolids, CountsTheSolidsNoSweepReachesOnEveryThreadCount) {
    for (const Case& c : kCases) {
        const TJGdata JG = Drawing(c.drawing);
        for (const int32_t threads : {1, 3}) {
            SCOPED_TRACE(std::string(c.name) + " threads " + std::to_string(threads));
            const HatchSettings settings = RunSettings(c, threads);
            // Pieces one by one, and bands formatted on the workers.
            PieceRecorder recorder;
            UnhatchedSolids counted{-1, -1};
            ASSERT_EQ(HatchSelection(JG, settings, recorder, nullptr, &counted), SweepOutcome::Done);
            EXPECT_EQ(counted, c.expected);
            TJGdata buffer = JG;
            CommandBufferSink formatted(buffer);
            UnhatchedSolids countedInBands{-1, -1};
            ASSERT_EQ(HatchSelection(JG, settings, formatted, nullptr, &countedInBands), SweepOutcome::Done);
            EXPECT_EQ(countedInBands, c.expected);

            // Counting leaves the pieces as they were.
            TJGdata uncountedBuffer = JG;
            CommandBufferSink uncounted(uncountedBuffer);
            ASSERT_EQ(HatchSelection(JG, settings, uncounted), SweepOutcome::Done);
            EXPECT_EQ(buffer.t_Mem, uncountedBuffer.t_Mem);
            EXPECT_EQ(buffer.t_MemN, uncountedBuffer.t_MemN);
        }
    }
}

// Stops the sweep after its first line.
class StopAtOnce final : public SweepProgress {
public:
    bool Continue(int64_t, int64_t) override { return false; }
};

// Only a run that hands over every piece knows which solids it missed.
TEST(UnhatchedSolids, StoppedOrRefusedRunCountsNothing) {
    const TJGdata JG = Drawing(kMix);
    for (const int32_t threads : {1, 3}) {
        SCOPED_TRACE(threads);
        HatchSettings settings = RunSettings(kCases[4], threads);
        PieceRecorder recorder;
        StopAtOnce stop;
        UnhatchedSolids counted{-1, -1};
        EXPECT_EQ(HatchSelection(JG, settings, recorder, &stop, &counted), SweepOutcome::Cancelled);
        EXPECT_EQ(counted, UnhatchedSolids{});
        settings.Spacing = 0.0;
        counted = {-1, -1};
        EXPECT_EQ(HatchSelection(JG, settings, recorder, nullptr, &counted), SweepOutcome::DoesNotFit);
        EXPECT_EQ(counted, UnhatchedSolids{});
    }
}

}  // namespace
}  // namespace hatsol::hatch

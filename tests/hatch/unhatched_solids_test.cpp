// The count of targets that no hatch piece of the run lies in: the same on every thread count, over every family of
// a pattern, and without a change to the pieces.
#include "hatch/unhatched_solids.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "hatch/hatch.h"
#include "jww/jgdata.h"
#include "piece_checks.h"

namespace hatsol::hatch {
namespace {

using testing::CommandBufferSink;
using testing::Family;
using testing::Pattern;
using testing::PieceRecorder;
using testing::Targets;

constexpr double kPi = std::numbers::pi;

// A triangle that lines at spacing 1 cross, a sliver (20..30 by 0.4..0.6) that only lines across it reach, and a
// small square (40.4..40.6 by 0.4..0.6) between the lines of both directions, at selection positions 0, 1 and 3 (a
// line that is not converted at 2). Two families 0.3 apart lie at y = k and k + 0.3, and across at x = k and k - 0.3.
HatchTargets Mix() {
    return Targets()
        .Triangle(0, 0, 10, 0, 0, 10)
        .Quad(20, 0.4, 30, 0.4, 30, 0.6, 20, 0.6)
        .Quad(40.4, 0.4, 40.6, 0.4, 40.6, 0.6, 40.4, 0.6)
        .At(3)
        .Build();
}

// Two families 0.3 apart at angle 0, and with across two more at a right angle.
HatchPattern Pairs(bool across) {
    HatchPattern pattern{{Family(1, 0), Family(1, 0, {0, 0.3})}};
    if (across) {
        pattern.families.push_back(Family(1, kPi / 2));
        pattern.families.push_back(Family(1, kPi / 2, {-0.3, 0}));
    }
    return pattern;
}

struct Case {
    const char* name;
    HatchTargets targets;
    HatchPattern pattern;
    UnhatchedSolids expected;
};

const Case kCases[] = {
    {"NarrowerThanTheSpacing", Targets().Quad(0, 0, 0.1, 0, 0.1, 0.1, 0, 0.1).Build(), Pattern(50, 0), {1, 1}},
    {"CrossedTriangle", Targets().Triangle(0, 0, 10, 0, 0, 10).Build(), Pattern(1, 0), {0, 1}},
    // y = 0 runs along the bottom edge and y = 1 only touches the corner (1, 1).
    {"EveryLineAlongAnEdge", Targets().Triangle(0, 0, 1, 0, 1, 1).Build(), Pattern(1, 0), {1, 1}},
    {"PairsOfOneDirection", Mix(), Pairs(false), {2, 3}},
    // The sliver is reached by the families across alone, and that is enough.
    {"PairsOfTwoDirections", Mix(), Pairs(true), {1, 3}},
};

TEST(UnhatchedSolids, CountsTheSolidsNoFamilyReachesOnEveryThreadCount) {
    for (const Case& c : kCases) {
        for (const int32_t threads : {1, 3}) {
            SCOPED_TRACE(std::string(c.name) + " threads " + std::to_string(threads));
            const EngineOptions options{.threads = threads};
            // Pieces one by one, and bands formatted on the workers.
            PieceRecorder recorder;
            UnhatchedSolids counted{-1, -1};
            ASSERT_EQ(Hatch(c.targets, c.pattern, options, recorder, nullptr, &counted), SweepOutcome::Done);
            EXPECT_EQ(counted, c.expected);
            jww::TJGdata buffer;
            CommandBufferSink formatted(buffer);
            UnhatchedSolids countedInBands{-1, -1};
            ASSERT_EQ(Hatch(c.targets, c.pattern, options, formatted, nullptr, &countedInBands), SweepOutcome::Done);
            EXPECT_EQ(countedInBands, c.expected);

            // Counting leaves the pieces as they were.
            jww::TJGdata uncountedBuffer;
            CommandBufferSink uncounted(uncountedBuffer);
            ASSERT_EQ(Hatch(c.targets, c.pattern, options, uncounted), SweepOutcome::Done);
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
    const HatchTargets targets = Mix();
    for (const int32_t threads : {1, 3}) {
        SCOPED_TRACE(threads);
        const EngineOptions options{.threads = threads};
        PieceRecorder recorder;
        StopAtOnce stop;
        UnhatchedSolids counted{-1, -1};
        EXPECT_EQ(Hatch(targets, Pairs(true), options, recorder, &stop, &counted), SweepOutcome::Cancelled);
        EXPECT_EQ(counted, UnhatchedSolids{});
        counted = {-1, -1};
        EXPECT_EQ(Hatch(targets, Pattern(0, 0), options, recorder, nullptr, &counted), SweepOutcome::DoesNotFit);
        EXPECT_EQ(counted, UnhatchedSolids{});
    }
}

}  // namespace
}  // namespace hatsol::hatch

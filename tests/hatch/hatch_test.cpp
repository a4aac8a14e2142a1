// The engine's one call: it hatches exactly the kinds the kind table marks Hatched, and it refuses exactly the runs
// HatchFits refuses.
#include "hatch/hatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "hatch/sweep_steps.h"
#include "jww/entity_kinds.h"
#include "jww/jgdata.h"
#include "piece_checks.h"
#include "util/crmath.h"

namespace hatsol::hatch {
namespace {

using jww::TJGdata;
using testing::Piece;
using testing::PieceRecorder;
using testing::Settings;

// One entity of every kind, each with an area a hatch could fill where the kind has one.
const std::string kEveryKind = std::string(HATSOL_SOURCE_DIR) + "/tests/fixtures/jww_every_kind.txt";

// The drawing with only its first entity of kind code yn selected; nothing when it holds none.
std::optional<TJGdata> OnlyTheFirstOfKind(int32_t yn) {
    TJGdata JG;
    JG.OpenTempFile(kEveryKind);
    for (const jww::TJwwEntNo& entry : JG.EntNo) {
        if (entry.yn != yn) continue;
        const jww::TJwwEntNo kept = entry;
        JG.EntNo.clear();
        JG.EntN = 0;
        JG.SetEntNo(kept.yn, kept.no);
        return JG;
    }
    return std::nullopt;
}

TEST(HatchSelection, HatchesExactlyTheKindsTheTableMarksHatched) {
    for (int32_t yn = 1; yn <= static_cast<int32_t>(jww::kEntityKinds.size()); ++yn) {
        SCOPED_TRACE(yn);
        const bool hatched = jww::FindEntityKind(yn)->fate == jww::KindFate::Hatched;
        const std::optional<TJGdata> JG = OnlyTheFirstOfKind(yn);
        ASSERT_TRUE(JG.has_value()) << "the fixture holds every kind";
        PieceRecorder recorder;
        ASSERT_EQ(HatchSelection(*JG, Settings(0.5, 0.3), recorder), SweepOutcome::Done);
        EXPECT_EQ(!recorder.pieces.empty(), hatched);
        EXPECT_EQ(HatchedSolidAt(*JG, 0).has_value(), hatched);
        for (const Piece& p : recorder.pieces) EXPECT_EQ(p.entry, 0);
    }
}

TEST(HatchFits, RefusesExactlyWhatTheSweepRefuses) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double spacing;
        double angle;
        bool fits;
    };
    const Case cases[] = {
        {"Plain", 1, 0.3, true},
        // The box of the fixture's solids is tens of units across: far more than kMaxSweepLines lines.
        {"TooManyLines", 1e-7, 0.3, false},
        {"ZeroSpacing", 0, 0.3, false},
        {"NaNSpacing", nan, 0.3, false},
        {"InfiniteAngle", 1, std::numeric_limits<double>::infinity(), false},
    };
    TJGdata JG;
    JG.OpenTempFile(kEveryKind);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HatchFits(JG, Settings(c.spacing, c.angle)), c.fits);
        PieceRecorder recorder;
        EXPECT_EQ(HatchSelection(JG, Settings(c.spacing, c.angle), recorder),
                  c.fits ? SweepOutcome::Done : SweepOutcome::DoesNotFit);
        EXPECT_EQ(recorder.pieces.empty(), !c.fits);
    }
}

void ExpectSamePieces(const std::vector<Piece>& got, const std::vector<Piece>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].colour, expected[i].colour);
        EXPECT_EQ(got[i].x1, expected[i].x1);
        EXPECT_EQ(got[i].y1, expected[i].y1);
        EXPECT_EQ(got[i].x2, expected[i].x2);
        EXPECT_EQ(got[i].y2, expected[i].y2);
        EXPECT_EQ(got[i].entry, expected[i].entry);
    }
}

// Counts the progress reports and checks that the count over the whole run only ever grows by one line.
class ProgressLog final : public SweepProgress {
public:
    bool Continue(int64_t linesDone, int64_t linesTotal) override {
        EXPECT_EQ(linesDone, last + 1);
        EXPECT_GE(linesTotal, 1);
        last = linesDone;
        return true;
    }
    int64_t last = 0;
};

// A run with groups and cross hatch is a row of plain sweeps: for each direction, one per member of a group, each
// through its own reference point moved k gaps along the direction's left normal.
TEST(HatchSelection, GroupsAndCrossHatchAreTodaysSweepsOneAfterTheOther) {
    struct Case {
        const char* name;
        int32_t lines;
        double gap;
        bool cross;
    };
    const Case cases[] = {
        {"Single", 1, 0.5, false}, {"Pair", 2, 0.3, false},     {"Triple", 3, 0.12, false},
        {"Cross", 1, 0.5, true},   {"CrossPair", 2, 0.3, true}, {"WideGapCrossTriple", 3, 2.7, true},
    };
    TJGdata JG;
    JG.OpenTempFile(kEveryKind);
    const double angle = 0.3;
    const double crossAngle = (0.3 / std::numbers::pi * 180.0 + 90.0) / 180.0 * std::numbers::pi;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HatchSettings settings = Settings(0.5, angle);
        settings.Lines = c.lines;
        settings.Gap = c.gap;
        settings.Cross = c.cross;
        settings.CrossAngle = crossAngle;
        PieceRecorder run;
        ProgressLog progress;
        ASSERT_EQ(HatchSelection(JG, settings, run, &progress), SweepOutcome::Done);

        std::vector<Piece> expected;
        int64_t expectedLines = 0;
        for (const double a : c.cross ? std::vector<double>{angle, crossAngle} : std::vector<double>{angle}) {
            const double nx = crmath::cos(a + std::numbers::pi / 2.0);
            const double ny = crmath::sin(a + std::numbers::pi / 2.0);
            for (int32_t k = 0; k < c.lines; ++k) {
                TJGdata moved = JG;
                const double kg = k * c.gap;
                moved.IPoints[1].x = JG.IPoints[1].x + kg * nx;
                moved.IPoints[1].y = JG.IPoints[1].y + kg * ny;
                PieceRecorder single;
                ProgressLog singleProgress;
                ASSERT_EQ(HatchSelection(moved, Settings(0.5, a), single, &singleProgress), SweepOutcome::Done);
                expected.insert(expected.end(), single.pieces.begin(), single.pieces.end());
                expectedLines += singleProgress.last;
            }
        }
        ExpectSamePieces(run.pieces, expected);
        EXPECT_EQ(progress.last, expectedLines);
    }
}

// The line limit holds for the run as a whole: a spacing that two sweeps can take is refused for three.
TEST(HatchFits, CountsTheLinesOfEverySweep) {
    struct Case {
        const char* name;
        int32_t lines;
        bool cross;
        bool fits;
    };
    const Case cases[] = {
        {"One", 1, false, true},    {"Two", 2, false, true},       {"Cross", 1, true, true},
        {"Three", 3, false, false}, {"CrossPair", 2, true, false},
    };
    TJGdata JG;
    JG.OpenTempFile(kEveryKind);
    const SolidBox box = CalcSolidBox(JG);
    const double halfLength = (box.MaxWx - box.MinWx) * 2.0 + (box.MaxWy - box.MinWy) * 2.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A little over kMaxSweepLines / 3 lines per sweep.
        HatchSettings settings = Settings(halfLength * 1.5 / kMaxSweepLines, 0.3);
        settings.Lines = c.lines;
        settings.Cross = c.cross;
        settings.CrossAngle = 1.2;
        EXPECT_EQ(HatchFits(JG, settings), c.fits);
        if (!c.fits) {
            PieceRecorder recorder;
            EXPECT_EQ(HatchSelection(JG, settings, recorder), SweepOutcome::DoesNotFit);
            EXPECT_TRUE(recorder.pieces.empty());
        }
    }
}

}  // namespace
}  // namespace hatsol::hatch

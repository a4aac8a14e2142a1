// The engine's one call: it hatches exactly the kinds the kind table marks Hatched, and it refuses exactly the runs
// HatchFits refuses.
#include "hatch/hatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "jww/entity_kinds.h"
#include "jww/jgdata.h"
#include "piece_checks.h"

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

}  // namespace
}  // namespace hatsol::hatch

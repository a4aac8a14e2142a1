// The engine's one call: a pattern of any families is its families' sweeps one after the other, and the run is
// refused exactly when its lines do not fit.
#include "hatch/hatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "piece_checks.h"

namespace hatsol::hatch {
namespace {

using testing::Family;
using testing::Pattern;
using testing::Piece;
using testing::PieceRecorder;
using testing::Targets;

constexpr double kPi = std::numbers::pi;

// A triangle, a quadrilateral, a circular sector and a full ring, together some tens of units across.
HatchTargets SomeSolids() {
    Targets targets;
    targets.Triangle(0, 0, 10, 0, 0, 10, 3).Quad(12, 1, 30, 2, 28, 12, 13, 9, 4);
    targets.Add(CircularSolid{CircularForm::Sector, 5, 20, 6, 0.7, 0.4, 0.3, 2.5}, 5);
    targets.Add(RingSolid{RingForm::EvenBand, 22, 22, 7, 0.8, -0.2, 0, 0, 3}, 6);
    return targets.Build();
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

// Signed distance of (x, y) from the line through the family's point, across the family's direction.
double Across(const LineFamily& family, double x, double y) {
    return -(x - family.through.x) * std::sin(family.angle) + (y - family.through.y) * std::cos(family.angle);
}

// Patterns that no run of the program makes, among them two families at spacings of their own through points of
// their own: whatever the families, the run hands over, family by family, exactly the pieces each family's run alone
// gives, and counts its lines over all of them; every piece lies on a line of its own family.
TEST(Hatch, APatternIsItsFamiliesSweptOneAfterTheOther) {
    struct Case {
        const char* name;
        HatchPattern pattern;
    };
    const Case cases[] = {
        {"TwoFamiliesAtOtherSpacings", {{Family(0.7, 0.25, {1, 2}), Family(1.9, 1.3, {-3, 0.5})}}},
        {"SameDirectionTwoSpacings", {{Family(0.5, -0.6), Family(1.25, -0.6, {0.1, 0})}}},
        {"ThreeDirections", {{Family(2.0, 0.0), Family(2.0, kPi / 3), Family(2.0, 2 * kPi / 3)}}},
        {"OneFamily", Pattern(0.8, 0.4)},
    };
    const HatchTargets targets = SomeSolids();
    for (const Case& c : cases) {
        for (const int32_t threads : {1, 3}) {
            SCOPED_TRACE(std::string(c.name) + " threads " + std::to_string(threads));
            const EngineOptions options{.threads = threads};
            PieceRecorder run;
            ProgressLog progress;
            ASSERT_EQ(Hatch(targets, c.pattern, options, run, &progress), SweepOutcome::Done);

            std::vector<Piece> expected;
            int64_t expectedLines = 0;
            for (const LineFamily& family : c.pattern.families) {
                PieceRecorder alone;
                ProgressLog aloneProgress;
                ASSERT_EQ(Hatch(targets, {{family}}, options, alone, &aloneProgress), SweepOutcome::Done);
                ASSERT_FALSE(alone.pieces.empty());
                for (const Piece& p : alone.pieces) {
                    for (const double across : {Across(family, p.x1, p.y1), Across(family, p.x2, p.y2)}) {
                        const double lines = across / family.spacing;
                        EXPECT_NEAR(lines, std::round(lines), 1e-9) << "on a line of the family";
                    }
                }
                expected.insert(expected.end(), alone.pieces.begin(), alone.pieces.end());
                expectedLines += aloneProgress.last;
            }
            ExpectSamePieces(run.pieces, expected);
            EXPECT_EQ(progress.last, expectedLines);
        }
    }
}

TEST(Hatch, AnEmptyPatternDrawsNothingAndReachesNoSolid) {
    const HatchTargets targets = SomeSolids();
    PieceRecorder recorder;
    UnhatchedSolids unhatched;
    EXPECT_TRUE(HatchFits(targets, {}));
    EXPECT_EQ(Hatch(targets, {}, {}, recorder, nullptr, &unhatched), SweepOutcome::Done);
    EXPECT_TRUE(recorder.pieces.empty());
    EXPECT_EQ(unhatched, (UnhatchedSolids{4, 4}));
}

TEST(HatchFits, RefusesExactlyWhatTheSweepRefuses) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        HatchPattern pattern;
        bool fits;
    };
    const Case cases[] = {
        {"Plain", Pattern(1, 0.3), true},
        // The box of the solids is tens of units across: far more than 10,000,000 lines.
        {"TooManyLines", Pattern(1e-7, 0.3), false},
        {"ZeroSpacing", Pattern(0, 0.3), false},
        {"NaNSpacing", Pattern(nan, 0.3), false},
        {"InfiniteAngle", Pattern(1, inf), false},
        {"OneFamilyOfTwoRefused", {{Family(1, 0.3), Family(0, 0.3)}}, false},
    };
    const HatchTargets targets = SomeSolids();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HatchFits(targets, c.pattern), c.fits);
        PieceRecorder recorder;
        EXPECT_EQ(Hatch(targets, c.pattern, {}, recorder), c.fits ? SweepOutcome::Done : SweepOutcome::DoesNotFit);
        EXPECT_EQ(recorder.pieces.empty(), !c.fits);
    }
}

// The smallest spacing (within a part in a million) at which a pattern of the given families, all at that spacing,
// still fits, found by halving the interval.
double SmallestFittingSpacing(const HatchTargets& targets, const std::vector<double>& angles) {
    const auto fits = [&](double spacing) {
        HatchPattern pattern;
        for (const double a : angles) pattern.families.push_back(Family(spacing, a));
        return HatchFits(targets, pattern);
    };
    double low = 1e-9;  // refused
    double high = 1.0;  // fits
    EXPECT_FALSE(fits(low));
    EXPECT_TRUE(fits(high));
    while (high - low > 1e-6 * high) {
        const double mid = (low + high) / 2;
        (fits(mid) ? high : low) = mid;
    }
    return high;
}

// The line limit holds for the run as a whole: the lines of a sweep grow as one over the spacing, so where one family
// just fits, two need about twice that spacing and three about three times, whatever their directions and points.
TEST(HatchFits, CountsTheLinesOfEveryFamily) {
    const HatchTargets targets = SomeSolids();
    const double one = SmallestFittingSpacing(targets, {0.3});
    for (const int32_t n : {2, 3}) {
        SCOPED_TRACE(n);
        const std::vector<double> angles(static_cast<std::size_t>(n), 0.3);
        EXPECT_NEAR(SmallestFittingSpacing(targets, angles) / one, n, 1e-3);
    }
    EXPECT_NEAR(SmallestFittingSpacing(targets, {0.3, 0.3 + kPi / 2}) / one, 2, 1e-3);
    // Families of other spacings count with their own lines: a family at twice the spacing adds half as many.
    HatchPattern mixed{{Family(one * 1.51, 0.3), Family(one * 3.02, 1.1, {5, 5})}};
    EXPECT_TRUE(HatchFits(targets, mixed));
    mixed.families[1].spacing = one * 2.9;
    EXPECT_FALSE(HatchFits(targets, mixed));
}

}  // namespace
}  // namespace hatsol::hatch

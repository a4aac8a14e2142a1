/*
 * Checks DirectionInArcRange, which answers Within, Beyond or Unsure for whether the direction of
 * a vector (x, y) lies in the range from start through a signed sweep. The reference is the plain
 * arc-tangent answer from VectorAngle and AngleInSweep. The worked cases show where Unsure must
 * appear: near either end, opposite the start, with end vectors too long, too short or missing, in
 * nearly full ranges, and for negative, NaN or zero-sweep inputs. The random test checks that
 * every definite answer matches the arc tangent, and that directions well clear of the ends get
 * one. DirectionInRange, the boolean form, must equal the plain answer everywhere.
 */
#include "hatch/arc_range.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <utility>

#include "tests/reference_engine/plane_geometry.h"

namespace hatsol::hatch {
namespace {

constexpr double kPi = std::numbers::pi;

// The plain answer: the arc tangent of the direction against the range.
bool PlainInRange(double start, double sweep, double x, double y) {
    // Both the definite answers of DirectionInArcRange and every answer of DirectionInRange are
    // measured against this.
    return reference_engine::AngleInSweep(reference_engine::VectorAngle(x, y), start, sweep);
}

// The range from start through sweep, its end vectors of length len exact up to the rounding of sine and cosine.
ArcRange Range(double start, double sweep, double len = 1.0) {
    // The end vectors point along start and start + sweep, so their directions are off only by
    // rounding. The len scale lets cases push their length past the guards, as 1e60 and 1e-14 do
    // below.
    return {start,
            sweep,
            {len * std::cos(start), len * std::sin(start)},
            {len * std::cos(start + sweep), len * std::sin(start + sweep)}};
}

TEST(ArcRange, AnswersOnlyClearOfTheEndsAndWithinTheGuards) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        ArcRange range;
        double direction;  // of the unit vector asked about
        ArcRangeSide expected;
    };
    // At an end, directions 5e-8 away get Unsure and directions 2e-7 away get an answer, so the
    // guard band round each end lies between those distances. "Full" uses the double nearest two
    // pi, which counts as the whole turn.
    const Case cases[] = {
        {"Inside", Range(1, 2), 2.0, ArcRangeSide::Within},
        {"BeforeTheStart", Range(1, 2), 0.5, ArcRangeSide::Beyond},
        {"BeyondTheEnd", Range(1, 2), 3.5, ArcRangeSide::Beyond},
        {"ClearOfTheStart", Range(1, 2), 1.0 + 2e-7, ArcRangeSide::Within},
        {"AtTheStart", Range(1, 2), 1.0 + 5e-8, ArcRangeSide::Unsure},
        {"JustBeforeTheStart", Range(1, 2), 1.0 - 5e-8, ArcRangeSide::Unsure},
        {"ClearBeforeTheStart", Range(1, 2), 1.0 - 2e-7, ArcRangeSide::Beyond},
        {"ClearOfTheEnd", Range(1, 2), 3.0 - 2e-7, ArcRangeSide::Within},
        {"AtTheEnd", Range(1, 2), 3.0 - 5e-8, ArcRangeSide::Unsure},
        {"OppositeTheStart", Range(1, 2), 1.0 + kPi, ArcRangeSide::Unsure},
        {"WrappingThroughZero", Range(6, 1), 0.2, ArcRangeSide::Within},
        {"WrappingGap", Range(6, 1), 1.5, ArcRangeSide::Beyond},
        {"PastAHalfTurn", Range(1, 5), 4.5, ArcRangeSide::Within},
        {"GapPastAHalfTurn", Range(1, 5), 6.5, ArcRangeSide::Beyond},
        {"HalfTurn", Range(1, kPi), 2.5, ArcRangeSide::Within},
        {"HalfTurnGap", Range(1, kPi), 5.0, ArcRangeSide::Beyond},
        {"Backward", Range(3, -2), 2.0, ArcRangeSide::Within},
        {"BackwardGap", Range(3, -2), 3.5, ArcRangeSide::Beyond},
        {"BackwardPastAHalfTurn", Range(3, -5), 0.0, ArcRangeSide::Within},
        {"BackwardGapPastAHalfTurn", Range(3, -5), 3.5, ArcRangeSide::Beyond},
        {"LongEndVectors", Range(1, 2, 1e40), 2.0, ArcRangeSide::Within},
        {"EndVectorsTooLong", Range(1, 2, 1e60), 2.0, ArcRangeSide::Unsure},
        {"EndVectorsTooShort", Range(1, 2, 1e-14), 2.0, ArcRangeSide::Unsure},
        {"NoEnds", {1, 2, {}, {}}, 2.0, ArcRangeSide::Unsure},
        {"NearlyFull", Range(1, 2 * kPi - 2e-6), 3.0, ArcRangeSide::Within},
        {"TooNearlyFull", Range(1, 2 * kPi - 5e-7), 3.0, ArcRangeSide::Unsure},
        {"Full", {1, 6.283185307179586, {}, {}}, 3.0, ArcRangeSide::Within},
        {"FullFromTheLastStart", {6.283185307179586, 6.283185307179586, {}, {}}, 0.0, ArcRangeSide::Within},
        {"JustShortOfTheWrapTurn", {1, 6.28318530717958 - 2e-12, {}, {}}, 3.0, ArcRangeSide::Unsure},
        {"NegativeStart", Range(-0.1, 2), 1.0, ArcRangeSide::Unsure},
        {"NaNStart", {kNaN, 2, {1, 0}, {0, 1}}, 1.0, ArcRangeSide::Unsure},
        {"NaNSweep", {1, kNaN, {1, 0}, {0, 1}}, 1.0, ArcRangeSide::Unsure},
        {"NoSweep", Range(1, 0), 1.5, ArcRangeSide::Unsure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double x = std::cos(c.direction);
        const double y = std::sin(c.direction);
        const ArcRangeSide side = DirectionInArcRange(c.range, x, y);
        EXPECT_EQ(side, c.expected);
        // Unsure makes no claim, so only definite answers are compared with the arc tangent.
        if (side != ArcRangeSide::Unsure) {
            EXPECT_EQ(side == ArcRangeSide::Within, PlainInRange(c.range.start, c.range.sweep, x, y));
        }
        // The boolean must match the plain answer in every case, the Unsure ones included.
        EXPECT_EQ(DirectionInRange(c.range, x, y), PlainInRange(c.range.start, c.range.sweep, x, y));
    }
    // A zero vector has direction 0 to VectorAngle: no answer from the cross products, unless the range holds all.
    EXPECT_EQ(DirectionInArcRange(Range(1, 2), 1e-15, -1e-15), ArcRangeSide::Unsure);
    // The boolean still gives the plain answer: this direction lies outside the range from 1 to 3.
    EXPECT_FALSE(DirectionInRange(Range(1, 2), 1e-15, -1e-15));
    const ArcRange full{0.5, 6.283185307179586, {}, {}};
    // A zero, infinite or tiny vector has no reliable cross products, yet a range holding the
    // whole turn contains it anyway.
    const std::pair<double, double> anyVectors[] = {{0.0, 0.0}, {kInf, 1.0}, {-kInf, -kInf}, {1e-300, -1e-300}};
    for (const auto& [x, y] : anyVectors) {
        EXPECT_EQ(DirectionInArcRange(full, x, y), ArcRangeSide::Within);
        EXPECT_TRUE(PlainInRange(full.start, full.sweep, x, y));
    }
    // A NaN component stays Unsure even for the full range, and the boolean gives false.
    EXPECT_EQ(DirectionInArcRange(full, kNaN, 1.0), ArcRangeSide::Unsure);
    EXPECT_FALSE(DirectionInRange(full, kNaN, 1.0));
}

// Random ranges of every start, sweep and sense, their end vectors off by up to kEndDirectionError, and directions
// spread around them and crowded against their ends: wherever the cross products answer, the arc tangent gives that
// answer, and they answer every direction clear of the ends by 1e-6.
TEST(ArcRange, AgreesWithTheArcTangentWhereverItAnswers) {
    // The fixed seed makes every run draw the same ranges and directions.
    std::mt19937_64 random(20261215);
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    int64_t answered = 0;
    int64_t total = 0;
    for (int32_t range = 0; range < 2000; ++range) {
        // Every 50th range starts at exactly 0, and every 10th spans within 1e-6 of a half turn,
        // where the two ends nearly line up.
        const double start = range % 50 == 0 ? 0.0 : uniform(0.0, 2 * kPi);
        const double span = range % 10 == 0 ? uniform(kPi - 1e-6, kPi + 1e-6) : uniform(1e-6, 2 * kPi - 1e-6);
        // Odd ranges sweep backward, so both senses are covered at each span.
        const double sweep = range % 2 == 0 ? span : -span;
        // The end length spreads log-uniformly over 1e-6 to 1e6.
        const double len = std::pow(10.0, uniform(-6, 6));
        // Each end vector's direction is perturbed by just under kEndDirectionError, so any answer
        // must survive that much error in the ends.
        const double endError = kEndDirectionError * 0.999;
        const double fromAngle = start + uniform(-endError, endError);
        const double toAngle = start + sweep + uniform(-endError, endError);
        const ArcRange r{start,
                         sweep,
                         {len * std::cos(fromAngle), len * std::sin(fromAngle)},
                         {len * std::cos(toAngle), len * std::sin(toAngle)}};
        for (int32_t k = 0; k < 200; ++k) {
            // Anywhere, or within 1e-12 .. 1e-3 of either end on either side.
            const double near = (k % 2 == 0 ? 1.0 : -1.0) * std::pow(10.0, uniform(-12, -3));
            // A third of the directions fall anywhere in -7 to 7 radians, and the rest crowd
            // against the start or the end.
            const double phi = k % 3 == 0 ? uniform(-7, 7) : (k % 3 == 1 ? start : start + sweep) + near;
            // The asked-about vector also varies in length, so answers cannot lean on it being a
            // unit vector.
            const double size = std::pow(10.0, uniform(-6, 6));
            const double x = size * std::cos(phi);
            const double y = size * std::sin(phi);
            const ArcRangeSide side = DirectionInArcRange(r, x, y);
            const bool plain = PlainInRange(start, sweep, x, y);
            ++total;
            if (side != ArcRangeSide::Unsure) {
                ++answered;
                ASSERT_EQ(side == ArcRangeSide::Within, plain)
                    << "start " << start << " sweep " << sweep << " phi " << phi;
            }
            // The remainder by pi measures distance to the line through each end. A direction near
            // the opposite of an end also counts as close, matching the OppositeTheStart case.
            const double clearance = std::min(std::fabs(std::remainder(phi - start, kPi)),
                                              std::fabs(std::remainder(phi - start - sweep, kPi)));
            if (clearance > 1e-6) {
                // Beyond 1e-6 from both end lines an answer is required.
                EXPECT_NE(side, ArcRangeSide::Unsure) << "phi " << phi;
            }
            EXPECT_EQ(DirectionInRange(r, x, y), plain);
        }
    }
    // More than half of all queries must get a definite answer, including those crowded near the
    // ends.
    EXPECT_GT(answered, total / 2);
}

}  // namespace
}  // namespace hatsol::hatch

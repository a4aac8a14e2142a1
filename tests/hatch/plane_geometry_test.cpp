#include "hatch/plane_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "tests/reference_engine/plane_geometry.h"

namespace hatsol::hatch {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNear = 1e-12;

TEST(PlaneGeometry, VectorAngleSnapsAndWrapsWithTheShortTurn) {
    struct Case {
        const char* name;
        double dx, dy, expected;
    };
    const Case cases[] = {
        {"ZeroVector", 0.0, 0.0, 0.0},
        {"TinyVector", 1e-15, -1e-15, 0.0},
        {"JustBelowAxisSnapsToZero", 1.0, -1e-12, 0.0},
        {"Diagonal", 1.0, 1.0, kPi / 4},
        {"StraightLeft", -1.0, 0.0, kPi},
        // A negative direction is wrapped by 6.28318530717958, not by the full-precision 2*pi.
        {"StraightDown", 0.0, -1.0, 6.28318530717958 - kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(VectorAngle(c.dx, c.dy), c.expected);
    }
    EXPECT_NEAR(VectorAngleDeg(0.0, 1.0), 90.0, 1e-12);
}

// The turn back is taken from the turn instead of a sine and cosine of its own; it must be the very doubles, also
// where the sine's argument reduction is hard (huge angles) and at signed zero.
TEST(PlaneGeometry, TurnBackIsTheTurnByTheOppositeAngle) {
    const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    const auto expectSame = [&](double a) {
        SCOPED_TRACE(a);
        const Turn back = TurnBack(TurnOf(a));
        const Turn expected = TurnOf(-a);
        EXPECT_EQ(bits(back.cos), bits(expected.cos));
        EXPECT_EQ(bits(back.sin), bits(expected.sin));
    };
    for (double a : {0.0, -0.0, 1e-300, kPi / 6, kPi / 2, kPi, 2 * kPi, 6.28318530717958, 1e22, 0x1.fffffffffffffp1023,
                     -3.5, 5e-324}) {
        expectSame(a);
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> angle(-20.0, 20.0);
    std::uniform_int_distribution<int> exponent(-60, 60);
    for (int i = 0; i < 20000; ++i) expectSame(std::ldexp(angle(random), exponent(random)));
    // One direction serves both turns of a line.
    const LineDirection d = DirectionOf(1.0, 2.0, -3.0, 0.5);
    EXPECT_EQ(d.back, TurnOf(-d.theta));
}

TEST(PlaneGeometry, NormalizeDegBringsAnglesIntoOneTurn) {
    struct Case {
        const char* name;
        double in, expected;
    };
    const Case cases[] = {
        {"Negative", -30.0, 330.0},
        {"TwoTurns", 720.0, 0.0},
        {"JustBelowFullTurnSnaps", 360.0 - 1e-11, 0.0},
        {"JustAboveZeroSnaps", 1e-11, 0.0},
        {"AboveOneTurn", 725.5, 5.5},
        {"BelowMinusTwoTurns", -725.5, 354.5},
        // Far beyond any turn count that stepping by 360 could reach: 1e20 = 280 (mod 360).
        {"Huge", 1e20, 280.0},
        {"HugeNegative", -1e20, 80.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(NormalizeDeg(c.in), c.expected);
    }
    EXPECT_DOUBLE_EQ(NormalizeDeg(-0.1), -0.1 + 360.0);
    EXPECT_TRUE(std::isnan(NormalizeDeg(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(NormalizeDeg(std::numeric_limits<double>::quiet_NaN())));
}

TEST(PlaneGeometry, AngleInSweepHandlesWrapAndClockwiseRanges) {
    struct Case {
        const char* name;
        double ang, start, sweep;
        bool expected;
    };
    const Case cases[] = {
        {"WrapsPastZero", 0.1, 6.2, 0.2, true},
        {"ClockwiseOutside", 1.0, 0.5, -0.6, false},
        {"ClockwiseInside", 0.2, 0.5, -0.6, true},
        {"StartIncluded", 0.5, 0.5, 1.0, true},
        {"EndIncludedWithMargin", 1.5 + 1e-13, 0.5, 1.0, true},
        {"BeyondEnd", 1.6, 0.5, 1.0, false},
        {"FullTurnTakesEverything", 3.0, 4.0, 2 * kPi, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AngleInSweep(c.ang, c.start, c.sweep), c.expected);
    }
}

TEST(PlaneGeometry, CrossSegmentsClassifiesCrossings) {
    struct Case {
        const char* name;
        std::array<double, 4> b;
        SegmentCrossing kind;
        double x, y;
    };
    // Segment A is (0, 0)-(10, 0) in every row.
    const Case cases[] = {
        {"CrossingInside", {5, -1, 5, 1}, SegmentCrossing::Within, 5, 0},
        {"CrossingBeyondB", {5, 1, 5, 2}, SegmentCrossing::Beyond, 5, 0},
        {"Parallel", {0, 1, 10, 1}, SegmentCrossing::Parallel, 0, 0},
        {"CollinearOverlapIsParallel", {5, 0, 15, 0}, SegmentCrossing::Parallel, 0, 0},
        {"WithinEndMargin", {10 + 5e-9, -1, 10 + 5e-9, 1}, SegmentCrossing::Within, 10 + 5e-9, 0},
        {"BeyondEndMargin", {10 + 2e-8, -1, 10 + 2e-8, 1}, SegmentCrossing::Beyond, 10 + 2e-8, 0},
        {"Oblique", {0, -5, 10, 5}, SegmentCrossing::Within, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SegmentCross r = CrossSegments(0, 0, 10, 0, c.b[0], c.b[1], c.b[2], c.b[3]);
        EXPECT_EQ(r.kind, c.kind);
        if (c.kind != SegmentCrossing::Parallel) {
            EXPECT_NEAR(r.point.x, c.x, kNear);
            EXPECT_NEAR(r.point.y, c.y, kNear);
        }
    }
}

TEST(PlaneGeometry, CrossSegmentsVerticalSnapIsLopsided) {
    // x1 - x2 = -1e-8 snaps to a vertical segment, whose crossing is taken at x1 exactly; +1e-8 does not.
    const SegmentCross vertical = CrossSegments(0, -1, 1e-8, 1, -5, 0, 5, 0);
    EXPECT_EQ(vertical.kind, SegmentCrossing::Within);
    EXPECT_EQ(vertical.point.x, 0.0);
    const SegmentCross slanted = CrossSegments(1e-8, -1, 0, 1, -5, 0, 5, 0);
    EXPECT_EQ(slanted.kind, SegmentCrossing::Within);
    EXPECT_NEAR(slanted.point.x, 5e-9, 1e-15);
    EXPECT_EQ(CrossSegments(0, 0, 0, 1, 3, 0, 3, 1).kind, SegmentCrossing::Parallel);
}

TEST(PlaneGeometry, CrossLineCircleMissesTouchesAndCuts) {
    const Crossings touch = CrossLineCircle(-5, 1, 5, 1, 0, 0, 1);
    ASSERT_EQ(touch.count, 1);
    EXPECT_NEAR(touch.p1.x, 0.0, kNear);
    EXPECT_NEAR(touch.p1.y, 1.0, kNear);

    const Crossings cut = CrossLineCircle(-5, 0.5, 5, 0.5, 0, 0, 1);
    ASSERT_EQ(cut.count, 2);
    // The first point is the one further along the line's direction.
    EXPECT_NEAR(cut.p1.x, std::sqrt(0.75), kNear);
    EXPECT_NEAR(cut.p2.x, -std::sqrt(0.75), kNear);
    EXPECT_NEAR(cut.p1.y, 0.5, kNear);

    EXPECT_EQ(CrossLineCircle(-5, 2, 5, 2, 0, 0, 1).count, 0);
    // Just inside the circle by less than the tangency grid still touches.
    EXPECT_EQ(CrossLineCircle(-5, 1 - 1e-11, 5, 1 - 1e-11, 0, 0, 1).count, 1);
    EXPECT_EQ(CrossLineCircle(-5, std::numeric_limits<double>::quiet_NaN(), 5, 0, 0, 0, 1).count, 0);
}

TEST(PlaneGeometry, CrossSegmentCircleAndArcKeepPointsOnTheSegmentAndArc) {
    const Crossings half = CrossSegmentCircle(0, 0.5, 2, 0.5, 0, 0, 1);
    ASSERT_EQ(half.count, 1);
    EXPECT_NEAR(half.p1.x, std::sqrt(0.75), kNear);

    const Crossings arc = CrossSegmentArc(-2, 0.5, 2, 0.5, 0, 0, 1, 0, kPi / 2);
    ASSERT_EQ(arc.count, 1);
    EXPECT_NEAR(arc.p1.x, std::sqrt(0.75), kNear);
    EXPECT_NEAR(arc.p1.y, 0.5, kNear);

    // The upper half arc from the left: the crossing at 150 degrees is the only one, and lands in the first output.
    const Crossings left = CrossSegmentArc(-2, 0.5, 2, 0.5, 0, 0, 1, kPi / 2, kPi / 2);
    ASSERT_EQ(left.count, 1);
    EXPECT_NEAR(left.p1.x, -std::sqrt(0.75), kNear);
}

TEST(PlaneGeometry, CrossLineEllipseFollowsFlatnessAndTilt) {
    const Crossings upright = CrossLineEllipse(0, -5, 0, 5, 0, 0, 2, 0.5, 0);
    ASSERT_EQ(upright.count, 2);
    EXPECT_NEAR(upright.p1.x, 0.0, kNear);
    EXPECT_NEAR(upright.p1.y, 1.0, kNear);
    EXPECT_NEAR(upright.p2.y, -1.0, kNear);

    // Turned by 90 degrees the short axis lies along x.
    const Crossings turned = CrossLineEllipse(-5, 0, 5, 0, 3, 4, 2, 0.5, kPi / 2);
    EXPECT_EQ(turned.count, 0);
    const Crossings centred = CrossLineEllipse(-5, 4, 5, 4, 3, 4, 2, 0.5, kPi / 2);
    ASSERT_EQ(centred.count, 2);
    EXPECT_NEAR(centred.p1.x, 4.0, kNear);
    EXPECT_NEAR(centred.p2.x, 2.0, kNear);

    EXPECT_EQ(CrossLineEllipse(-5, 0, 5, 0, 0, 0, 1e-11, 1, 0).count, 0);
}

TEST(PlaneGeometry, EllipsePointAndParamAreInverse) {
    const double cx = 3, cy = -2, r = 4, flat = 0.25, tilt = 0.7;
    for (double t : {0.0, 0.3, 2.0, 4.5, 6.0}) {
        SCOPED_TRACE(t);
        const Point2 p = EllipsePoint(cx, cy, r, flat, tilt, t);
        EXPECT_NEAR(EllipseParam(p.x, p.y, cx, cy, r, flat, tilt), t, 1e-12);
    }
    // A flatness <= 0 is taken as 1: the parameter is then the direction seen from the centre.
    EXPECT_NEAR(EllipseParam(0, 1, 0, 0, 1, 0.0, 0), kPi / 2, 1e-12);
}

TEST(PlaneGeometry, ArcTangentApex) {
    const Point2 quarter = ArcTangentApex(0, 0, 1, 1, 0, 0, kPi / 2);
    EXPECT_NEAR(quarter.x, 1.0, kNear);
    EXPECT_NEAR(quarter.y, 1.0, kNear);
    // Parallel tangents (half a turn) meet nowhere: the centre stands in.
    const Point2 half = ArcTangentApex(5, 6, 1, 1, 0, 0, kPi);
    EXPECT_EQ(half, (Point2{5, 6}));
    // An elliptic quarter: tangents x = 2 and y = 1 in the ellipse's frame, turned by 90 degrees.
    const Point2 turned = ArcTangentApex(0, 0, 2, 0.5, kPi / 2, 0, kPi / 2);
    EXPECT_NEAR(turned.x, -1.0, 1e-9);
    EXPECT_NEAR(turned.y, 2.0, 1e-9);
}

TEST(PlaneGeometry, VectorsAngleClampsTheCosine) {
    // dot / (|u| |w|) rounds to 1.0000000000000002 for these parallel vectors; unclamped, acos gives NaN.
    EXPECT_EQ(VectorsAngle({0.1, 0.3}, {0.3, 0.9}), 0.0);
    EXPECT_EQ(VectorsAngle({0.0, 0.0}, {1.0, 0.0}), 0.0);
    EXPECT_NEAR(VectorsAngleDeg({1.0, 0.0}, {0.0, -2.0}), 90.0, 1e-12);
    EXPECT_NEAR(VectorsAngleDeg({1.0, 0.0}, {-1.0, 0.0}), 180.0, 1e-12);
}

TEST(PlaneGeometry, PointOnSegmentPlaces) {
    struct Case {
        const char* name;
        TVector2 t, v, w;
        SegmentPlace expected;
    };
    const Case cases[] = {
        {"AtStart", {1, 1}, {1, 1}, {3, 5}, SegmentPlace::AtStart},
        {"Between", {2, 3}, {1, 1}, {3, 5}, SegmentPlace::Between},
        {"AtEnd", {3, 5}, {1, 1}, {3, 5}, SegmentPlace::AtEnd},
        {"OnLineBeyond", {4, 7}, {1, 1}, {3, 5}, SegmentPlace::Off},
        {"BesideLine", {2, 3.1}, {1, 1}, {3, 5}, SegmentPlace::Off},
        {"Vertical", {0, 0.5}, {0, 0}, {0, 1}, SegmentPlace::Between},
        {"Horizontal", {0.5, 1e-11}, {0, 0}, {1, 0}, SegmentPlace::Between},
        {"ZeroLengthHoldsNothing", {1, 1}, {1, 1}, {1, 1}, SegmentPlace::Off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PointOnSegment(c.t, c.v, c.w), c.expected);
    }
}

TEST(PlaneGeometry, TurnsLeftTellsTheTurnSeenFromThePoint) {
    // Seen from the origin T, V(i-1) = (1, 0) -> V(i) = (0, 1) turns counter-clockwise, the reverse clockwise;
    // u = T - V(i-1), w = T - V(i).
    EXPECT_TRUE(TurnsLeft({-1.0, 0.0}, {0.0, -1.0}));
    EXPECT_FALSE(TurnsLeft({0.0, -1.0}, {-1.0, 0.0}));
    // Straight on counts as a left turn.
    EXPECT_TRUE(TurnsLeft({-1.0, 0.0}, {-2.0, 0.0}));
}

// The reference engine's plain TurnsLeft, by the two direction angles.
bool PlainTurnsLeft(TVector2 u, TVector2 w) { return reference_engine::TurnsLeft({u.x, u.y}, {w.x, w.y}); }

// The cross product answers only where the turn clears 0 and 180 degrees, and then as the direction angles do: near
// the guards, with vectors crowding the straight and the reversed direction, and tiny, huge and non-finite ones.
TEST(PlaneGeometry, TurnsLeftIfClearAgreesWithTheDirectionAngles) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // u = -m, w = u + d: the turn from d to m by gamma.
    const auto turn = [](double dLength, double dAngle, double mLength, double gamma) {
        const TVector2 d{dLength * std::cos(dAngle), dLength * std::sin(dAngle)};
        const TVector2 u{-mLength * std::cos(dAngle + gamma), -mLength * std::sin(dAngle + gamma)};
        return std::pair{u, TVector2{u.x + d.x, u.y + d.y}};
    };
    struct Case {
        const char* name;
        TVector2 u, w;
        std::optional<bool> expected;
    };
    const auto [leftU, leftW] = turn(1, 0.3, 2, 1.0);
    const auto [rightU, rightW] = turn(1, 0.3, 2, -1.0);
    const auto [clearU, clearW] = turn(1, 0.3, 1, 2e-8);
    const auto [straightU, straightW] = turn(1, 0.3, 1, 5e-9);
    const auto [backU, backW] = turn(1, 0.3, 1, kPi - 5e-9);
    const auto [clearBackU, clearBackW] = turn(1, 0.3, 1, kPi + 2e-8);
    const Case cases[] = {
        {"Left", leftU, leftW, true},
        {"Right", rightU, rightW, false},
        {"ClearOfStraight", clearU, clearW, true},
        {"NearlyStraight", straightU, straightW, std::nullopt},
        {"NearlyReversed", backU, backW, std::nullopt},
        {"ClearOfReversed", clearBackU, clearBackW, false},
        {"TinyTurn", {-1e-14, 0}, {-1e-14, 1e-14}, std::nullopt},
        {"SmallestTurn", {-2e-13, 0}, {-2e-13, -2e-13}, true},
        {"HugeVector", {-1e51, 0}, {-1e51, 1}, std::nullopt},
        {"Infinite", {-kInf, 0}, {0, 1}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TurnsLeftIfClear(c.u, c.w), c.expected);
        if (c.expected) {
            EXPECT_EQ(*c.expected, PlainTurnsLeft(c.u, c.w));
        }
    }
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int answered = 0;
    constexpr int kTurns = 200000;
    for (int i = 0; i < kTurns; ++i) {
        // Turns anywhere, or within 1e-12 .. 1e-4 radians of straight on or reversed.
        const double offset = (i % 2 == 0 ? 1.0 : -1.0) * std::pow(10.0, -12.0 + 8.0 * unit(random));
        const double gamma = i % 3 == 0 ? 2 * kPi * unit(random) : (i % 3 == 1 ? 0.0 : kPi) + offset;
        const auto [u, w] = turn(std::pow(10.0, -12 + 20 * unit(random)), 7 * unit(random),
                                 std::pow(10.0, -12 + 20 * unit(random)), gamma);
        const std::optional<bool> fast = TurnsLeftIfClear(u, w);
        if (!fast) continue;
        ++answered;
        ASSERT_EQ(*fast, PlainTurnsLeft(u, w)) << "gamma " << gamma;
    }
    EXPECT_GT(answered, kTurns / 2);
}

TEST(PlaneGeometry, PointInPolygonByAbsoluteWinding) {
    const double ccwX[] = {0, 1, 1, 0, 0};
    const double ccwY[] = {0, 0, 1, 1, 0};
    const double cwX[] = {0, 0, 1, 1, 0};
    const double cwY[] = {0, 1, 1, 0, 0};
    struct Case {
        const char* name;
        double px, py;
        PolygonSide expected;
    };
    const Case cases[] = {
        {"Inside", 0.5, 0.5, PolygonSide::Inside},
        {"OnEdge", 0.5, 0.0, PolygonSide::OnBoundary},
        {"AtCorner", 1.0, 1.0, PolygonSide::OnBoundary},
        {"Outside", 2.0, 0.5, PolygonSide::Outside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PointInPolygon(5, ccwX, ccwY, c.px, c.py), c.expected);
        EXPECT_EQ(PointInPolygon(5, cwX, cwY, c.px, c.py), c.expected);
    }

    // Each lobe of a bow-tie is inside; the lobes wind in opposite senses.
    const double bowX[] = {0, 10, 10, 0, 0};
    const double bowY[] = {0, 10, 0, 10, 0};
    EXPECT_EQ(PointInPolygon(5, bowX, bowY, 1, 5), PolygonSide::Inside);
    EXPECT_EQ(PointInPolygon(5, bowX, bowY, 9, 5), PolygonSide::Inside);
    EXPECT_EQ(PointInPolygon(5, bowX, bowY, 5, 1), PolygonSide::Outside);

    // The same square wound round twice sums to 720 degrees: outside.
    const double twiceX[] = {0, 1, 1, 0, 0, 1, 1, 0, 0};
    const double twiceY[] = {0, 0, 1, 1, 0, 0, 1, 1, 0};
    EXPECT_EQ(PointInPolygon(9, twiceX, twiceY, 0.5, 0.5), PolygonSide::Outside);
    // n is clamped to the arrays.
    EXPECT_EQ(PointInPolygon(99, ccwX, ccwY, 0.5, 0.5), PolygonSide::Inside);
}

// An outline of the kinds the solids build: points along an arc of the ellipse (rx, ry) by repeated addition of the
// step, optionally back along a smaller one and closed, with some corners repeated.
struct TestOutline {
    std::vector<double> xs;
    std::vector<double> ys;
};

TestOutline ArcOutline(int points, double step, double rx, double ry, bool ring, bool close, int repeats) {
    TestOutline o;
    const auto add = [&o](double x, double y) {
        o.xs.push_back(x);
        o.ys.push_back(y);
    };
    double t = 0.3;
    for (int i = 0; i < points; ++i, t = t + step) {
        add(5.0 + rx * std::cos(t), -2.0 + ry * std::sin(t));
        if (i < repeats) add(o.xs.back(), o.ys.back());
    }
    for (int i = 0; ring && i < points; ++i) {
        t = t - step;
        add(5.0 + 0.4 * rx * std::cos(t), -2.0 + 0.4 * ry * std::sin(t));
    }
    if (close) add(o.xs[0], o.ys[0]);
    return o;
}

// The fast paths (two edges at a time, the winding count, the box before the on-edge test) answer exactly as the
// plain summed angles: points on and beside edges and corners, on an edge's line and on the horizontal through a
// corner, inside, far out and not finite; odd and even numbers of edges, the clamped count, an outline too long for
// the winding count and one with too many repeated corners.
TEST(PlaneGeometry, PointInPolygonAnswersAsThePlainSummedAngles) {
    const double step = 0.08726646259971647;
    std::vector<TestOutline> outlines = {
        {{0, 3, 1, 0}, {0, 0, 2, 0}},
        {{0, 3, 3, 0, 0}, {0, 0, 2, 2, 0}},
        {{0, 4, 4, 4, 2, 0, 0}, {0, 0, 4, 4, 1, 4, 0}},
        ArcOutline(73, step, 2.0, 1.0, false, false, 0),
        ArcOutline(73, 0.6 * step, 3.0, 3.0, true, true, 0),
        ArcOutline(40, 0.1, 1e-3, 2e-3, true, true, 9),
        ArcOutline(1030, 0.006, 1.0, 1.0, false, true, 0),
        {{0, 1, INFINITY, 0, 0}, {0, 0, 1, 1, 0}},
    };
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int answers[3] = {};
    for (std::size_t k = 0; k < outlines.size(); ++k) {
        const TestOutline& o = outlines[k];
        const auto size = static_cast<int32_t>(o.xs.size());
        std::vector<std::pair<double, double>> points = {{NAN, 0.0}, {1e300, -1e300}, {5.0, -2.0}};
        for (int i = 0; i < 150; ++i) {
            const int32_t e = 1 + static_cast<int32_t>(unit(random) * (size - 1));
            const double ax = o.xs[e - 1];
            const double ay = o.ys[e - 1];
            const double dx = o.xs[e] - ax;
            const double dy = o.ys[e] - ay;
            const double along = i % 5 == 0 ? std::round(unit(random)) : 2.0 * unit(random) - 0.5;
            const double across = (i % 2 == 0 ? 1.0 : -1.0) * (i % 3 == 0 ? 0.0 : std::pow(10.0, -15 * unit(random)));
            points.emplace_back(ax + along * dx - across * dy, ay + along * dy + across * dx);
            points.emplace_back(ax + 10.0 * (unit(random) - 0.5), ay);
        }
        for (const auto& [x, y] : points) {
            for (int32_t n : {size, size - 1, size + 2}) {
                const PolygonSide side = PointInPolygon(n, o.xs, o.ys, x, y);
                ASSERT_EQ(static_cast<int>(side),
                          static_cast<int>(reference_engine::PointInPolygon(n, o.xs, o.ys, x, y)))
                    << "outline " << k << " n " << n << " point " << x << " " << y;
                ++answers[static_cast<int>(side)];
            }
        }
    }
    // The sample reaches every answer.
    EXPECT_GT(answers[static_cast<int>(PolygonSide::Inside)], 100);
    EXPECT_GT(answers[static_cast<int>(PolygonSide::Outside)], 100);
    EXPECT_GT(answers[static_cast<int>(PolygonSide::OnBoundary)], 100);
}

}  // namespace
}  // namespace hatsol::hatch

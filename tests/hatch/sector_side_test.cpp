#include "hatch/sector_side.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "curve_side_checks.h"
#include "hatch/clip_circular.h"
#include "tests/reference_engine/plane_geometry.h"

namespace hatsol::hatch {
namespace {

using testing::Circular;
using testing::PolygonInside;
using testing::RandomSector;

// A ring sector record: form (1 "so", 2 "sg"), cx, cy, cr, he, ka, sa, da, ri.
RingShape Ring(int form, double cx, double cy, double cr, double he, double ka, double sa, double da, double ri) {
    return PrepareRingShape({form == 2 ? RingForm::EvenBand : RingForm::SameFlatness, cx, cy, cr, he, ka, sa, da, ri});
}

// The point at parameter t, a share `across` of the way from the inner curve (0) to the outer one (1); beyond 1 it
// lies outside the outer curve, below 0 towards the centre.
Point2 BandPoint(const RingShape& g, double t, double across) {
    const Point2 inner = EllipsePoint(g.cx, g.cy, g.ri, g.fi, g.tilt, t);
    const Point2 outer = EllipsePoint(g.cx, g.cy, g.cr, g.he, g.tilt, t);
    return {inner.x + across * (outer.x - inner.x), inner.y + across * (outer.y - inner.y)};
}

// The point at frame radius rho times the curve's at parameter t.
Point2 CurvePoint(const RingShape& g, bool outer, double t, double rho) {
    return outer ? EllipsePoint(g.cx, g.cy, rho * g.cr, g.he, g.tilt, t)
                 : EllipsePoint(g.cx, g.cy, rho * g.ri, g.fi, g.tilt, t);
}

// Each guard and margin from both sides: the answer where the argument holds, Unsure just past it.
TEST(RingSectorSide, AnswersOnlyInsideItsGuardsAndMargins) {
    struct Case {
        const char* name;
        int form;
        double cr, he, ka, sa, da, ri;
        bool outer;  // the point's frame radius is against the outer curve, else the inner one
        double t, rho;
        CurveSide expected;
    };
    const double mid = 0.3;  // a parameter well inside the sweeps below, which start at 0
    const Case cases[] = {
        {"InsideTheOuterMargin", 1, 2, 1, 0, 0, 2, 1, true, mid, 0.979, CurveSide::Inside},
        {"InTheOuterMargin", 1, 2, 1, 0, 0, 2, 1, true, mid, 0.981, CurveSide::Unsure},
        {"BetweenChordAndCurve", 1, 2, 1, 0, 0, 2, 1, true, 1.0 / 144, 0.9995, CurveSide::Unsure},
        {"BeyondTheOuterMargin", 1, 2, 1, 0, 0, 2, 1, true, mid, 1.021, CurveSide::Outside},
        {"OutsideTheInnerMargin", 1, 2, 1, 0, 0, 2, 1, false, mid, 1.021, CurveSide::Inside},
        {"InTheInnerMargin", 1, 2, 1, 0, 0, 2, 1, false, mid, 1.019, CurveSide::Unsure},
        {"InTheHole", 1, 2, 1, 0, 0, 2, 1, false, mid, 0.979, CurveSide::Outside},
        {"AtTheCentre", 1, 2, 1, 0, 0, 2, 1, false, mid, 0.0, CurveSide::Unsure},
        {"BesideTheStartSide", 1, 2, 1, 0, 0, 2, 1, false, 0.06, 1.5, CurveSide::Inside},
        {"AtTheStartSide", 1, 2, 1, 0, 0, 2, 1, false, 0.04, 1.5, CurveSide::Unsure},
        {"JustBeforeTheStart", 1, 2, 1, 0, 0, 2, 1, false, -0.04, 1.5, CurveSide::Unsure},
        {"BeforeTheStart", 1, 2, 1, 0, 0, 2, 1, false, -0.06, 1.5, CurveSide::Outside},
        {"BeyondTheEnd", 1, 2, 1, 0, 0, 2, 1, false, 2.06, 1.5, CurveSide::Outside},
        {"PastAHalfTurn", 1, 2, 1, 0, 0, 5, 1, false, 4.5, 1.5, CurveSide::Inside},
        {"InTheGapPastAHalfTurn", 1, 2, 1, 0, 0, 5, 1, false, 5.6, 1.5, CurveSide::Outside},
        {"Backward", 1, 2, 1, 0, 0, -2, 1, false, -1.0, 1.5, CurveSide::Inside},
        {"BackwardGap", 1, 2, 1, 0, 0, -2, 1, false, 1.0, 1.5, CurveSide::Outside},
        {"NearlyFull", 1, 2, 1, 0, 0, 6.2, 1, false, 3.0, 1.5, CurveSide::Inside},
        {"NearlyFullGap", 1, 2, 1, 0, 0, 6.2, 1, false, 6.24, 1.5, CurveSide::Unsure},
        {"TiltedFlattened", 1, 2, 0.4, 1.1, 0.5, 3, 1.3, false, 2.0, 1.3, CurveSide::Inside},
        {"TiltedFlattenedGap", 1, 2, 0.4, 1.1, 0.5, 3, 1.3, false, 4.0, 1.3, CurveSide::Outside},
        {"EvenBand", 2, 2, 0.8, -0.7, 1.0, 4, 1.2, false, 3.0, 1.2, CurveSide::Inside},
        {"EvenBandInTheHole", 2, 2, 0.8, -0.7, 1.0, 4, 1.2, false, 3.0, 0.5, CurveSide::Outside},
        {"SmallestSweep", 1, 2, 1, 0, 0, 0.5, 1, false, 0.25, 1.5, CurveSide::Inside},
        {"TooSmallASweep", 1, 2, 1, 0, 0, 0.49, 1, false, 0.25, 1.5, CurveSide::Unsure},
        {"ThinnestHoleOfTheNarrowMargins", 1, 2, 1, 0, 0, 2, 0.5, false, mid, 1.5, CurveSide::Inside},
        {"ThinnestAllowedHole", 1, 2, 1, 0, 0, 2, 0.25, false, mid, 1.5, CurveSide::Inside},
        {"TooThinAHole", 1, 2, 1, 0, 0, 2, 0.249, false, mid, 1.5, CurveSide::Unsure},
        {"ThinWall", 1, 2, 1, 0, 0, 2, 1.97, false, mid, 1.005, CurveSide::Unsure},
        {"FlattenedToTheLimit", 1, 2, 0.25, 0, 0, 2, 1, false, 1.0, 1.5, CurveSide::Inside},
        {"FlattenedTooFar", 1, 2, 0.24, 0, 0, 2, 1, false, 1.0, 1.5, CurveSide::Unsure},
        // A slender ring sector (narrow share below 1/4) answers only with the wider margins.
        {"SlenderInsideTheOuterMargin", 1, 2, 1, 0, 0, 2, 0.4, true, mid, 0.959, CurveSide::Inside},
        {"SlenderInTheOuterMargin", 1, 2, 1, 0, 0, 2, 0.4, true, mid, 0.961, CurveSide::Unsure},
        {"SlenderBeyondTheOuterMargin", 1, 2, 1, 0, 0, 2, 0.4, true, mid, 1.041, CurveSide::Outside},
        {"SlenderInTheOuterMarginBeyond", 1, 2, 1, 0, 0, 2, 0.4, true, mid, 1.039, CurveSide::Unsure},
        {"SlenderOutsideTheInnerMargin", 1, 2, 1, 0, 0, 2, 0.4, false, mid, 1.041, CurveSide::Inside},
        {"SlenderInTheInnerMargin", 1, 2, 1, 0, 0, 2, 0.4, false, mid, 1.039, CurveSide::Unsure},
        {"SlenderInTheHole", 1, 2, 1, 0, 0, 2, 0.4, false, mid, 0.959, CurveSide::Outside},
        {"SlenderInTheHoleMargin", 1, 2, 1, 0, 0, 2, 0.4, false, mid, 0.961, CurveSide::Unsure},
        {"SlenderBesideTheStartSide", 1, 2, 1, 0, 0, 2, 0.4, false, 0.11, 2.5, CurveSide::Inside},
        {"SlenderAtTheStartSide", 1, 2, 1, 0, 0, 2, 0.4, false, 0.09, 2.5, CurveSide::Unsure},
        {"SlenderJustBeforeTheStart", 1, 2, 1, 0, 0, 2, 0.4, false, -0.09, 2.5, CurveSide::Unsure},
        {"SlenderBeforeTheStart", 1, 2, 1, 0, 0, 2, 0.4, false, -0.11, 2.5, CurveSide::Outside},
        {"FlattenedSlender", 1, 2, 0.3, 1.1, 0.5, 3, 1.3, false, 2.0, 1.3, CurveSide::Inside},
        {"FlattenedSlenderGap", 1, 2, 0.3, 1.1, 0.5, 3, 1.3, false, 4.0, 1.3, CurveSide::Outside},
        // Even bands: the inner curve flattened to 1/3 (narrow share 0.2), to 1/5 (0.1), and turned inside out.
        {"EvenBandFlatHole", 2, 2, 0.6, 0.4, 1.0, 4, 1.2, false, 3.0, 1.2, CurveSide::Inside},
        {"EvenBandTooFlatAHole", 2, 2, 0.6, 0.4, 1.0, 4, 1.0, false, 3.0, 1.2, CurveSide::Unsure},
        {"EvenBandHoleTurnedInsideOut", 2, 2, 0.5, 0.4, 1.0, 4, 0.8, false, 3.0, 1.2, CurveSide::Unsure},
        {"InnerRadiusBeyondTheOuter", 1, 2, 1, 0, 0, 2, 2.5, false, mid, 0.9, CurveSide::Unsure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RingShape shape = Ring(c.form, 3, -1, c.cr, c.he, c.ka, c.sa, c.da, c.ri);
        ASSERT_TRUE(shape.hatchable);
        const Point2 p = CurvePoint(shape, c.outer, c.sa + c.t, c.rho);
        EXPECT_EQ(RingSectorSide(shape, shape.untilt, p.x, p.y), c.expected);
        EXPECT_EQ(MidpointInside(shape, p.x, p.y), PolygonInside(shape, p.x, p.y));
    }
}

// Random ring sectors of every form, size, flatness, tilt and sweep, near and far from the origin, with points
// across their bands, near their curves and sides and around them: wherever the test answers, the summed angles
// give that answer, and it answers a good share of the points spread over and around the bands.
TEST(RingSectorSide, AgreesWithTheSummedAnglesWhereverItAnswers) {
    RandomSector random(20261215);
    const auto uniform = [&](double lo, double hi) { return random.Uniform(lo, hi); };
    int32_t answered = 0;
    int32_t total = 0;
    for (int32_t solid = 0; solid < 400; ++solid) {
        const RandomSector::Sizes z = random.Next(solid);
        const double ri = z.r * (solid % 7 == 0 ? uniform(0.9, 0.999) : uniform(0.2, 0.9));
        RingShape shape =
            Ring(1 + solid % 2, z.cx, z.cy, z.r, z.he, z.ka, z.sa, solid % 2 == 0 ? z.sweep : -z.sweep, ri);
        ASSERT_TRUE(shape.hatchable);
        if (shape.full) continue;
        for (int32_t k = 0; k < 150; ++k) {
            const double t = shape.s + uniform(-0.3, 1.3) * shape.da;
            // Across the band and beyond both curves, at frame radii close to each curve, and across a radial side.
            Point2 p = k % 4 == 0   ? BandPoint(shape, t, uniform(-1.2, 1.6))
                       : k % 4 == 1 ? CurvePoint(shape, true, t, uniform(0.95, 1.05))
                       : k % 4 == 2 ? CurvePoint(shape, false, t, uniform(0.95, 1.05))
                                    : BandPoint(shape, shape.s + (k % 8 == 3 ? 0.0 : shape.da), uniform(-0.2, 1.2));
            if (k % 4 == 3) {
                const Point2 inner = BandPoint(shape, shape.s, 0.0);
                const Point2 outer = BandPoint(shape, shape.s, 1.0);
                const double off = std::pow(10.0, uniform(-13, -1)) * (k % 16 < 8 ? 1.0 : -1.0);
                p = {p.x - off * (outer.y - inner.y), p.y + off * (outer.x - inner.x)};
            }
            const CurveSide side = RingSectorSide(shape, shape.untilt, p.x, p.y);
            // The spread points measure how much is answered; the others lie near the boundary on purpose.
            total += k % 4 == 0;
            if (side == CurveSide::Unsure) continue;
            answered += k % 4 == 0;
            ASSERT_EQ(side == CurveSide::Inside, PolygonInside(shape, p.x, p.y))
                << solid << " " << k << " " << std::to_string(p.x) << " " << std::to_string(p.y);
        }
    }
    EXPECT_GT(answered, total / 4);
}

// The same for sectors and segments: each guard and margin from both sides.
TEST(CircularSectorSide, AnswersOnlyInsideItsGuardsAndMargins) {
    struct Case {
        const char* name;
        int fl;
        double he, ka, sa, da;
        double t, rho;  // the point at parameter sa + t and frame radius rho
        CurveSide expected;
    };
    const Case cases[] = {
        {"SectorInside", 0, 1, 0, 0, 2, 1, 0.7, CurveSide::Inside},
        {"SectorNearTheCentre", 0, 1, 0, 0, 2, 1, 0.49, CurveSide::Unsure},
        {"SectorClearOfTheCentre", 0, 1, 0, 0, 2, 1, 0.51, CurveSide::Inside},
        {"SectorBesideARadius", 0, 1, 0, 0, 2, 0.06, 0.7, CurveSide::Inside},
        {"SectorAtARadius", 0, 1, 0, 0, 2, 0.04, 0.7, CurveSide::Unsure},
        {"SectorOutsideTheSweep", 0, 1, 0, 0, 2, 3, 0.7, CurveSide::Outside},
        {"SectorInTheCurveMargin", 0, 1, 0, 0, 2, 1, 0.981, CurveSide::Unsure},
        {"SectorBeyondTheCurve", 0, 1, 0, 0, 2, 1, 1.021, CurveSide::Outside},
        {"SectorPastAHalfTurn", 0, 1, 0, 0, 5, 4, 0.7, CurveSide::Inside},
        {"SectorGapPastAHalfTurn", 0, 1, 0, 0, 5, 5.6, 0.7, CurveSide::Outside},
        {"SectorBackward", 0, 1, 0, 0, -2, -1, 0.7, CurveSide::Inside},
        {"SectorSmallestSweep", 0, 1, 0, 0, 0.5, 0.25, 0.7, CurveSide::Inside},
        {"SectorTooSmallASweep", 0, 1, 0, 0, 0.49, 0.25, 0.7, CurveSide::Unsure},
        {"SectorTiltedFlattened", 0, 0.3, 1, 2, 3, 1.5, 0.7, CurveSide::Inside},
        {"SectorFlattestAllowed", 0, 0.25, 1, 2, 3, 1.5, 0.7, CurveSide::Inside},
        {"SectorTooFlat", 0, 0.24, 1, 2, 3, 1.5, 0.7, CurveSide::Unsure},
        {"SectorTooSlender", 0, 4.1, 1, 2, 3, 1.5, 0.7, CurveSide::Unsure},
        {"SegmentInside", 5, 1, 0, 0, 2, 1, 0.9, CurveSide::Inside},
        {"SegmentBeyondTheChord", 5, 1, 0, 0, 2, 1, 0.3, CurveSide::Outside},
        {"SegmentAtTheChord", 5, 1, 0, 0, 2, 1, 0.545, CurveSide::Unsure},
        {"SegmentClearOfTheChord", 5, 1, 0, 0, 2, 1, 0.565, CurveSide::Inside},
        {"MajorSegmentAtTheCentre", 5, 1, 0, 0, 5, 2.5, 0.0, CurveSide::Inside},
        {"MajorSegmentGap", 5, 1, 0, 0, 5, 5.64, 0.95, CurveSide::Outside},
        {"SegmentBackward", 5, 0.6, -2, 1, -2, -1, 0.9, CurveSide::Inside},
        {"CornerRegion", -1, 1, 0, 0, 2, 1, 0.9, CurveSide::Unsure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CircleShape shape = Circular(c.fl, 3, -1, 2, c.he, c.ka, c.sa, c.da);
        ASSERT_TRUE(shape.hatchable);
        const Point2 p = EllipsePoint(shape.cx, shape.cy, c.rho * shape.cr, shape.he, shape.tilt, c.sa + c.t);
        EXPECT_EQ(CircularSectorSide(shape, shape.untilt, p.x, p.y), c.expected);
        EXPECT_EQ(MidpointInside(shape, p.x, p.y), PolygonInside(shape, p.x, p.y));
    }
}

// Random sectors and segments, as the ring sectors above, with points across and around them, near the curve, near
// the centre and across the straight sides.
TEST(CircularSectorSide, AgreesWithTheSummedAnglesWhereverItAnswers) {
    RandomSector random(20261216);
    const auto uniform = [&](double lo, double hi) { return random.Uniform(lo, hi); };
    int32_t answered = 0;
    int32_t total = 0;
    for (int32_t solid = 0; solid < 400; ++solid) {
        const RandomSector::Sizes z = random.Next(solid);
        const double r = z.r;
        const double he = z.he;
        CircleShape shape =
            Circular(solid % 2 == 0 ? 0 : 5, z.cx, z.cy, r, he, z.ka, z.sa, solid % 4 < 2 ? z.sweep : -z.sweep);
        ASSERT_TRUE(shape.hatchable);
        for (int32_t k = 0; k < 150; ++k) {
            const double t = shape.s + uniform(-0.3, 1.3) * shape.da;
            const double rho = k % 4 == 1 ? uniform(0.95, 1.05) : uniform(0.0, 1.3);
            Point2 p = EllipsePoint(shape.cx, shape.cy, rho * r, he, shape.tilt, t);
            if (k % 8 == 5) {
                // Close to the centre, where a sector's radii meet.
                const double near = std::pow(10.0, uniform(-13, -1)) * r;
                p = {shape.cx + near * std::cos(t), shape.cy + near * std::sin(t)};
            } else if (k % 4 >= 2) {
                // Across a radius, or across the chord, by shrinking distances.
                const Point2 from = shape.form == CircularForm::Sector ? Point2{shape.cx, shape.cy} : shape.a;
                const Point2 to = k % 4 == 2 ? shape.a : shape.b;
                const double along = uniform(-0.2, 1.2);
                const double off = std::pow(10.0, uniform(-13, -1)) * (k % 8 < 4 ? 1.0 : -1.0);
                p = {from.x + along * (to.x - from.x) - off * (to.y - from.y),
                     from.y + along * (to.y - from.y) + off * (to.x - from.x)};
            }
            const CurveSide side = CircularSectorSide(shape, shape.untilt, p.x, p.y);
            total += k % 4 == 0;
            if (side == CurveSide::Unsure) continue;
            answered += k % 4 == 0;
            ASSERT_EQ(side == CurveSide::Inside, PolygonInside(shape, p.x, p.y))
                << solid << " " << k << " " << std::to_string(p.x) << " " << std::to_string(p.y);
        }
    }
    EXPECT_GT(answered, total / 4);
}

}  // namespace
}  // namespace hatsol::hatch

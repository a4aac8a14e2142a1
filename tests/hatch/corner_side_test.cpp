#include "hatch/corner_side.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "curve_side_checks.h"
#include "hatch/clip_circular.h"

namespace hatsol::hatch {
namespace {

using testing::Circular;
using testing::PolygonInside;
using testing::RandomSector;

// Corner regions: each guard and margin from both sides. The point lies at parameter sa + t and frame radius rho
// (the unit frame of the curve); apexShift moves the apex off its tangents, along the first axis of the drawing.
TEST(CornerRegionSide, AnswersOnlyInsideItsGuardsAndMargins) {
    struct Case {
        const char* name;
        double cx, cr, he, ka, sa, da;
        double t, rho;
        double apexShift;
        CurveSide expected;
    };
    // With a sweep of 1.6 the region's scale is 1 - cos 1.6 = 1.0292: frame radii from 1.00257 up (0.99742 down
    // inside the curve), and q.a (= rho cos t here) up to 0.99897 or from 1.00103.
    const double h = 0.8;  // half the sweep of 1.6
    const Case cases[] = {
        {"Inside", 3, 2, 1, 0, 0, 1.6, h, 1.2, 0, CurveSide::Inside},
        {"ClearOfTheCurve", 3, 2, 1, 0, 0, 1.6, h, 1.0026, 0, CurveSide::Inside},
        {"AtTheCurve", 3, 2, 1, 0, 0, 1.6, h, 1.0025, 0, CurveSide::Unsure},
        {"JustInsideTheCurve", 3, 2, 1, 0, 0, 1.6, h, 0.9975, 0, CurveSide::Unsure},
        {"InsideTheCurve", 3, 2, 1, 0, 0, 1.6, h, 0.9974, 0, CurveSide::Outside},
        {"AtTheCentre", 3, 2, 1, 0, 0, 1.6, 0, 0, 0, CurveSide::Outside},
        {"ClearOfTheFirstTangent", 3, 2, 1, 0, 0, 1.6, 0.588, 1.2, 0, CurveSide::Inside},
        {"AtTheFirstTangent", 3, 2, 1, 0, 0, 1.6, 0.5865, 1.2, 0, CurveSide::Unsure},
        {"JustBeyondTheFirstTangent", 3, 2, 1, 0, 0, 1.6, 0.585, 1.2, 0, CurveSide::Unsure},
        {"BeyondTheFirstTangent", 3, 2, 1, 0, 0, 1.6, 0.5835, 1.2, 0, CurveSide::Outside},
        {"ClearOfTheSecondTangent", 3, 2, 1, 0, 0, 1.6, 1.012, 1.2, 0, CurveSide::Inside},
        {"AtTheSecondTangent", 3, 2, 1, 0, 0, 1.6, 1.0135, 1.2, 0, CurveSide::Unsure},
        {"BeyondTheSecondTangent", 3, 2, 1, 0, 0, 1.6, 1.0165, 1.2, 0, CurveSide::Outside},
        {"NearTheApex", 3, 2, 1, 0, 0, 1.6, h, 1.433, 0, CurveSide::Inside},
        {"AtTheApex", 3, 2, 1, 0, 0, 1.6, h, 1.435, 0, CurveSide::Unsure},
        {"BeyondTheApex", 3, 2, 1, 0, 0, 1.6, h, 1.438, 0, CurveSide::Outside},
        {"BeyondTheCurveAwayFromTheApex", 3, 2, 1, 0, 0, 1.6, -0.9, 1.2, 0, CurveSide::Outside},
        {"BeyondTheCurveOppositeTheApex", 3, 2, 1, 0, 0, 1.6, h + 3.1, 1.1, 0, CurveSide::Outside},
        {"Backward", 3, 2, 1, 0, 0, -1.6, -h, 1.2, 0, CurveSide::Inside},
        {"BackwardBeyondATangent", 3, 2, 1, 0, 0, -1.6, -0.5835, 1.2, 0, CurveSide::Outside},
        {"TiltedFlattened", 3, 2, 0.5, 1, 2, 1.6, h, 1.2, 0, CurveSide::Inside},
        {"TiltedFlattenedInsideTheCurve", 3, 2, 0.5, 1, 2, 1.6, h, 0.5, 0, CurveSide::Outside},
        {"FlattestAllowed", 3, 2, 0.25, 1, 2, 1.6, h, 1.2, 0, CurveSide::Inside},
        {"TooFlat", 3, 2, 0.24, 1, 2, 1.6, h, 1.2, 0, CurveSide::Unsure},
        {"MostSlenderAllowed", 3, 2, 4, 1, 2, 1.6, h, 1.2, 0, CurveSide::Inside},
        {"TooSlender", 3, 2, 4.1, 1, 2, 1.6, h, 1.2, 0, CurveSide::Unsure},
        {"ShortestSweep", 3, 2, 1, 0, 0, 0.25, 0.125, 1.004, 0, CurveSide::Inside},
        {"TooShortASweep", 3, 2, 1, 0, 0, 0.24, 0.12, 1.004, 0, CurveSide::Unsure},
        {"WidestSweep", 3, 2, 1, 0, 0, 2.2, 1.1, 1.5, 0, CurveSide::Inside},
        {"TooWideASweep", 3, 2, 1, 0, 0, 2.21, 1.1, 1.5, 0, CurveSide::Unsure},
        {"SmallestAllowed", 3, 0.224, 1, 0, 0, 0.3, 0.15, 1.005, 0, CurveSide::Inside},
        {"TooSmall", 3, 0.2238, 1, 0, 0, 0.3, 0.15, 1.005, 0, CurveSide::Unsure},
        {"FurthestAllowed", 99990, 2, 1, 0, 0, 1.6, h, 1.2, 0, CurveSide::Inside},
        {"TooFar", 100010, 2, 1, 0, 0, 1.6, h, 1.2, 0, CurveSide::Unsure},
        {"ApexNearlyOnItsTangents", 3, 2, 1, 0, 0, 1.6, h, 1.2, 1e-9, CurveSide::Inside},
        {"ApexOffItsTangents", 3, 2, 1, 0, 0, 1.6, h, 1.2, 1e-8, CurveSide::Unsure},
        {"NotANumber", 3, 2, 1, 0, 0, 1.6, h, std::nan(""), 0, CurveSide::Unsure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CircleShape shape = Circular(-1, c.cx, -1, c.cr, c.he, c.ka, c.sa, c.da);
        ASSERT_TRUE(shape.hatchable);
        shape.apex.x += c.apexShift;
        const Point2 p = EllipsePoint(shape.cx, shape.cy, c.rho * shape.cr, shape.he, shape.tilt, c.sa + c.t);
        EXPECT_EQ(CornerRegionSide(shape, shape.untilt, p.x, p.y), c.expected);
        EXPECT_EQ(MidpointInside(shape, p.x, p.y), PolygonInside(shape, p.x, p.y));
    }
    // Only corner regions.
    const CircleShape sector = Circular(0, 3, -1, 2, 1, 0, 0, 1.6);
    const Point2 p = EllipsePoint(sector.cx, sector.cy, 1.2 * sector.cr, 1, sector.tilt, h);
    EXPECT_EQ(CornerRegionSide(sector, sector.untilt, p.x, p.y), CurveSide::Unsure);
}

// Random corner regions of every size, flatness, tilt and sweep (around the guards' limits too), near and far from
// the origin, with points spread over and around them, near the curve, near the apex and across the tangents:
// wherever the test answers, the summed angles give that answer, and it answers a good share of the spread points.
TEST(CornerRegionSide, AgreesWithTheSummedAnglesWhereverItAnswers) {
    RandomSector random(20261217);
    const auto uniform = [&](double lo, double hi) { return random.Uniform(lo, hi); };
    int32_t answered = 0;
    int32_t total = 0;
    for (int32_t solid = 0; solid < 400; ++solid) {
        const RandomSector::Sizes z = random.Next(solid);
        const double sweep = uniform(0.2, 2.4);
        CircleShape shape = Circular(-1, z.cx, z.cy, z.r, z.he, z.ka, z.sa, solid % 2 == 0 ? sweep : -sweep);
        ASSERT_TRUE(shape.hatchable);
        const Point2 a = shape.a;
        const Point2 b = shape.b;
        const Point2 apex = shape.apex;
        for (int32_t k = 0; k < 150; ++k) {
            Point2 p;
            if (k % 4 == 0) {
                // Over the triangle of the arc's ends and the apex, and a little around it.
                const double u = uniform(-0.2, 1.2);
                const double v = uniform(-0.2, 1.2) * (1.0 - u);
                p = {a.x + u * (apex.x - a.x) + v * (b.x - a.x), a.y + u * (apex.y - a.y) + v * (b.y - a.y)};
            } else if (k % 4 == 1) {
                // Close to the curve.
                const double t = shape.s + uniform(-0.3, 1.3) * shape.da;
                p = EllipsePoint(shape.cx, shape.cy, uniform(0.95, 1.05) * shape.cr, shape.he, shape.tilt, t);
            } else {
                // Across a tangent, or around the apex, by shrinking distances.
                const Point2 from = k % 4 == 2 ? a : b;
                const double along = k % 8 < 4 ? uniform(-0.2, 1.2) : 1.0 + uniform(-1e-3, 1e-3);
                const double off = std::pow(10.0, uniform(-13, -1)) * (k % 16 < 8 ? 1.0 : -1.0);
                p = {from.x + along * (apex.x - from.x) - off * (apex.y - from.y),
                     from.y + along * (apex.y - from.y) + off * (apex.x - from.x)};
            }
            const CurveSide side = CornerRegionSide(shape, shape.untilt, p.x, p.y);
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

/*
 * Checks HatchTriangle and HatchQuad, which cut a hatch line (built by FrameOfLine from direction
 * a and ends E2 and E1) against a triangle or quadrilateral solid and record the inside pieces.
 * Worked examples pin exact pieces across, along an edge, through a corner, in reverse, through a
 * concave notch and a bow tie, and for repeated or collinear corners. A sweep of angles and
 * offsets checks that every piece lies inside the shape. Further tests check that AddCrossPoint
 * drops near-duplicate and non-finite points and stops at kCrossCapacity, and that SortCrossPoints
 * orders points along the hatch direction.
 */
#include "hatch/clip_polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "piece_checks.h"

namespace hatsol::hatch {
namespace {

using testing::EndsOf;
using testing::ExpectLinePiecesSound;
using testing::ExpectPieces;
using testing::InsidePolygon;
using testing::Piece;
using testing::PieceRecorder;

constexpr double kPi = std::numbers::pi;

// Three corners go to HatchTriangle and any other count to HatchQuad, which reads only the first
// four. The default colour 7 lets examples confirm that the colour is passed through to each
// piece.
std::vector<Piece> Hatch(const std::vector<Point2>& c, double a, double e2x, double e2y, double e1x, double e1y,
                         int32_t colour = 7) {
    HatchWork work;
    PieceRecorder recorder;
    const PieceOutput out{recorder, colour, 0};
    const HatchLineFrame line = FrameOfLine(a, e2x, e2y, e1x, e1y);
    if (c.size() == 3) {
        HatchTriangle(work, out, line, TriangleSolid{{c[0], c[1], c[2]}});
    } else {
        HatchQuad(work, out, line, QuadrilateralSolid{{c[0], c[1], c[2], c[3]}});
    }
    return recorder.pieces;
}

const std::vector<Point2> kTriangle{{0, 0}, {10, 0}, {0, 10}};
const std::vector<Point2> kConcave{{0, 0}, {10, 5}, {0, 10}, {3, 5}};
const std::vector<Point2> kBowTie{{0, 0}, {10, 10}, {10, 0}, {0, 10}};

struct ExampleCase {
    const char* name;
    std::vector<Point2> corners;
    double a;
    double e2x, e2y, e1x, e1y;
    std::vector<Piece> expected;
};

TEST(ClipPolygon, WorkedExamples) {
    // Pieces run in the hatch direction a whatever the order of the ends. With a = 0, the triangle
    // piece at y = 4 goes from x 0 to 6, where the edge x + y = 10 gives 6; with a = pi it runs
    // from 6 to 0. The concave case: the line x = 2 meets the four edges at y = 1, 10/3, 20/3 and
    // 9, leaving out the notch between 10/3 and 20/3. The bow tie at y = 2 gives x 0 to 2 and 8 to
    // 10.
    const ExampleCase cases[] = {
        {"TriangleAcross", kTriangle, 0, 45, 4, -35, 4, {{7, 0, 4, 6, 4}}},
        {"TriangleAlongItsBottomEdge", kTriangle, 0, 45, 0, -35, 0, {}},
        {"TriangleThroughItsTopCorner", kTriangle, 0, 45, 10, -35, 10, {}},
        {"TriangleReversedDirection", kTriangle, kPi, -35, 4, 45, 4, {{7, 6, 4, 0, 4}}},
        {"ConcaveQuadSkipsTheNotch",
         kConcave,
         kPi / 2,
         2,
         45,
         2,
         -35,
         {{7, 2, 1, 2, 10.0 / 3}, {7, 2, 20.0 / 3, 2, 9}}},
        {"BowTieOnePiecePerLobe", kBowTie, 0, 45, 2, -35, 2, {{7, 0, 2, 2, 2}, {7, 8, 2, 10, 2}}},
        {"QuadWithRepeatedCornerIsTheTriangle",
         {{0, 0}, {10, 0}, {0, 10}, {0, 0}},
         0,
         45,
         4,
         -35,
         4,
         {{7, 0, 4, 6, 4}}},
        {"CollinearCornersGiveNothing", {{0, 0}, {5, 5}, {10, 10}}, 0, 45, 3, -35, 3, {}},
        {"LineMissesTheSolid", kTriangle, 0, 45, 12, -35, 12, {}},
    };
    for (const ExampleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Piece> pieces = Hatch(c.corners, c.a, c.e2x, c.e2y, c.e1x, c.e1y);
        ExpectPieces(pieces, c.expected, 1e-9);
        // Every piece carries the colour handed to PieceOutput.
        for (const Piece& p : pieces) EXPECT_EQ(p.colour, 7);
    }
}

TEST(ClipPolygon, PiecesAreSoundAtManyAngles) {
    // The last shape is an irregular convex quadrilateral, alongside the concave one and the
    // self-crossing one.
    const std::vector<Point2> shapes[] = {kTriangle, kConcave, kBowTie, {{1, 1}, {9, 2}, {8, 7}, {2, 9}}};
    for (const std::vector<Point2>& shape : shapes) {
        for (double a : {0.0, 0.3, kPi / 2, 2.5, -1.0}) {
            for (double k = -8; k <= 8; k += 0.61) {
                SCOPED_TRACE(::testing::Message() << "angle " << a << " offset " << k);
                // Lines spread across the shape, perpendicular offsets k from (5, 5).
                const double px = 5 - k * std::sin(a);
                const double py = 5 + k * std::cos(a);
                const testing::LineEnds e = EndsOf(px, py, a, 40);
                const std::vector<Piece> pieces = Hatch(shape, a, e.e2x, e.e2y, e.e1x, e.e1y);
                // A point counts as inside within 1e-6 of the outline, so pieces ending on an edge
                // pass.
                ExpectLinePiecesSound(pieces, px, py, a, 12,
                                      [&](double x, double y) { return InsidePolygon(shape, x, y, 1e-6); });
            }
        }
    }
}

TEST(ClipPolygon, AddCrossPointDropsCoincidentPoints) {
    HatchWork work;
    AddCrossPoint(work, 1, 2, 0.4);
    // A point 5e-11 from an earlier one in each coordinate is dropped as the same crossing, while
    // 1e-9 apart is kept.
    AddCrossPoint(work, 1 + 5e-11, 2 - 5e-11, 0.4);
    EXPECT_EQ(work.qn, 1);
    AddCrossPoint(work, 1 + 1e-9, 2, 0.4);
    EXPECT_EQ(work.qn, 2);
    AddCrossPoint(work, std::numeric_limits<double>::infinity(), 2, 0.4);
    // Infinite and NaN points are never added.
    AddCrossPoint(work, std::numeric_limits<double>::quiet_NaN(), 2, 0.4);
    EXPECT_EQ(work.qn, 2);
    // The list is never grown and never overrun.
    for (int i = 0; i < 20; ++i) AddCrossPoint(work, i * 3.0, 0, 0);
    // Adding past capacity leaves the count at kCrossCapacity.
    EXPECT_EQ(work.qn, kCrossCapacity);
}

TEST(ClipPolygon, SortCrossPointsOrdersAlongTheHatchDirection) {
    struct Case {
        const char* name;
        double a;
        std::vector<double> expectedY;
    };
    // Going downward orders y from high to low, so the order follows the direction, not the
    // coordinate.
    const Case cases[] = {{"Upward", kPi / 2, {1, 3, 5}}, {"Downward", -kPi / 2, {5, 3, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HatchWork work;
        // The points are added out of order, as 5, 1, 3.
        for (double y : {5.0, 1.0, 3.0}) AddCrossPoint(work, 2, y, c.a);
        SortCrossPoints(work, c.a);
        ASSERT_EQ(work.qn, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(work.qx[i], 2, 1e-12);
            EXPECT_NEAR(work.qy[i], c.expectedY[i], 1e-12);
        }
    }
}

TEST(ClipPolygon, NonFiniteCornerLeavesTheSolidUnhatched) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A single NaN or infinite corner yields no pieces at all.
    EXPECT_TRUE(Hatch({{0, 0}, {10, 0}, {nan, 10}}, 0, 45, 4, -35, 4).empty());
    EXPECT_TRUE(
        Hatch({{0, 0}, {10, 0}, {10, 10}, {0, std::numeric_limits<double>::infinity()}}, 0, 45, 4, -35, 4).empty());
}

}  // namespace
}  // namespace hatsol::hatch

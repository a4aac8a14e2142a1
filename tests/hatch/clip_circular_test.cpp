#include "hatch/clip_circular.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <type_traits>
#include <vector>

#include "hatch/whole_curve_side.h"
#include "piece_checks.h"

namespace hatsol::hatch {
namespace {

using testing::EndsOf;
using testing::ExpectLinePiecesSound;
using testing::ExpectPieces;
using testing::InsideContours;
using testing::Piece;
using testing::PieceRecorder;

constexpr double kPi = std::numbers::pi;
const double kS3 = std::sqrt(0.75);  // half chord of the unit circle at height 0.5
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A circular solid record: fl, cx, cy, cr, he, ka, sa, da.
struct CircleRecord {
    int32_t fl;
    double cx, cy, cr, he, ka, sa, da;
    CircularSolid Solid() const { return {CircularFormOf(fl), cx, cy, cr, he, ka, sa, da}; }
};

// A ring solid record: form (1 "so", 2 "sg"), cx, cy, cr, he, ka, sa, da, ri.
struct RingRecord {
    int32_t form;
    double cx, cy, cr, he, ka, sa, da, ri;
    RingSolid Solid() const {
        return {form == 2 ? RingForm::EvenBand : RingForm::SameFlatness, cx, cy, cr, he, ka, sa, da, ri};
    }
};

// The pieces of the line from E2 to E1 in the prepared solid, each of colour 3.
template <typename Shape>
std::vector<Piece> HatchShape(Shape& shape, double a, const testing::LineEnds& e, HatchWork& work) {
    PieceRecorder recorder;
    const HatchLineFrame line = FrameOfLine(a, e.e2x, e.e2y, e.e1x, e.e1y);
    if constexpr (std::is_same_v<Shape, CircleShape>) {
        HatchCircleSolid(work, PieceOutput{recorder, 3, 0}, shape, line);
    } else {
        HatchRingSolid(work, PieceOutput{recorder, 3, 0}, shape, line);
    }
    return recorder.pieces;
}

// A hatch line through (px, py) with direction a.
struct Line {
    double px, py, a;
};

std::vector<Piece> Hatch(const CircleRecord& r, const Line& line) {
    HatchWork work;
    CircleShape shape = PrepareCircleShape(r.Solid());
    return HatchShape(shape, line.a, EndsOf(line.px, line.py, line.a, 40), work);
}

std::vector<Piece> Hatch(const RingRecord& r, const Line& line) {
    HatchWork work;
    RingShape shape = PrepareRingShape(r.Solid());
    return HatchShape(shape, line.a, EndsOf(line.px, line.py, line.a, 40), work);
}

TEST(ClipCircular, CircleSolidWorkedExamples) {
    struct Case {
        const char* name;
        CircleRecord record;
        Line line;
        std::vector<Piece> expected;
    };
    const Case cases[] = {
        {"WholeCircle", {1, 0, 0, 1, 1, 0, 0, 0}, {0, 0.5, 0}, {{3, -kS3, 0.5, kS3, 0.5}}},
        {"Sector", {0, 0, 0, 1, 1, 0, 0, kPi / 2}, {0, 0.5, 0}, {{3, 0, 0.5, kS3, 0.5}}},
        {"ClockwiseSector", {0, 0, 0, 1, 1, 0, kPi / 2, -kPi / 2}, {0, 0.5, 0}, {{3, 0, 0.5, kS3, 0.5}}},
        {"SegmentAboveChord", {5, 0, 0, 1, 1, 0, 0, kPi}, {0, 0.5, 0}, {{3, -kS3, 0.5, kS3, 0.5}}},
        {"SegmentBelowChord", {5, 0, 0, 1, 1, 0, 0, kPi}, {0, -0.5, 0}, {}},
        {"CornerRegion", {-1, 0, 0, 1, 1, 0, 0, kPi / 2}, {0, 0.5, 0}, {{3, kS3, 0.5, 1, 0.5}}},
        // Clear of the circle, between the two tangents near their meeting point.
        {"CornerRegionBeyondTheArc", {-1, 0, 0, 1, 1, 0, 0, kPi / 2}, {0.95, 0.95, -kPi / 4}, {{3, 0.9, 1, 1, 0.9}}},
        {"TiltedSector", {0, 0, 0, 1, 1, kPi / 2, 0, kPi / 2}, {0, 0.5, 0}, {{3, -kS3, 0.5, 0, 0.5}}},
        {"EllipseAlongMajorAxis", {1, 0, 0, 2, 0.5, 0, 0, 0}, {0, 0, 0}, {{3, -2, 0, 2, 0}}},
        {"EllipseAlongMinorAxis", {1, 0, 0, 2, 0.5, 0, 0, 0}, {0, 0, kPi / 2}, {{3, 0, -1, 0, 1}}},
        {"TiltedEllipse", {1, 5, 5, 2, 0.5, kPi / 2, 0, 0}, {0, 5, 0}, {{3, 4, 5, 6, 5}}},
        {"EllipticSector", {0, 0, 0, 2, 0.5, 0, 0, kPi / 2}, {0, 0.25, 0}, {{3, 0, 0.25, 2 * std::sqrt(0.9375), 0.25}}},
        {"TangentLineGivesNothing", {1, 0, 0, 1, 1, 0, 0, 0}, {0, 1, 0}, {}},
        {"LineAlongSectorSideGivesNothing", {0, 0, 0, 1, 1, 0, 0, kPi / 2}, {0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPieces(Hatch(c.record, c.line), c.expected, 1e-9);
    }
}

TEST(ClipCircular, RingSolidWorkedExamples) {
    const double outerAtHalf = std::sqrt(3.75);
    struct Case {
        const char* name;
        RingRecord record;
        Line line;
        std::vector<Piece> expected;
    };
    const Case cases[] = {
        {"FullRingBothSidesNotTheHole",
         {1, 0, 0, 2, 1, 0, 0, 0, 1},
         {0, 0.5, 0},
         {{3, -outerAtHalf, 0.5, -kS3, 0.5}, {3, kS3, 0.5, outerAtHalf, 0.5}}},
        {"FullRingSweptByFullTurn",
         {1, 0, 0, 2, 1, 0, 0, -2 * kPi, 1},
         {0, 0.5, 0},
         {{3, -outerAtHalf, 0.5, -kS3, 0.5}, {3, kS3, 0.5, outerAtHalf, 0.5}}},
        // Along the start angle: the band runs on across it, so the right piece is there as well as the left.
        {"FullRingAlongTheStartAngle", {1, 0, 0, 2, 1, 0, 0, 0, 1}, {0, 0, 0}, {{3, -2, 0, -1, 0}, {3, 1, 0, 2, 0}}},
        // Across the start angle beside the hole: the piece's midpoint lies on the start direction.
        {"FullRingAcrossTheStartAngle",
         {1, 0, 0, 2, 1, 0, 0, 0, 1},
         {1.5, 0, kPi / 2},
         {{3, 1.5, -std::sqrt(1.75), 1.5, std::sqrt(1.75)}}},
        {"RingSectorBetweenArcs", {1, 0, 0, 2, 1, 0, 0, kPi / 2, 1}, {0, 0.5, 0}, {{3, kS3, 0.5, outerAtHalf, 0.5}}},
        {"RingSectorFromRadialSide",
         {1, 0, 0, 2, 1, 0, 0, kPi / 2, 1},
         {0, 1.5, 0},
         {{3, 0, 1.5, std::sqrt(1.75), 1.5}}},
        // Form 2: outer semi-axes 2 and 1.5, inner 1 and 0.5 (flatness (1.5 - 2) / 1 + 1), a band 1 wide.
        {"EvenBandAboveTheHole",
         {2, 0, 0, 2, 0.75, 0, 0, 0, 1},
         {0, 1, 0},
         {{3, -2 * std::sqrt(5.0 / 9), 1, 2 * std::sqrt(5.0 / 9), 1}}},
        {"EvenBandThroughTheHole",
         {2, 0, 0, 2, 0.75, 0, 0, 0, 1},
         {0, 0.25, 0},
         {{3, -2 * std::sqrt(35.0 / 36), 0.25, -kS3, 0.25}, {3, kS3, 0.25, 2 * std::sqrt(35.0 / 36), 0.25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectPieces(Hatch(c.record, c.line), c.expected, 1e-9);
    }
}

TEST(ClipCircular, DegenerateOrNonFiniteSolidsStayUnhatched) {
    const Line middle{0, 0.3, 0.2};
    struct CircleCase {
        const char* name;
        CircleRecord record;
    };
    const CircleCase circles[] = {
        {"ZeroFlatness", {1, 0, 0, 2, 0, 0, 0, 0}},      {"NaNFlatness", {1, 0, 0, 2, kNaN, 0, 0, 0}},
        {"InfiniteCentre", {1, kInf, 0, 2, 1, 0, 0, 0}}, {"InfiniteStart", {0, 0, 0, 2, 1, 0, kInf, 1}},
        {"NaNSweep", {0, 0, 0, 2, 1, 0, 0, kNaN}},       {"StartTooLargeToConvert", {0, 0, 0, 2, 1, 0, 1e307, 1}},
    };
    for (const CircleCase& c : circles) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Hatch(c.record, middle).empty());
    }
    struct RingCase {
        const char* name;
        RingRecord record;
    };
    const RingCase rings[] = {
        {"ZeroInnerRadiusForm1", {1, 0, 0, 2, 1, 0, 0, 0, 0}},
        {"ZeroInnerRadiusForm2", {2, 0, 0, 2, 1, 0, 0, 0, 0}},
        // (2 * 0.5 - 2) / 1 + 1 = 0: the inner curve of form 2 collapses.
        {"ZeroInnerFlatness", {2, 0, 0, 2, 0.5, 0, 0, 0, 1}},
        {"ZeroOuterFlatness", {1, 0, 0, 2, 0, 0, 0, 0, 1}},
        {"NaNInnerRadius", {2, 0, 0, 2, 1, 0, 0, 0, kNaN}},
        {"InfiniteTilt", {1, 0, 0, 2, 1, kInf, 0, 0, 1}},
    };
    for (const RingCase& c : rings) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Hatch(c.record, middle).empty());
    }
    // The healthy neighbours of these records do hatch.
    EXPECT_FALSE(Hatch(CircleRecord{1, 0, 0, 2, 0.5, 0, 0, 0}, middle).empty());
    EXPECT_FALSE(Hatch(RingRecord{2, 0, 0, 2, 0.6, 0, 0, 0, 1}, middle).empty());
}

// Contours of the true shapes, drawn densely with the C library: an independent inside test.
std::vector<Point2> ArcContour(double cx, double cy, double r, double he, double ka, double t0, double sweep) {
    std::vector<Point2> out;
    constexpr int kSteps = 240;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = t0 + sweep * i / kSteps;
        const double u = r * std::cos(t);
        const double v = r * he * std::sin(t);
        out.push_back({cx + u * std::cos(ka) - v * std::sin(ka), cy + u * std::sin(ka) + v * std::cos(ka)});
    }
    return out;
}

TEST(ClipCircular, PiecesAreSoundAtManyAngles) {
    struct Shape {
        const char* name;
        bool ring;
        CircleRecord circle;
        RingRecord ringRecord;
        std::vector<std::vector<Point2>> contours;
    };
    std::vector<std::vector<Point2>> tiltedSector{ArcContour(1, 2, 3, 0.4, 0.5, 0.3, 2.0)};
    tiltedSector[0].push_back({1, 2});
    std::vector<std::vector<Point2>> ringSector{ArcContour(0, 0, 3, 0.7, -0.4, 5.5, -2.5)};
    for (const Point2& p : ArcContour(0, 0, 1.5, (3 * 0.7 - 3) / 1.5 + 1, -0.4, 3.0, 2.5)) ringSector[0].push_back(p);
    const Shape shapes[] = {
        {"TiltedEllipse", false, {1, 1, 2, 3, 0.4, 0.5, 0, 0}, {}, {ArcContour(1, 2, 3, 0.4, 0.5, 0, 2 * kPi)}},
        {"TiltedEllipticSector", false, {0, 1, 2, 3, 0.4, 0.5, 0.3, 2.0}, {}, tiltedSector},
        {"CircleSegment", false, {5, 1, 2, 3, 1, 0, 1.0, 4.0}, {}, {ArcContour(1, 2, 3, 1, 0, 1.0, 4.0)}},
        {"FullCircleRing",
         true,
         {},
         {1, 0, 0, 3, 1, 0, 0, 0, 1.5},
         {ArcContour(0, 0, 3, 1, 0, 0, 2 * kPi), ArcContour(0, 0, 1.5, 1, 0, 0, 2 * kPi)}},
        {"EllipticRingSectorForm2", true, {}, {2, 0, 0, 3, 0.7, -0.4, 5.5, -2.5, 1.5}, ringSector},
    };
    for (const Shape& shape : shapes) {
        for (double a : {0.0, 0.3, kPi / 2, 2.5, -1.0}) {
            for (double k = -3.3; k <= 3.3; k += 0.55) {
                SCOPED_TRACE(::testing::Message() << shape.name << " angle " << a << " offset " << k);
                const double cx = shape.ring ? shape.ringRecord.cx : shape.circle.cx;
                const double cy = shape.ring ? shape.ringRecord.cy : shape.circle.cy;
                const Line line{cx - k * std::sin(a), cy + k * std::cos(a), a};
                const std::vector<Piece> pieces =
                    shape.ring ? Hatch(shape.ringRecord, line) : Hatch(shape.circle, line);
                // The polygon's chords may cut off a sliver of up to r (1 - cos 2.5 degrees) along each arc.
                ExpectLinePiecesSound(pieces, line.px, line.py, a, 6,
                                      [&](double x, double y) { return InsideContours(shape.contours, x, y, 0.01); });
            }
        }
    }
}

TEST(ClipCircular, OutlineIsBuiltOnceAndReused) {
    CircleShape shape = PrepareCircleShape(CircleRecord{0, 0, 0, 1, 1, 0, 0, kPi / 2}.Solid());
    HatchWork work;
    EXPECT_TRUE(shape.polygon.ax.empty());
    EXPECT_TRUE(HatchShape(shape, 0, {40, 2, -40, 2}, work).empty());  // misses: no polygon needed
    EXPECT_TRUE(shape.polygon.ax.empty());
    // A midpoint well inside the true sector is answered from it: still no polygon.
    EXPECT_EQ(HatchShape(shape, 0, {40, 0.5, -40, 0.5}, work).size(), 1u);
    EXPECT_TRUE(shape.polygon.ax.empty());
    // Close to the arc only the polygon can tell.
    EXPECT_EQ(HatchShape(shape, 0, {40, 0.99, -40, 0.99}, work).size(), 1u);
    // The arc points, the centre and the first point again.
    ASSERT_EQ(shape.polygon.ax.size(), static_cast<std::size_t>(kArcPolygonPoints) + 2);
    const std::vector<double> first = shape.polygon.ax;
    const std::vector<Piece> pieces = HatchShape(shape, 0, {40, 0.985, -40, 0.985}, work);
    EXPECT_EQ(shape.polygon.ax, first);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(pieces[0].x2, std::sqrt(1 - 0.985 * 0.985), 1e-9);
}

// The sweep's index lets a line visit a circular solid only within the shadow the solid casts across the lines
// (AcrossReach). Lines just beyond it must find no crossing at all, at every tilt and direction; and a slender
// ellipse lying along the lines casts a shadow far narrower than its reach, which spares the lines beside it.
TEST(ClipCircular, NoLineBeyondTheShadowCutsTheSolid) {
    const CircleRecord circles[] = {
        {1, 1, 2, 3, 0.4, 0.5, 0, 0},         {1, 0, 0, 20000, 1e-300, 0, 0, 0},    {1, 5, -3, 2, 40, 1.1, 0, 0},
        {1, 0, 0, 20000, 1e-3, 0.01, 0, 0},   {1, -7, 3, 500, 1e-6, 1.0, 0, 0},     {1, 1, 1, 1e-3, 1e6, -0.5, 0, 0},
        {0, 1, 2, 3, 0.4, 0.5, 0.3, 2.0},     {5, 1, 2, 3, 0.2, -0.7, 1.0, 4.0},    {-1, 0, 0, 2, 0.5, 0.2, 0.3, 2.4},
        {1, 0, 0, 3, 1.0 + 1e-12, 0.3, 0, 0}, {0, -4, 1, 1e6, 1e-6, 2.0, 0.5, 1.5},
    };
    const RingRecord rings[] = {
        {1, 0, 0, 3, 0.3, 0.4, 0, 0, 1.5},      {2, 0, 0, 3, 0.7, -0.4, 5.5, -2.5, 1.5},
        {2, 1, 1, 3, 0.1, 1.2, 0, 0, 0.5},      {1, 0, 0, 2000, 1e-9, 0, 0, 0, 1e-300},
        {2, 0, 0, 2, 0.5, 0.3, 1.0, 2.0, 1e-3}, {1, 0, 0, 3, 1, 0, 0, 0, 1},
    };
    for (double a : {0.0, 1e-300, 0.3, kPi / 2, 2.5, -1.0, 1e6}) {
        const double nx = -std::sin(a);
        const double ny = std::cos(a);
        const auto expectNoCrossing = [&](auto& shape, double reach) {
            const double halfLength = 4.0 * shape.reach + 40.0;
            // The margin the sweep's index adds for rounding at coordinates of the size of the lines.
            const double margin = 1e-6 + 1e-8 * (8.0 * halfLength + std::fabs(shape.cx) + std::fabs(shape.cy));
            for (double side : {-1.0, 1.0}) {
                // Just beyond the shadow and the margin, and a little further.
                for (double beyond : {reach + margin, reach * 1.01 + 0.01}) {
                    SCOPED_TRACE(::testing::Message() << "angle " << a << " offset " << side * beyond);
                    const double px = shape.cx + side * beyond * nx;
                    const double py = shape.cy + side * beyond * ny;
                    const testing::LineEnds e = EndsOf(px, py, a, halfLength);
                    HatchWork work;
                    EXPECT_TRUE(HatchShape(shape, a, e, work).empty());
                    EXPECT_EQ(work.qn, 0);
                }
            }
        };
        for (const CircleRecord& r : circles) {
            SCOPED_TRACE(::testing::Message() << "circle fl " << r.fl << " r " << r.cr << " he " << r.he);
            CircleShape shape = PrepareCircleShape(r.Solid());
            const double reach = AcrossReach(shape, nx, ny);
            EXPECT_LE(reach, shape.reach);
            expectNoCrossing(shape, reach);
        }
        for (const RingRecord& r : rings) {
            SCOPED_TRACE(::testing::Message() << "ring form " << r.form << " r " << r.cr << " he " << r.he);
            RingShape shape = PrepareRingShape(r.Solid());
            const double reach = AcrossReach(shape, nx, ny);
            EXPECT_LE(reach, shape.reach);
            expectNoCrossing(shape, reach);
        }
    }
    // Lying along the lines, a slender ellipse of radius 20000 casts a shadow of 1/1000 of its reach; one so flat
    // that rounding decides its crossings keeps its reach.
    const CircleShape slender = PrepareCircleShape(CircleRecord{1, 0, 0, 20000, 1e-3, 0, 0, 0}.Solid());
    EXPECT_LT(AcrossReach(slender, 0.0, 1.0), 21.0);
    EXPECT_GT(AcrossReach(slender, 1.0, 0.0), 20000.0);
    const CircleShape flat = PrepareCircleShape(CircleRecord{1, 0, 0, 20000, 1e-300, 0, 0, 0}.Solid());
    EXPECT_EQ(AcrossReach(flat, 0.0, 1.0), flat.reach);
}

// The summed-angle answer for a midpoint, on the polygons MidpointInside builds.
bool PolygonInside(CircleShape& shape, double x, double y) {
    BuildTestPolygon(shape);
    const TestPolygon& o = shape.polygon;
    return PointInPolygon(static_cast<int32_t>(o.ax.size()), o.ax, o.ay, x, y) == PolygonSide::Inside;
}

bool PolygonInside(RingShape& shape, double x, double y) {
    BuildTestPolygon(shape);
    const TestPolygon& o = shape.polygon;
    const TestPolygon& h = shape.hole;
    const bool inOuter = PointInPolygon(static_cast<int32_t>(o.ax.size()), o.ax, o.ay, x, y) == PolygonSide::Inside;
    if (!shape.full) return inOuter;
    return inOuter && PointInPolygon(static_cast<int32_t>(h.ax.size()), h.ax, h.ay, x, y) == PolygonSide::Outside;
}

// The point at parameter angle phi and radius rho times r in the frame of the ellipse (cx, cy, r, f, tilt ka).
Point2 FramePoint(double cx, double cy, double r, double f, double ka, double rho, double phi) {
    return EllipsePoint(cx, cy, rho * r, f, ka, phi);
}

// The curve test answers only where the polygon's summed angles certainly agree: clear of the band of chords, of
// slender, tiny and far-away ellipses; and wherever it answers, the answer is the polygon's.
TEST(ClipCircular, WholeCurveSideAnswersOnlyClearOfTheChords) {
    struct Case {
        const char* name;
        double cx, cy, r, f, ka, rho, phi;
        CurveSide expected;
    };
    const double vertex = 0.0;            // on a corner of the polygon
    const double chordMiddle = kPi / 72;  // where the chord dips furthest below the curve
    const Case cases[] = {
        {"InsideClearOfTheBand", 0, 0, 1, 1, 0, 0.97, chordMiddle, CurveSide::Inside},
        {"Centre", 3, -2, 1, 1, 0, 0, 0, CurveSide::Inside},
        {"WithinTheInnerMargin", 0, 0, 1, 1, 0, 0.994, chordMiddle, CurveSide::Inside},
        {"InTheInnerMargin", 0, 0, 1, 1, 0, 0.996, chordMiddle, CurveSide::Unsure},
        {"JustInsideTheChordBand", 0, 0, 1, 1, 0, 0.998, chordMiddle, CurveSide::Unsure},
        {"BetweenChordAndCurve", 0, 0, 1, 1, 0, 0.9999, chordMiddle, CurveSide::Unsure},
        {"JustOutsideAtAVertex", 0, 0, 1, 1, 0, 1.0001, vertex, CurveSide::Unsure},
        {"InTheOuterMargin", 0, 0, 1, 1, 0, 1.004, vertex, CurveSide::Unsure},
        {"BeyondTheOuterMargin", 0, 0, 1, 1, 0, 1.006, vertex, CurveSide::Outside},
        {"OutsideClearOfTheCurve", 0, 0, 1, 1, 0, 1.03, vertex, CurveSide::Outside},
        {"FlattestAtTheInnerMargin", 0, 0, 1, 1.0 / 16, 0.2, 0.994, chordMiddle, CurveSide::Inside},
        {"MostSlenderBeyondTheOuterMargin", 0, 0, 1, 16, 0.2, 1.006, chordMiddle, CurveSide::Outside},
        {"FarOutside", 0, 0, 1, 1, 0, 50, 1, CurveSide::Outside},
        {"TiltedEllipseInside", 5, 7, 2, 0.3, 0.7, 0.97, 1.3, CurveSide::Inside},
        {"TiltedEllipseOutside", 5, 7, 2, 0.3, 0.7, 1.03, 1.3, CurveSide::Outside},
        {"MirroredEllipse", 1, 1, 3, -0.5, 2.1, 0.9, 4.0, CurveSide::Inside},
        {"NegativeRadius", 1, 1, -3, 0.5, 0.0, 1.05, 2.0, CurveSide::Outside},
        {"FlattestAllowed", 0, 0, 1, 1.0 / 16, 0.2, 0.5, 1.0, CurveSide::Inside},
        {"TooFlat", 0, 0, 1, 1.0 / 20, 0.2, 0.5, 1.0, CurveSide::Unsure},
        {"TooSlender", 0, 0, 1, 20, 0.2, 0.5, 1.0, CurveSide::Unsure},
        {"SmallRadius", 0, 0, 1e-3, 1, 0, 0.5, 1.0, CurveSide::Inside},
        {"TinyRadius", 0, 0, 1e-5, 1, 0, 0.5, 1.0, CurveSide::Unsure},
        {"HugeRadius", 0, 0, 1e7, 0.5, 1.0, 0.97, 1.0, CurveSide::Inside},
        {"AwayFromTheOrigin", 1e4, -1e4, 1, 1, 0, 0.5, 1.0, CurveSide::Inside},
        {"FarFromTheOrigin", 1e6, -1e6, 1, 1, 0, 0.5, 1.0, CurveSide::Unsure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CircleShape shape = PrepareCircleShape(CircleRecord{1, c.cx, c.cy, c.r, c.f, c.ka, 0, 0}.Solid());
        ASSERT_TRUE(shape.hatchable);
        const Point2 p = FramePoint(c.cx, c.cy, c.r, c.f, c.ka, c.rho, c.phi);
        EXPECT_EQ(WholeCurveSide(shape.cx, shape.cy, shape.cr, shape.he, shape.untilt, p.x, p.y), c.expected);
        const bool fast = MidpointInside(shape, p.x, p.y);
        EXPECT_EQ(fast, PolygonInside(shape, p.x, p.y));
    }
}

// Random whole curves and full rings of every size, flatness and tilt, near and away from the origin, and points
// near their curves and far from them: the midpoint test agrees with the polygon's summed angles everywhere, and
// the curve test answers most of them.
TEST(ClipCircular, MidpointInsideAgreesWithTheOutlineAtRandomPoints) {
    std::mt19937_64 random(20261215);
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    int32_t answered = 0;
    int32_t total = 0;
    for (int32_t solid = 0; solid < 300; ++solid) {
        const double r = std::pow(10.0, uniform(-4.5, 5.0));
        const double f = std::pow(10.0, uniform(-1.5, 1.5)) * (uniform(0, 1) < 0.2 ? -1.0 : 1.0);
        const double ka = uniform(-7, 7);
        const double reach = r * std::fmax(1.0, std::fabs(f));
        const double cx = uniform(-1, 1) * std::pow(10.0, uniform(0, 6)) * reach;
        const double cy = uniform(-1, 1) * reach * 10;
        const bool ring = solid % 2 == 1;
        const double ri = r * uniform(0.05, 0.95);
        CircleShape circle = PrepareCircleShape(CircleRecord{1, cx, cy, r, f, ka, 0, 0}.Solid());
        RingShape band =
            PrepareRingShape(RingRecord{solid % 4 == 1 ? 1 : 2, cx, cy, r, f, ka, uniform(0, 7), 0, ri}.Solid());
        for (int32_t k = 0; k < 200; ++k) {
            const double curve = ring && k % 2 == 1 ? ri : r;
            const double curveFlat = ring && k % 2 == 1 ? band.fi : f;
            const double rho = k % 4 == 0 ? uniform(0.99, 1.01) : k % 4 == 1 ? uniform(0.95, 1.05) : uniform(0, 3);
            const Point2 p = FramePoint(cx, cy, curve, curveFlat, ka, rho, uniform(0, 7));
            ++total;
            if (ring) {
                ASSERT_TRUE(band.hatchable);
                const bool fast = MidpointInside(band, p.x, p.y);
                ASSERT_EQ(fast, PolygonInside(band, p.x, p.y)) << solid << " " << k;
                answered += WholeCurveSide(cx, cy, r, f, band.untilt, p.x, p.y) != CurveSide::Unsure;
            } else {
                ASSERT_TRUE(circle.hatchable);
                const bool fast = MidpointInside(circle, p.x, p.y);
                ASSERT_EQ(fast, PolygonInside(circle, p.x, p.y)) << solid << " " << k;
                answered += WholeCurveSide(cx, cy, r, f, circle.untilt, p.x, p.y) != CurveSide::Unsure;
            }
        }
    }
    EXPECT_GT(answered, total / 3);
}

}  // namespace
}  // namespace hatsol::hatch

// The geometry of the circular and ring solids: the values describe the very boundary on which the engine's pieces
// end.
#include "hatch/solid_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <variant>
#include <vector>

#include "hatch/hatch.h"
#include "hatch/solid_boundary.h"
#include "piece_checks.h"
#include "util/overloaded.h"

namespace hatsol::hatch {
namespace {

using testing::Pattern;
using testing::Piece;
using testing::PieceRecorder;
using testing::Targets;

constexpr double kPi = std::numbers::pi;

// Three codes name a form of their own (0 a sector, 5 a segment, -1 a corner region); every other
// code tried here, odd or negative, falls to the whole curve.
TEST(CircularFormOf, NamesTheFormCodes) {
    struct Case {
        int32_t fl;
        CircularForm form;
    };
    constexpr Case kCases[] = {{0, CircularForm::Sector},        {5, CircularForm::Segment},
                               {-1, CircularForm::CornerRegion}, {1, CircularForm::WholeCurve},
                               {3, CircularForm::WholeCurve},    {-5, CircularForm::WholeCurve}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.fl);
        EXPECT_EQ(CircularFormOf(c.fl), c.form);
    }
}

// A sweep counts as a full turn at zero, at plus or minus two pi, and within a tolerance that
// takes 1e-11 but not 1e-9.
TEST(RingGeometry, AFullRingIsSweptByExactlyAFullTurn) {
    struct Case {
        const char* name;
        double da;
        bool full;
    };
    const Case cases[] = {
        {"Zero", 0, true},
        {"FullTurn", 2 * kPi, true},
        {"ClockwiseFullTurn", -2 * kPi, true},
        {"NearlyZero", 1e-11, true},
        {"NotQuiteZero", 1e-9, false},
        {"HalfTurn", kPi, false},
        {"ClockwiseQuarter", -kPi / 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsFullRing(c.da), c.full);
        // The record reads form, cx, cy, cr, he, ka, sa, da, ri: outer radius 2, inner radius 1,
        // start 0.5, with the case's sweep.
        const RingGeometry g = RingGeometryOf({RingForm::SameFlatness, 0, 0, 2, 1, 0, 0.5, c.da, 1});
        EXPECT_EQ(g.full, c.full);
        // A full sweep of either sign, zero included, is stored as the positive kFullTurn; any
        // other sweep keeps its value and its sign.
        EXPECT_EQ(g.da, c.full ? kFullTurn : c.da);
    }
}

TEST(RingGeometry, InnerCurveKeepsTheFlatnessOrTheBandWidth) {
    struct Case {
        double cr, he, ri;
    };
    const Case cases[] = {{2, 0.75, 1}, {3, 0.7, 1.5}, {5, 1.6, 4}, {1, 1, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cr << " " << c.he << " " << c.ri);
        EXPECT_EQ(RingInnerFlatness(RingForm::SameFlatness, c.cr, c.he, c.ri), c.he);
        // "sg": the band is as wide along the second axis as along the first.
        const double fi = RingInnerFlatness(RingForm::EvenBand, c.cr, c.he, c.ri);
        // For "sg" the band width is the same along both axes, so fi = (cr * he - cr + ri) / ri;
        // for cr 2, he 0.75, ri 1 the outer second semi-axis is 1.5, the band is 1 wide, and fi
        // comes out 0.5.
        EXPECT_NEAR(c.cr * c.he - c.ri * fi, c.cr - c.ri, 1e-12);
    }
}

// The point at parameter t of the ellipse (centre, semi-axes r and r * flat, tilt), with the C library.
Point2 PointAt(double cx, double cy, double r, double flat, double tilt, double t) {
    const double u = r * std::cos(t);
    const double v = r * flat * std::sin(t);
    // The frame point (u, v) is turned by tilt about the centre, the same rotation every check
    // below undoes or reuses.
    return {cx + std::cos(tilt) * u - std::sin(tilt) * v, cy + std::sin(tilt) * u + std::cos(tilt) * v};
}

// An absolute tolerance per coordinate, fitting the coordinates of a few units to a few tens used
// here.
void ExpectNear(Point2 actual, Point2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
}

TEST(CircularGeometry, EndsLieOnTheArcAndTheApexOnBothTangents) {
    const CircularSolid solids[] = {
        {CircularForm::CornerRegion, 1, 2, 3, 0.5, 0.4, -2.0, 1.5},
        {CircularForm::CornerRegion, -4, 0, 2, 1.0, 0.0, 7.5, -2.2},
        {CircularForm::Sector, 0, 0, 1, 1.7, -1.0, 13.0, 3.0},
    };
    for (const CircularSolid& c : solids) {
        SCOPED_TRACE(::testing::Message() << c.sa << " " << c.da);
        const CircularGeometry g = CircularGeometryOf(c);
        // The start brought into one turn, on the same direction.
        EXPECT_GE(g.s, 0.0);
        EXPECT_LT(g.s, 2 * kPi);
        // std::remainder brings the difference into [-pi, pi], so a start that differs from sa by
        // whole turns gives nearly zero either side; for sa 13.0 the start is 13 - 4 pi, about
        // 0.434.
        EXPECT_NEAR(std::remainder(g.s - c.sa, 2 * kPi), 0.0, 1e-12);
        // The ends are checked against the unreduced sa and sa + da, which name the same points as
        // the reduced start since the curve repeats every turn.
        ExpectNear(g.a, PointAt(c.cx, c.cy, c.cr, c.he, c.ka, c.sa));
        ExpectNear(g.b, PointAt(c.cx, c.cy, c.cr, c.he, c.ka, c.sa + c.da));
        // Only a corner region has an apex; its two straight sides are the tangents at the arc's
        // ends.
        if (c.form != CircularForm::CornerRegion) continue;
        // The tangent at parameter t runs along the derivative of PointAt.
        for (const double t : {c.sa, c.sa + c.da}) {
            const Point2 end = PointAt(c.cx, c.cy, c.cr, c.he, c.ka, t);
            // The derivative of PointAt with respect to t, in the ellipse's frame, then turned by
            // the tilt like the point itself.
            const double du = -c.cr * std::sin(t);
            const double dv = c.cr * c.he * std::cos(t);
            const double tx = std::cos(c.ka) * du - std::sin(c.ka) * dv;
            const double ty = std::sin(c.ka) * du + std::cos(c.ka) * dv;
            // The cross product of apex minus end with the tangent, divided by the tangent's
            // length, is the apex's distance from the tangent line; the tolerance is looser than
            // ExpectNear's, the apex being where two tangents meet.
            const double cross = (g.apex.x - end.x) * ty - (g.apex.y - end.y) * tx;
            EXPECT_NEAR(cross / std::hypot(tx, ty), 0.0, 1e-9);
        }
    }
}

TEST(RingGeometry, SideEndsLieOnBothCurves) {
    const RingSolid rings[] = {
        {RingForm::EvenBand, 1, 2, 3, 0.7, -0.4, 5.5, -2.5, 1.5},
        {RingForm::SameFlatness, 0, 0, 4, 0.5, 0.3, -1.0, 2.0, 2.5},
    };
    for (const RingSolid& r : rings) {
        SCOPED_TRACE(::testing::Message() << r.sa << " " << r.da);
        const RingGeometry g = RingGeometryOf(r);
        ASSERT_FALSE(g.full);
        // The inner ends are built with the geometry's own fi, so this checks the ends against
        // whatever inner flatness the form gave, for a clockwise "sg" ring and a counter-clockwise
        // "so" one.
        ExpectNear(g.outerStart, PointAt(r.cx, r.cy, r.cr, r.he, r.ka, r.sa));
        ExpectNear(g.innerStart, PointAt(r.cx, r.cy, r.ri, g.fi, r.ka, r.sa));
        ExpectNear(g.outerEnd, PointAt(r.cx, r.cy, r.cr, r.he, r.ka, r.sa + r.da));
        ExpectNear(g.innerEnd, PointAt(r.cx, r.cy, r.ri, g.fi, r.ka, r.sa + r.da));
    }
}

// Independent checks of where a point lies, written with the C library.
constexpr double kOnBoundary = 1e-9;

// The pieces of one solid alone, at a spacing that gives it several lines.
std::vector<Piece> PiecesOfTheOnly(const SolidShape& shape) {
    PieceRecorder recorder;
    // EXPECT rather than ASSERT, so the pieces recorded so far are still returned when the sweep
    // does not finish.
    EXPECT_EQ(Hatch(Targets().Add(shape).Build(), Pattern(1.3, 0.4), {}, recorder), SweepOutcome::Done);
    return recorder.pieces;
}

// Pieces must match exactly, field by field and in the same order, not just as a set.
bool SamePieces(const std::vector<Piece>& a, const std::vector<Piece>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].colour != b[i].colour || a[i].x1 != b[i].x1 || a[i].y1 != b[i].y1 || a[i].x2 != b[i].x2 ||
            a[i].y2 != b[i].y2 || a[i].entry != b[i].entry) {
            return false;
        }
    }
    return true;
}

// A sweep beyond a full turn, of either sign and however large, must give the same pieces and the
// same boundary as a single full turn with its sign.
TEST(SweptAngle, MoreThanAFullTurnHatchesAndOutlinesAsAFullTurn) {
    struct Case {
        const char* name;
        double da;
        double turn;  // the full turn it must act as
    };
    const Case cases[] = {
        {"Seven", 7.0, kFullTurn},
        {"TwoTurns", 4 * kPi, kFullTurn},
        {"ClockwiseSeven", -7.0, -kFullTurn},
        {"ClockwiseTwoTurns", -4 * kPi, -kFullTurn},
        {"Huge", 1e300, kFullTurn},
    };
    const auto sector = [](double da) -> SolidShape {
        return CircularSolid{CircularForm::Sector, 10, 10, 8, 1, 0, 1, da};
    };
    const auto ring = [](RingForm form, double da) -> SolidShape {
        return RingSolid{form, 10, 10, 8, 0.7, 0.3, 1, da, 3};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::pair<SolidShape, SolidShape>> solids = {
            {sector(c.da), sector(c.turn)},
            {ring(RingForm::SameFlatness, c.da), ring(RingForm::SameFlatness, c.turn)},
            {ring(RingForm::EvenBand, c.da), ring(RingForm::EvenBand, c.turn)},
        };
        for (const auto& [over, full] : solids) {
            const std::vector<Piece> fullPieces = PiecesOfTheOnly(full);
            // Without this, two empty results would pass the comparison below.
            EXPECT_FALSE(fullPieces.empty());
            EXPECT_TRUE(SamePieces(PiecesOfTheOnly(over), fullPieces));
            EXPECT_EQ(SolidBoundary(over), SolidBoundary(full));
        }
    }
}

double SegmentDistance(Point2 p, Point2 a, Point2 b) {
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    const double len2 = ex * ex + ey * ey;
    // The projection of p onto the line is clamped to the segment; a segment of zero length
    // measures the distance to a. For p (1, 1), a (0, 0), b (2, 0), t is 0.5 and the distance 1.
    const double t = len2 > 0 ? std::fmax(0.0, std::fmin(1.0, ((p.x - a.x) * ex + (p.y - a.y) * ey) / len2)) : 0.0;
    return std::hypot(p.x - (a.x + t * ex), p.y - (a.y + t * ey));
}

// True when p lies on the ellipse (centre, semi-axes r and r * flat, tilt) within the arc from parameter s through
// sweep (the whole curve when whole).
bool OnArc(Point2 p, double cx, double cy, double r, double flat, double tilt, double s, double sweep, bool whole) {
    const double dx = p.x - cx;
    const double dy = p.y - cy;
    // Undoing the tilt and dividing by the semi-axes maps the ellipse onto the unit circle, so a
    // point on it has hypot(u, v) of 1.
    const double u = (std::cos(tilt) * dx + std::sin(tilt) * dy) / r;
    const double v = (-std::sin(tilt) * dx + std::cos(tilt) * dy) / (r * flat);
    if (std::fabs(std::hypot(u, v) - 1.0) > kOnBoundary) return false;
    if (whole) return true;
    // How far the point's parameter lies past the start, turning the way the arc turns.
    const double past = std::fmod(std::fmod((std::atan2(v, u) - s) * (sweep < 0 ? -1 : 1), 2 * kPi) + 2 * kPi, 2 * kPi);
    // The second test takes points a hair before the start, whose offset wraps round to just under
    // a full turn.
    return past <= std::fabs(sweep) + kOnBoundary || past >= 2 * kPi - kOnBoundary;
}

// The point is on the sides when it lies within kOnBoundary of any one segment.
bool OnSides(Point2 p, const std::vector<std::pair<Point2, Point2>>& sides) {
    for (const auto& [a, b] : sides) {
        if (SegmentDistance(p, a, b) <= kOnBoundary) return true;
    }
    return false;
}

// True when p lies on the boundary of the shape as solid_shape.h describes it in terms of the geometry.
bool OnBoundary(Point2 p, const SolidShape& shape) {
    // The modulo joins the last corner back to the first, closing the polygon.
    const auto polygon = [&](const auto& corners) {
        std::vector<std::pair<Point2, Point2>> edges;
        for (std::size_t i = 0; i < corners.size(); ++i)
            edges.push_back({corners[i], corners[(i + 1) % corners.size()]});
        return OnSides(p, edges);
    };
    return std::visit(util::Overloaded{
                          [&](const TriangleSolid& s) { return polygon(s.corners); },
                          [&](const QuadrilateralSolid& s) { return polygon(s.corners); },
                          [&](const CircularSolid& s) {
                              const CircularGeometry g = CircularGeometryOf(s);
                              const bool whole = g.form == CircularForm::WholeCurve;
                              // The curved part is tried first; the straight sides then depend on
                              // the form, and a whole curve has none.
                              if (OnArc(p, g.cx, g.cy, g.cr, g.he, g.ka, g.s, g.da, whole)) return true;
                              const Point2 centre{g.cx, g.cy};
                              switch (g.form) {
                                  case CircularForm::Sector:
                                      return OnSides(p, {{centre, g.a}, {centre, g.b}});
                                  case CircularForm::Segment:
                                      return OnSides(p, {{g.a, g.b}});
                                  case CircularForm::CornerRegion:
                                      return OnSides(p, {{g.apex, g.a}, {g.apex, g.b}});
                                  case CircularForm::WholeCurve:
                                      break;
                              }
                              return false;
                          },
                          [&](const RingSolid& s) {
                              const RingGeometry g = RingGeometryOf(s);
                              // Both curves share the start and sweep; the two radial sides count
                              // only when the ring is not full.
                              return OnArc(p, g.cx, g.cy, g.cr, g.he, g.ka, g.s, g.da, g.full) ||
                                     OnArc(p, g.cx, g.cy, g.ri, g.fi, g.ka, g.s, g.da, g.full) ||
                                     (!g.full && OnSides(p, {{g.outerStart, g.innerStart}, {g.outerEnd, g.innerEnd}}));
                          },
                      },
                      shape);
}

// Solids of every form, tilted and elliptic, each on its own part of the sheet, at every other selection position: a
// piece that named the wrong solid would end off that solid's boundary.
HatchTargets SolidsOfEveryForm() {
    Targets targets;
    const auto circular = [&](double cx, double cy, double he, double ka, double sa, double da, int32_t fl) {
        targets.Add(CircularSolid{CircularFormOf(fl), cx, cy, 3, he, ka, sa, da}, 2);
    };
    const auto ring = [&](bool evenBand, double cx, double cy, double he, double ka, double sa, double da) {
        targets.Add(RingSolid{evenBand ? RingForm::EvenBand : RingForm::SameFlatness, cx, cy, 3, he, ka, sa, da, 1.5},
                    3);
    };
    circular(0, 0, 0.6, 0.4, -2.0, 2.2, 0);    // sector, start angle below zero
    circular(10, 0, 1.0, 0.0, 1.0, 4.0, 5);    // segment
    circular(20, 0, 0.7, -0.3, 0.5, 1.8, -1);  // corner region
    circular(30, 0, 0.5, 1.1, 0.0, 0.0, 1);    // whole ellipse
    circular(0, 10, 1.2, 0.2, 7.0, -2.5, 0);   // clockwise sector, start angle beyond a turn
    ring(false, 10, 10, 0.8, 0.3, 0.0, 0.0);   // full ring
    ring(true, 20, 10, 0.7, -0.4, 5.5, -2.5);  // ring sector with an even band
    ring(false, 30, 10, 1.0, 0.0, 1.0, 2.0);   // circular ring sector
    targets.Triangle(-5, 20, 3, 18, 0, 25, 4);
    targets.Quad(8, 18, 14, 22, 8, 24, 14, 18, 5);
    // Odd entries 1, 3, 5, ... let the test recover a target's index as entry / 2 and reject any
    // even entry as one that names no target.
    for (std::size_t i = 0; i < targets.list.size(); ++i) targets.list[i].entry = static_cast<int32_t>(2 * i + 1);
    return targets.Build();
}

TEST(SolidGeometry, EveryPieceEndsOnTheBoundaryOfTheSolidItNames) {
    const HatchTargets targets = SolidsOfEveryForm();
    // Several line angles, including a negative one, so each solid is cut at different parts of
    // its boundary.
    for (const double angle : {0.0, 0.3, kPi / 2, 2.5, -1.0}) {
        SCOPED_TRACE(angle);
        PieceRecorder recorder;
        ASSERT_EQ(Hatch(targets, Pattern(0.37, angle), {}, recorder), SweepOutcome::Done);
        std::vector<int32_t> piecesOf(targets.Size(), 0);
        for (const Piece& p : recorder.pieces) {
            SCOPED_TRACE(::testing::Message()
                         << "entry " << p.entry << ": " << p.x1 << " " << p.y1 << " " << p.x2 << " " << p.y2);
            ASSERT_EQ(p.entry % 2, 1);
            // Inverts the numbering of SolidsOfEveryForm: entry 2k + 1 names target k.
            const std::size_t k = static_cast<std::size_t>(p.entry / 2);
            ASSERT_LT(k, targets.Size());
            EXPECT_TRUE(OnBoundary({p.x1, p.y1}, targets.All()[k].shape));
            EXPECT_TRUE(OnBoundary({p.x2, p.y2}, targets.All()[k].shape));
            ++piecesOf[k];
        }
        // Every target, of every form, must have been reached by at least one piece at this angle.
        for (std::size_t k = 0; k < targets.Size(); ++k) EXPECT_GT(piecesOf[k], 0) << "target " << k;
    }
}

}  // namespace
}  // namespace hatsol::hatch

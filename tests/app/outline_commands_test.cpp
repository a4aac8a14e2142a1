// The outlines a run writes, read back with our own reader: every point of every record lies on its solid's
// boundary, the records close, and arcs sweep the solid's own angle.
#include "app/run/outline_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "app/run/converted_solids.h"
#include "exchange_fixture.h"
#include "hatch/plane_geometry.h"
#include "hatch/solid_shape.h"

namespace hatsol::app {
namespace {

using hatch::Point2;
using testing::LoadExchangeText;
using testing::TempFolder;

// An ellipse given by its centre (cx, cy), its radius r along the first axis, the ratio he of its
// second axis to the first, and the first axis's turn ka in radians, as DistanceToCurve reads
// them.
struct Curve {
    double cx, cy, r, he, ka;
};

// The curves and straight sides of a solid's boundary, from the geometry the clipping uses.
struct Boundary {
    std::vector<Curve> curves;
    std::vector<std::pair<Point2, Point2>> sides;
    // Degrees of every arc on the solid's boundary. It stays 360 for whole curves, and for
    // polygons, which have no arcs to compare.
    double sweepDeg = 360.0;  // how far each of its arcs turns
    // The boundary's scale for the tolerances of OnBoundary and the closure check: 1 for polygons,
    // and the outer radius cr for curved solids.
    double size = 1.0;
};

// Polygon sides run corner to corner, and the modulo joins the last corner back to the first. A
// circular solid gives its curve and, by its form, the two radii of a sector, the chord of a
// segment or the two sides from the apex of a corner region. A ring gives its outer and inner
// curves on the same ka and, unless full, the two sides joining them.
Boundary BoundaryOf(const hatch::SolidShape& shape) {
    Boundary b;
    if (const auto* t = std::get_if<hatch::TriangleSolid>(&shape)) {
        for (int i = 0; i < 3; ++i) b.sides.push_back({t->corners[i], t->corners[(i + 1) % 3]});
    } else if (const auto* q = std::get_if<hatch::QuadrilateralSolid>(&shape)) {
        for (int i = 0; i < 4; ++i) b.sides.push_back({q->corners[i], q->corners[(i + 1) % 4]});
    } else if (const auto* c = std::get_if<hatch::CircularSolid>(&shape)) {
        const hatch::CircularGeometry g = hatch::CircularGeometryOf(*c);
        b.curves.push_back({g.cx, g.cy, g.cr, g.he, g.ka});
        b.size = g.cr;
        const Point2 centre{g.cx, g.cy};
        // da is in radians, and its sign is dropped: a da of -2.5 gives a sweep of about 143.24
        // degrees.
        if (g.form != hatch::CircularForm::WholeCurve) b.sweepDeg = std::fabs(g.da) * 180.0 / std::numbers::pi;
        if (g.form == hatch::CircularForm::Sector) b.sides = {{centre, g.a}, {centre, g.b}};
        if (g.form == hatch::CircularForm::Segment) b.sides = {{g.a, g.b}};
        if (g.form == hatch::CircularForm::CornerRegion) b.sides = {{g.apex, g.a}, {g.apex, g.b}};
    } else {
        const hatch::RingGeometry g = hatch::RingGeometryOf(std::get<hatch::RingSolid>(shape));
        b.curves = {{g.cx, g.cy, g.cr, g.he, g.ka}, {g.cx, g.cy, g.ri, g.fi, g.ka}};
        b.size = g.cr;
        if (!g.full) {
            b.sweepDeg = std::fabs(g.da) * 180.0 / std::numbers::pi;
            b.sides = {{g.outerStart, g.innerStart}, {g.outerEnd, g.innerEnd}};
        }
    }
    return b;
}

// The projection parameter t is clamped to [0, 1], so a point beyond an end measures to that end.
// A segment of zero length measures to a.
double DistanceToSegment(Point2 p, Point2 a, Point2 b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The distance is how far the point's scaled radius differs from 1, times r. For a circle of
// radius 5, a point 5.1 from the centre gives |1.02 - 1| * 5 = 0.1. It is zero on the curve, but
// off an ellipse it only approximates the true distance.
double DistanceToCurve(Point2 p, const Curve& c) {
    // In the ellipse's own frame, how far the point is off the curve along its radius.
    const double u = (p.x - c.cx) * std::cos(c.ka) + (p.y - c.cy) * std::sin(c.ka);
    const double v = -(p.x - c.cx) * std::sin(c.ka) + (p.y - c.cy) * std::cos(c.ka);
    return std::fabs(std::hypot(u / c.r, v / (c.r * c.he)) - 1.0) * c.r;
}

bool OnBoundary(Point2 p, const Boundary& b) {
    // The tolerance follows the boundary's scale: 1e-9 for polygons, and 1e-8 for a solid of outer
    // radius 10.
    const double tolerance = 1e-9 * b.size;
    for (const Curve& c : b.curves) {
        if (DistanceToCurve(p, c) <= tolerance) return true;
    }
    for (const auto& [a, e] : b.sides) {
        if (DistanceToSegment(p, a, e) <= tolerance) return true;
    }
    return false;
}

// Each case is one exchange record; its written outline is read back into a fresh drawing. Corners
// 5e-11 apart leave a triangle with 2 records, and a whole circle or ellipse gives 1.
TEST(WriteOutlines, ReadBackLiesOnTheSolidAndCloses) {
    struct Case {
        const char* name;
        const char* record;
        int records;  // outline records the result holds
    };
    const Case cases[] = {
        {"Triangle", "sl 0 0 10 0 5 5", 3},
        {"TriangleWithCoincidingCorners", "sl 0 0 0.00000000005 0 5 5", 2},
        {"Quadrilateral", "sl 0 0 10 0 12 7 1 9", 4},
        {"BowTie", "sl 0 0 10 10 10 0 0 10", 4},
        {"Sector", "sc 0 0 5 1 0 0 2 0", 3},
        {"TiltedEllipseSegment", "sc 1 2 5 0.6 0.4 0.3 2.5 5", 2},
        {"CornerRegion", "sc 0 0 5 1 0 0.2 1.2 -1", 3},
        {"BackwardsTiltedSector", "sc 2 -1 5 0.7 0.3 1 -2 0", 3},
        {"StartPastOneTurn", "sc 0 0 5 0.5 -0.6 7.5 1.5 0", 3},
        {"WholeCircle", "sc 3 4 5 1 0 0 1 3", 1},
        {"WholeTiltedEllipse", "sc 3 4 5 0.5 0.7 0 1 3", 1},
        {"RingSector", "so 0 0 10 1 0 0.5 2 5", 4},
        {"EvenBandRingSector", "sg 0 0 10 0.8 0.1 0.5 1 6", 4},
        {"FullRing", "so 1 1 10 1 0 0 6.283185307179586 5", 2},
        {"FullTiltedEvenBandRing", "sg 0 0 10 0.8 0.3 0 0 6", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        jww::TJGdata JG;
        LoadExchangeText(JG, folder, std::string("hq\nlg0\nly0\nlc1\nlt1\n") + c.record + "\n");
        HatchSettings settings;
        settings.Outline = true;
        const hatch::HatchTargets targets = BuildHatchTargets(JG, settings);
        ASSERT_EQ(targets.Size(), 1u);
        WriteOutlines(JG, targets, settings);

        TempFolder back;
        jww::TJGdata result;
        LoadExchangeText(result, back, "hq\n" + JG.t_Mem);
        const Boundary boundary = BoundaryOf(targets.All()[0].shape);
        std::vector<Point2> ends;
        for (const jww::TJwwEntLine& l : result.EntLine) {
            // Nine samples per line, t = 0, 0.125, ..., 1. The step is exact in binary, so t
            // reaches 1 and the far end is checked too.
            for (double t = 0.0; t <= 1.0; t += 0.125) {
                EXPECT_TRUE(OnBoundary({l.x1 + t * (l.x2 - l.x1), l.y1 + t * (l.y2 - l.y1)}, boundary));
            }
            ends.push_back({l.x1, l.y1});
            ends.push_back({l.x2, l.y2});
        }
        for (const jww::TJwwEntArc& a : result.EntArc) {
            double sweep = hatch::NormalizeDeg(a.ea - a.sa);
            // A zero sweep after normalizing is a whole turn, compared as 360.
            if (sweep == 0.0) sweep = 360.0;
            EXPECT_NEAR(sweep, boundary.sweepDeg, 1e-9);
            const hatch::Turn tilt = hatch::TurnOf(a.ka * hatch::kRadiansPerDegree);
            for (int i = 0; i <= 16; ++i) {
                const double t = (a.sa + sweep * i / 16.0) * hatch::kRadiansPerDegree;
                const Point2 p = hatch::EllipsePoint(a.cx, a.cy, a.cr, a.he, tilt, t);
                EXPECT_TRUE(OnBoundary(p, boundary)) << p.x << " " << p.y;
                // Only arcs short of a whole turn add their two ends to the closure check; a whole
                // turn closes on itself.
                if ((i == 0 || i == 16) && sweep != 360.0) ends.push_back(p);
            }
        }
        for (const jww::TJwwEntCircle& e : result.EntCirc) {
            for (int i = 0; i < 16; ++i) {
                const double t = i * std::numbers::pi / 8.0;
                EXPECT_TRUE(OnBoundary({e.cx + e.cr * std::cos(t), e.cy + e.cr * std::sin(t)}, boundary));
            }
        }
        EXPECT_EQ(static_cast<int>(result.EntLine.size() + result.EntArc.size() + result.EntCirc.size()), c.records);
        // Closed: every end meets another record's end.
        for (std::size_t i = 0; i < ends.size(); ++i) {
            int meets = 0;
            for (std::size_t j = 0; j < ends.size(); ++j) {
                if (j != i && std::hypot(ends[i].x - ends[j].x, ends[i].y - ends[j].y) <= 1e-9 * boundary.size) ++meets;
            }
            EXPECT_GE(meets, 1) << ends[i].x << " " << ends[i].y;
        }
    }
}

// Every record comes after its attribute line, the colour first; with the outline off nothing is written.
TEST(WriteOutlines, ColourThenAttributeLineBeforeEveryRecord) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder, "hq\nlg0\nly0\nlc5\nlt1\nsl 0 0 0.00000000005 0 5 5\n");
    HatchSettings settings;
    settings.HatchCol = 3;
    settings.RecolorStd = true;
    const hatch::HatchTargets targets = BuildHatchTargets(JG, settings);
    WriteOutlines(JG, targets, settings);
    EXPECT_EQ(JG.t_Mem, "");
    // With Outline on, the expected text holds the colour line lc3 from HatchCol. Then a z1 line
    // comes before each of the two records of the triangle whose first two corners are 5e-11
    // apart.
    settings.Outline = true;
    WriteOutlines(JG, targets, settings);
    EXPECT_EQ(JG.t_Mem, "lc3\r\nz1\r\n5E-11 0 5 5\r\nz1\r\n5 5 0 0\r\n");
}

}  // namespace
}  // namespace hatsol::app

#include "hatch/clip_circular.h"

#include <cmath>
#include <initializer_list>

#include "hatch/arc_range.h"
#include "hatch/clearly_outside.h"
#include "hatch/clip_polygon.h"
#include "hatch/corner_side.h"
#include "hatch/plane_geometry.h"
#include "hatch/sector_side.h"
#include "hatch/whole_curve_side.h"

namespace hatsol::hatch {

namespace {

// The normalised start s as a direction seen from the centre, for the circle case.
double StartDirection(double s, double ka) { return NormalizeDeg((s + ka) * kDegreesPerRadian) * kRadiansPerDegree; }

// Appends kArcPolygonPoints points of the ellipse from parameter t0, stepping by repeated addition.
void AppendArcPoints(TestPolygon& polygon, double cx, double cy, double r, double flat, Turn tilt, double t0,
                     double step) {
    double t = t0;
    for (int32_t i = 0; i < kArcPolygonPoints; ++i) {
        const Point2 p = EllipsePoint(cx, cy, r, flat, tilt, t);
        polygon.ax.push_back(p.x);
        polygon.ay.push_back(p.y);
        t = t + step;
    }
}

void AppendPoint(TestPolygon& polygon, double x, double y) {
    polygon.ax.push_back(x);
    polygon.ay.push_back(y);
}

void ClosePolygon(TestPolygon& polygon) { AppendPoint(polygon, polygon.ax.front(), polygon.ay.front()); }

void AddCrossings(HatchWork& work, const Crossings& c, Turn toFrame) {
    if (c.count >= 1) AddCrossPoint(work, c.p1.x, c.p1.y, toFrame);
    if (c.count >= 2) AddCrossPoint(work, c.p2.x, c.p2.y, toFrame);
}

// The tilt of a circular solid: the turns by it and back.
struct Tilt {
    Turn by;
    Turn back;
};

// The end points of a shape's arc on its outer curve (semi-axis r, flatness he, tilt ka), which give the directions
// of the ends of every arc of the shape.
struct ArcEnds {
    Point2 a;
    Point2 b;
    double r = 0.0;
    double he = 1.0;
    double ka = 0.0;
};

// The range of an arc's crossings, the directions of its ends taken from the shape's end points instead of a sine
// and cosine: seen from the centre for a circle (the directions st through st + da), in the ellipse's frame otherwise
// (the parameters s through s + da). An end point is the curve's point at its parameter up to a few roundings, so
// its vector points within 4.4e-10 radians of the end's true direction under the guards below: a positive semi-axis
// and flatness; a tilt of at most 1e3 radians, so that the direction st (s + ka rounded, in degrees and back, snapped
// within 1e-10 degrees of a full turn) is off by 2e-12 at most; and a centre and a curve within 1e4 of the narrow
// semi-axis, which keeps the cancellation in a - c and the frame's division by the flatness below 4.4e-10 of the
// vector's length. A circle's flatness lies within 1e-10 of 1, which turns its points by 5e-11 at most. Beyond the
// guards the ends stay zero vectors, and every answer comes from the arc tangent.
ArcRange RangeOf(const ArcEnds& ends, bool circle, double cx, double cy, Turn untilt, double start, double da) {
    ArcRange range{start, da, {}, {}};
    const double narrow = ends.r * std::fmin(1.0, ends.he);
    const double wide = ends.r * std::fmax(1.0, ends.he);
    if (!(ends.r > 0.0 && ends.he > 0.0 && std::fabs(ends.ka) <= 1e3 &&
          std::fabs(cx) + std::fabs(cy) + wide <= 1e4 * narrow)) {
        return range;
    }
    if (circle) {
        range.from = {ends.a.x - cx, ends.a.y - cy};
        range.to = {ends.b.x - cx, ends.b.y - cy};
    } else {
        range.from = EllipseFrameVector(ends.a.x, ends.a.y, cx, cy, ends.he, untilt);
        range.to = EllipseFrameVector(ends.b.x, ends.b.y, cx, cy, ends.he, untilt);
    }
    return range;
}

// Crossings of the line with the arc of semi-axis r and flatness f that starts at parameter s (direction st in
// the circle case) and sweeps da.
void AddArcCrossings(HatchWork& work, const HatchLineFrame& line, bool circle, double cx, double cy, double r, double f,
                     Tilt tilt, double s, double st, double da, const ArcEnds& ends) {
    if (circle) {
        const Crossings c = CrossSegmentCircle(line.e2x, line.e2y, line.e1x, line.e1y, cx, cy, r, line.direction);
        if (c.count == 0) return;
        const ArcRange range = RangeOf(ends, true, cx, cy, tilt.back, st, da);
        for (int32_t i = 0; i < c.count; ++i) {
            const Point2 p = i == 0 ? c.p1 : c.p2;
            if (DirectionInRange(range, p.x - cx, p.y - cy)) AddCrossPoint(work, p.x, p.y, line.toFrame);
        }
        return;
    }
    const Crossings c = CrossLineEllipse(line.e2x, line.e2y, line.e1x, line.e1y, cx, cy, r, f, tilt.by, tilt.back);
    if (c.count == 0) return;
    const ArcRange range = RangeOf(ends, false, cx, cy, tilt.back, s, da);
    for (int32_t i = 0; i < c.count; ++i) {
        const Point2 p = i == 0 ? c.p1 : c.p2;
        const Point2 q = EllipseFrameVector(p.x, p.y, cx, cy, f, tilt.back);
        if (DirectionInRange(range, q.x, q.y)) AddCrossPoint(work, p.x, p.y, line.toFrame);
    }
}

// Crossing of the line with the straight side from u to v, when it lies on both.
void AddSideCrossing(HatchWork& work, const HatchLineFrame& line, Point2 u, Point2 v) {
    const SegmentCross cross = CrossSegments(line.e2x, line.e2y, line.e1x, line.e1y, u.x, u.y, v.x, v.y);
    if (cross.kind == SegmentCrossing::Within) AddCrossPoint(work, cross.point.x, cross.point.y, line.toFrame);
}

// How far beyond the true curves a line may pass and still be found touching: the tangency grid of
// CrossLineCircle allows about 1.3e-5 in the circle frame, stretched by the flatness on the way back, and the
// segment tests allow kSegmentQuantum. Generously rounded up, so that skipping a line never changes a result.
double TangencySlack(std::initializer_list<double> flatnesses) {
    double stretch = 1.0;
    for (double f : flatnesses) stretch = std::fmax(stretch, std::fabs(f));
    return 1e-3 * stretch;
}

// True when the infinite line through E2 and E1 passes further than reach from (cx, cy), so far that no crossing
// function can report a point: the line is skipped without evaluating a single sine. Rounding in the crossing
// functions grows with the size of the coordinates, which the last term covers.
bool LineFarFrom(double cx, double cy, double reach, double e2x, double e2y, double e1x, double e1y) {
    const double dx = e2x - e1x;
    const double dy = e2y - e1y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0)) return false;
    const double distance = std::fabs((cx - e1x) * dy - (cy - e1y) * dx) / length;
    const double scale =
        std::fabs(e2x) + std::fabs(e2y) + std::fabs(e1x) + std::fabs(e1y) + std::fabs(cx) + std::fabs(cy) + reach;
    return distance > reach + 1e-9 * scale;
}

// Half the width of the shadow on the unit normal (nx, ny) of the ellipse with semi-axes r and r * f, turned by
// tilt: a point at parameter t lies r * (cos t * along + f * sin t * across) from the centre along the normal.
double EllipseHalfWidth(double r, double f, Turn tilt, double nx, double ny) {
    const double along = r * (tilt.cos * nx + tilt.sin * ny);
    const double across = r * f * (tilt.cos * ny - tilt.sin * nx);
    return std::hypot(along, across);
}

// The shadow's half-width plus the tangency slack, when that is narrower than the reach. The crossings with an
// ellipse are taken in the frame where it is a circle, with the line's ends divided by the flatness: their rounding,
// some units in the last place of the line's length there, comes back stretched by up to the flatness or its
// inverse. Within 1e-6 ... 1e6 that stays far inside the relative margin of the sweep's index; a flatter or more
// slender ellipse has crossings that rounding may put anywhere in its reach, so it keeps the reach.
double NarrowerReach(double reach, double halfWidth, std::initializer_list<double> flatnesses) {
    for (double f : flatnesses) {
        if (!(std::fabs(f) >= 1e-6 && std::fabs(f) <= 1e6)) return reach;
    }
    const double across = halfWidth + TangencySlack(flatnesses);
    return std::isfinite(across) && across < reach ? across : reach;
}

// The outer curve of a full ring, closed on its own.
void BuildOuterCurve(RingShape& shape) {
    if (!shape.polygon.ax.empty()) return;
    shape.polygon.ax.reserve(kArcPolygonPoints + 1);
    shape.polygon.ay.reserve(kArcPolygonPoints + 1);
    AppendArcPoints(shape.polygon, shape.cx, shape.cy, shape.cr, shape.he, shape.tilt, shape.s, shape.da / 72.0);
    ClosePolygon(shape.polygon);
}

// The inner curve of a full ring, run backwards and closed on its own.
void BuildHole(RingShape& shape) {
    if (!shape.hole.ax.empty()) return;
    shape.hole.ax.reserve(kArcPolygonPoints + 1);
    shape.hole.ay.reserve(kArcPolygonPoints + 1);
    AppendArcPoints(shape.hole, shape.cx, shape.cy, shape.ri, shape.fi, shape.tilt, shape.s + shape.da,
                    -shape.da / 72.0);
    ClosePolygon(shape.hole);
}

}  // namespace

CircleShape PrepareCircleShape(const CircularSolid& solid) {
    CircleShape shape{CircularGeometryOf(solid)};
    if (!AllFinite({solid.cx, solid.cy, solid.cr, solid.he, solid.ka, solid.sa, solid.da}) || solid.he == 0.0) {
        return shape;
    }
    shape.st = StartDirection(shape.s, shape.ka);
    // sa * 180 / pi can overflow for an absurd but finite start angle.
    if (!std::isfinite(shape.s) || !std::isfinite(shape.st)) return shape;
    shape.circle = NearlyEqual(shape.he, 1.0);
    shape.untilt = TurnBack(shape.tilt);
    shape.reach = std::fmax(std::fabs(shape.cr), std::fabs(shape.cr * shape.he));
    if (shape.form == CircularForm::CornerRegion) {
        const double dx = shape.apex.x - shape.cx;
        const double dy = shape.apex.y - shape.cy;
        shape.reach = std::fmax(shape.reach, std::sqrt(dx * dx + dy * dy));
    }
    shape.reach = shape.reach + TangencySlack({shape.he});
    shape.hatchable = std::isfinite(shape.reach);
    return shape;
}

RingShape PrepareRingShape(const RingSolid& solid) {
    RingShape shape{RingGeometryOf(solid)};
    if (!AllFinite({solid.cx, solid.cy, solid.cr, solid.he, solid.ka, solid.sa, solid.da, solid.ri}) ||
        solid.he == 0.0 || solid.ri == 0.0) {
        return shape;
    }
    if (!std::isfinite(shape.fi) || shape.fi == 0.0) return shape;
    shape.st = StartDirection(shape.s, shape.ka);
    if (!std::isfinite(shape.s) || !std::isfinite(shape.st)) return shape;
    shape.circle = NearlyEqual(shape.he, 1.0);
    shape.untilt = TurnBack(shape.tilt);
    shape.reach = std::fmax(std::fmax(std::fabs(shape.cr), std::fabs(shape.cr * shape.he)),
                            std::fmax(std::fabs(shape.ri), std::fabs(shape.ri * shape.fi)));
    shape.reach = shape.reach + TangencySlack({shape.he, shape.fi});
    shape.hatchable = std::isfinite(shape.reach);
    return shape;
}

double AcrossReach(const CircleShape& shape, double nx, double ny) {
    // The true circle of a flatness near 1 has the radius cr, not the ellipse's shadow; a corner region reaches
    // out to the apex of its tangents.
    if (!shape.hatchable || shape.circle || shape.form == CircularForm::CornerRegion) return shape.reach;
    return NarrowerReach(shape.reach, EllipseHalfWidth(shape.cr, shape.he, shape.tilt, nx, ny), {shape.he});
}

double AcrossReach(const RingShape& shape, double nx, double ny) {
    if (!shape.hatchable || shape.circle) return shape.reach;
    // The radial sides of a sector run between the two curves, inside the wider shadow.
    const double outer = EllipseHalfWidth(shape.cr, shape.he, shape.tilt, nx, ny);
    const double inner = EllipseHalfWidth(shape.ri, shape.fi, shape.tilt, nx, ny);
    return NarrowerReach(shape.reach, std::fmax(outer, inner), {shape.he, shape.fi});
}

void HatchCircleSolid(HatchWork& work, const PieceOutput& out, CircleShape& shape, const HatchLineFrame& line) {
    work.qn = 0;
    if (!shape.hatchable || LineFarFrom(shape.cx, shape.cy, shape.reach, line.e2x, line.e2y, line.e1x, line.e1y)) {
        return;
    }
    const Tilt tilt{shape.tilt, shape.untilt};
    const ArcEnds ends{shape.a, shape.b, shape.cr, shape.he, shape.ka};
    const auto arc = [&] {
        AddArcCrossings(work, line, shape.circle, shape.cx, shape.cy, shape.cr, shape.he, tilt, shape.s, shape.st,
                        shape.da, ends);
    };
    const auto side = [&](Point2 u, Point2 v) { AddSideCrossing(work, line, u, v); };
    const Point2 centre{shape.cx, shape.cy};
    switch (shape.form) {
        case CircularForm::Segment:
            arc();
            side(shape.a, shape.b);
            break;
        case CircularForm::Sector:
            arc();
            side(centre, shape.a);
            side(centre, shape.b);
            break;
        case CircularForm::CornerRegion:
            arc();
            side(shape.apex, shape.a);
            side(shape.apex, shape.b);
            break;
        case CircularForm::WholeCurve:
            if (shape.circle) {
                AddCrossings(work,
                             CrossSegmentCircle(line.e2x, line.e2y, line.e1x, line.e1y, shape.cx, shape.cy, shape.cr,
                                                line.direction),
                             line.toFrame);
            } else {
                AddCrossings(work,
                             CrossLineEllipse(line.e2x, line.e2y, line.e1x, line.e1y, shape.cx, shape.cy, shape.cr,
                                              shape.he, tilt.by, tilt.back),
                             line.toFrame);
            }
            break;
    }
    if (work.qn < 2) return;
    SortCrossPoints(work, line.fromFrame);
    EmitPiecesWhere(work, out, [&](double mx, double my) { return MidpointInside(shape, mx, my); });
}

void HatchRingSolid(HatchWork& work, const PieceOutput& out, RingShape& shape, const HatchLineFrame& line) {
    work.qn = 0;
    if (!shape.hatchable || LineFarFrom(shape.cx, shape.cy, shape.reach, line.e2x, line.e2y, line.e1x, line.e1y)) {
        return;
    }
    const Tilt tilt{shape.tilt, shape.untilt};
    const ArcEnds ends{shape.outerStart, shape.outerEnd, shape.cr, shape.he, shape.ka};
    AddArcCrossings(work, line, shape.circle, shape.cx, shape.cy, shape.cr, shape.he, tilt, shape.s, shape.st, shape.da,
                    ends);
    AddArcCrossings(work, line, shape.circle, shape.cx, shape.cy, shape.ri, shape.fi, tilt, shape.s, shape.st, shape.da,
                    ends);
    if (!shape.full) {
        // Both radial sides run from the outer curve to the inner one.
        AddSideCrossing(work, line, shape.outerStart, shape.innerStart);
        AddSideCrossing(work, line, shape.outerEnd, shape.innerEnd);
    }
    if (work.qn < 2) return;
    SortCrossPoints(work, line.fromFrame);
    EmitPiecesWhere(work, out, [&](double mx, double my) { return MidpointInside(shape, mx, my); });
}

void BuildTestPolygon(CircleShape& shape) {
    if (!shape.polygon.ax.empty()) return;
    TestPolygon& polygon = shape.polygon;
    // The arc's points, the corner or the centre, and the first point again.
    polygon.ax.reserve(kArcPolygonPoints + 2);
    polygon.ay.reserve(kArcPolygonPoints + 2);
    switch (shape.form) {
        case CircularForm::Segment:
            AppendArcPoints(polygon, shape.cx, shape.cy, shape.cr, shape.he, shape.tilt, shape.s, shape.da / 72.0);
            ClosePolygon(polygon);
            break;
        case CircularForm::Sector:
            AppendArcPoints(polygon, shape.cx, shape.cy, shape.cr, shape.he, shape.tilt, shape.s, shape.da / 72.0);
            AppendPoint(polygon, shape.cx, shape.cy);
            ClosePolygon(polygon);
            break;
        case CircularForm::CornerRegion:
            AppendArcPoints(polygon, shape.cx, shape.cy, shape.cr, shape.he, shape.tilt, shape.s, shape.da / 72.0);
            AppendPoint(polygon, shape.apex.x, shape.apex.y);
            ClosePolygon(polygon);
            break;
        case CircularForm::WholeCurve:
            // The last point falls on the first; no further copy.
            AppendArcPoints(polygon, shape.cx, shape.cy, shape.cr, shape.he, shape.tilt, 0.0, kWholeCurveStep);
            break;
    }
}

// A ring sector: once along the outer arc, back along the inner arc, closed.
// A full ring: the outer curve and the inner curve each closed on its own. Chained into one polygon over a radial
// bridge, every piece whose midpoint fell on the bridge would be judged on the boundary and lost, although the
// band runs on across it: with vertical lines and a start angle of 0 that is every piece right of the hole. Each is
// built on its own, as a midpoint first needs it: most midpoints near one curve are far from the other.
void BuildTestPolygon(RingShape& shape) {
    if (shape.full) {
        BuildOuterCurve(shape);
        BuildHole(shape);
        return;
    }
    if (!shape.polygon.ax.empty()) return;
    shape.polygon.ax.reserve(2 * kArcPolygonPoints + 1);
    shape.polygon.ay.reserve(2 * kArcPolygonPoints + 1);
    AppendArcPoints(shape.polygon, shape.cx, shape.cy, shape.cr, shape.he, shape.tilt, shape.s, shape.da / 72.0);
    AppendArcPoints(shape.polygon, shape.cx, shape.cy, shape.ri, shape.fi, shape.tilt, shape.s + shape.da,
                    -shape.da / 72.0);
    ClosePolygon(shape.polygon);
}

bool MidpointInside(CircleShape& shape, double mx, double my) {
    const CurveSide side = shape.form == CircularForm::WholeCurve
                               ? WholeCurveSide(shape.cx, shape.cy, shape.cr, shape.he, shape.untilt, mx, my)
                           : shape.form == CircularForm::CornerRegion ? CornerRegionSide(shape, shape.untilt, mx, my)
                                                                      : CircularSectorSide(shape, shape.untilt, mx, my);
    if (side != CurveSide::Unsure) return side == CurveSide::Inside;
    BuildTestPolygon(shape);
    const TestPolygon& o = shape.polygon;
    return PointInPolygon(static_cast<int32_t>(o.ax.size()), o.ax, o.ay, mx, my) == PolygonSide::Inside;
}

bool MidpointInside(RingShape& shape, double mx, double my) {
    const auto inside = [](const TestPolygon& o, double x, double y) {
        return PointInPolygon(static_cast<int32_t>(o.ax.size()), o.ax, o.ay, x, y) == PolygonSide::Inside;
    };
    if (!shape.full) {
        const CurveSide side = RingSectorSide(shape, shape.untilt, mx, my);
        if (side != CurveSide::Unsure) return side == CurveSide::Inside;
        BuildTestPolygon(shape);
        return inside(shape.polygon, mx, my);
    }
    const CurveSide outerSide = WholeCurveSide(shape.cx, shape.cy, shape.cr, shape.he, shape.untilt, mx, my);
    if (outerSide == CurveSide::Outside) return false;
    if (outerSide == CurveSide::Unsure) {
        BuildOuterCurve(shape);
        if (!inside(shape.polygon, mx, my)) return false;
    }
    const CurveSide holeSide = WholeCurveSide(shape.cx, shape.cy, shape.ri, shape.fi, shape.untilt, mx, my);
    if (holeSide != CurveSide::Unsure) return holeSide == CurveSide::Outside;
    BuildHole(shape);
    const TestPolygon& hole = shape.hole;
    const auto holeSize = static_cast<int32_t>(hole.ax.size());
    // Most pieces of a ring whose hole is small lie far from the hole: answered without the summed angles.
    return ClearlyOutside(holeSize, hole.ax, hole.ay, mx, my) ||
           PointInPolygon(holeSize, hole.ax, hole.ay, mx, my) == PolygonSide::Outside;
}

}  // namespace hatsol::hatch

#include "tests/reference_engine/clip_circular.h"

#include <cmath>
#include <initializer_list>

#include "tests/reference_engine/clip_polygon.h"
#include "tests/reference_engine/plane_geometry.h"

namespace reference_engine {

namespace {

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// The start parameter brought into 0..2*pi.
double NormalizedStart(double sa) { return NormalizeDeg(sa * kDegreesPerRadian) * kRadiansPerDegree; }

// The normalised start s as a direction seen from the centre, for the circle case.
double StartDirection(double s, double ka) { return NormalizeDeg((s + ka) * kDegreesPerRadian) * kRadiansPerDegree; }

// Appends 73 points of the ellipse from parameter t0, stepping by repeated addition.
void AppendArcPoints(Outline& outline, double cx, double cy, double r, double flat, double tilt, double t0,
                     double step) {
    double t = t0;
    for (int32_t i = 0; i < kArcOutlinePoints; ++i) {
        const Point2 p = EllipsePoint(cx, cy, r, flat, tilt, t);
        outline.ax.push_back(p.x);
        outline.ay.push_back(p.y);
        t = t + step;
    }
}

void AppendPoint(Outline& outline, double x, double y) {
    outline.ax.push_back(x);
    outline.ay.push_back(y);
}

void CloseOutline(Outline& outline) { AppendPoint(outline, outline.ax.front(), outline.ay.front()); }

void AddCrossings(HatchWork& work, const Crossings& c, double a) {
    if (c.count >= 1) AddCrossPoint(work, c.p1.x, c.p1.y, a);
    if (c.count >= 2) AddCrossPoint(work, c.p2.x, c.p2.y, a);
}

// Crossings of the line with the arc of semi-axis r and flatness f that starts at parameter s (direction st in
// the circle case) and sweeps da.
void AddArcCrossings(HatchWork& work, double a, double e2x, double e2y, double e1x, double e1y, bool circle, double cx,
                     double cy, double r, double f, double ka, double s, double st, double da) {
    if (circle) {
        AddCrossings(work, CrossSegmentArc(e2x, e2y, e1x, e1y, cx, cy, r, st, da), a);
        return;
    }
    const Crossings c = CrossLineEllipse(e2x, e2y, e1x, e1y, cx, cy, r, f, ka);
    for (int32_t i = 0; i < c.count; ++i) {
        const Point2 p = i == 0 ? c.p1 : c.p2;
        if (AngleInSweep(EllipseParam(p.x, p.y, cx, cy, r, f, ka), s, da)) AddCrossPoint(work, p.x, p.y, a);
    }
}

// Crossing of the line with the straight side from u to v, when it lies on both.
void AddSideCrossing(HatchWork& work, double a, double e2x, double e2y, double e1x, double e1y, Point2 u, Point2 v) {
    const SegmentCross cross = CrossSegments(e2x, e2y, e1x, e1y, u.x, u.y, v.x, v.y);
    if (cross.kind == SegmentCrossing::Within) AddCrossPoint(work, cross.point.x, cross.point.y, a);
}

void BuildCircleOutline(CircleShape& shape) {
    Outline& outline = shape.outline;
    switch (shape.fl) {
        case 5:
            AppendArcPoints(outline, shape.cx, shape.cy, shape.cr, shape.he, shape.ka, shape.s, shape.da / 72.0);
            CloseOutline(outline);
            break;
        case 0:
            AppendArcPoints(outline, shape.cx, shape.cy, shape.cr, shape.he, shape.ka, shape.s, shape.da / 72.0);
            AppendPoint(outline, shape.cx, shape.cy);
            CloseOutline(outline);
            break;
        case -1:
            AppendArcPoints(outline, shape.cx, shape.cy, shape.cr, shape.he, shape.ka, shape.s, shape.da / 72.0);
            AppendPoint(outline, shape.apex.x, shape.apex.y);
            CloseOutline(outline);
            break;
        default:
            // The 73rd point falls on the first; no further copy.
            AppendArcPoints(outline, shape.cx, shape.cy, shape.cr, shape.he, shape.ka, 0.0, kWholeCurveStep);
            break;
    }
}

// A ring sector: once along the outer arc, back along the inner arc, closed.
// A full ring: the outer curve and the inner curve each closed on its own. Chained into one outline over a radial
// bridge, every piece whose midpoint fell on the bridge would be judged on the boundary and lost, although the
// band runs on across it: with vertical lines and a start angle of 0 that is every piece right of the hole.
void BuildRingOutline(RingShape& shape) {
    AppendArcPoints(shape.outline, shape.cx, shape.cy, shape.cr, shape.he, shape.ka, shape.s, shape.da / 72.0);
    Outline& inner = shape.sector ? shape.outline : shape.hole;
    if (!shape.sector) CloseOutline(shape.outline);
    AppendArcPoints(inner, shape.cx, shape.cy, shape.ri, shape.fi, shape.ka, shape.s + shape.da, -shape.da / 72.0);
    CloseOutline(inner);
}

// How far beyond the true curves a line may pass and still be found touching: the tangency grid of
// CrossLineCircle allows about 1.3e-5 in the circle frame, stretched by the flatness on the way back, and the
// segment tests allow 1e-8. Generously rounded up, so that skipping a line never changes a result.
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

void EmitWithOutline(const HatchWork& work, PieceWriter& writer, int32_t colour, const Outline& outline) {
    EmitInsidePieces(work, writer, colour, outline.ax, outline.ay, static_cast<int32_t>(outline.ax.size()));
}

}  // namespace

CircleShape PrepareCircleShape(int32_t fl, double cx, double cy, double cr, double he, double ka, double sa,
                               double da) {
    CircleShape shape;
    shape.prepared = true;
    shape.fl = fl;
    shape.cx = cx;
    shape.cy = cy;
    shape.cr = cr;
    shape.he = he;
    shape.ka = ka;
    shape.da = da;
    if (!AllFinite({cx, cy, cr, he, ka, sa, da}) || he == 0.0) return shape;
    shape.s = NormalizedStart(sa);
    shape.st = StartDirection(shape.s, ka);
    // sa * 180 / pi can overflow for an absurd but finite start angle.
    if (!std::isfinite(shape.s) || !std::isfinite(shape.st)) return shape;
    shape.circle = NearlyEqual(he, 1.0);
    shape.a = EllipsePoint(cx, cy, cr, he, ka, shape.s);
    shape.b = EllipsePoint(cx, cy, cr, he, ka, shape.s + da);
    if (fl == -1) shape.apex = ArcTangentApex(cx, cy, cr, he, ka, shape.s, da);
    shape.reach = std::fmax(std::fabs(cr), std::fabs(cr * he));
    if (fl == -1) {
        const double dx = shape.apex.x - cx;
        const double dy = shape.apex.y - cy;
        shape.reach = std::fmax(shape.reach, std::sqrt(dx * dx + dy * dy));
    }
    shape.reach = shape.reach + TangencySlack({he});
    shape.hatchable = std::isfinite(shape.reach);
    return shape;
}

RingShape PrepareRingShape(int32_t form, double cx, double cy, double cr, double he, double ka, double sa, double da,
                           double ri) {
    RingShape shape;
    shape.prepared = true;
    shape.cx = cx;
    shape.cy = cy;
    shape.cr = cr;
    shape.he = he;
    shape.ka = ka;
    shape.ri = ri;
    shape.da = da;
    if (!AllFinite({cx, cy, cr, he, ka, sa, da, ri}) || he == 0.0 || ri == 0.0) return shape;
    shape.fi = form == 2 ? (cr * he - cr) / ri + 1.0 : he;
    if (!std::isfinite(shape.fi) || shape.fi == 0.0) return shape;
    if (NearlyEqual(std::fabs(da), 0.0) || NearlyEqual(std::fabs(da), kFullTurn)) {
        shape.da = kFullTurn;
    } else {
        shape.sector = true;
    }
    shape.s = NormalizedStart(sa);
    shape.st = StartDirection(shape.s, ka);
    if (!std::isfinite(shape.s) || !std::isfinite(shape.st)) return shape;
    shape.circle = NearlyEqual(he, 1.0);
    shape.outerStart = EllipsePoint(cx, cy, cr, he, ka, shape.s);
    shape.innerStart = EllipsePoint(cx, cy, ri, shape.fi, ka, shape.s);
    shape.outerEnd = EllipsePoint(cx, cy, cr, he, ka, shape.s + shape.da);
    shape.innerEnd = EllipsePoint(cx, cy, ri, shape.fi, ka, shape.s + shape.da);
    shape.reach =
        std::fmax(std::fmax(std::fabs(cr), std::fabs(cr * he)), std::fmax(std::fabs(ri), std::fabs(ri * shape.fi)));
    shape.reach = shape.reach + TangencySlack({he, shape.fi});
    shape.hatchable = std::isfinite(shape.reach);
    return shape;
}

void HatchCircleSolid(HatchWork& work, PieceWriter& writer, CircleShape& shape, int32_t colour, double a, double e2x,
                      double e2y, double e1x, double e1y) {
    work.qn = 0;
    if (!shape.hatchable || LineFarFrom(shape.cx, shape.cy, shape.reach, e2x, e2y, e1x, e1y)) return;
    const auto arc = [&] {
        AddArcCrossings(work, a, e2x, e2y, e1x, e1y, shape.circle, shape.cx, shape.cy, shape.cr, shape.he, shape.ka,
                        shape.s, shape.st, shape.da);
    };
    const auto side = [&](Point2 u, Point2 v) { AddSideCrossing(work, a, e2x, e2y, e1x, e1y, u, v); };
    const Point2 centre{shape.cx, shape.cy};
    switch (shape.fl) {
        case 5:
            arc();
            side(shape.a, shape.b);
            break;
        case 0:
            arc();
            side(centre, shape.a);
            side(centre, shape.b);
            break;
        case -1:
            arc();
            side(shape.apex, shape.a);
            side(shape.apex, shape.b);
            break;
        default:
            if (shape.circle) {
                AddCrossings(work, CrossSegmentCircle(e2x, e2y, e1x, e1y, shape.cx, shape.cy, shape.cr), a);
            } else {
                AddCrossings(work,
                             CrossLineEllipse(e2x, e2y, e1x, e1y, shape.cx, shape.cy, shape.cr, shape.he, shape.ka), a);
            }
            break;
    }
    if (work.qn < 2) return;
    SortCrossPoints(work, a);
    if (shape.outline.ax.empty()) BuildCircleOutline(shape);
    EmitWithOutline(work, writer, colour, shape.outline);
}

void HatchRingSolid(HatchWork& work, PieceWriter& writer, RingShape& shape, int32_t colour, double a, double e2x,
                    double e2y, double e1x, double e1y) {
    work.qn = 0;
    if (!shape.hatchable || LineFarFrom(shape.cx, shape.cy, shape.reach, e2x, e2y, e1x, e1y)) return;
    AddArcCrossings(work, a, e2x, e2y, e1x, e1y, shape.circle, shape.cx, shape.cy, shape.cr, shape.he, shape.ka,
                    shape.s, shape.st, shape.da);
    AddArcCrossings(work, a, e2x, e2y, e1x, e1y, shape.circle, shape.cx, shape.cy, shape.ri, shape.fi, shape.ka,
                    shape.s, shape.st, shape.da);
    if (shape.sector) {
        // Both radial sides run from the outer curve to the inner one.
        AddSideCrossing(work, a, e2x, e2y, e1x, e1y, shape.outerStart, shape.innerStart);
        AddSideCrossing(work, a, e2x, e2y, e1x, e1y, shape.outerEnd, shape.innerEnd);
    }
    if (work.qn < 2) return;
    SortCrossPoints(work, a);
    if (shape.outline.ax.empty()) BuildRingOutline(shape);
    if (shape.sector) {
        EmitWithOutline(work, writer, colour, shape.outline);
        return;
    }
    const Outline& outer = shape.outline;
    const Outline& hole = shape.hole;
    EmitPiecesWhere(work, writer, colour, [&](double mx, double my) {
        return PointInPolygon(static_cast<int32_t>(outer.ax.size()), outer.ax, outer.ay, mx, my) ==
                   PolygonSide::Inside &&
               PointInPolygon(static_cast<int32_t>(hole.ax.size()), hole.ax, hole.ay, mx, my) == PolygonSide::Outside;
    });
}

void HatchCircleSolid(HatchWork& work, PieceWriter& writer, int32_t colour, int32_t fl, double a, double e2x,
                      double e2y, double e1x, double e1y, double cx, double cy, double cr, double he, double ka,
                      double sa, double da) {
    CircleShape shape = PrepareCircleShape(fl, cx, cy, cr, he, ka, sa, da);
    HatchCircleSolid(work, writer, shape, colour, a, e2x, e2y, e1x, e1y);
}

void HatchRingSolid(HatchWork& work, PieceWriter& writer, int32_t colour, int32_t form, double a, double e2x,
                    double e2y, double e1x, double e1y, double cx, double cy, double cr, double he, double ka,
                    double sa, double da, double ri) {
    RingShape shape = PrepareRingShape(form, cx, cy, cr, he, ka, sa, da, ri);
    HatchRingSolid(work, writer, shape, colour, a, e2x, e2y, e1x, e1y);
}

}  // namespace reference_engine

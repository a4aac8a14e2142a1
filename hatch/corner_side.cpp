#include "hatch/corner_side.h"

#include <cmath>

namespace hatsol::hatch {

namespace {

// The vector (dx, dy) of the drawing in the frame where the ellipse of semi-axes r and rf is the unit circle.
Point2 UnitFrameVector(double dx, double dy, Turn untilt, double r, double rf) {
    const double x = untilt.cos * dx - untilt.sin * dy;
    const double y = untilt.sin * dx + untilt.cos * dy;
    return {x / r, y / rf};
}

double Dot(Point2 p, Point2 q) { return p.x * q.x + p.y * q.y; }

}  // namespace

CurveSide CornerRegionSide(const CircularGeometry& g, Turn untilt, double px, double py) {
    if (g.form != CircularForm::CornerRegion) return CurveSide::Unsure;
    const double r = g.cr;
    // Written so that a NaN anywhere leaves the answer Unsure.
    if (!(r > 0.0 && g.he >= 0.25 && g.he <= 4.0)) return CurveSide::Unsure;
    const double sweep = std::fabs(g.da);
    if (!(sweep >= kSmallestCornerSweep && sweep <= kLargestCornerSweep)) return CurveSide::Unsure;
    const double wide = r * std::fmax(1.0, g.he);
    const double narrow = r * std::fmin(1.0, g.he);
    const double size = std::fabs(g.cx) + std::fabs(g.cy) + wide + std::fabs(px) + std::fabs(py);
    if (!(narrow >= 1e-4 && size <= 1e5 * narrow)) return CurveSide::Unsure;
    const double rf = r * g.he;
    const Point2 a = UnitFrameVector(g.a.x - g.cx, g.a.y - g.cy, untilt, r, rf);
    const Point2 b = UnitFrameVector(g.b.x - g.cx, g.b.y - g.cy, untilt, r, rf);
    const double scale = 1.0 - Dot(a, b);
    if (!(narrow * scale >= 1e-2)) return CurveSide::Unsure;
    const Point2 apex = UnitFrameVector(g.apex.x - g.cx, g.apex.y - g.cy, untilt, r, rf);
    if (!(std::fabs(Dot(apex, a) - 1.0) <= kApexSlack && std::fabs(Dot(apex, b) - 1.0) <= kApexSlack)) {
        return CurveSide::Unsure;
    }
    const Point2 q = UnitFrameVector(px - g.cx, py - g.cy, untilt, r, rf);
    const double curveMargin = kCornerCurveMargin * scale;
    const double tangentMargin = kCornerTangentMargin * scale;
    const double radius = Dot(q, q);
    // Inside the curve, or beyond a tangent.
    if (radius <= 1.0 - curveMargin) return CurveSide::Outside;
    const double alongA = Dot(q, a);
    const double alongB = Dot(q, b);
    if (alongA >= 1.0 + tangentMargin || alongB >= 1.0 + tangentMargin) return CurveSide::Outside;
    if (!(radius >= 1.0 + curveMargin && alongA <= 1.0 - tangentMargin && alongB <= 1.0 - tangentMargin)) {
        return CurveSide::Unsure;
    }
    // Between the curve and both tangents: the region on the apex's side of the chord, the far side of the curve on
    // the other.
    return Dot(q, {a.x + b.x, a.y + b.y}) >= 2.0 - scale ? CurveSide::Inside : CurveSide::Outside;
}

}  // namespace hatsol::hatch

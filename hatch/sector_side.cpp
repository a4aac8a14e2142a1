#include "hatch/sector_side.h"

#include <cmath>
#include <numbers>

namespace hatsol::hatch {

namespace {

// The squared frame radius of the point (x, y), given in the untilted frame, against the ellipse of semi-axis r and
// flatness f: 1 on the curve.
double FrameRadiusSquared(double x, double y, double r, double f) {
    const double u = x / r;
    const double v = y / (r * f);
    return u * u + v * v;
}

// True when the direction p (pp = |p|^2) clears the wedge between the directions a and b of a radial side's ends
// (narrower than half a turn) and its opposite, by an angle of sine sqrt(sineSquared) at least.
bool ClearOfSide(double px, double py, double pp, double ax, double ay, double bx, double by, double sineSquared) {
    const double ca = Cross(ax, ay, px, py);
    const double cb = Cross(bx, by, px, py);
    return (ca > 0.0) == (cb > 0.0) && ca * ca >= sineSquared * (ax * ax + ay * ay) * pp &&
           cb * cb >= sineSquared * (bx * bx + by * by) * pp;
}

// The squares of the frame radii 1 - margin and 1 + margin, and of the side sine, that a point must clear.
struct Clearance {
    double within;
    double beyond;
    double sideSineSquared;
};

constexpr Clearance ClearanceOf(double margin, double sideSine) {
    return {(1.0 - margin) * (1.0 - margin), (1.0 + margin) * (1.0 + margin), sideSine * sideSine};
}

// True when the direction p, clear of both radial sides, lies among the directions the arc from a to b spans over
// the swept angle da (negative: clockwise).
bool WithinSweep(double px, double py, double ax, double ay, double bx, double by, double da) {
    // Counter-clockwise from (fx, fy) to (tx, ty).
    const auto between = [&](double fx, double fy, double tx, double ty, bool overHalfTurn) {
        const bool afterFrom = Cross(fx, fy, px, py) > 0.0;
        const bool beforeTo = Cross(px, py, tx, ty) > 0.0;
        return overHalfTurn ? afterFrom || beforeTo : afterFrom && beforeTo;
    };
    const bool overHalfTurn = std::fabs(da) > std::numbers::pi;
    return da > 0.0 ? between(ax, ay, bx, by, overHalfTurn) : between(bx, by, ax, ay, overHalfTurn);
}

}  // namespace

CurveSide RingSectorSide(const RingGeometry& g, Turn untilt, double px, double py) {
    const double r = g.cr;
    const double ri = g.ri;
    // Written so that a NaN anywhere leaves the answer Unsure. Flatter or more slender curves have a narrow share
    // below the smallest one anyway.
    constexpr double kFlattest = kSmallestSlenderShare;
    constexpr double kMostSlender = 1.0 / kSmallestSlenderShare;
    if (g.full || !(g.he >= kFlattest && g.he <= kMostSlender && g.fi >= kFlattest && g.fi <= kMostSlender)) {
        return CurveSide::Unsure;
    }
    if (!(ri > 0.0 && ri < r && ri * g.fi < r * g.he)) return CurveSide::Unsure;
    const double sweep = std::fabs(g.da);
    if (!(sweep >= kSmallestSectorSweep && sweep < kFullTurn)) return CurveSide::Unsure;
    const double wide = r * std::fmax(1.0, g.he);
    const double narrow = std::fmin(r * std::fmin(1.0, g.he), ri * std::fmin(1.0, g.fi));
    const double size = std::fabs(g.cx) + std::fabs(g.cy) + wide + std::fabs(px) + std::fabs(py);
    if (!(narrow >= kSmallestSlenderShare * wide && narrow >= 1e-4 && size <= 1e5 * narrow)) return CurveSide::Unsure;
    constexpr Clearance kWide = ClearanceOf(kCurveMargin, kSideSine);
    constexpr Clearance kSlender = ClearanceOf(kSlenderCurveMargin, kSlenderSideSine);
    const Clearance& clear = narrow >= kSmallestNarrowShare * wide ? kWide : kSlender;
    const double dx = px - g.cx;
    const double dy = py - g.cy;
    const double pp = dx * dx + dy * dy;
    // At the centre itself no direction is defined.
    if (!(pp > 0.0 && pp <= 4.0 * wide * wide)) return CurveSide::Unsure;
    const double osx = g.outerStart.x - g.cx;
    const double osy = g.outerStart.y - g.cy;
    const double oex = g.outerEnd.x - g.cx;
    const double oey = g.outerEnd.y - g.cy;
    if (!ClearOfSide(dx, dy, pp, osx, osy, g.innerStart.x - g.cx, g.innerStart.y - g.cy, clear.sideSineSquared) ||
        !ClearOfSide(dx, dy, pp, oex, oey, g.innerEnd.x - g.cx, g.innerEnd.y - g.cy, clear.sideSineSquared)) {
        return CurveSide::Unsure;
    }
    if (!WithinSweep(dx, dy, osx, osy, oex, oey, g.da)) return CurveSide::Outside;
    const double x = untilt.cos * dx - untilt.sin * dy;
    const double y = untilt.sin * dx + untilt.cos * dy;
    const double outer = FrameRadiusSquared(x, y, r, g.he);
    if (outer >= clear.beyond) return CurveSide::Outside;
    if (!(outer <= clear.within)) return CurveSide::Unsure;
    const double inner = FrameRadiusSquared(x, y, ri, g.fi);
    if (inner <= clear.within) return CurveSide::Outside;
    if (inner >= clear.beyond) return CurveSide::Inside;
    return CurveSide::Unsure;
}

CurveSide CircularSectorSide(const CircularGeometry& g, Turn untilt, double px, double py) {
    const double r = g.cr;
    const bool sector = g.form == CircularForm::Sector;
    if (!sector && g.form != CircularForm::Segment) return CurveSide::Unsure;
    // Written so that a NaN anywhere leaves the answer Unsure.
    if (!(r > 0.0 && g.he >= 0.25 && g.he <= 4.0)) return CurveSide::Unsure;
    const double sweep = std::fabs(g.da);
    if (!(sweep >= kSmallestSectorSweep && sweep < kFullTurn)) return CurveSide::Unsure;
    const double wide = r * std::fmax(1.0, g.he);
    const double narrow = r * std::fmin(1.0, g.he);
    const double size = std::fabs(g.cx) + std::fabs(g.cy) + wide + std::fabs(px) + std::fabs(py);
    if (!(narrow >= 1e-4 && size <= 1e5 * narrow)) return CurveSide::Unsure;
    const double dx = px - g.cx;
    const double dy = py - g.cy;
    const double pp = dx * dx + dy * dy;
    if (!(pp <= 4.0 * wide * wide)) return CurveSide::Unsure;
    const double ax = g.a.x - g.cx;
    const double ay = g.a.y - g.cy;
    const double bx = g.b.x - g.cx;
    const double by = g.b.y - g.cy;
    const double x = untilt.cos * dx - untilt.sin * dy;
    const double y = untilt.sin * dx + untilt.cos * dy;
    const double curve = FrameRadiusSquared(x, y, r, g.he);
    constexpr double kWithin = (1.0 - kCurveMargin) * (1.0 - kCurveMargin);
    constexpr double kBeyond = (1.0 + kCurveMargin) * (1.0 + kCurveMargin);
    if (curve >= kBeyond) return CurveSide::Outside;
    if (!(curve <= kWithin)) return CurveSide::Unsure;
    if (sector) {
        // Near the centre the point is near both radii, whatever its direction.
        if (!(pp >= kCentreClearance * kCentreClearance * narrow * narrow)) return CurveSide::Unsure;
        constexpr double kSideSineSquared = kSideSine * kSideSine;
        if (!ClearOfSide(dx, dy, pp, ax, ay, ax, ay, kSideSineSquared) ||
            !ClearOfSide(dx, dy, pp, bx, by, bx, by, kSideSineSquared)) {
            return CurveSide::Unsure;
        }
        return WithinSweep(dx, dy, ax, ay, bx, by, g.da) ? CurveSide::Inside : CurveSide::Outside;
    }
    // A segment: the arc runs to the right of its chord from A to B when it turns counter-clockwise.
    const double cx = bx - ax;
    const double cy = by - ay;
    const double side = Cross(cx, cy, dx - ax, dy - ay);
    const double chord = cx * cx + cy * cy;
    if (!(side * side >= kCurveMargin * kCurveMargin * narrow * narrow * chord)) return CurveSide::Unsure;
    return (side < 0.0) == (g.da > 0.0) ? CurveSide::Inside : CurveSide::Outside;
}

}  // namespace hatsol::hatch

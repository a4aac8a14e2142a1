/*
 * Derives the values that a circular or ring solid's boundary and its clipping share: the start
 * brought into 0 to 2 pi, the sweep capped at a full turn, the tilt turn worked out once, and the
 * ellipse points at both ends.
 */
#include "hatch/solid_shape.h"

#include <cmath>

namespace hatsol::hatch {

namespace {

// The start parameter brought into 0..2*pi.
double NormalizedStart(double sa) { return NormalizeDeg(sa * kDegreesPerRadian) * kRadiansPerDegree; }

}  // namespace

CircularForm CircularFormOf(int32_t fl) {
    switch (fl) {
        case 0:
            return CircularForm::Sector;
        case 5:
            return CircularForm::Segment;
        case -1:
            return CircularForm::CornerRegion;
        default:
            return CircularForm::WholeCurve;
    }
}

double RingInnerFlatness(RingForm form, double cr, double he, double ri) {
    // Even band example: cr = 10, he = 0.5, ri = 6 gives fi = (5 - 10) / 6 + 1 = 1/6, an inner
    // second semi-axis of 1, so the band is 4 wide along both axes.
    return form == RingForm::EvenBand ? (cr * he - cr) / ri + 1.0 : he;
}

// A sweep of 0 also counts as full. RingGeometryOf passes the capped angle, so only 0 and plus or
// minus kFullTurn match.
bool IsFullRing(double da) { return NearlyEqual(std::fabs(da), 0.0) || NearlyEqual(std::fabs(da), kFullTurn); }

double SweptAngle(double da) {
    // More than a full turn covers nothing more than a full turn does.
    return std::fabs(da) > kFullTurn ? std::copysign(kFullTurn, da) : da;
}

CircularGeometry CircularGeometryOf(const CircularSolid& c) {
    const Turn tilt = TurnOf(c.ka);
    const double s = NormalizedStart(c.sa);
    const double da = SweptAngle(c.da);
    const Point2 apex =
        c.form == CircularForm::CornerRegion ? ArcTangentApex(c.cx, c.cy, c.cr, c.he, c.ka, s, da) : Point2{};
    return {c.form,
            c.cx,
            c.cy,
            c.cr,
            c.he,
            c.ka,
            tilt,
            s,
            da,
            EllipsePoint(c.cx, c.cy, c.cr, c.he, tilt, s),
            EllipsePoint(c.cx, c.cy, c.cr, c.he, tilt, s + da),
            apex};
}

RingGeometry RingGeometryOf(const RingSolid& r) {
    const Turn tilt = TurnOf(r.ka);
    const double fi = RingInnerFlatness(r.form, r.cr, r.he, r.ri);
    const double swept = SweptAngle(r.da);
    const bool full = IsFullRing(swept);
    const double s = NormalizedStart(r.sa);
    // A full ring always sweeps +kFullTurn, whatever sign it came with or if it was 0, so its end
    // points fall on its start points up to rounding.
    const double da = full ? kFullTurn : swept;
    return {r.form,
            r.cx,
            r.cy,
            r.cr,
            r.he,
            r.ka,
            tilt,
            r.ri,
            fi,
            full,
            s,
            da,
            EllipsePoint(r.cx, r.cy, r.cr, r.he, tilt, s),
            EllipsePoint(r.cx, r.cy, r.ri, fi, tilt, s),
            EllipsePoint(r.cx, r.cy, r.cr, r.he, tilt, s + da),
            EllipsePoint(r.cx, r.cy, r.ri, fi, tilt, s + da)};
}

}  // namespace hatsol::hatch

#include "tests/reference_engine/plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "util/crmath.h"

namespace reference_engine {

namespace {

// Snaps v onto the grid q by trunc(v / q + 0.5) * q. For negative v this is not rounding to nearest: the
// vertical, parallel and tangency decisions depend on exactly this lopsided form.
double SnapToGrid(double v, double q) { return std::trunc(v / q + 0.5) * q; }

// How far the crossing of two segments found by their slopes and intercepts may lie from the crossing of the true
// lines through their ends, in |x - x*| + |y - y*|: T = min(1e-9 + 2^-50 (|x| + |y|), 5e-9).
double SlopeFormAllowance(double x, double y) { return std::min(1e-9 + 0x1p-50 * (std::fabs(x) + std::fabs(y)), 5e-9); }

// True when the crossing (x, y) of the lines y = mA X + cA and y = mB X + cB, found by their slopes and intercepts,
// is trusted: where a bound on its distance from the crossing of the true lines through the segments' ends (A's first
// end at x = ax1, B's at x = bx1) is at most SlopeFormAllowance. With a = |mA|, b = |mB| and g = |mA - mB|, the
// bound is
//     2^-52 ((1 + a) (2 |x| g + (hA + hB)) + g (|mA x| + |y| + hA)) / g,
//     hA = 2 (a + 2^-1022) |x - ax1| + |mA ax1| + |cA|,  hB = 2 (b + 2^-1022) |x - bx1| + |mB bx1| + |cB|,
// valid where 2^-49 (a + b) <= g; compared multiplied by g, and evaluated from left to right as written. A NaN
// anywhere makes the crossing untrusted.
bool SlopeBoundTrusted(double mA, double cA, double ax1, double mB, double cB, double bx1, double x, double y) {
    const double a = std::fabs(mA);
    const double b = std::fabs(mB);
    const double g = std::fabs(mA - mB);
    const double hA = 2.0 * (a + 0x1p-1022) * std::fabs(x - ax1) + std::fabs(mA * ax1) + std::fabs(cA);
    const double hB = 2.0 * (b + 0x1p-1022) * std::fabs(x - bx1) + std::fabs(mB * bx1) + std::fabs(cB);
    const double boundTimesG =
        0x1p-52 * ((1.0 + a) * (2.0 * std::fabs(x) * g + (hA + hB)) + g * (std::fabs(mA * x) + std::fabs(y) + hA));
    return 0x1p-49 * (a + b) <= g && boundTimesG <= SlopeFormAllowance(x, y) * g;
}

// True when the point (x, y) is trusted by its residuals against the lines through the segments' ends: where the bound
// N / M on its distance from their crossing is at most SlopeFormAllowance. With dA = A2 - A1, dB = B2 - B1, the
// residuals rA = dAx (y - ay1) - dAy (x - ax1) and rB = dBx (y - by1) - dBy (x - bx1) (uA, vA, uB, vB their two
// products) and d = dAx dBy - dAy dBx (uD, vD):
//     N = |rA dBx - rB dAx| + |rA dBy - rB dAy| + 2^-51 ((|rA| + |uA| + |vA|) sB + (|rB| + |uB| + |vB|) sA)
//         + 2^-1069 (1 + sA + sB),  sA = |dAx| + |dAy|, sB = |dBx| + |dBy|,
//     M = |d| - 2^-51 (|d| + |uD| + |vD|) - 2^-1069,
// compared as N <= T M, everything evaluated from left to right as written. A NaN anywhere makes the point untrusted.
bool ResidualsTrusted(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2, double by2,
                      double x, double y) {
    const double dAx = ax2 - ax1;
    const double dAy = ay2 - ay1;
    const double dBx = bx2 - bx1;
    const double dBy = by2 - by1;
    const double uA = dAx * (y - ay1);
    const double vA = dAy * (x - ax1);
    const double uB = dBx * (y - by1);
    const double vB = dBy * (x - bx1);
    const double uD = dAx * dBy;
    const double vD = dAy * dBx;
    const double rA = uA - vA;
    const double rB = uB - vB;
    const double d = uD - vD;
    const double sA = std::fabs(dAx) + std::fabs(dAy);
    const double sB = std::fabs(dBx) + std::fabs(dBy);
    const double n = (std::fabs(rA * dBx - rB * dAx) + std::fabs(rA * dBy - rB * dAy)) +
                     0x1p-51 * ((std::fabs(rA) + std::fabs(uA) + std::fabs(vA)) * sB +
                                (std::fabs(rB) + std::fabs(uB) + std::fabs(vB)) * sA) +
                     0x1p-1069 * (1.0 + sA + sB);
    const double m = std::fabs(d) - 0x1p-51 * (std::fabs(d) + std::fabs(uD) + std::fabs(vD)) - 0x1p-1069;
    return n <= SlopeFormAllowance(x, y) * m;
}

}  // namespace

void SwapReals(double& a, double& b) {
    const double t = a;
    a = b;
    b = t;
}

bool NearlyEqual(double a, double b) { return std::fabs(a - b) <= kCoincidenceTolerance; }

bool PointsCoincide(double x1, double y1, double x2, double y2) {
    return std::fabs(x2 - x1) <= kCoincidenceTolerance && std::fabs(y2 - y1) <= kCoincidenceTolerance;
}

double PointDistance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

double RotateX(double x, double y, double cx, double cy, double ang) {
    return cx + hatsol::crmath::cos(ang) * (x - cx) - hatsol::crmath::sin(ang) * (y - cy);
}

double RotateY(double x, double y, double cx, double cy, double ang) {
    return cy + hatsol::crmath::sin(ang) * (x - cx) + hatsol::crmath::cos(ang) * (y - cy);
}

Point2 RotatePoint(double x, double y, double cx, double cy, double ang) {
    return {RotateX(x, y, cx, cy, ang), RotateY(x, y, cx, cy, ang)};
}

double VectorAngle(double dx, double dy) {
    if (std::fabs(dx) < kZeroVectorLimit && std::fabs(dy) < kZeroVectorLimit) return 0.0;
    const double a = hatsol::crmath::atan2(dy, dx);
    if (std::fabs(a) <= kAngleSnap) return 0.0;
    if (a < 0.0) return a + kWrapTurn;
    return a;
}

double VectorAngleDeg(double dx, double dy) { return VectorAngle(dx, dy) / kShortRadiansPerDegree; }

double NormalizeDeg(double a) {
    if (!std::isfinite(a)) return std::numeric_limits<double>::quiet_NaN();
    // One fmod instead of stepping by 360: for |a| below 2^56 every step of the stepping loop is exact, so the
    // remainder is the same double, and the loop would never end for larger angles. For a negative angle the
    // final +360 is the one rounded step of the loop.
    if (a >= 360.0) {
        a = std::fmod(a, 360.0);
    } else if (a < 0.0) {
        a = std::fmod(a, 360.0);
        if (a < 0.0) a = a + 360.0;
        if (a >= 360.0) a = a - 360.0;
    }
    if (std::fabs(a) <= kAngleSnap || std::fabs(std::fabs(a) - 360.0) <= kAngleSnap) return 0.0;
    return a;
}

bool AngleInSweep(double ang, double start, double sweep) {
    if (sweep < 0.0) {
        start = start + sweep;
        sweep = -sweep;
        if (std::fabs(start) <= kSweepTolerance) {
            start = 0.0;
        } else if (start < 0.0) {
            start = start + kWrapTurn;
        }
    }
    double d = ang - start;
    if (std::fabs(d) <= kSweepTolerance) {
        d = 0.0;
    } else if (d < 0.0) {
        d = d + kWrapTurn;
    }
    return d <= sweep + kSweepTolerance;
}

Point2 EllipsePoint(double cx, double cy, double r, double flat, double tilt, double t) {
    const double u = r * hatsol::crmath::cos(t);
    const double v = r * flat * hatsol::crmath::sin(t);
    // Turn the vector about the origin first, then add the centre.
    return {cx + RotateX(u, v, 0.0, 0.0, tilt), cy + RotateY(u, v, 0.0, 0.0, tilt)};
}

double EllipseParam(double px, double py, double cx, double cy, double /*r*/, double flat, double tilt) {
    if (flat <= 0.0) flat = 1.0;
    const Point2 turned = RotatePoint(px, py, cx, cy, -tilt);
    const double u = turned.x - cx;
    const double v = (turned.y - cy) / flat;
    return VectorAngle(u, v);
}

Point2 ArcTangentApex(double cx, double cy, double r, double flat, double tilt, double start, double sweep) {
    const double s = start;
    const double e = start + sweep;
    constexpr double kHalfPi = std::numbers::pi / 2.0;
    // Points on the tangent lines at both ends, ten units along the tangent, in the ellipse's own frame.
    const double ax = r * hatsol::crmath::cos(s);
    const double ay = r * flat * hatsol::crmath::sin(s);
    const double bx = r * hatsol::crmath::cos(e);
    const double by = r * flat * hatsol::crmath::sin(e);
    const double ax2 = ax + 10.0 * hatsol::crmath::cos(s + kHalfPi);
    const double ay2 = ay + 10.0 * (flat * hatsol::crmath::sin(s + kHalfPi));
    const double bx2 = bx + 10.0 * hatsol::crmath::cos(e - kHalfPi);
    const double by2 = by + 10.0 * (flat * hatsol::crmath::sin(e - kHalfPi));
    const SegmentCross cross = CrossSegments(ax, ay, ax2, ay2, bx, by, bx2, by2);
    const Point2 apex = cross.kind == SegmentCrossing::Parallel ? Point2{} : cross.point;
    return {cx + RotateX(apex.x, apex.y, 0.0, 0.0, tilt), cy + RotateY(apex.x, apex.y, 0.0, 0.0, tilt)};
}

SegmentCross CrossSegments(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2,
                           double by2) {
    const bool aVertical = SnapToGrid(ax1 - ax2, kSegmentQuantum) == 0.0;
    const bool bVertical = SnapToGrid(bx1 - bx2, kSegmentQuantum) == 0.0;
    double x = 0.0;
    double y = 0.0;
    if (aVertical && bVertical) return {};
    if (aVertical) {
        const double mB = (by2 - by1) / (bx2 - bx1);
        x = ax1;
        y = by1 + (ax1 - bx1) * mB;
    } else if (bVertical) {
        const double mA = (ay2 - ay1) / (ax2 - ax1);
        x = bx1;
        y = ay1 + (bx1 - ax1) * mA;
    } else {
        const double mA = (ay2 - ay1) / (ax2 - ax1);
        const double mB = (by2 - by1) / (bx2 - bx1);
        const double cA = ay1 - mA * ax1;
        const double cB = by1 - mB * bx1;
        if (SnapToGrid(mA - mB, kSegmentQuantum) == 0.0) return {};
        x = (cB - cA) / (mA - mB);
        y = mA * x + cA;
        if (!SlopeBoundTrusted(mA, cA, ax1, mB, cB, bx1, x, y) &&
            !ResidualsTrusted(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2, x, y)) {
            // The point of B at the share s of the way from its first end to its second where the line through A
            // crosses it, unless that is not finite.
            const double dAx = ax2 - ax1;
            const double dAy = ay2 - ay1;
            const double dBx = bx2 - bx1;
            const double dBy = by2 - by1;
            const double s = (dAx * (ay1 - by1) - dAy * (ax1 - bx1)) / (dAx * dBy - dAy * dBx);
            const double px = bx1 + s * dBx;
            const double py = by1 + s * dBy;
            if (std::isfinite(px) && std::isfinite(py)) {
                x = px;
                y = py;
            }
        }
    }
    const auto inRange = [](double v, double e1, double e2) {
        return std::min(e1, e2) - kSegmentQuantum <= v && v <= std::max(e1, e2) + kSegmentQuantum;
    };
    const bool within = inRange(x, ax1, ax2) && inRange(y, ay1, ay2) && inRange(x, bx1, bx2) && inRange(y, by1, by2);
    return {within ? SegmentCrossing::Within : SegmentCrossing::Beyond, {x, y}};
}

Crossings CrossLineCircle(double x1, double y1, double x2, double y2, double cx, double cy, double r) {
    const double theta = VectorAngle(x2 - x1, y2 - y1);
    const double e = RotateY(x1, y1, cx, cy, -theta) - cy;
    const double d = r * r - e * e;
    const double k = std::trunc(d / kTangencyQuantum + 0.5);
    // Written as "not >= 0" so that a NaN offset misses instead of producing NaN points.
    if (!(k >= 0.0)) return {};
    const double h = k >= 2.0 ? std::sqrt(d) : 0.0;
    const double c = hatsol::crmath::cos(theta);
    const double s = hatsol::crmath::sin(theta);
    Crossings out;
    out.count = k >= 2.0 ? 2 : 1;
    out.p1 = {cx + h * c - e * s, cy + h * s + e * c};
    out.p2 = {cx - h * c - e * s, cy - h * s + e * c};
    return out;
}

Crossings CrossSegmentCircle(double x1, double y1, double x2, double y2, double cx, double cy, double r) {
    const Crossings line = CrossLineCircle(x1, y1, x2, y2, cx, cy, r);
    const double theta = VectorAngle(x2 - x1, y2 - y1);
    const double length = RotateX(x2, y2, x1, y1, -theta);
    Crossings out;
    const auto examine = [&](Point2 p) {
        const double u = RotateX(p.x, p.y, x1, y1, -theta);
        if (x1 - kSegmentQuantum <= u && u <= length + kSegmentQuantum) {
            (out.count == 0 ? out.p1 : out.p2) = p;
            ++out.count;
        }
    };
    if (line.count >= 1) examine(line.p1);
    if (line.count == 2) examine(line.p2);
    return out;
}

Crossings CrossSegmentArc(double x1, double y1, double x2, double y2, double cx, double cy, double r, double start,
                          double sweep) {
    const Crossings circle = CrossSegmentCircle(x1, y1, x2, y2, cx, cy, r);
    Crossings out;
    for (int32_t i = 0; i < circle.count; ++i) {
        const Point2 p = i == 0 ? circle.p1 : circle.p2;
        if (AngleInSweep(VectorAngle(p.x - cx, p.y - cy), start, sweep)) {
            (out.count == 0 ? out.p1 : out.p2) = p;
            ++out.count;
        }
    }
    return out;
}

Crossings CrossLineEllipse(double x1, double y1, double x2, double y2, double cx, double cy, double r, double flat,
                           double tilt) {
    if (std::fabs(r) < kSmallestRadius) return {};
    // Into the frame where the ellipse is the circle of radius r about the origin.
    const double u1 = RotateX(x1 - cx, y1 - cy, 0.0, 0.0, -tilt);
    const double v1 = RotateY(x1 - cx, y1 - cy, 0.0, 0.0, -tilt) / flat;
    const double u2 = RotateX(x2 - cx, y2 - cy, 0.0, 0.0, -tilt);
    const double v2 = RotateY(x2 - cx, y2 - cy, 0.0, 0.0, -tilt) / flat;
    const Crossings circle = CrossLineCircle(u1, v1, u2, v2, 0.0, 0.0, r);
    const auto back = [&](Point2 q) {
        const double qy = q.y * flat;
        return Point2{cx + RotateX(q.x, qy, 0.0, 0.0, tilt), cy + RotateY(q.x, qy, 0.0, 0.0, tilt)};
    };
    Crossings out;
    out.count = circle.count;
    if (circle.count >= 1) out.p1 = back(circle.p1);
    if (circle.count == 2) out.p2 = back(circle.p2);
    if (circle.count == 1) out.p2 = out.p1;
    return out;
}

TVector2 MakeVector(double x, double y) { return {x, y}; }

TVector2 SubVector(TVector2 a, TVector2 b) { return {a.x - b.x, a.y - b.y}; }

TVector2 ScaleVector(TVector2 v, double k) { return {k * v.x, k * v.y}; }

TVector2 VectorTo(double x1, double y1, double x2, double y2) { return {x2 - x1, y2 - y1}; }

double VectorDirDeg(TVector2 v) { return VectorAngleDeg(v.x, v.y); }

double VectorsAngle(TVector2 u, TVector2 w) {
    const double lengths = std::sqrt(u.x * u.x + u.y * u.y) * std::sqrt(w.x * w.x + w.y * w.y);
    if (lengths <= kZeroLengthProduct) return 0.0;
    // Clamp first: rounding can push the cosine past 1 on a tiny closing edge, and acos would return NaN.
    const double c = std::clamp((u.x * w.x + u.y * w.y) / lengths, -1.0, 1.0);
    return hatsol::crmath::acos(c);
}

double VectorsAngleDeg(TVector2 u, TVector2 w) { return VectorsAngle(u, w) * kDegreesPerRadian; }

bool TurnsLeft(TVector2 u, TVector2 w) {
    const TVector2 d = SubVector(w, u);
    const TVector2 m = ScaleVector(u, -1.0);
    double diff = VectorDirDeg(m) - VectorDirDeg(d);
    if (diff < 0.0) diff = diff + 360.0;
    return 0.0 <= diff && diff <= 180.0;
}

SegmentPlace PointOnSegment(TVector2 t, TVector2 v, TVector2 w) {
    const TVector2 d1 = SubVector(w, v);
    const TVector2 d2 = SubVector(t, v);
    if (std::fabs(d1.x) <= kCoincidenceTolerance && std::fabs(d1.y) <= kCoincidenceTolerance) {
        return SegmentPlace::Off;
    }
    bool onLine = false;
    double k = 0.0;
    if (std::fabs(d1.x) <= kCoincidenceTolerance) {
        onLine = std::fabs(d2.x) <= kCoincidenceTolerance;
        k = d2.y / d1.y;
    } else if (std::fabs(d1.y) <= kCoincidenceTolerance) {
        onLine = std::fabs(d2.y) <= kCoincidenceTolerance;
        k = d2.x / d1.x;
    } else {
        k = d2.x / d1.x;
        const double k2 = d2.y / d1.y;
        onLine = std::fabs(k - k2) < kCoincidenceTolerance;
    }
    if (!onLine) return SegmentPlace::Off;
    if (std::fabs(k) <= kCoincidenceTolerance) return SegmentPlace::AtStart;
    if (std::fabs(k - 1.0) <= kCoincidenceTolerance) return SegmentPlace::AtEnd;
    if (0.0 <= k && k <= 1.0) return SegmentPlace::Between;
    return SegmentPlace::Off;
}

PolygonSide PointInPolygon(int32_t n, std::span<const double> xs, std::span<const double> ys, double px, double py) {
    const auto size = static_cast<int64_t>(std::min(xs.size(), ys.size()));
    if (n > size) n = static_cast<int32_t>(size);
    if (n < 1) return PolygonSide::Outside;
    const TVector2 t = MakeVector(px, py);
    for (int32_t i = 1; i < n; ++i) {
        if (PointOnSegment(t, MakeVector(xs[i - 1], ys[i - 1]), MakeVector(xs[i], ys[i])) != SegmentPlace::Off) {
            return PolygonSide::OnBoundary;
        }
    }
    double sum = 0.0;
    TVector2 u = VectorTo(xs[0], ys[0], px, py);
    for (int32_t i = 1; i < n; ++i) {
        const TVector2 w = VectorTo(xs[i], ys[i], px, py);
        double a = VectorsAngleDeg(u, w);
        if (std::fabs(a - 180.0) <= kStraightAngleSnap) a = 0.0;
        if (!TurnsLeft(u, w)) a = -a;
        sum = sum + a;
        u = w;
    }
    return std::fabs(std::fabs(sum) - 360.0) <= kWindingTolerance ? PolygonSide::Inside : PolygonSide::Outside;
}

}  // namespace reference_engine

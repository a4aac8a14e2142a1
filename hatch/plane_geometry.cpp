#include "hatch/plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "hatch/double_pair.h"
#include "hatch/winding_number.h"
#include "util/crmath.h"

namespace hatsol::hatch {

namespace {

// True when v snaps to 0 on the grid q by trunc(v / q + 0.5) * q. For negative v this is not rounding to nearest: the
// vertical and parallel decisions depend on exactly this lopsided form. Tested without the truncation: trunc(w) is 0
// exactly for -1 < w < 1; any other w truncates to a whole number of size 1 or more (or to an infinity), whose
// product with a grid of normal size is not 0; and a NaN is neither.
bool SnapsToZero(double v, double q) { return std::fabs(v / q + 0.5) < 1.0; }

// The crossing of two segments by their slopes and intercepts, as it is found for two segments neither of which is
// vertical: each line as y = m * x + c, then x = (cB - cA) / (mA - mB) and y = mA * x + cA, rounded in this order.
struct SlopeCrossing {
    double mA = 0.0;   // (ay2 - ay1) / (ax2 - ax1)
    double mB = 0.0;   // (by2 - by1) / (bx2 - bx1)
    double pA = 0.0;   // mA * ax1
    double pB = 0.0;   // mB * bx1
    double cA = 0.0;   // ay1 - pA
    double cB = 0.0;   // by1 - pB
    double den = 0.0;  // mA - mB
    double x = 0.0;    // (cB - cA) / den
    double q = 0.0;    // mA * x
    double y = 0.0;    // q + cA
};

SlopeCrossing SlopeCrossingOf(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2,
                              double by2) {
    SlopeCrossing f;
    f.mA = (ay2 - ay1) / (ax2 - ax1);
    f.mB = (by2 - by1) / (bx2 - bx1);
    f.pA = f.mA * ax1;
    f.pB = f.mB * bx1;
    f.cA = ay1 - f.pA;
    f.cB = by1 - f.pB;
    f.den = f.mA - f.mB;
    f.x = (f.cB - f.cA) / f.den;
    f.q = f.mA * f.x;
    f.y = f.q + f.cA;
    return f;
}

// The slope form's point (x, y) is kept where one of two bounds on its distance |x - x*| + |y - y*| from the crossing
// (x*, y*) of the true lines through the segments' ends is at most the allowance
//     T = min(kSlopeFormError + kSlopeFormUlps (|x| + |y|), kSlopeFormErrorCap):
// 1e-9 or a few units in the last place of the point's coordinates, whichever is more, and never beyond the cap. The
// two bounds: E, on the worst rounding of the slope form, worked out from the sizes of its terms
// (SlopeCrossingAccurate), and R, on the point's actual error, from its residuals against the true lines
// (SlopePointWithinAllowance). Elsewhere (a nearly vertical segment, whose slope of up to 1e12 and intercept of that
// size times its x make y a difference of huge numbers; near-parallel segments far from the origin, which slide along
// the lines by the rounding of the intercepts) the crossing is found along the second segment.
//
// The cap keeps every kept point within half the range margin kSegmentQuantum of the true crossing: a horizontal or
// vertical edge (the sides of a solid's box) has nothing but that margin across it, and up to 2^26 (6.7e7) from the
// axes the rounding of min(e1, e2) - kSegmentQuantum, at most half a unit in the last place of 2^26, 3.7e-9, leaves
// more than the cap, so a point kept there passes the range test of every edge whose true crossing lies on it.
// (Further out a unit in the last place exceeds the margin itself.) The slope form's error grows with the slopes, the
// distance from the origin and the nearness to parallel; at slope 38 and 3e6 from the origin it exceeds the margin,
// and the box test would find that a line through the middle of a box misses it.
//
// Measured on the differential test's 3,000 random drawings, at 0, 1e5 and -3.7e6 from the origin, against the
// plain slope form everywhere: with the allowance 1e-9 alone 403 of them change bits, with one unit in the last place
// 182, two 121, four 99 and eight 98; the cap decides at -3.7e6, where 4e-9 would change 128, 6e-9 80 and no cap 52,
// but the lines of rectangles 3.7e6 out are lost from eight units on without it.
constexpr double kSlopeFormError = 1e-9;
constexpr double kSlopeFormUlps = 0x1p-50;  // four units of 2^-52
constexpr double kSlopeFormErrorCap = kSegmentQuantum / 2.0;

double SlopeFormAllowance(double x, double y) {
    return std::min(kSlopeFormError + kSlopeFormUlps * (std::fabs(x) + std::fabs(y)), kSlopeFormErrorCap);
}

// True when the slope form's crossing is certainly within SlopeFormAllowance of (x*, y*) by the bound E: the test is
// E <= T, and |x - x*| + |y - y*| <= 0.93 E + 1e-14, where, with a = |mA|, b = |mB|, g = |den|,
// HA = 2 (a + 2^-1022) |x - ax1| + |pA| + |cA| and HB = 2 (b + 2^-1022) |x - bx1| + |pB| + |cB|,
//     E = 2^-52 ((1 + a) (2 |x| + (HA + HB) / g) + |q| + |y| + HA),
// on condition that 2^-49 (a + b) <= g. Evaluated multiplied by g, without a division, in the order written below.
//
// The bound, with u = 2^-53 and every operation rounded to nearest: a sum or difference is off by at most u times its
// rounded size (exactly right where it is subnormal), a product or quotient by at most that plus 2^-1075 (underflow).
// The differences of a segment's ends are taken to be finite (no segment spans more than the largest double); an
// overflow anywhere else makes E infinite or NaN, and the test false.
// 1. The slopes: mA has three roundings (two differences, a quotient), so it lies within 3.01 u (a + 2^-1022) of the
//    true slope muA.
// 2. The lines: pA = mA ax1 + t1 and cA = ay1 - pA + t2 with |t1| <= u |pA| + 2^-1075, |t2| <= u |cA|, so the line
//    y = mA X + cA is ay1 + mA (X - ax1) - t1 + t2, and the true line ay1 + muA (X - ax1) lies within
//    hA(X) = 3.01 u (a + 2^-1022) |X - ax1| + u (|pA| + |cA|) + 2^-1075 of it at every X. The same for B.
// 3. x: the two computed lines meet at X' = (cB - cA) / (mA - mB), and three roundings give
//    |x - X'| <= 3.01 u |x| + 1.01 * 2^-1075. Their difference has the slope mA - mB, at least g / (1 + u) in size,
//    and is at most hA(x*) + hB(x*) in size at the true crossing x* (where the true lines agree; they are not
//    parallel, as the slopes' errors are far below g), so |X' - x*| <= (1 + u) (hA(x*) + hB(x*)) / g. With
//    Ex = |x - x*| and hA(x*) <= hA(x) + 3.01 u (a + 2^-1022) Ex, and as 3.02 u (a + b + 2^-1021) / g < 0.19 by the
//    condition and g >= 4.9e-9 (den does not snap to 0): Ex <= 1.2346 (3.01 u |x| + 1.0001 (hA(x) + hB(x)) / g) + r.
// 4. y: y is q + cA and q is mA x, each rounded, so |y - (mA x + cA)| <= u (|q| + |y|) + 2^-1075; mA x + cA lies
//    within hA(x) of the true line at x, whose value there is within |muA| Ex <= 1.0001 (a + 2^-1022) Ex of y*. So
//    Ey = |y - y*| <= u (|q| + |y|) + hA(x) + 1.0001 (a + 2^-1022) Ex + r.
// 5. Ex + Ey <= 1.2348 (1 + a) (3.01 u |x| + 1.0001 (hA(x) + hB(x)) / g) + u (|q| + |y|) + hA(x) + r. Term by term
//    this is at most 0.93 E (1.2348 * 3.01 u <= 0.93 * 4 u; 1.2349 * 3.01 <= 0.93 * 4 and 1.2349 <= 0.93 * 2 in
//    hA, hB; u <= 0.93 * 2 u). The remainder r, every term in 2^-1075, is below 1e-14: such a term is multiplied by
//    at most 1 + a and 1 / g, and 1 / g <= 2.1e8, (1 + a) / g <= 2^50 when a >= 1, 1 + a <= 2^1024. The 7 % spare
//    of T, at least 1e-9, covers r and the roundings in evaluating E, the allowance and the condition (some forty
//    operations on positive numbers, each off by a share u).
// The proof asks nothing of the slopes' sizes: the bound is sound for any two segments that are neither vertical nor
// parallel on the grid. It holds the point's worst rounding, so it exceeds the actual error 8 to 64 times for most
// crossings that fail SlopeCrossingClearlyAccurate, and beyond 2.25e6 from the y axis its first term alone, 2^-51 |x|,
// exceeds 1e-9.
bool SlopeCrossingAccurate(const SlopeCrossing& f, double ax1, double bx1) {
    const double a = std::fabs(f.mA);
    const double b = std::fabs(f.mB);
    const double g = std::fabs(f.den);
    // Written so that a NaN anywhere fails the test.
    if (!(0x1p-49 * (a + b) <= g)) return false;
    const double hA = 2.0 * (a + 0x1p-1022) * std::fabs(f.x - ax1) + std::fabs(f.pA) + std::fabs(f.cA);
    const double hB = 2.0 * (b + 0x1p-1022) * std::fabs(f.x - bx1) + std::fabs(f.pB) + std::fabs(f.cB);
    const double errorTimesG =
        0x1p-52 * ((1.0 + a) * (2.0 * std::fabs(f.x) * g + (hA + hB)) + g * (std::fabs(f.q) + std::fabs(f.y) + hA));
    return errorTimesG <= SlopeFormAllowance(f.x, f.y) * g;
}

// SlopeCrossingClearlyAccurate is true only where SlopeCrossingAccurate is: K^2 (L + 1) < kClearShare g, with
// K = 1 + a + b and L = |x| + |ax1| + |ay1| + |bx1| + |by1|.
constexpr double kClearShare = 2.8e5;

// A test that implies SlopeCrossingAccurate, and holds for nearly every crossing of segments near the origin that are
// neither steep nor near-parallel: it fails for 2.4 % of the crossings of generated drawings of triangles. It runs
// first as it costs a fraction of the rest: some 30 instructions a crossing against some 115 for CheckedCrossing
// (measured with callgrind on those triangles moved 3.7e6 out, where every crossing needs CheckedCrossing, as L alone
// exceeds kClearShare g / K^2).
// Proof: |pA| <= (1 + u) a |ax1| + 2^-1075 and |cA| <= (1 + u) (|ay1| + |pA|), so with LA = |x| + |ax1| + |ay1|,
// HA <= 4.0001 (1 + a) LA + 2.01 * 2^-1075 and |q| + |y| <= 2.0002 (1 + a) LA + 3.01 * 2^-1075; the same for B; and
// g <= 1.0001 (a + b). So, with X, LA, LB <= L and 1 + a, 1 + b <= K, the bracket of E (2^52 E g) is at most
// K L (8.0003 g + 8.0002 K) + 11 * 2^-1075 K, below 16.002 K^2 (L + 1). Where the test holds, with the roundings of its
// dozen operations, that is below 4.481e6 g, and SlopeCrossingAccurate, evaluating at most that, with its own
// roundings, finds it below 2^52 * 1e-9 g = 4.5036e6 g, and below 2^52 T g as T >= 1e-9; and its condition holds, as
// a + b <= K^2 (L + 1). Where anything overflows the strict comparison is false.
bool SlopeCrossingClearlyAccurate(const SlopeCrossing& f, double ax1, double ay1, double bx1, double by1) {
    const double k = 1.0 + (std::fabs(f.mA) + std::fabs(f.mB));
    const double l = ((std::fabs(ax1) + std::fabs(ay1)) + (std::fabs(bx1) + std::fabs(by1))) + (std::fabs(f.x) + 1.0);
    return k * k * l < kClearShare * std::fabs(f.den);
}

// True when the point p = (x, y) certainly lies within SlopeFormAllowance(x, y) of (x*, y*) by the bound R, which
// measures the error the point has rather than the worst it could have. With dA = A2 - A1, dB = B2 - B1 and
// D = dA x dB, the residuals RA = dA x (p - A1) and RB = dB x (p - B1) of p against the true lines give its error,
// p - (x*, y*) = (RA dB - RB dA) / D, as both sides have the cross products RA with dA and RB with dB. R is worked out
// in this order:
//     dAx = ax2 - ax1, dAy = ay2 - ay1, dBx = bx2 - bx1, dBy = by2 - by1,
//     uA = dAx (y - ay1), vA = dAy (x - ax1), rA = uA - vA, and uB, vB, rB the same with B's first end and dB,
//     uD = dAx dBy, vD = dAy dBx, d = uD - vD, nx = rA dBx - rB dAx, ny = rA dBy - rB dAy,
//     sA = |dAx| + |dAy|, sB = |dBx| + |dBy|,
//     N = |nx| + |ny| + 2^-51 ((|rA| + |uA| + |vA|) sB + (|rB| + |uB| + |vB|) sA) + 2^-1069 (1 + sA + sB),
//     M = |d| - 2^-51 (|d| + |uD| + |vD|) - 2^-1069,
// and the test is N <= T M, T = SlopeFormAllowance(x, y). Where it holds, |x - x*| + |y - y*| <= (1 + 2^-48) T.
// Its slack, the middle term of N, grows with the distance of p from the segments' first ends: along a long hatch
// line nearly parallel to an edge it can exceed E, which does not.
//
// Proof, with u = 2^-53, roundings as above, and the true differences written DAx, ...: uA has three roundings (two
// differences, a product), so it lies within 3.0001 u |uA| + 2^-1074 of DAx (y - ay1), and
// |RA - rA| <= 1.0001 u |rA| + 3.0001 u (|uA| + |vA|) + 2^-1073 = eA; the same for B. With |DBx| <= (1 + 1.0001 u)
// |dBx| and nx off by at most u (|rA dBx| + |rB dAx|) + 1.0001 u |nx| + 2^-1074, the true numerator RA DBx - RB DAx
// is at most (1 + 1.0001 u) (|nx| + (eA + 2 u |rA|) |dBx| + (eB + 2 u |rB|) |dAx|) + 2^-1074 in size; the same for
// y. As eA + 2 u |rA| <= 3.0001 u (|rA| + |uA| + |vA|) + 2^-1073, the two together are at most (1 + 1.0001 u) N,
// with N worked out exactly from the rounded parts (2^-51 = 4 u; the last term is eight times what the underflows
// need). Likewise |D| >= |d| - 1.0001 u |d| - 3.0001 u (|uD| + |vD|) - 2^-1073, which the rounded M does not exceed
// (its own roundings take at most 2.0001 u |d| + 2^-1075 of the spare). So where M > 0 the lines cross, and
// |x - x*| + |y - y*| <= (1 + 1.0001 u) N / |D|; N rounded, at most seven roundings deep on positive numbers, is at
// least N / (1 + 8 u) (an underflow in its two small products is covered by the last term's spare), T M rounded at
// most (1 + u) T M, and T rounded at most (1 + 3.001 u) times the allowance: 14 u in all, below 2^-48. Any NaN or
// overflow fails the test: N is not finite then, or M is NaN, and N >= 2^-1069 fails it where M <= 0.
bool SlopePointWithinAllowance(Point2 p, double ax1, double ay1, double ax2, double ay2, double bx1, double by1,
                               double bx2, double by2) {
    const double dAx = ax2 - ax1;
    const double dAy = ay2 - ay1;
    const double dBx = bx2 - bx1;
    const double dBy = by2 - by1;
    const double uA = dAx * (p.y - ay1);
    const double vA = dAy * (p.x - ax1);
    const double rA = uA - vA;
    const double uB = dBx * (p.y - by1);
    const double vB = dBy * (p.x - bx1);
    const double rB = uB - vB;
    const double uD = dAx * dBy;
    const double vD = dAy * dBx;
    const double d = uD - vD;
    const double nx = rA * dBx - rB * dAx;
    const double ny = rA * dBy - rB * dAy;
    const double sA = std::fabs(dAx) + std::fabs(dAy);
    const double sB = std::fabs(dBx) + std::fabs(dBy);
    const double n = (std::fabs(nx) + std::fabs(ny)) +
                     0x1p-51 * ((std::fabs(rA) + std::fabs(uA) + std::fabs(vA)) * sB +
                                (std::fabs(rB) + std::fabs(uB) + std::fabs(vB)) * sA) +
                     0x1p-1069 * (1.0 + sA + sB);
    const double m = std::fabs(d) - 0x1p-51 * (std::fabs(d) + std::fabs(uD) + std::fabs(vD)) - 0x1p-1069;
    return n <= SlopeFormAllowance(p.x, p.y) * m;
}

// The crossing of the lines through segment A and segment B as the point of B at the share s of the way from its
// first end to its second: s = dA x (A1 - B1) / (dA x dB), with dA = A2 - A1 and dB = B2 - B1. Its rounding is some
// units of the rounding of |A1 - B1| + |dB|, divided by the sine of the angle between the segments, plus that of the
// point itself: unlike the slope form it does not grow with the steepness of either segment or with the distance from
// the origin, and a crossing with a horizontal or vertical B lies on B's line exactly. Nothing when the point is not
// finite (the cross product rounds to 0 for lines as good as parallel).
std::optional<Point2> CrossingAlongSecond(double ax1, double ay1, double ax2, double ay2, double bx1, double by1,
                                          double bx2, double by2) {
    const double dAx = ax2 - ax1;
    const double dAy = ay2 - ay1;
    const double dBx = bx2 - bx1;
    const double dBy = by2 - by1;
    const double s = (dAx * (ay1 - by1) - dAy * (ax1 - bx1)) / (dAx * dBy - dAy * dBx);
    const Point2 p{bx1 + s * dBx, by1 + s * dBy};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
    return p;
}

// The crossing of two segments, neither vertical nor parallel on the slope grid, whose slope form's point p
// SlopeCrossingClearlyAccurate could not vouch for: p where SlopePointWithinAllowance or SlopeCrossingAccurate vouches
// for it, else CrossingAlongSecond's (p when that is not finite). The residuals first, as far from the origin they
// vouch for most points and E for few; out of line, with the slope form worked out afresh from the ends where E is
// needed, so that the common crossings keep nothing for it.
[[gnu::noinline]] Point2 CheckedCrossing(Point2 p, double ax1, double ay1, double ax2, double ay2, double bx1,
                                         double by1, double bx2, double by2) {
    if (SlopePointWithinAllowance(p, ax1, ay1, ax2, ay2, bx1, by1, bx2, by2) ||
        SlopeCrossingAccurate(SlopeCrossingOf(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2), ax1, bx1)) {
        return p;
    }
    return CrossingAlongSecond(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2).value_or(p);
}

// The margin of the on-edge test for the segments from (x0, y0) to (x1, y1): kBoundaryMargin times the sizes of the
// point (pointSize = 1 + |px| + |py|) and of both ends.
//
// PointOnSegment places a point on a segment only within kCoincidenceTolerance across an axis-parallel segment, or
// where its fractions along x and y lie within twice that of 0..1, so at most twice kCoincidenceTolerance of the
// segment's extent (plus rounding) beyond the segment's box. A point further out than the margin, five times that
// and more, is not on it.
Pair BoundaryMargin(Pair pointSize, Pair x0, Pair y0, Pair x1, Pair y1) {
    return Both(kBoundaryMargin) * (pointSize + (Abs(x0) + Abs(y0)) + (Abs(x1) + Abs(y1)));
}

// The lanes where the point T = (tx, ty) lies within the margin of the box of the segment, where PointOnSegment
// must look.
Pair NearSegmentBoxes(Pair tx, Pair ty, Pair margin, Pair x0, Pair y0, Pair x1, Pair y1) {
    const Pair outsideX = Or(Less(tx, Min(x0, x1) - margin), Less(Max(x0, x1) + margin, tx));
    const Pair outsideY = Or(Less(ty, Min(y0, y1) - margin), Less(Max(y0, y1) + margin, ty));
    return AndNot(Or(outsideX, outsideY), LaneMask(true, true));
}

// Lanes where NearSegmentBoxes is sure to find the point outside, seen from the vectors u and w to it from the ends
// (uu = |u|^2, ww = |w|^2 as computed), given pointTerm = 4.5 pointSize^2: uy and wy on one side of 0, and
// min(uy^2, wy^2) above kBeyondFactor (pointTerm + uu + ww).
//
// Why: |x0| + |y0| <= pointSize + |ux| + |uy| <= pointSize + sqrt(2 uu) up to a few roundings, and so for the
// other end, so by Cauchy-Schwarz (pointSize + |x0| + |y0| + |x1| + |y1|)^2 <= 3 (9 pointSize^2 + 2 uu + 2 ww), and
// the margin m of BoundaryMargin has (2 m)^2 <= 2.42e-17 (pointTerm + uu + ww). The test, 3 % above that (far more
// than its roundings), makes both |uy| and |wy| exceed 2 m. Say both are above 2 m: rounded to nearest, ty - y0 and
// ty - y1 then exceed 2 m / (1 + 2^-53) (or the largest double), so ty lies above max(y0, y1) + m by more than 0.99 m,
// while max(y0, y1) + m rounds by at most 2^-53 |max(y0, y1) + m|, below 1e-7 m since m is at least 0.99e-9 times
// |y0|, |y1| and 1: ty > max(y0, y1) + m as NearSegmentBoxes computes it. Below alike. A NaN or an infinity
// anywhere makes uu, ww or pointTerm NaN or infinite, and no lane is sure.
constexpr double kBeyondFactor = 2.5e-17;
Pair BeyondSegmentBoxes(Pair uy, Pair wy, Pair uu, Pair ww, Pair pointTerm) {
    const Pair zero = Both(0.0);
    const Pair oneSide = AndNot(Xor(LessEqual(uy, zero), LessEqual(wy, zero)), LaneMask(true, true));
    return And(oneSide, Less(Both(kBeyondFactor) * (pointTerm + uu + ww), Min(uy * uy, wy * wy)));
}

// PointInPolygon's walk along the first n >= 1 entries: OnBoundary when the point lies on an edge; otherwise Inside or
// Outside where the winding number decides; nothing where the summed angles must. kScreen puts BeyondSegmentBoxes
// before the box test.
template <bool kScreen>
std::optional<PolygonSide> WalkEdges(int32_t n, std::span<const double> xs, std::span<const double> ys, double px,
                                     double py) {
    const TVector2 t = MakeVector(px, py);
    const auto onEdge = [&](int32_t i) {
        return PointOnSegment(t, MakeVector(xs[i - 1], ys[i - 1]), MakeVector(xs[i], ys[i])) != SegmentPlace::Off;
    };
    const Pair tx = Both(px);
    const Pair ty = Both(py);
    const double pointSize = 1.0 + std::fabs(px) + std::fabs(py);
    const Pair pointTerm = Both(4.5 * pointSize * pointSize);
    // Whether the point lies on an edge of the lanes set in lanes (bit 0 for edge first, bit 1 for edge first + 1),
    // which run from (x0, y0) to (x1, y1), seen through the vectors u and w to the point. Most edges lie far from it
    // across the horizontal through it: they need not even the box test.
    const auto onEdges = [&](int32_t first, int lanes, Pair x0, Pair y0, Pair x1, Pair y1, Pair ux, Pair uy, Pair wx,
                             Pair wy) {
        if (kScreen &&
            (LaneBits(BeyondSegmentBoxes(uy, wy, ux * ux + uy * uy, wx * wx + wy * wy, pointTerm)) & lanes) == lanes) {
            return false;
        }
        const Pair margin = BoundaryMargin(Both(pointSize), x0, y0, x1, y1);
        const int near = LaneBits(NearSegmentBoxes(tx, ty, margin, x0, y0, x1, y1)) & lanes;
        return ((near & 1) != 0 && onEdge(first)) || ((near & 2) != 0 && onEdge(first + 1));
    };
    // Away from every edge the winding number decides what the angle sum would, without an arc cosine; it is
    // counted in the same pass, two edges at a time: edges e and e + 1 run from the entries (e - 1, e) to
    // (e, e + 1).
    WindingCounter winding(px - xs[0], py - ys[0]);
    const int32_t edges = n - 1;
    int32_t e = 1;
    for (; e < edges; e += 2) {
        const Pair x0 = LoadPair(&xs[e - 1]);
        const Pair y0 = LoadPair(&ys[e - 1]);
        const Pair x1 = LoadPair(&xs[e]);
        const Pair y1 = LoadPair(&ys[e]);
        const Pair ux = tx - x0;
        const Pair uy = ty - y0;
        const Pair wx = tx - x1;
        const Pair wy = ty - y1;
        if (onEdges(e, 3, x0, y0, x1, y1, ux, uy, wx, wy)) return PolygonSide::OnBoundary;
        winding.AddEdges(ux, uy, wx, wy);
    }
    if (e == edges && edges >= 2) {
        // The last of an odd number of edges, in the second lane; the first repeats the edge before it.
        const Pair x0 = LoadPair(&xs[e - 2]);
        const Pair y0 = LoadPair(&ys[e - 2]);
        const Pair x1 = LoadPair(&xs[e - 1]);
        const Pair y1 = LoadPair(&ys[e - 1]);
        const Pair ux = tx - x0;
        const Pair uy = ty - y0;
        const Pair wx = tx - x1;
        const Pair wy = ty - y1;
        if (onEdges(e - 1, 2, x0, y0, x1, y1, ux, uy, wx, wy)) return PolygonSide::OnBoundary;
        winding.AddSecondEdge(ux, uy, wx, wy);
    } else if (e == edges) {
        // A single edge.
        const Pair x0 = Both(xs[0]);
        const Pair y0 = Both(ys[0]);
        const Pair x1 = Both(xs[1]);
        const Pair y1 = Both(ys[1]);
        const Pair ux = tx - x0;
        const Pair uy = ty - y0;
        const Pair wx = tx - x1;
        const Pair wy = ty - y1;
        if (onEdges(1, 1, x0, y0, x1, y1, ux, uy, wx, wy)) return PolygonSide::OnBoundary;
        winding.AddEdge(px - xs[0], py - ys[0], px - xs[1], py - ys[1]);
    }
    if (const std::optional<int32_t> turns = winding.Finish()) {
        return *turns == 1 || *turns == -1 ? PolygonSide::Inside : PolygonSide::Outside;
    }
    return std::nullopt;
}

// The summed-angle test itself, over the first n entries.
PolygonSide SummedAngleSide(int32_t n, std::span<const double> xs, std::span<const double> ys, double px, double py) {
    double sum = 0.0;
    TVector2 u = VectorTo(xs[0], ys[0], px, py);
    for (int32_t i = 1; i < n; ++i) {
        const TVector2 w = VectorTo(xs[i], ys[i], px, py);
        double a = VectorsAngleDeg(u, w);
        if (std::fabs(a - 180.0) <= kStraightAngleSnap) a = 0.0;
        // Most edges of an outline turn clearly one way; only the others need the two direction angles.
        const std::optional<bool> left = TurnsLeftIfClear(u, w);
        if (!(left ? *left : TurnsLeft(u, w))) a = -a;
        sum = sum + a;
        u = w;
    }
    return std::fabs(std::fabs(sum) - 360.0) <= kWindingTolerance ? PolygonSide::Inside : PolygonSide::Outside;
}

}  // namespace

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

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

Turn TurnOf(double ang) {
    const crmath::SinCos sc = crmath::sincos(ang);
    return {sc.cos, sc.sin};
}

// crmath rounds correctly and works on |x|: its cosine is even and its sine odd, bit for bit.
Turn TurnBack(Turn turn) { return {turn.cos, -turn.sin}; }

double RotateX(double x, double y, double cx, double cy, Turn turn) {
    return cx + turn.cos * (x - cx) - turn.sin * (y - cy);
}

double RotateY(double x, double y, double cx, double cy, Turn turn) {
    return cy + turn.sin * (x - cx) + turn.cos * (y - cy);
}

Point2 RotatePoint(double x, double y, double cx, double cy, Turn turn) {
    return {RotateX(x, y, cx, cy, turn), RotateY(x, y, cx, cy, turn)};
}

double RotateX(double x, double y, double cx, double cy, double ang) { return RotateX(x, y, cx, cy, TurnOf(ang)); }

double RotateY(double x, double y, double cx, double cy, double ang) { return RotateY(x, y, cx, cy, TurnOf(ang)); }

Point2 RotatePoint(double x, double y, double cx, double cy, double ang) {
    return RotatePoint(x, y, cx, cy, TurnOf(ang));
}

double VectorAngle(double dx, double dy) {
    if (std::fabs(dx) < kZeroVectorLimit && std::fabs(dy) < kZeroVectorLimit) return 0.0;
    const double a = crmath::atan2(dy, dx);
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
    return EllipsePoint(cx, cy, r, flat, TurnOf(tilt), t);
}

Point2 EllipsePoint(double cx, double cy, double r, double flat, Turn tilt, double t) {
    const crmath::SinCos sc = crmath::sincos(t);
    const double u = r * sc.cos;
    const double v = r * flat * sc.sin;
    // Turn the vector about the origin first, then add the centre.
    return {cx + RotateX(u, v, 0.0, 0.0, tilt), cy + RotateY(u, v, 0.0, 0.0, tilt)};
}

double EllipseParam(double px, double py, double cx, double cy, double r, double flat, double tilt) {
    return EllipseParam(px, py, cx, cy, r, flat, TurnOf(-tilt));
}

Point2 EllipseFrameVector(double px, double py, double cx, double cy, double flat, Turn untilt) {
    if (flat <= 0.0) flat = 1.0;
    const Point2 turned = RotatePoint(px, py, cx, cy, untilt);
    return {turned.x - cx, (turned.y - cy) / flat};
}

double EllipseParam(double px, double py, double cx, double cy, double /*r*/, double flat, Turn untilt) {
    const Point2 frame = EllipseFrameVector(px, py, cx, cy, flat, untilt);
    return VectorAngle(frame.x, frame.y);
}

Point2 ArcTangentApex(double cx, double cy, double r, double flat, double tilt, double start, double sweep) {
    const double s = start;
    const double e = start + sweep;
    constexpr double kHalfPi = std::numbers::pi / 2.0;
    // Points on the tangent lines at both ends, ten units along the tangent, in the ellipse's own frame.
    const crmath::SinCos atStart = crmath::sincos(s);
    const crmath::SinCos atEnd = crmath::sincos(e);
    const crmath::SinCos startTangent = crmath::sincos(s + kHalfPi);
    const crmath::SinCos endTangent = crmath::sincos(e - kHalfPi);
    const double ax = r * atStart.cos;
    const double ay = r * flat * atStart.sin;
    const double bx = r * atEnd.cos;
    const double by = r * flat * atEnd.sin;
    const double ax2 = ax + 10.0 * startTangent.cos;
    const double ay2 = ay + 10.0 * (flat * startTangent.sin);
    const double bx2 = bx + 10.0 * endTangent.cos;
    const double by2 = by + 10.0 * (flat * endTangent.sin);
    const SegmentCross cross = CrossSegments(ax, ay, ax2, ay2, bx, by, bx2, by2);
    const Point2 apex = cross.kind == SegmentCrossing::Parallel ? Point2{} : cross.point;
    return {cx + RotateX(apex.x, apex.y, 0.0, 0.0, tilt), cy + RotateY(apex.x, apex.y, 0.0, 0.0, tilt)};
}

SegmentCross CrossSegments(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2,
                           double by2) {
    const bool aVertical = SnapsToZero(ax1 - ax2, kSegmentQuantum);
    const bool bVertical = SnapsToZero(bx1 - bx2, kSegmentQuantum);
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
        const SlopeCrossing f = SlopeCrossingOf(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2);
        if (SnapsToZero(f.den, kSegmentQuantum)) return {};
        Point2 p{f.x, f.y};
        if (!SlopeCrossingClearlyAccurate(f, ax1, ay1, bx1, by1)) [[unlikely]] {
            p = CheckedCrossing(p, ax1, ay1, ax2, ay2, bx1, by1, bx2, by2);
        }
        x = p.x;
        y = p.y;
    }
    const auto inRange = [](double v, double e1, double e2) {
        return std::min(e1, e2) - kSegmentQuantum <= v && v <= std::max(e1, e2) + kSegmentQuantum;
    };
    const bool within = inRange(x, ax1, ax2) && inRange(y, ay1, ay2) && inRange(x, bx1, bx2) && inRange(y, by1, by2);
    return {within ? SegmentCrossing::Within : SegmentCrossing::Beyond, {x, y}};
}

LineDirection DirectionOf(double x1, double y1, double x2, double y2) {
    const double theta = VectorAngle(x2 - x1, y2 - y1);
    const Turn along = TurnOf(theta);
    return {theta, along, TurnBack(along)};
}

Crossings CrossLineCircle(double x1, double y1, double x2, double y2, double cx, double cy, double r) {
    return CrossLineCircle(x1, y1, x2, y2, cx, cy, r, DirectionOf(x1, y1, x2, y2));
}

Crossings CrossLineCircle(double x1, double y1, double /*x2*/, double /*y2*/, double cx, double cy, double r,
                          const LineDirection& direction) {
    const double e = RotateY(x1, y1, cx, cy, direction.back) - cy;
    const double d = r * r - e * e;
    const double k = std::trunc(d / kTangencyQuantum + 0.5);
    // Written as "not >= 0" so that a NaN offset misses instead of producing NaN points.
    if (!(k >= 0.0)) return {};
    const double h = k >= 2.0 ? std::sqrt(d) : 0.0;
    const double c = direction.along.cos;
    const double s = direction.along.sin;
    Crossings out;
    out.count = k >= 2.0 ? 2 : 1;
    out.p1 = {cx + h * c - e * s, cy + h * s + e * c};
    out.p2 = {cx - h * c - e * s, cy - h * s + e * c};
    return out;
}

Crossings CrossSegmentCircle(double x1, double y1, double x2, double y2, double cx, double cy, double r) {
    return CrossSegmentCircle(x1, y1, x2, y2, cx, cy, r, DirectionOf(x1, y1, x2, y2));
}

Crossings CrossSegmentCircle(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                             const LineDirection& direction) {
    const Crossings line = CrossLineCircle(x1, y1, x2, y2, cx, cy, r, direction);
    const double length = RotateX(x2, y2, x1, y1, direction.back);
    Crossings out;
    const auto examine = [&](Point2 p) {
        const double u = RotateX(p.x, p.y, x1, y1, direction.back);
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
    return CrossSegmentArc(x1, y1, x2, y2, cx, cy, r, start, sweep, DirectionOf(x1, y1, x2, y2));
}

Crossings CrossSegmentArc(double x1, double y1, double x2, double y2, double cx, double cy, double r, double start,
                          double sweep, const LineDirection& direction) {
    const Crossings circle = CrossSegmentCircle(x1, y1, x2, y2, cx, cy, r, direction);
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
    const Turn by = TurnOf(tilt);
    return CrossLineEllipse(x1, y1, x2, y2, cx, cy, r, flat, by, TurnBack(by));
}

Crossings CrossLineEllipse(double x1, double y1, double x2, double y2, double cx, double cy, double r, double flat,
                           Turn tilt, Turn untilt) {
    if (std::fabs(r) < kSmallestRadius) return {};
    // Into the frame where the ellipse is the circle of radius r about the origin.
    const double u1 = RotateX(x1 - cx, y1 - cy, 0.0, 0.0, untilt);
    const double v1 = RotateY(x1 - cx, y1 - cy, 0.0, 0.0, untilt) / flat;
    const double u2 = RotateX(x2 - cx, y2 - cy, 0.0, 0.0, untilt);
    const double v2 = RotateY(x2 - cx, y2 - cy, 0.0, 0.0, untilt) / flat;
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
    return crmath::acos(c);
}

double VectorsAngleDeg(TVector2 u, TVector2 w) { return VectorsAngle(u, w) * kDegreesPerRadian; }

bool TurnsLeft(TVector2 u, TVector2 w) {
    const TVector2 d = SubVector(w, u);
    const TVector2 m = ScaleVector(u, -1.0);
    double diff = VectorDirDeg(m) - VectorDirDeg(d);
    if (diff < 0.0) diff = diff + 360.0;
    return 0.0 <= diff && diff <= 180.0;
}

std::optional<bool> TurnsLeftIfClear(TVector2 u, TVector2 w) {
    const TVector2 d = SubVector(w, u);
    const TVector2 m = ScaleVector(u, -1.0);
    const double dd = d.x * d.x + d.y * d.y;
    const double mm = m.x * m.x + m.y * m.y;
    // Written so that a NaN or an infinity anywhere leaves the answer open.
    if (!(dd >= 1e-26 && dd <= 1e100 && mm >= 1e-26 && mm <= 1e100)) return std::nullopt;
    const double cross = d.x * m.y - d.y * m.x;
    if (!(cross * cross >= kTurnClearSine * kTurnClearSine * dd * mm)) return std::nullopt;
    return cross > 0.0;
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
    // Around a point inside an outline of a few edges nearly every pair has an edge across the point's horizontal,
    // where the screen by BeyondSegmentBoxes finds nothing: only longer outlines are screened.
    const std::optional<PolygonSide> walked =
        n > 8 ? WalkEdges<true>(n, xs, ys, px, py) : WalkEdges<false>(n, xs, ys, px, py);
    return walked ? *walked : SummedAngleSide(n, xs, ys, px, py);
}

}  // namespace hatsol::hatch

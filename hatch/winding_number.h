#pragma once

// The winding number of a closed outline about a point, without a single arc cosine, for the points where it
// decides PointInPolygon's summed-angle test with certainty.
//
// The summed-angle test adds, edge by edge, the angle the edge subtends at the point, signed by TurnsLeft, and
// calls the point inside when the sum is 360 degrees within kWindingTolerance. In exact arithmetic that sum is 360
// times the winding number. It differs from it in floating point only where an angle is badly conditioned: acos near 0
// and pi, where its error grows as 1 / sin of the angle, and TurnsLeft, whose sign is unreliable when the point lies
// almost on an edge's line. So when every edge is either
//   clear: it subtends an angle whose sine is at least kClearSine, and the orientation TurnsLeft tests is as
//          clearly decided (then the term's sign is right and its error below 1e-8 degrees), or
//   negligible: shorter than 1e-9 of the point's distance (a repeated corner, the closing chord of a whole curve;
//          its term is at most 3.1e-6 degrees, whatever its sign), and it does not cross the point's horizontal,
// and there are not too many edges, the sum lies within 4e-5 degrees of 360 times the winding number, and the test
// answers inside exactly when that number is 1 or -1. The winding number itself comes from the crossings of the
// edges with the horizontal ray from the point, whose orientation signs are then exact.
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

#include "hatch/plane_geometry.h"

namespace hatsol::hatch {

// The smallest sine of the angle an edge subtends (and of the angle TurnsLeft measures) for the edge to be clear.
// Far above rounding (about 1e-15), and small enough that only points within about 1e-5 of an edge's length from
// its line miss the fast answer.
inline constexpr double kClearSine = 1e-5;
// Outlines longer than this, or with more negligible edges, leave the error bound of the sum unproven.
inline constexpr int32_t kMaxClearEdges = 1024;
inline constexpr int32_t kMaxNegligibleEdges = 8;

// Counts the winding number edge by edge while the outline is walked: Start with the vector from the first entry
// to the point, then Add the vector to the point from each following entry (u = T - V(i - 1), w = T - V(i), as the
// summed angles take them), then Finish.
// Add is defined here, inline, because it runs once per edge of every outline the summed-angle test walks.
class WindingCounter {
public:
    WindingCounter(double ux, double uy);
    void Add(double wx, double wy);
    // The winding number when every edge was clear or negligible, the chord from the last entry back to the first
    // included; nothing otherwise.
    std::optional<int32_t> Finish();

private:
    static constexpr double kClearSineSquared = kClearSine * kClearSine;
    // An edge shorter than 1e-9 of the point's distance is negligible: it subtends at most 1e-9 radians.
    static constexpr double kNegligibleRatioSquared = 1e-18;
    // |u| * |w| at least 1e-11, ten times kZeroLengthProduct, below which VectorsAngle gives 0.
    static constexpr double kSmallestLengthProductSquared = 1e-22;
    // |v| at least 1e-13, so that a component clears kZeroVectorLimit of VectorAngle.
    static constexpr double kSmallestLengthSquared = 1e-26;

    enum class EdgeKind { Clear, Negligible, Unclear };

    // Classifies the edge seen from the point through u and w (uu = |u|^2, ww = |w|^2); cross gets u x w.
    static EdgeKind Classify(double ux, double uy, double uu, double wx, double wy, double ww, double& cross);

    double firstX_;
    double firstY_;
    double ux_;
    double uy_;
    double uu_;  // ux_ * ux_ + uy_ * uy_
    int32_t edges_ = 0;
    int32_t negligible_ = 0;
    int32_t winding_ = 0;
    bool clear_ = true;
};

inline WindingCounter::EdgeKind WindingCounter::Classify(double ux, double uy, double uu, double wx, double wy,
                                                         double ww, double& cross) {
    // TurnsLeft looks at d = w - u, computed as here.
    const double dx = wx - ux;
    const double dy = wy - uy;
    const double dd = dx * dx + dy * dy;
    const double uw = uu * ww;
    const double ud = uu * dd;
    // Every length finite: an infinite or NaN one makes a product infinite or NaN.
    if (!std::isfinite(uw) || !std::isfinite(ud)) return EdgeKind::Unclear;
    // The sine of the subtended angle keeps acos well conditioned; the sine between d and -u keeps the direction
    // angles of TurnsLeft clear of 0 and 180 degrees. Both crosses are off by a few units in the last place of
    // |u| |w| or |u| |d| at most, so their signs are exact.
    cross = ux * wy - uy * wx;
    const double turn = ux * dy - uy * dx;
    if (cross * cross >= kClearSineSquared * uw && turn * turn >= kClearSineSquared * ud &&
        uw >= kSmallestLengthProductSquared && uu >= kSmallestLengthSquared && dd >= kSmallestLengthSquared) {
        return EdgeKind::Clear;
    }
    // A negligible edge must not cross the horizontal through the point, whose crossings need the sign of cross.
    if (dd <= kNegligibleRatioSquared * uu && (uy <= 0.0) == (wy <= 0.0)) return EdgeKind::Negligible;
    return EdgeKind::Unclear;
}

inline void WindingCounter::Add(double wx, double wy) {
    if (!clear_) return;
    const double ww = wx * wx + wy * wy;
    double cross = 0.0;
    switch (Classify(ux_, uy_, uu_, wx, wy, ww, cross)) {
        case EdgeKind::Unclear:
            clear_ = false;
            return;
        case EdgeKind::Negligible:
            if (++negligible_ > kMaxNegligibleEdges) clear_ = false;
            break;
        case EdgeKind::Clear:
            // Crossings of the ray to the right of the point (the vectors run from the corners to the point, which
            // turns the outline by half a turn and keeps its winding number).
            if (uy_ <= 0.0 && wy > 0.0 && cross > 0.0) ++winding_;
            if (uy_ > 0.0 && wy <= 0.0 && cross < 0.0) --winding_;
            break;
    }
    if (++edges_ > kMaxClearEdges) clear_ = false;
    ux_ = wx;
    uy_ = wy;
    uu_ = ww;
}

// The winding number about (px, py) of the closed chain of the first n entries of xs, ys (as PointInPolygon
// reads it; n is clamped to the shorter array), when every edge is clear or negligible; nothing otherwise, and then
// the summed angles must decide. Expects a point that is not on the outline (PointOnSegment).
std::optional<int32_t> WindingNumberIfCertain(int32_t n, std::span<const double> xs, std::span<const double> ys,
                                              double px, double py);

// True when PointInPolygon is sure to answer Outside for (px, py) and the same first n entries, found without an arc
// cosine: the point lies beyond the outline's box by more than the margin of the boundary test, and so far that the
// angles all the edges subtend add up to less than half a turn, whatever their signs and rounding. A closed curve
// seen from afar (the hole of a large ring, or beyond the tip of a slender one) has edges that point almost at the
// point, which leaves the winding count unsure and would cost an arc cosine per edge; this answers it with a few
// products per edge. False (nothing known) otherwise.
bool ClearlyOutside(int32_t n, std::span<const double> xs, std::span<const double> ys, double px, double py);

// What the analytic test of a whole curve's outline can tell for certain.
enum class CurveSide { Unsure, Inside, Outside };

// The answer PointInPolygon gives for (px, py) and the outline of a whole ellipse (centre (cx, cy), semi-axis r,
// flatness flat, untilt the turn back by its tilt) made of chords of at most a 5 degree parameter step, found from
// the point's place against the true curve instead of an arc cosine per edge; Unsure near the curve, and for
// ellipses too slender, too small or too far from the origin for the argument below to hold.
//
// In the ellipse's frame (turned back by the tilt, the second axis divided by the flatness) the outline is the
// polygon inscribed in the circle of radius |r| with steps of 5 degrees, up to rounding. It holds the disk of radius
// |r| cos 2.5 deg > 0.99904 |r| and lies in the disk of radius |r|. A point at a frame radius within 0.995 |r|, or
// beyond 1.005 |r|, is more than 0.004 |r| in the frame, so more than h = 0.004 g |r| in the drawing (g = min(1,
// |flat|), G = max(1, |flat|)), from every edge's line (inside) or edge (outside). The guards, 1/16 <= |flat| <= 16,
// g |r| >= 1e-4 and |cx| + |cy| + G |r| + |px| + |py| <= 1e5 g |r|, keep every rounding of a coordinate, of the
// vectors to the point and of the frame radius below 1e-10 g |r| (a few units in the last place of that sum), far
// inside these margins, so:
// - the boundary pass finds nothing: PointOnSegment places a point only within 1e-10 (1 + L) of an edge of
//   length L <= 2 G |r|, far below h;
// - inside, every edge of 5 degrees has length L >= 0.087 g |r| and sees the point at |u|, |w| <= D = 2 G |r|, so the
//   angle it subtends has sine L h / (|u| |w|) >= 3.4e-7, and its arc cosine, of a cosine off by 1e-15 at most, is
//   off by 3e-9 radians at most (the sine lies far above the 6e-8 where that first-order bound would fail); the
//   angle TurnsLeft measures has sine h / |u| >= 1.25e-4 (0.0072 deg), far beyond the errors of the directions
//   (d = w - u is off by 1e-8 radians at most, kAngleSnap is 1e-10), so every sign is the orientation's, the same
//   for all edges of the convex outline. The one tiny edge (the closing chord, or the gap between the last point and
//   the first of a whole curve) is shorter than 1e-7 h and adds below 6e-6 deg whatever its sign. The 72 edges add
//   below 2.2e-7 radians (1.3e-5 deg): the sum is 360 degrees within 2e-5, five times inside kWindingTolerance, and
//   the point is Inside;
// - outside, the outline subtends an angle phi at the point with sin phi >= h / D >= 1.25e-4, so phi < 179.992 deg,
//   and the unsigned angles of the edges add up to 2 phi; each arc cosine is off by below 3e-6 degrees (the square
//   root of twice the cosine's error), 2.2e-4 degrees for all 73, so the sum, whatever the signs, stays 0.014
//   degrees short of 360: Outside.
// The margins are as narrow as this budget allows with room to spare: a midpoint within them costs the outline of
// 73 points, and for most whole curves one such midpoint (a piece near a tangent line) is all that builds it.
// The winding counter, when it answers, agrees with the summed angles, so PointInPolygon answers the same.
CurveSide WholeCurveSide(double cx, double cy, double r, double flat, Turn untilt, double px, double py);

}  // namespace hatsol::hatch

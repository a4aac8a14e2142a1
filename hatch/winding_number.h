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
#include <cstdint>
#include <optional>
#include <span>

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
class WindingCounter {
public:
    WindingCounter(double ux, double uy);
    void Add(double wx, double wy);
    // The winding number when every edge was clear or negligible, the chord from the last entry back to the first
    // included; nothing otherwise.
    std::optional<int32_t> Finish();

private:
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

}  // namespace hatsol::hatch

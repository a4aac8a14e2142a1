#pragma once

// The winding number of a closed polygon about a point, without a single arc cosine, for the points where it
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
#include <limits>
#include <optional>
#include <span>

#include "hatch/double_pair.h"

namespace hatsol::hatch {

// The smallest sine of the angle an edge subtends (and of the angle TurnsLeft measures) for the edge to be clear.
// Far above rounding (about 1e-15), and small enough that only points within about 1e-5 of an edge's length from
// its line miss the fast answer.
inline constexpr double kClearSine = 1e-5;
// Polygons longer than this, or with more negligible edges, leave the error bound of the sum unproven.
inline constexpr int32_t kMaxClearEdges = 1024;
inline constexpr int32_t kMaxNegligibleEdges = 8;

// Counts the winding number edge by edge while the polygon is walked, two edges at a time where it can: start with
// the vector from the first entry to the point, then add the edges in order, each through the vectors to the point
// from its two ends (u = T - V(i - 1), w = T - V(i), as the summed angles take them), then Finish.
// The edges are classified lane by lane with the very operations of one at a time (see double_pair.h), so every edge
// is clear, negligible or unclear exactly as it would be alone, and the counts do not depend on the order. Everything
// is defined here, inline, because it runs for every edge of every polygon the summed-angle test walks.
class WindingCounter {
public:
    WindingCounter(double ux, double uy) : firstX_(ux), firstY_(uy), lastX_(Both(ux)), lastY_(Both(uy)) {}
    // Two consecutive edges: the first in the first lane of each pair, the second in the second.
    void AddEdges(Pair ux, Pair uy, Pair wx, Pair wy) { Add(ux, uy, wx, wy, LaneMask(true, true), 2); }
    // The same, where the first lane repeats an edge added before: only the second is counted.
    void AddSecondEdge(Pair ux, Pair uy, Pair wx, Pair wy) { Add(ux, uy, wx, wy, LaneMask(false, true), 1); }
    // One edge.
    void AddEdge(double ux, double uy, double wx, double wy) {
        Add(Both(ux), Both(uy), Both(wx), Both(wy), LaneMask(true, false), 1);
    }
    // The winding number when every edge was clear or negligible, the chord from the last entry back to the first
    // included; nothing otherwise.
    std::optional<int32_t> Finish() const;

private:
    static constexpr double kClearSineSquared = kClearSine * kClearSine;
    // An edge shorter than 1e-9 of the point's distance is negligible: it subtends at most 1e-9 radians.
    static constexpr double kNegligibleRatioSquared = 1e-18;
    // |u| * |w| at least 1e-11, ten times kZeroLengthProduct, below which VectorsAngle gives 0.
    static constexpr double kSmallestLengthProductSquared = 1e-22;
    // |v| at least 1e-13, so that a component clears kZeroVectorLimit of VectorAngle.
    static constexpr double kSmallestLengthSquared = 1e-26;

    // What the point sees of the edges in the lanes of u and w; the masks have the lanes set where they hold.
    struct EdgeLook {
        Pair clear;
        Pair finite;  // every length finite
        Pair uBelow;  // u on or below the horizontal through the point: uy <= 0
        Pair wBelow;
        Pair uu;     // |u|^2
        Pair dd;     // |w - u|^2
        Pair cross;  // u x w
    };
    static EdgeLook Look(Pair ux, Pair uy, Pair wx, Pair wy);
    // The negligible edges: never a clear one.
    static Pair Negligible(const EdgeLook& look);
    // Adds the edges of the lanes set in counted, count of them; the last in the second lane.
    void Add(Pair ux, Pair uy, Pair wx, Pair wy, Pair counted, int32_t count);
    // Counts the edges of the lanes set in counted that are not clear, or cross the horizontal through the point.
    void Count(const EdgeLook& look, Pair uy, Pair wy, Pair counted);

    double firstX_;
    double firstY_;
    Pair lastX_;  // w of the last edge added, in the second lane
    Pair lastY_;
    Pair turns_ = Both(0.0);  // the crossings counted in each lane, whole numbers
    int32_t edges_ = 0;
    int32_t negligible_ = 0;
    bool unclear_ = false;
};

inline WindingCounter::EdgeLook WindingCounter::Look(Pair ux, Pair uy, Pair wx, Pair wy) {
    const Pair uu = ux * ux + uy * uy;
    const Pair ww = wx * wx + wy * wy;
    // TurnsLeft looks at d = w - u, computed as here.
    const Pair dx = wx - ux;
    const Pair dy = wy - uy;
    const Pair dd = dx * dx + dy * dy;
    const Pair uw = uu * ww;
    const Pair ud = uu * dd;
    // An infinite or NaN length makes a product infinite or NaN. Neither product is ever negative, so one that is
    // not above the largest double is finite.
    const Pair largest = Both(std::numeric_limits<double>::max());
    const Pair finite = And(LessEqual(uw, largest), LessEqual(ud, largest));
    // The sine of the subtended angle keeps acos well conditioned; the sine between d and -u keeps the direction
    // angles of TurnsLeft clear of 0 and 180 degrees. Both crosses are off by a few units in the last place of
    // |u| |w| or |u| |d| at most, so their signs are exact.
    const Pair cross = ux * wy - uy * wx;
    const Pair turn = ux * dy - uy * dx;
    const Pair clearSines = And(LessEqual(Both(kClearSineSquared) * uw, cross * cross),
                                LessEqual(Both(kClearSineSquared) * ud, turn * turn));
    // uw >= 1e-22, uu >= 1e-26 and dd >= 1e-26. Not less holds for a NaN too, but a NaN uu or dd makes uw or ud NaN,
    // which finite rules out.
    const Pair longEnough =
        And(NotLess(uw, Both(kSmallestLengthProductSquared)),
            And(NotLess(uu, Both(kSmallestLengthSquared)), NotLess(dd, Both(kSmallestLengthSquared))));
    const Pair clear = And(finite, And(clearSines, longEnough));
    const Pair zero = Both(0.0);
    return {clear, finite, LessEqual(uy, zero), LessEqual(wy, zero), uu, dd, cross};
}

inline Pair WindingCounter::Negligible(const EdgeLook& look) {
    // A negligible edge must not cross the horizontal through the point, whose crossings need the sign of cross.
    const Pair shortEdge = And(look.finite, LessEqual(look.dd, Both(kNegligibleRatioSquared) * look.uu));
    return AndNot(look.clear, AndNot(Xor(look.uBelow, look.wBelow), shortEdge));
}

inline void WindingCounter::Add(Pair ux, Pair uy, Pair wx, Pair wy, Pair counted, int32_t count) {
    const EdgeLook look = Look(ux, uy, wx, wy);
    // Most edges are clear and do not cross the horizontal through the point: they change no count.
    if (LaneBits(AndNot(Xor(look.uBelow, look.wBelow), look.clear)) != 3) Count(look, uy, wy, counted);
    edges_ += count;
    lastX_ = wx;
    lastY_ = wy;
}

inline void WindingCounter::Count(const EdgeLook& look, Pair uy, Pair wy, Pair counted) {
    const Pair clear = And(look.clear, counted);
    const Pair negligible = And(Negligible(look), counted);
    // Crossings of the ray to the right of the point (the vectors run from the corners to the point, which turns the
    // polygon by half a turn and keeps its winding number).
    const Pair zero = Both(0.0);
    const Pair up = And(And(clear, look.uBelow), And(Less(zero, wy), Less(zero, look.cross)));
    const Pair down = And(And(clear, Less(zero, uy)), And(look.wBelow, Less(look.cross, zero)));
    turns_ = turns_ + And(up, Both(1.0)) - And(down, Both(1.0));
    const int negligibleLanes = LaneBits(negligible);
    negligible_ += (negligibleLanes & 1) + (negligibleLanes >> 1);
    if (Any(AndNot(Or(clear, negligible), counted))) unclear_ = true;
}

inline std::optional<int32_t> WindingCounter::Finish() const {
    if (unclear_ || edges_ == 0 || edges_ > kMaxClearEdges || negligible_ > kMaxNegligibleEdges) return std::nullopt;
    // The summed angles stop at the last entry. When it only falls near the first (a whole curve), the chord that
    // would close the polygon must be negligible: then the winding number of the closed polygon is the sum's.
    const double lastX = Second(lastX_);
    const double lastY = Second(lastY_);
    if (lastX != firstX_ || lastY != firstY_) {
        const EdgeLook chord = Look(Both(lastX), Both(lastY), Both(firstX_), Both(firstY_));
        if (!Any(Negligible(chord)) || negligible_ + 1 > kMaxNegligibleEdges) return std::nullopt;
    }
    // Whole numbers of at most kMaxClearEdges each: the sum is exact.
    return static_cast<int32_t>(First(turns_) + Second(turns_));
}

// The winding number about (px, py) of the closed chain of the first n entries of xs, ys (as PointInPolygon
// reads it; n is clamped to the shorter array), when every edge is clear or negligible; nothing otherwise, and then
// the summed angles must decide. Expects a point that is not on the polygon (PointOnSegment).
std::optional<int32_t> WindingNumberIfCertain(int32_t n, std::span<const double> xs, std::span<const double> ys,
                                              double px, double py);

}  // namespace hatsol::hatch

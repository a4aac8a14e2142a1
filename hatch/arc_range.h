#pragma once

// Whether a crossing's direction lies in an arc's range, as AngleInSweep(VectorAngle(x, y), start, sweep) answers it,
// from two cross products with the directions of the range's ends instead of an arc tangent, wherever the direction
// clears both ends.
#include "hatch/plane_geometry.h"

namespace hatsol::hatch {

// What the cross products can tell for certain.
enum class ArcRangeSide { Unsure, Within, Beyond };

// A direction answers only where it clears each end's direction (and its opposite) by an angle of this sine. Far
// above every error below (1e-9 radians in all), and small enough that almost no crossing misses the fast answer.
inline constexpr double kEndClearSine = 1e-7;
// The vectors along the ends may be off their true directions by this many radians at most.
inline constexpr double kEndDirectionError = 1e-9;

// The range of an arc's crossings: start and sweep as AngleInSweep takes them, and vectors from and to along the
// directions start and start + sweep (any lengths), each within kEndDirectionError of the true direction.
struct ArcRange {
    double start = 0.0;
    double sweep = 0.0;
    Point2 from;
    Point2 to;
};

// AngleInSweep(VectorAngle(x, y), range.start, range.sweep) where certain; Unsure otherwise.
//
// A sweep of at least kWrapTurn (with the tolerance, as AngleInSweep adds it) from a start of 0 or more holds every
// direction: VectorAngle gives a value below kWrapTurn (a negative arc tangent is wrapped by kWrapTurn, and those
// within kAngleSnap of 0 become 0), so the difference from the start, wrapped by kWrapTurn where negative, stays below
// kWrapTurn. Only a NaN component (a NaN angle) fails the comparison; then the answer is Unsure.
//
// Otherwise (a start in 0 .. 2 pi, 0 < |sweep| < 2 pi - 1e-6): let phi be the true direction of (x, y). VectorAngle
// gives phi to within 1.2e-10 radians up to whole turns (the correctly rounded arc tangent, the snap by kAngleSnap, the
// wrap by kWrapTurn, 6.5e-15 short of 2 pi), once (x, y) is no zero vector; AngleInSweep turns it into the
// counter-clockwise distance from the start (from start + sweep for a negative sweep, itself off by kSweepTolerance
// at most) with errors of a few units in the last place of 2 pi, snaps distances within kSweepTolerance of 0 to 0 and
// compares with the sweep plus kSweepTolerance. So it answers whether phi lies in the exact range from start through
// sweep whenever phi lies further than 2e-10 from both ends. A direction whose cross products with from and to are
// at least kEndClearSine times the lengths (each cross off by a few units in the last place of that product, so its
// sign is exact) lies at least 1e-7 - kEndDirectionError from the true ends, far beyond that; and then the signs of the
// two crosses tell the range exactly: inside a range of at most half a turn is after the start and before the end,
// inside a longer one after the start or before the end (a range within a hair of half a turn has both ends nearly
// opposite, where both signs agree and both rules give the same).
ArcRangeSide DirectionInArcRange(const ArcRange& range, double x, double y);

// The answer, by the cross products where certain and by the arc tangent otherwise.
bool DirectionInRange(const ArcRange& range, double x, double y);

}  // namespace hatsol::hatch

#include "hatch/arc_range.h"

#include <cmath>
#include <numbers>

namespace hatsol::hatch {

namespace {

// Squared lengths in this span keep every product below finite and far from the subnormal numbers, and a vector of
// such a length is no zero vector to VectorAngle (one component is at least 7e-14).
bool ModerateSquare(double ss) { return ss >= 1e-26 && ss <= 1e100; }

}  // namespace

ArcRangeSide DirectionInArcRange(const ArcRange& range, double x, double y) {
    const double start = range.start;
    const double sweep = range.sweep;
    // Written so that a NaN anywhere leaves the answer Unsure.
    if (!(start >= 0.0 && start <= 2.0 * std::numbers::pi)) return ArcRangeSide::Unsure;
    if (sweep > 0.0 && sweep + kSweepTolerance >= kWrapTurn) {
        return std::isnan(x) || std::isnan(y) ? ArcRangeSide::Unsure : ArcRangeSide::Within;
    }
    if (!(std::fabs(sweep) > 0.0 && std::fabs(sweep) < 2.0 * std::numbers::pi - 1e-6)) return ArcRangeSide::Unsure;
    const double qq = x * x + y * y;
    const double ff = range.from.x * range.from.x + range.from.y * range.from.y;
    const double tt = range.to.x * range.to.x + range.to.y * range.to.y;
    if (!ModerateSquare(qq) || !ModerateSquare(ff) || !ModerateSquare(tt)) return ArcRangeSide::Unsure;
    // Positive: the direction lies counter-clockwise of the end's, within half a turn.
    const double fromCross = Cross(range.from.x, range.from.y, x, y);
    const double toCross = Cross(range.to.x, range.to.y, x, y);
    constexpr double kClearSquared = kEndClearSine * kEndClearSine;
    if (!(fromCross * fromCross >= kClearSquared * ff * qq && toCross * toCross >= kClearSquared * tt * qq)) {
        return ArcRangeSide::Unsure;
    }
    // The range runs counter-clockwise from its first end to its last: from the start to the end, or for a
    // negative sweep from the end to the start.
    const bool afterFirst = sweep > 0.0 ? fromCross > 0.0 : toCross > 0.0;
    const bool beforeLast = sweep > 0.0 ? toCross < 0.0 : fromCross < 0.0;
    const bool within = std::fabs(sweep) > std::numbers::pi ? afterFirst || beforeLast : afterFirst && beforeLast;
    return within ? ArcRangeSide::Within : ArcRangeSide::Beyond;
}

bool DirectionInRange(const ArcRange& range, double x, double y) {
    const ArcRangeSide side = DirectionInArcRange(range, x, y);
    if (side != ArcRangeSide::Unsure) return side == ArcRangeSide::Within;
    return AngleInSweep(VectorAngle(x, y), range.start, range.sweep);
}

}  // namespace hatsol::hatch

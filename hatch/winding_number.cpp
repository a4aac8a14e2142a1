#include "hatch/winding_number.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hatsol::hatch {

namespace {

constexpr double kClearSineSquared = kClearSine * kClearSine;
// An edge shorter than 1e-9 of the point's distance is negligible: it subtends at most 1e-9 radians.
constexpr double kNegligibleRatioSquared = 1e-18;
// |u| * |w| at least 1e-11, ten times the product below which VectorsAngle gives 0.
constexpr double kSmallestLengthProductSquared = 1e-22;
// |v| at least 1e-13, so that a component clears the zero-vector limit 1e-14 of VectorAngle.
constexpr double kSmallestLengthSquared = 1e-26;

enum class EdgeKind { Clear, Negligible, Unclear };

// One edge seen from the point: u and w lead from its ends to the point, as in the summed-angle test.
struct EdgeView {
    double ux, uy, wx, wy;
};

// True when the edge crosses the horizontal through the point (upward or downward, lower end included).
bool CrossesHorizontal(const EdgeView& e) { return (e.uy <= 0.0) != (e.wy <= 0.0); }

EdgeKind Classify(const EdgeView& e, double& cross) {
    // TurnsLeft looks at d = w - u, computed as here.
    const double dx = e.wx - e.ux;
    const double dy = e.wy - e.uy;
    const double uu = e.ux * e.ux + e.uy * e.uy;
    const double ww = e.wx * e.wx + e.wy * e.wy;
    const double dd = dx * dx + dy * dy;
    if (!std::isfinite(uu) || !std::isfinite(ww) || !std::isfinite(dd)) return EdgeKind::Unclear;
    if (dd <= kNegligibleRatioSquared * uu) {
        return CrossesHorizontal(e) ? EdgeKind::Unclear : EdgeKind::Negligible;
    }
    const double uw = uu * ww;
    const double ud = uu * dd;
    if (!(uw >= kSmallestLengthProductSquared) || !std::isfinite(uw) || !std::isfinite(ud) ||
        !(uu >= kSmallestLengthSquared) || !(dd >= kSmallestLengthSquared)) {
        return EdgeKind::Unclear;
    }
    // The sine of the subtended angle keeps acos well conditioned; the sine between d and -u keeps the direction
    // angles of TurnsLeft clear of 0 and 180 degrees. Both crosses are off by a few units in the last place of
    // |u| |w| or |u| |d| at most, so their signs are exact.
    cross = e.ux * e.wy - e.uy * e.wx;
    const double turn = e.ux * dy - e.uy * dx;
    if (!(cross * cross >= kClearSineSquared * uw) || !(turn * turn >= kClearSineSquared * ud)) {
        return EdgeKind::Unclear;
    }
    return EdgeKind::Clear;
}

}  // namespace

std::optional<int32_t> ClearWindingNumber(int32_t n, std::span<const double> xs, std::span<const double> ys, double px,
                                          double py) {
    const auto size = static_cast<int64_t>(std::min(xs.size(), ys.size()));
    if (n > size) n = static_cast<int32_t>(size);
    if (n < 2 || n - 1 > kMaxClearEdges) return std::nullopt;
    int32_t winding = 0;
    int32_t negligible = 0;
    const auto vectorTo = [&](int32_t i) { return std::pair{px - xs[i], py - ys[i]}; };
    auto [ux, uy] = vectorTo(0);
    for (int32_t i = 1; i < n; ++i) {
        const auto [wx, wy] = vectorTo(i);
        const EdgeView e{ux, uy, wx, wy};
        double cross = 0.0;
        switch (Classify(e, cross)) {
            case EdgeKind::Unclear:
                return std::nullopt;
            case EdgeKind::Negligible:
                if (++negligible > kMaxNegligibleEdges) return std::nullopt;
                break;
            case EdgeKind::Clear:
                // Crossings of the ray to the right of the point (the vectors run from the corners to the point,
                // which turns the outline by half a turn and keeps its winding number).
                if (e.uy <= 0.0 && e.wy > 0.0 && cross > 0.0) ++winding;
                if (e.uy > 0.0 && e.wy <= 0.0 && cross < 0.0) --winding;
                break;
        }
        ux = wx;
        uy = wy;
    }
    // The summed angles stop at the last entry. When it only falls near the first (a whole curve), the chord that
    // would close the outline must be negligible: then the winding number of the closed outline is the sum's.
    const auto [firstX, firstY] = vectorTo(0);
    if (ux != firstX || uy != firstY) {
        double cross = 0.0;
        if (Classify({ux, uy, firstX, firstY}, cross) != EdgeKind::Negligible) return std::nullopt;
        if (++negligible > kMaxNegligibleEdges) return std::nullopt;
    }
    return winding;
}

}  // namespace hatsol::hatch

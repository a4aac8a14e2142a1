#include "hatch/clearly_outside.h"

#include <algorithm>
#include <cmath>

#include "hatch/plane_geometry.h"

namespace hatsol::hatch {

bool ClearlyOutside(int32_t n, std::span<const double> xs, std::span<const double> ys, double px, double py) {
    const auto size = static_cast<int64_t>(std::min(xs.size(), ys.size()));
    if (n > size) n = static_cast<int32_t>(size);
    if (n < 2) return false;
    double minX = xs[0];
    double maxX = xs[0];
    double minY = ys[0];
    double maxY = ys[0];
    double largest = std::fabs(xs[0]) + std::fabs(ys[0]);
    double check = 0.0;  // NaN or infinite when a coordinate is
    for (int32_t i = 1; i < n; ++i) {
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
        largest = std::max(largest, std::fabs(xs[i]) + std::fabs(ys[i]));
        check = check + xs[i] + ys[i];
    }
    // The larger excess over the box along one axis: no more than the distance from the box, so from any corner.
    const double gap = std::max(std::max(minX - px, px - maxX), std::max(minY - py, py - maxY));
    // Beyond every edge's box by twice the widest margin of the boundary test: the point is on no edge.
    const double margin = 2.0 * kBoundaryMargin * (1.0 + std::fabs(px) + std::fabs(py) + 2.0 * largest);
    if (!std::isfinite(check + xs[0] + ys[0] + px + py) || !(gap > margin)) return false;
    // Each summed angle theta is bounded twice. The chord d of an edge seen from at least m away is at least
    // 2 m sin(theta / 2), and sin x >= 2 x / pi up to a right angle, so theta <= 90 d / m degrees. When that is
    // below a right angle, also theta <= 90 sin(theta) degrees, and sin(theta) = |u x w| / (|u| |w|) <= |u x w| / m^2:
    // small for an edge that points almost at the point, however long. The computed angles may come out larger by
    // the rounding of their arc cosines, well below 1e-3 degrees each. Below 180 degrees in all, the sum stays far
    // from the 360 that would make the point inside.
    const double gapSquared = gap * gap;
    double bound = 0.0;
    for (int32_t i = 1; i < n; ++i) {
        const double chord = std::fabs(xs[i] - xs[i - 1]) + std::fabs(ys[i] - ys[i - 1]);
        double angle = 90.0 * chord / gap;
        if (chord < gap) {
            const double ux = px - xs[i - 1];
            const double uy = py - ys[i - 1];
            const double wx = px - xs[i];
            const double wy = py - ys[i];
            const double cross = std::fabs(ux * wy - uy * wx) +
                                 4e-16 * (std::fabs(ux) + std::fabs(uy)) * (std::fabs(wx) + std::fabs(wy));
            angle = std::min(angle, 90.0 * cross / gapSquared);
        }
        bound = bound + angle;
    }
    return bound * 1.001 + 1e-3 * static_cast<double>(n) < 180.0;
}

}  // namespace hatsol::hatch

/*
 * Gives the band of offsets across the hatch direction that a solid can touch, widened by a
 * margin, for the sweep index. Polygons are measured by the four corners of their axis-aligned
 * box. Circular and ring solids are measured by the offset of their centre plus their reach across
 * the lines. A polygon with a corner that is not finite, or a round solid that is not hatchable,
 * gets no extent.
 */
#include "hatch/detail/solid_extent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <variant>

#include "hatch/clip_circular.h"
#include "util/overloaded.h"

namespace hatsol::hatch::detail {

namespace {

std::optional<IndexedSolid> PolygonExtent(const SweepFrame& frame, const ExtentMargin& margin, int32_t target,
                                          std::span<const Point2> corners) {
    for (const Point2& corner : corners) {
        if (!std::isfinite(corner.x) || !std::isfinite(corner.y)) return std::nullopt;
    }
    double minX = corners[0].x;
    double maxX = corners[0].x;
    double minY = corners[0].y;
    double maxY = corners[0].y;
    for (const Point2& corner : corners.subspan(1)) {
        if (corner.x < minX) minX = corner.x;
        if (maxX < corner.x) maxX = corner.x;
        if (corner.y < minY) minY = corner.y;
        if (maxY < corner.y) maxY = corner.y;
    }
    // Low and high start at the infinities so the first box corner sets both.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (double x : {minX, maxX}) {
        for (double y : {minY, maxY}) {
            const double t = frame.Offset(x, y);
            low = std::min(low, t);
            high = std::max(high, t);
        }
    }
    // The margin grows with the size of the coordinates. Example: x from 100 to 102 and y from -5
    // to 5 give a size of 100 + 102 + 5 + 5 = 212.
    const double size = std::fabs(minX) + std::fabs(maxX) + std::fabs(minY) + std::fabs(maxY);
    const double m = margin.absolute + ExtentMargin::kRelative * (margin.scale + size);
    return IndexedSolid{.target = target, .low = low - m, .high = high + m};
}

template <typename Shape>
std::optional<IndexedSolid> RoundExtent(const SweepFrame& frame, const ExtentMargin& margin, int32_t target,
                                        const Shape& shape) {
    // The shape is prepared here only to be measured; the ShapeCache prepares it again when a line
    // needs it.
    if (!shape.hatchable) return std::nullopt;
    const double across = AcrossReach(shape, frame.nx, frame.ny);
    const double t = frame.Offset(shape.cx, shape.cy);
    const double m = margin.absolute + ExtentMargin::kRelative * (margin.scale + std::fabs(shape.cx) +
                                                                  std::fabs(shape.cy) + std::fabs(shape.reach));
    // The band is symmetric about the offset of the centre: the reach across plus the margin on
    // each side.
    return IndexedSolid{.target = target, .low = t - across - m, .high = t + across + m};
}

}  // namespace

std::optional<IndexedSolid> SolidExtent(const SweepFrame& frame, const ExtentMargin& margin, int32_t target,
                                        const SolidShape& shape) {
    return std::visit(
        util::Overloaded{
            [&](const TriangleSolid& s) { return PolygonExtent(frame, margin, target, s.corners); },
            [&](const QuadrilateralSolid& s) { return PolygonExtent(frame, margin, target, s.corners); },
            [&](const CircularSolid& s) { return RoundExtent(frame, margin, target, PrepareCircleShape(s)); },
            [&](const RingSolid& s) { return RoundExtent(frame, margin, target, PrepareRingShape(s)); },
        },
        shape);
}

}  // namespace hatsol::hatch::detail

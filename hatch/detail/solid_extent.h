#pragma once

// The offsets across the hatch direction between which a line of a sweep can meet a solid, with which the sweep's
// index lists each solid.
#include <cstdint>
#include <optional>

#include "hatch/detail/sweep_index.h"
#include "hatch/solid_shape.h"

namespace hatsol::hatch::detail {

// The margin an interval of the index gets beyond the offsets where a line can meet its solid. A polygon's
// crossings are points that CrossSegments finds on one of its edges: within the edge's box (kSegmentQuantum margin)
// and on the hatch line up to rounding, so a line further than that from the solid's box has none. A circular
// solid's crossings lie on its curves and sides, within the shadow the solid casts on the normal (AcrossReach, its
// tangency slack included), so a line that passes beyond it has none. The margin covers those tolerances and,
// generously, the rounding of offsets and crossings at coordinates of the size of the sweep (scale), and skew; it
// may let a line visit a solid it misses, never skip one it meets.
struct ExtentMargin {
    double absolute = 0.0;  // 1e-6 plus the skew of the lines
    double scale = 0.0;     // size of the sweep's coordinates
    static constexpr double kRelative = 1e-8;
};

// The interval of the target with the given shape, or nothing when no line can give it a piece (a non-finite corner,
// an unhatchable shape). A polygon's interval holds the offsets of the corners of its box; a circular or ring solid's
// is its shadow on the normal about its centre, whose shape is worked out and let go again: the sweep keeps a shape
// only while its lines are near the solid.
std::optional<IndexedSolid> SolidExtent(const SweepFrame& frame, const ExtentMargin& margin, int32_t target,
                                        const SolidShape& shape);

}  // namespace hatsol::hatch::detail

#pragma once

// A bound on PointInPolygon's summed angles for a point far outside a closed chain, found without an arc cosine.
#include <cstdint>
#include <span>

namespace hatsol::hatch {

// True when PointInPolygon is sure to answer Outside for (px, py) and the same first n entries, found without an arc
// cosine: the point lies beyond the polygon's box by more than the margin of the boundary test, and so far that the
// angles all the edges subtend add up to less than half a turn, whatever their signs and rounding. A closed curve
// seen from afar (the hole of a large ring, or beyond the tip of a slender one) has edges that point almost at the
// point, which leaves the winding count unsure and would cost an arc cosine per edge; this answers it with a few
// products per edge. False (nothing known) otherwise.
bool ClearlyOutside(int32_t n, std::span<const double> xs, std::span<const double> ys, double px, double py);

}  // namespace hatsol::hatch

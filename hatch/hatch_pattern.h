#pragma once

// What a run draws: one or more families of parallel hatch lines, each swept across the solids on its own.
#include <vector>

#include "hatch/plane_geometry.h"

namespace hatsol::hatch {

// One family of parallel hatch lines: straight lines in the direction angle (radians, counter-clockwise from the x
// axis, any value: only its sine and cosine are used), spacing apart (a length in the exchange file's own units,
// never rescaled), one of them through the point through. Every line of a family runs the whole width of the box of
// the solids to hatch and is cut to the solids; the family is swept across the box from the line nearest the box
// centre outwards.
struct LineFamily {
    double angle = 0.0;
    double spacing = 1.0;
    Point2 through;
    bool operator==(const LineFamily&) const = default;
};

// The families of a run in the order they are swept: all pieces of the first family, then all of the second, and so
// on. An empty pattern draws nothing.
struct HatchPattern {
    std::vector<LineFamily> families;
    bool operator==(const HatchPattern&) const = default;
};

}  // namespace hatsol::hatch

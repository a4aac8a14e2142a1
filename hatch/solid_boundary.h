#pragma once

// The boundary of a solid to hatch as the records that draw it: what the result writes when the outline is on and
// what the preview draws, from the very geometry the clipping uses.
#include <cstdint>
#include <variant>
#include <vector>

#include "hatch/solid_shape.h"

namespace hatsol::hatch {

// A straight edge from (x1, y1) to (x2, y2).
struct BoundaryLine {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    bool operator==(const BoundaryLine&) const = default;
};

// An arc of the ellipse (cx, cy, r, he, tilt) counter-clockwise from the parameter angle startDeg to endDeg, the
// angles and the tilt in degrees as an arc record carries them; 0 to 360 is the whole curve.
struct BoundaryArc {
    double cx = 0.0;
    double cy = 0.0;
    double r = 0.0;
    double startDeg = 0.0;
    double endDeg = 0.0;
    double he = 1.0;
    double tiltDeg = 0.0;
    bool operator==(const BoundaryArc&) const = default;
};

// A whole circle: a whole curve with flatness exactly 1 and no tilt.
struct BoundaryCircle {
    double cx = 0.0;
    double cy = 0.0;
    double r = 0.0;
    bool operator==(const BoundaryCircle&) const = default;
};

using BoundaryRecord = std::variant<BoundaryLine, BoundaryArc, BoundaryCircle>;

// The records of the solid's boundary in drawing order: a triangle's or quadrilateral's edges corner by corner
// (closing back to corner 1, bow-ties as stored); a circular solid's arc, then the sides of its form; a ring's outer
// arc, inner arc and, for a ring sector, the radial sides from the outer to the inner curve. Degenerate records
// (an edge whose ends coincide, an arc of no radius or flatness) are kept: the writer decides about them.
std::vector<BoundaryRecord> SolidBoundary(const SolidShape& shape);

}  // namespace hatsol::hatch

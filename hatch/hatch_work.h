#pragma once

// The state the clipping of a hatch line works on: the crossing list, the test polygons, the prepared circular and
// ring solids, and where the pieces go.
#include <array>
#include <cstdint>
#include <vector>

#include "hatch/piece_sink.h"
#include "hatch/plane_geometry.h"
#include "hatch/solid_shape.h"

namespace hatsol::hatch {

// Capacity of the crossing list. No solid gives more than six crossings with one line (a ring sector: two on
// each arc and one on each radial side), so the list is never grown.
inline constexpr int32_t kCrossCapacity = 10;

// Where the pieces of one solid go: the run's sink, with the colour and the selection position they carry.
struct PieceOutput {
    PieceSink& sink;
    int32_t colour = 0;
    int32_t entry = 0;
    void Write(double x1, double y1, double x2, double y2) const { sink.Receive({entry, colour, x1, y1, x2, y2}); }
};

// A closed polygon for the inside test: the first point repeated at the end (or falling onto it).
struct TestPolygon {
    std::vector<double> ax;
    std::vector<double> ay;
};

// Everything about a circular solid that does not depend on the hatch line, so that it is worked out once per
// solid instead of once per line: its geometry, and what the clipping derives from it.
struct CircleShape : CircularGeometry {
    bool hatchable = false;  // false: left unhatched (zero or non-finite flatness, or a non-finite number)
    double reach = 0.0;      // no boundary point lies further from the centre than this, tolerances included
    double st = 0.0;         // start as a direction seen from the centre (circle case)
    bool circle = false;     // flatness 1 within kCoincidenceTolerance: crossings are taken with the true circle
    Turn untilt{};           // the turn back by the tilt
    TestPolygon polygon{};   // built when a piece's midpoint first needs it (BuildTestPolygon)
};

// The same for a ring solid.
struct RingShape : RingGeometry {
    bool hatchable = false;  // false: left unhatched (zero or non-finite flatness or inner radius, ...)
    double reach = 0.0;      // no boundary point lies further from the centre than this, tolerances included
    double st = 0.0;
    bool circle = false;
    Turn untilt{};
    // A ring sector: outer arc, inner arc backwards, closed. A full ring: the outer curve closed on its own, with
    // the inner curve as a separate hole.
    TestPolygon polygon{};
    TestPolygon hole{};
};

// The work state of the clipping of one line by one solid, reused from solid to solid and line to line: the
// crossing list and the test polygon of the current triangle or quadrilateral.
struct HatchWork {
    // Crossing points: in the hatch frame while collected and sorted, in drawing coordinates afterwards.
    std::array<double, kCrossCapacity> qx{};
    std::array<double, kCrossCapacity> qy{};
    int32_t qn = 0;
    // The test polygon of the current triangle or quadrilateral; reused so no line allocates.
    std::vector<double> ax;
    std::vector<double> ay;
};

}  // namespace hatsol::hatch

#pragma once

// The state one hatch run works on, inside the engine (callers use hatch/hatch.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "hatch/hatched_solid.h"
#include "hatch/piece_sink.h"
#include "hatch/plane_geometry.h"
#include "hatch/sweep_index.h"

namespace hatsol::hatch {

// Capacity of the crossing list. No solid gives more than six crossings with one line (a ring sector: two on
// each arc and one on each radial side), so the list is never grown.
inline constexpr int32_t kCrossCapacity = 10;

// Where the pieces of one solid go: the run's sink, with the colour and the selection position they carry.
struct PieceTarget {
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

// The prepared shape of a circular or a ring solid: about 320 bytes, and once a line has needed its polygon, 2 KB
// more for a circular solid and 4 KB for a ring (polygons of 75 to 147 points, reserved at their size).
using RoundShape = std::variant<CircleShape, RingShape>;

// Bytes of held shapes one work state keeps at most.
inline constexpr std::size_t kShapeBudget = std::size_t{8} << 20;

// What a held shape takes with its polygon (RoundShape), counted high: a ring has two polygons of up to 147 points,
// counted as vectors of 256, a circular solid one of up to 75, counted as vectors of 128.
constexpr std::size_t HeldShapeBytes(const RoundShape& shape) {
    return sizeof(RoundShape) + (shape.index() == 0 ? 2 * 128 : 4 * 256) * sizeof(double);
}

// An axis-parallel box that grows point by point; empty until its first point.
struct SolidBox {
    bool empty = true;
    double MinWx = 0.0;
    double MinWy = 0.0;
    double MaxWx = 0.0;
    double MaxWy = 0.0;
};

// The work state of one hatch run, owned by the run: the box of the solids to hatch, the crossing list of the
// current line and solid, the test polygon of the current triangle or quadrilateral, and the line-independent shapes of
// the circular and ring solids (by selection position). A shape with its polygon takes kilobytes (RoundShape), so only
// the solids near the current line have one: it is made when a line first reaches its solid and let go once the
// sweep has passed it.
struct HatchWork {
    SolidBox box;
    // Crossing points: in the hatch frame while collected and sorted, in drawing coordinates afterwards.
    std::array<double, kCrossCapacity> qx{};
    std::array<double, kCrossCapacity> qy{};
    int32_t qn = 0;
    // The test polygon of the current triangle or quadrilateral; reused so no line allocates.
    std::vector<double> ax;
    std::vector<double> ay;
    std::vector<std::unique_ptr<RoundShape>> roundShapes;  // by selection position; null where none is held
    // What the held shapes take (HeldShapeBytes each). A shape that would take the total past kShapeBudget is not
    // held: it is made in spareShape each time a line needs it, the same to the bit, so that memory stays bounded
    // when many circular solids lie along the same lines.
    std::size_t shapeBytes = 0;
    std::unique_ptr<RoundShape> spareShape;
    // The solids each line of the running sweep can touch; empty outside RunSweep, and then every line visits
    // every selected solid.
    SweepIndex index;
    // A worker of a sweep on several threads reads the index of the run's own work state instead.
    const SweepIndex* sharedIndex = nullptr;
    const SweepIndex& Index() const { return sharedIndex != nullptr ? *sharedIndex : index; }
};

}  // namespace hatsol::hatch

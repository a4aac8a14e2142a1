#pragma once

// The reference engine: the hatch engine as it stood before it was made fast, frozen. It exists only to prove the
// program's fast engine against: the differential tests and the benchmark run both on the same drawings and compare
// every piece bit for bit, and the differential tests compare the fast run's command buffer with the command lines
// this engine formats itself. Only the hatch tests and the benchmarks link it; the programs never do. It shares no
// code with the fast engine and takes nothing from jww but the drawing it reads, so a fault in one cannot hide in
// both. Do not change its algorithm or the order of any floating-point operation, not even to mend a fault: a fault
// mended here would hide the same fault in the fast engine.
//
// The state one hatch run works on, and the sink its pieces go to.
#include <array>
#include <cstdint>
#include <vector>

#include "tests/reference_engine/plane_geometry.h"

namespace reference_engine {

// Capacity of the crossing list. No solid gives more than six crossings with one line (a ring sector: two on
// each arc and one on each radial side), so the list is never grown.
inline constexpr int32_t kCrossCapacity = 10;

// Receives the inside pieces of the hatch lines, in output order: each piece from its end nearer the line's
// backward end to its end nearer the forward end.
class PieceWriter {
public:
    virtual ~PieceWriter() = default;
    virtual void WritePiece(int32_t colour, double x1, double y1, double x2, double y2) = 0;
};

// A closed outline for the inside test: the first point repeated at the end (or falling onto it).
struct Outline {
    std::vector<double> ax;
    std::vector<double> ay;
};

// Everything about a circular solid ("sc") that does not depend on the hatch line, so that it is worked out once
// per solid instead of once per line.
struct CircleShape {
    bool prepared = false;
    bool hatchable = false;  // false: left unhatched (zero or non-finite flatness, or a non-finite number)
    double reach = 0.0;      // no boundary point lies further from the centre than this, tolerances included
    int32_t fl = 1;          // form: 0 sector, 5 segment, -1 corner region, other whole curve
    double cx = 0.0;
    double cy = 0.0;
    double cr = 0.0;
    double he = 1.0;
    double ka = 0.0;
    double da = 0.0;
    double s = 0.0;       // start parameter angle brought into 0..2*pi
    double st = 0.0;      // start as a direction seen from the centre (circle case)
    bool circle = false;  // flatness 1 within 1e-10: crossings are taken with the true circle
    Point2 a;             // arc start point
    Point2 b;             // arc end point
    Point2 apex;          // where the end tangents meet (corner region)
    Outline outline;      // built when a line first crosses the solid in two or more points
};

// The same for a ring solid ("so" form 1, "sg" form 2).
struct RingShape {
    bool prepared = false;
    bool hatchable = false;  // false: left unhatched (zero or non-finite flatness or inner radius, ...)
    double reach = 0.0;      // no boundary point lies further from the centre than this, tolerances included
    double cx = 0.0;
    double cy = 0.0;
    double cr = 0.0;
    double he = 1.0;
    double ka = 0.0;
    double ri = 0.0;
    double fi = 1.0;  // flatness of the inner curve
    double da = 0.0;  // swept angle; exactly 2*pi for a full ring
    double s = 0.0;
    double st = 0.0;
    bool circle = false;
    bool sector = false;  // bounded also by two radial sides
    Point2 outerStart;
    Point2 innerStart;
    Point2 outerEnd;
    Point2 innerEnd;
    // A ring sector: outer arc, inner arc backwards, closed. A full ring: the outer curve closed on its own, with
    // the inner curve as a separate hole.
    Outline outline;
    Outline hole;
};

// The work state of one hatch run, owned by the run: the box of the solids to hatch, the crossing list of the
// current line and solid, the outline of the current polygon solid, and the line-independent shapes of the
// circular solids (by their index in the exchange object's lists).
struct HatchWork {
    double MinWx = 0.0;
    double MinWy = 0.0;
    double MaxWx = 0.0;
    double MaxWy = 0.0;
    // Crossing points: in the hatch frame while collected and sorted, in drawing coordinates afterwards.
    std::array<double, kCrossCapacity> qx{};
    std::array<double, kCrossCapacity> qy{};
    int32_t qn = 0;
    // Outline of the current triangle or quadrilateral; reused so no line allocates.
    std::vector<double> ax;
    std::vector<double> ay;
    std::vector<CircleShape> circleShapes;  // EntSldC
    std::vector<RingShape> ringShapesO;     // EntSldO
    std::vector<RingShape> ringShapesG;     // EntSldG
};

}  // namespace reference_engine

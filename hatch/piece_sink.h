#pragma once

// Where the hatch pieces of a run go.
#include <cstdint>

namespace hatsol::hatch {

// One inside piece of a hatch line: from its end nearer the line's backward end (x1, y1) to its end nearer the
// forward end (x2, y2).
struct HatchPiece {
    int32_t entry = 0;   // selection position (index into EntNo) of the solid the piece lies in
    int32_t colour = 0;  // colour code the piece is drawn in: its solid's hatch colour
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    bool operator==(const HatchPiece&) const = default;
};

// Receives the pieces of a run in output order: line by line (the start line, then outward on the left of the
// hatch direction, then outward on the right), on each line solid by solid in selection order, and within a solid
// along the hatch direction.
class PieceSink {
public:
    virtual ~PieceSink() = default;
    virtual void Receive(const HatchPiece& piece) = 0;
};

}  // namespace hatsol::hatch

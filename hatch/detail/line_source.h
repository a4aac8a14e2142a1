#pragma once

// The hatch lines of one family's sweep, one after the other in output order.
#include <cstdint>

#include "hatch/detail/start_line.h"
#include "hatch/detail/sweep_index.h"
#include "hatch/hatch_target.h"
#include "hatch/plane_geometry.h"

namespace hatsol::hatch::detail {

// The unit directions of the lines at one angle: along them forward and backward, and across them to the left
// and to the right.
struct SweepDirections {
    Point2 forward;
    Point2 backward;
    Point2 left;
    Point2 right;
};

SweepDirections DirectionsOf(double angle);

// Every line is taken as parallel to the direction, at the offset of its midpoint. For a huge angle the rounding of
// a + pi and a + pi / 2 lets the two ends and the normal stray from exact opposition and from a right angle; this is
// how far that can tilt a line of half-length L across the box.
double SkewOf(const SweepDirections& d, double L);

// The two ends of a hatch line: E2 forward, E1 backward.
struct LineEnds {
    double e2x = 0.0;
    double e2y = 0.0;
    double e1x = 0.0;
    double e1y = 0.0;
};

// The ends of the line of half-length L through (px, py).
LineEnds EndsAt(const SweepDirections& d, double L, double px, double py);

// The offsets of the box corners across the hatch direction, and how many lines of the family lie between them.
struct LineRange {
    double low = 0.0;
    double high = 0.0;
    int64_t count = 1;
};

LineRange LinesMeetingBox(const SolidBox& box, const SweepFrame& frame, double spacing);

// Where one hatch line of the sweep lies: its base point, and the way the sweep steps on from it.
struct LinePlace {
    double px = 0.0;
    double py = 0.0;
    bool forward = true;  // the offsets of the following lines grow
    bool start = false;   // the start line, processed whether or not it meets the box
};

// The hatch lines of a sweep in output order: the start line, then outward on the left of the hatch direction
// until a line misses the box, then outward on the right. The base point moves by repeated addition, so the lines
// can only be found one after the other; finding one costs little against hatching it. A side also ends when the
// base point stops moving or after more lines than the box can hold, so the sweep ends for every input.
class LineSource {
public:
    LineSource(const SolidBox& box, const SweepStart& start, const SweepDirections& directions, double spacing);

    // The next line; false after the last.
    bool Next(LinePlace& place);

private:
    enum class Phase { Start, Left, Right, Done };

    void BeginSide(Phase phase);
    // One step along the current side's normal; false when the side has ended.
    bool StepOn();

    const SolidBox& box_;
    const SweepStart& start_;
    const SweepDirections& directions_;
    const double spacing_;
    const double maxLines_;
    Phase phase_ = Phase::Start;
    double px_ = 0.0;
    double py_ = 0.0;
    double count_ = 0.0;
};

}  // namespace hatsol::hatch::detail

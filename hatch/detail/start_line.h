#pragma once

// Where the sweep of one family starts: the line of the family nearest the centre of the box.
#include "hatch/hatch_pattern.h"
#include "hatch/hatch_target.h"

namespace hatsol::hatch::detail {

// The start of one family's sweep.
struct SweepStart {
    double Sx = 0.0;  // start point S: the base point of the start line
    double Sy = 0.0;
    double halfLength = 0.0;  // half-length L of every hatch line
    bool fits = false;        // the lines can be stepped across the box (SweepFits, and S is finite)
};

// The start line of the family across the box: the line through the family's point shifted by whole spacings to
// within one spacing of the line through the box centre. A point so far off that the usual remainder fails (or one
// that is not finite) falls back to the exact remainder, or to the line through the centre.
SweepStart StartLine(const SolidBox& box, const LineFamily& family);

}  // namespace hatsol::hatch::detail

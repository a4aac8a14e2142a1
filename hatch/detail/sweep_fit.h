#pragma once

// Whether the families of a run can be swept across the box at all: finite numbers, and no more lines than a run
// may have.
#include "hatch/hatch_pattern.h"
#include "hatch/hatch_target.h"

namespace hatsol::hatch::detail {

// More hatch lines than this in one run are refused: no user wants them, the result would not fit in memory, and
// a box of 1e300 at a spacing of 0.01 would otherwise step for ever.
inline constexpr double kMaxSweepLines = 10'000'000.0;

// Lines of one side of a sweep that can still meet the box, for lines of half-length L: every line that meets it lies
// within half the box diagonal (at most L / 4) of the centre, the start line within one spacing, and one more line
// misses and ends the side.
double LinesPerSide(double L, double spacing);

// True when the box, the spacing and the angle are finite, the spacing is positive, and sweeps of this box together
// need at most kMaxSweepLines lines.
bool SweepFits(const SolidBox& box, double spacing, double angle, double sweeps = 1.0);

// True when every family of the pattern fits the box on its own (SweepFits, and a finite start line), and all of
// them together need at most kMaxSweepLines lines. The families that share a spacing are counted together, their
// number times the lines of one.
bool PatternFits(const SolidBox& box, const HatchPattern& pattern);

}  // namespace hatsol::hatch::detail

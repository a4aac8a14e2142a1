#pragma once

// The box of the solids to hatch, which every hatch line of a family crosses: how it is made and how a line is
// found to cross it.
#include <span>

#include "hatch/hatch_target.h"

namespace hatsol::hatch::detail {

// Widens the box by one point; the first point of an empty box sets it.
void AddBoxPoint(SolidBox& box, double x, double y);

// The box of the targets (see HatchTargets): the triangles, then the quadrilaterals, the circular solids and the rings
// of the two forms ("so" before "sg"), each kind in target order, so that the box comes out the same to the bit as a
// walk of the solid lists one kind after the other; min and max alone would not keep the sign of a zero or the first
// point.
SolidBox BoxOfTargets(std::span<const HatchTarget> targets);

// Half the length L of every hatch line across the box: twice its width plus twice its height, so that every line that
// meets the box runs through it from end to end.
double HalfLength(const SolidBox& box);

// True when the segment E2-E1 crosses at least one of the four box edges (kSegmentQuantum margin included), in the
// order bottom, left, top, right.
bool LineCrossesBox(const SolidBox& box, double e2x, double e2y, double e1x, double e1y);

}  // namespace hatsol::hatch::detail

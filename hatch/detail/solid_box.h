#pragma once

// The box of the solids to hatch, which every hatch line of a family crosses: how it is made and how a line is
// found to cross it.
#include <cstddef>
#include <span>

#include "hatch/hatch_target.h"

namespace hatsol::hatch::detail {

// Widens the box by one point; the first point of an empty box sets it.
void AddBoxPoint(SolidBox& box, double x, double y);

// The kinds of solids the box takes one after the other, in the order of their lists: triangles, quadrilaterals,
// circular solids, and the rings of the two forms ("so" before "sg").
inline constexpr std::size_t kBoxKinds = 5;
std::size_t BoxKindOf(const SolidShape& shape);

// Widens the box by the shape: a polygon's corners, a circular or ring solid's square; nothing when a number is not
// finite.
void AddShapeToBox(SolidBox& box, const SolidShape& shape);

// The box of one walk of all kinds one after the other, from the box of each kind: the same to the bit, down to the
// sign of a zero and the first point, which min and max alone would not keep.
SolidBox JoinKindBoxes(std::span<const SolidBox, kBoxKinds> kinds);

// The box of the targets (BoxOfSolids over their shapes).
SolidBox BoxOfTargets(std::span<const HatchTarget> targets);

// Half the length L of every hatch line across the box: twice its width plus twice its height, so that every line that
// meets the box runs through it from end to end.
double HalfLength(const SolidBox& box);

// True when the segment E2-E1 crosses at least one of the four box edges (kSegmentQuantum margin included), in the
// order bottom, left, top, right.
bool LineCrossesBox(const SolidBox& box, double e2x, double e2y, double e1x, double e1y);

}  // namespace hatsol::hatch::detail

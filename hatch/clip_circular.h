#pragma once

// Cutting one hatch line to one circular solid: whole circles and ellipses, sectors, segments, the corner region
// between an arc and its end tangents, and ring solids (full rings and ring sectors), each possibly elliptic and
// tilted. The crossings lie on the true curves; the inside test uses a polygon in which every arc is
// kArcPolygonPoints - 1 chords.
#include <cstdint>

#include "hatch/clip_polygon.h"
#include "hatch/hatch_work.h"
#include "hatch/solid_shape.h"

namespace hatsol::hatch {

// Parameter step of the polygon of a whole circle or ellipse: 5 degrees in radians.
inline constexpr double kWholeCurveStep = 0.08726646259971647;
// Points on every arc of a test polygon (72 chords).
inline constexpr int32_t kArcPolygonPoints = 73;

// Works out the line-independent part of a circular solid. A solid whose flatness is 0 or any of whose numbers is
// not finite comes out unhatchable: every line would meet it in NaN or infinite points.
CircleShape PrepareCircleShape(const CircularSolid& solid);

// The same for a ring solid. Unhatchable also when the inner radius or the inner flatness is 0.
RingShape PrepareRingShape(const RingSolid& solid);

// How far from the centre, across lines with the unit normal (nx, ny), a line can pass and still cut the prepared
// solid: the half-width of the solid's shadow on the normal, tolerances included, and never more than its reach.
// An ellipse lying along the lines casts a narrow shadow, so lines beside it need not visit it. Beyond this, only
// the rounding of coordinates of the size of the line can still give a crossing (the sweep's index has a margin
// for it).
double AcrossReach(const CircleShape& shape, double nx, double ny);
double AcrossReach(const RingShape& shape, double nx, double ny);

// Hatches the prepared circular solid with the line; builds the shape's polygon the first time a piece's midpoint
// needs it.
void HatchCircleSolid(HatchWork& work, const PieceOutput& out, CircleShape& shape, const HatchLineFrame& line);

// Hatches the prepared ring solid with the line.
void HatchRingSolid(HatchWork& work, const PieceOutput& out, RingShape& shape, const HatchLineFrame& line);

// Builds the polygon of the inside test (a full ring: the outer curve's and the hole's) unless it is built already.
void BuildTestPolygon(CircleShape& shape);
void BuildTestPolygon(RingShape& shape);

// True when the midpoint (mx, my) of a piece lies inside the prepared solid by the summed-angle test on its polygon
// (a full ring: inside the outer curve's and outside the inner curve's), built here if not yet. Points
// clearly inside or outside a whole curve, a sector, a segment or a ring sector are answered from the true curves, with
// the same result.
bool MidpointInside(CircleShape& shape, double mx, double my);
bool MidpointInside(RingShape& shape, double mx, double my);

}  // namespace hatsol::hatch

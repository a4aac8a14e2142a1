#pragma once

// Cutting one hatch line to one circular solid: whole circles and ellipses, sectors, segments, the corner region
// between an arc and its end tangents, and ring solids (full rings and ring sectors), each possibly elliptic and
// tilted. The crossings lie on the true curves; the inside test uses an outline in which every arc is 72 chords.
#include <cstdint>

#include "tests/reference_engine/hatch_work.h"

namespace reference_engine {

// Parameter step of the outline of a whole circle or ellipse: 5 degrees in radians.
inline constexpr double kWholeCurveStep = 0.08726646259971647;
// Points on every outline arc (72 chords).
inline constexpr int32_t kArcOutlinePoints = 73;
// A ring whose swept angle is 0 or this (within 1e-10) is a full ring, swept by exactly this.
inline constexpr double kFullTurn = 6.283185307179586;

// Works out the line-independent part of a circular solid "sc" (form code fl). A solid whose flatness is 0 or
// any of whose numbers is not finite comes out unhatchable: every line would meet it in NaN or infinite points.
CircleShape PrepareCircleShape(int32_t fl, double cx, double cy, double cr, double he, double ka, double sa, double da);

// The same for a ring solid of form 1 ("so": the inner curve has the outer flatness) or form 2 ("sg": the inner
// flatness keeps the band equally wide along both axes). Unhatchable when the inner radius or either flatness is
// 0, or a number is not finite.
RingShape PrepareRingShape(int32_t form, double cx, double cy, double cr, double he, double ka, double sa, double da,
                           double ri);

// Hatches the prepared circular solid with the line from E2 (forward end) to E1 (backward end); builds the
// shape's outline the first time a line crosses it in two or more points.
void HatchCircleSolid(HatchWork& work, PieceWriter& writer, CircleShape& shape, int32_t colour, double a, double e2x,
                      double e2y, double e1x, double e1y);

// Hatches the prepared ring solid with one line.
void HatchRingSolid(HatchWork& work, PieceWriter& writer, RingShape& shape, int32_t colour, double a, double e2x,
                    double e2y, double e1x, double e1y);

// One line and a circular solid given by its record fields: prepares the shape and hatches it.
void HatchCircleSolid(HatchWork& work, PieceWriter& writer, int32_t colour, int32_t fl, double a, double e2x,
                      double e2y, double e1x, double e1y, double cx, double cy, double cr, double he, double ka,
                      double sa, double da);

// One line and a ring solid given by its form and record fields.
void HatchRingSolid(HatchWork& work, PieceWriter& writer, int32_t colour, int32_t form, double a, double e2x,
                    double e2y, double e1x, double e1y, double cx, double cy, double cr, double he, double ka,
                    double sa, double da, double ri);

}  // namespace reference_engine

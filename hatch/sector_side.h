#pragma once

// The answer of the summed-angle test on the outline of a sector, a segment or a ring sector, found from the point's
// place against the true curves and straight sides instead of an arc cosine per edge, wherever that place decides it
// for certain.
#include "hatch/hatched_solid.h"
#include "hatch/plane_geometry.h"
#include "hatch/winding_number.h"

namespace hatsol::hatch {

// The smallest swept angle of a sector, segment or ring sector the tests answer for: shorter chords subtend angles too
// small for the error bound below.
inline constexpr double kSmallestSectorSweep = 0.5;
// The narrowest semi-axis of either curve, as a share of the outer curve's widest one.
inline constexpr double kSmallestNarrowShare = 0.25;
// A point answers only at a frame radius of each curve within 1 - kCurveMargin or beyond 1 + kCurveMargin of it.
inline constexpr double kCurveMargin = 0.02;
// ... and only where the direction from the centre clears the angle between each radial side's two ends by an angle
// of this sine at least.
inline constexpr double kSideSine = 0.05;
// A sector's point answers only this share of the narrow semi-axis or further from the centre, where both radii meet.
inline constexpr double kCentreClearance = 0.5;

// The answer PointInPolygon gives for (px, py) and the outline of the ring sector g (73 points along the outer arc,
// 73 back along the inner arc, closed; untilt the turn back by its tilt); Unsure near the curves or the radial
// sides, and for ring sectors too flat, too thin, too small, too narrow in sweep or too far from the origin for the
// argument below to hold.
//
// Place. Take p = T - C, the point seen from the centre. The guards (0 < ri < r, 0 < ri fi < r he, flatnesses in
// 1/4 .. 4) put the inner ellipse inside the outer one, and with positive flatnesses the direction of the curve point
// at parameter t turns monotonically with t, by half a turn when t does. So the outer and the inner arc each span,
// seen from C, the directions from their start to their end (over at most half a turn exactly when |da| <= pi), and
// each radial side lies in the wedge between the directions of its two ends (narrower than half a turn). When p clears
// both wedges, the ray from T along p meets no radial side, and it meets the outer arc and the inner arc at once or not
// at all (their ranges differ only inside the wedges). It leaves the outer curve once when T is inside it and never
// when T is outside; it meets the inner curve once when T is inside it and never when T is outside. The arcs run in
// opposite senses. So the true boundary winds once about T when p lies in the range and T between the curves, and
// not at all otherwise.
//
// Distance. Let narrow be the smallest semi-axis of the two curves and W the outer curve's widest, narrow >= W / 4.
// A frame radius at least 2 % off a curve keeps T 0.0196 narrow from it in the drawing; clearing a wedge by the sine
// 0.05 keeps T |p| 0.05 from its side, where |p| >= 0.98 narrow unless T lies deep in the hole, and there it is 0.0196
// narrow from everything outside the inner curve (the sides). Every chord lies within its arc's sagitta (below
// 0.00095 W) of it, so the straight homotopy from the true boundary to the outline never passes T: the outline winds
// about T as the boundary does, and T is at least H = 0.015 narrow from every edge. The size guard (|cx| + |cy| + W +
// |px| + |py| <= 1e5 narrow, narrow >= 1e-4) keeps roundings below 1e-10 narrow, and PointOnSegment places no point
// this far out: the boundary pass finds nothing.
//
// Angles (T within 2 W of C, so every edge vector at most D = 3 W; chords at least 0.0017 W long by the smallest
// sweep). The summed angles differ from 360 degrees times the winding number by the arc cosines' errors and by the
// terms whose sign TurnsLeft gets wrong. A sign can be wrong only where the direction angles of TurnsLeft lie within
// 3e-10 radians (kAngleSnap twice, and roundings) of each other or of the opposite: T is then within 1e-9 W of the
// edge's line, outside the edge, which subtends below (pi / 2) L 3e-10 / H radians. No point inside an arc's curve is
// near a chord line of it; from outside, chord lines pass near T only around the two tangents from T to that curve,
// at most one chord each (the chords turn by at least 0.4 degrees). So at most two chords (below 0.0873 W) and the two
// sides (below W, seen from at least 0.049 narrow away) can flip: below 2e-7 radians in all. An arc cosine of a cosine
// off by 1e-15 is off by 7e-8 radians at most, and by 1.5e-15 / sin(theta) once sin(theta) >= 6.3e-8. Seen from
// inside a curve, each of its chords subtends a sine of 9e-7 at least (L 0.019 g R / D^2): 2.5e-7 radians for all.
// Seen from outside, a chord's sine grows with the distance of its line from T, which grows by about 0.2 R per
// radian of turn away from the two tangents: 2.5e-7 radians for all but the two nearest, and 7e-8 for each of those
// and of the sides. In all the sum is off by less than 1e-6 radians, 6e-5 degrees: within kWindingTolerance of 360
// for a winding number of one, and far from it for zero. The winding counter, when it answers, agrees with the summed
// angles, so PointInPolygon answers the same.
CurveSide RingSectorSide(const RingGeometry& g, Turn untilt, double px, double py);

// The same for a sector or a segment (any other form: Unsure), by the same argument with one arc. A sector's radii
// are sides whose wedges are single directions; a point at least 0.5 narrow from the centre and clear of them by the
// sine 0.05 is 0.025 narrow from them, and the ray from it along p meets the arc (once, inside the curve) exactly
// when p lies in the arc's range. A segment is the convex part of the ellipse on the arc's side of the chord (the right
// side of A -> B for a counter-clockwise arc); a point 0.02 narrow or further from the chord's line, and clear of the
// curve by the frame margin, lies inside or outside it with the same distances, and the one chord edge (at most 2 W
// long, seen from 0.005 W at least) adds less than 4e-7 radians if its sign flips.
CurveSide CircularSectorSide(const CircularGeometry& g, Turn untilt, double px, double py);

}  // namespace hatsol::hatch

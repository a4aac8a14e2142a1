#pragma once

// The answer of the summed-angle test on the polygon of a sector, a segment or a ring sector, found from the point's
// place against the true curves and straight sides instead of an arc cosine per edge, wherever that place decides it
// for certain.
#include "hatch/curve_side.h"
#include "hatch/plane_geometry.h"
#include "hatch/solid_shape.h"

namespace hatsol::hatch {

// The smallest swept angle of a sector, segment or ring sector the tests answer for: shorter chords subtend angles too
// small for the error bound below.
inline constexpr double kSmallestSectorSweep = 0.5;
// The narrowest semi-axis of either curve, as a share of the outer curve's widest one, for the margins below ...
inline constexpr double kSmallestNarrowShare = 0.25;
// ... and for a slender ring sector, which answers only with the wider margins after them.
inline constexpr double kSmallestSlenderShare = 0.125;
// A point answers only at a frame radius of each curve within 1 - kCurveMargin or beyond 1 + kCurveMargin of it.
inline constexpr double kCurveMargin = 0.02;
inline constexpr double kSlenderCurveMargin = 0.04;
// ... and only where the direction from the centre clears the angle between each radial side's two ends by an angle
// of this sine at least.
inline constexpr double kSideSine = 0.05;
inline constexpr double kSlenderSideSine = 0.1;
// A sector's point answers only this share of the narrow semi-axis or further from the centre, where both radii meet.
inline constexpr double kCentreClearance = 0.5;

// The answer PointInPolygon gives for (px, py) and the polygon of the ring sector g (73 points along the outer arc,
// 73 back along the inner arc, closed; untilt the turn back by its tilt); Unsure near the curves or the radial
// sides, and for ring sectors too flat, too thin, too small, too narrow in sweep or too far from the origin for the
// argument below to hold.
//
// Place. Take p = T - C, the point seen from the centre. The guards (0 < ri < r, 0 < ri fi < r he, flatnesses in
// 1/8 .. 8) put the inner ellipse inside the outer one, and with positive flatnesses the direction of the curve point
// at parameter t turns monotonically with t, by half a turn when t does. So the outer and the inner arc each span,
// seen from C, the directions from their start to their end (over at most half a turn exactly when |da| <= pi), and
// each radial side lies in the wedge between the directions of its two ends (narrower than half a turn). When p clears
// both wedges, the ray from T along p meets no radial side, and it meets the outer arc and the inner arc at once or not
// at all (their ranges differ only inside the wedges). It leaves the outer curve once when T is inside it and never
// when T is outside; it meets the inner curve once when T is inside it and never when T is outside. The arcs run in
// opposite senses. So the true boundary winds once about T when p lies in the range and T between the curves, and
// not at all otherwise.
//
// Frames. Let W be the outer curve's widest semi-axis, n the narrowest semi-axis of the two curves and s = n / W.
// With s >= 1/4 the margins are m = 0.02 of the frame radius and the side sine sigma = 0.05; a slender ring sector,
// 1/8 <= s < 1/4, takes m = 0.04 and sigma = 0.1. Either way m s >= 1/200 and sigma s >= 1/80. A curve of semi-axes
// a >= b (n <= b, a <= W, so b / a >= s) is the unit circle in its frame (untilted, each axis divided by its
// semi-axis), where its polygon points are, up to rounding, those of a regular polygon: with dt = |da| / 72 in
// 0.00694 .. 0.0873, chord k has its normal at the parameter t_k + dt / 2, its line lies c = cos(dt / 2) >=
// 1 - 0.00096 from the centre, and it is 2 sin(dt / 2) >= 0.00694 long. A length in the drawing is b to a times the
// frame's, an area a b times. The inner semi-axes are below the outer ones along both axes, so a point's frame
// radius of the inner curve is at least that of the outer one.
//
// Distance. A point at a frame radius 1 + m or beyond (1 - m or within) lies m b >= W / 200 outside (inside) the
// curve: the support line of the curve with any normal lies b or more from C. Every chord lies within its arc's
// sagitta (below 0.00096 W) of it, so the straight homotopy from the true boundary to the polygon never passes T: the
// polygon winds about T as the boundary does. The radial sides leave the inner curve outwards (the side's direction
// has a positive product with the curve's normal at its inner end), so they lie outside the inner curve and inside
// the outer one; in the band, where |p| >= n, clearing their wedges keeps T sigma |p| >= W / 80 from them. So T is at
// least H = 0.004 W (0.016 n) from every edge. Each end V of a side lies |V| >= n from C in a direction whose sine
// against p is sigma at least, so |T - V| >= max(sigma |p|, |V| - |p|) >= sigma n / (1 + sigma) >= 0.0113 W. The size
// guard (|cx| + |cy| + W + |px| + |py| <= 1e5 n, n >= 1e-4) keeps roundings below 1e-10 n, and PointOnSegment places
// no point this far out: the boundary pass finds nothing; no edge is seen at an angle near 180 degrees, and every
// |u| |w| >= H^2 >= 2.5e-12 clears kZeroLengthProduct.
//
// Angles (T within 2 W of C, every vector from a corner to T at most 3 W long). The summed angles differ from 360
// degrees times the winding number by the arc cosines' errors and by the terms whose sign TurnsLeft gets wrong; the
// roundings of the vectors cancel, as each is shared by two neighbouring terms, and those of the arc cosines, the
// degrees and the additions stay below 1e-11 radians. The cosine VectorsAngle takes is off by 8 units of 2^-53 at most
// (2 in the dot product, 5 in the lengths, 1 in the quotient), below 9e-16. Its arc cosine is then off by acos(1 -
// 9e-16) < 4.3e-8 radians at most, and by sqrt(2) 9e-16 / sin theta once sin theta >= 2 sqrt(9e-16) = 6e-8 (acos
// is concave on 0 .. 1: the error is at most 9e-16 over the sine of the smaller of the true and the computed angle,
// whose 1 - cos is then at least half the other's, and so its sine at least 1 / sqrt(2) of the other's; likewise near
// 180 degrees). Chord k of a curve subtends sin theta = a b 2 sin(dt / 2) h / (|u| |w|), h the frame distance of T
// from its line.
// - T inside the curve (frame radius d <= 1 - m): h >= m - 0.00096 and |u|, |w| <= 2 a, so sin theta >= s / 4 *
//   0.00694 * (m - 0.00096) >= 8.2e-6: below 1.2e-8 radians for the 72 chords.
// - T outside it (1 + m <= d <= 2 W / b <= 2 / s): the support lines through T have their normals beta0 = acos(c /
//   d) either side of T's frame direction, and a chord whose normal lies x from the nearer of them has h = d |cos beta
//   - cos beta0| >= d (2 / pi) sin(beta0 / 2) x, with sin(beta0 / 2) >= sqrt((1 - 1 / d) / 2). With |u|, |w| <=
//   a (d + 1), sin theta >= s 0.00694 (2 / pi) F(d) x, F(d) = d sqrt((1 - 1 / d) / 2) / (d + 1)^2, and s F(d) >=
//   0.0043 for either share with its margin (0.0062 and 0.0043, both at d = 1 + m). The normals step by dt: per
//   tangent one chord at most lies within dt / 2 (its error at most 4.3e-8), two at most within each further step,
//   where sin theta >= 6.6e-8, so the others add up to 1 / x <= (4 / dt) (1 + 1/3 + ... + 1/71) <= 11.1 / dt: below
//   2.2e-7 radians a curve.
// - A sign goes wrong only where TurnsLeftIfClear leaves it open and the direction angles of TurnsLeft lie within
//   3e-10 radians (kAngleSnap twice, and roundings) of each other or of the opposite: T within 3e-10 |u| <= 9e-10 W
//   of the edge's line, outside the edge, which then subtends a sine below 3e-10 L / |w|. No chord line passes that
//   near a point inside its curve (h >= 0.019); from outside it is a frame distance below 7.2e-9, so x < 8e-8 < dt /
//   2: the one chord nearest each tangent, four at most (L <= 0.0873 W, |w| >= W / 200): 6.6e-8 radians for all;
//   each side (L <= W, |w| >= 0.0113 W): 8.4e-8.
// - The four chords nearest the tangents and the two sides, whatever their angle: 6 * 4.3e-8 < 2.6e-7 radians.
// In all the sum is off by less than 2 * 1.2e-8 + 2 * 2.2e-7 + 6.6e-8 + 1.7e-7 + 2.6e-7 = 9.6e-7 radians, 5.5e-5
// degrees: within kWindingTolerance (1.745e-6 radians) of 360 for a winding number of one, and far from it for zero.
// The winding counter, when it answers, agrees with the summed angles, so PointInPolygon answers the same.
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

#pragma once

// The answer of the summed-angle test on the polygon of a corner region, found from the point's place against the
// true arc and its two tangents instead of an arc cosine per edge, wherever that place decides it for certain.
#include "hatch/curve_side.h"
#include "hatch/plane_geometry.h"
#include "hatch/solid_shape.h"

namespace hatsol::hatch {

// The swept angles of the corner regions the test answers for: shorter arcs have chords too short for the error bound
// below, and towards a half turn the tangents meet ever further away.
inline constexpr double kSmallestCornerSweep = 0.25;
inline constexpr double kLargestCornerSweep = 2.2;
// A point answers only where its squared frame radius clears 1 by this share of the region's scale S (below) ...
inline constexpr double kCornerCurveMargin = 0.005;
// ... and where it clears each tangent line by this share of S.
inline constexpr double kCornerTangentMargin = 0.001;
// The apex answers for the meeting point of the tangents only where it lies on both within this (in the unit frame).
inline constexpr double kApexSlack = 1e-9;

// The answer PointInPolygon gives for (px, py) and the polygon of the corner region g (73 points along the arc, the
// apex, the first point again; untilt the turn back by its tilt); Unsure near the curve or the tangents, and for
// regions too flat, too small, too short or too wide in sweep or too far from the origin for the argument below.
//
// Frame. Turned back by the tilt, divided by cr along the first axis and by cr he along the second, the ellipse is the
// unit circle, the arc the one of the angles s .. s + da, its end points the unit vectors a and b, their tangents the
// lines q.a = 1 and q.b = 1, and (this map being affine) the apex their meeting point and every chord a chord of the
// circle of angle phi = |da| / 72. With h = |da| / 2 in 0.125 .. 1.1, the region is the part of the triangle a, apex,
// b outside the circle: q.q >= 1, q.a <= 1, q.b <= 1, and q on the apex's side of the chord a b, q.(a + b) >= 1 + a.b.
// Its scale S = 1 - a.b = 2 sin^2 h lies in 0.031 .. 1.59. The guard on the apex (within kApexSlack of both lines,
// which cross at an angle of 0.25 at least) puts the apex the polygon uses within 1e-8 of the true one.
//
// Place. A point answers Inside with q.q >= 1 + 0.005 S, q.a and q.b <= 1 - 0.001 S and on the apex's side of the
// chord; Outside with q.q <= 1 - 0.005 S (inside the circle), or q.a or q.b >= 1 + 0.001 S (beyond a tangent, where
// the whole triangle lies on the other side), or with the inside margins but on the other side of the chord (beyond
// the circle, away from the apex). The chord's line meets the band between the circle and the tangents only at a and
// b, so past the margins both sides of it lie far further from it than the roundings. Each point so placed is at
// least 0.001 S from the tangents' lines and 0.0024 S from the circle in the frame. The straight homotopy from the
// true boundary to the polygon moves the tangents by 1e-8 at most, and each arc piece to its chord within the disk:
// past the circle nothing comes near T, and inside it T is 0.0024 S from every chord, which lies within its sagitta
// phi^2 / 8 <= 7.4e-5 S of the circle. So the polygon winds once about an Inside point and not at all about an Outside
// one, and T is at least H = 0.001 S narrow from every edge in the drawing (narrow = cr min(1, he), W = cr max(1, he)
// <= 4 narrow). The size guards (|cx| + |cy| + W + |px| + |py| <= 1e5 narrow, narrow >= 1e-4, narrow S >= 1e-2) keep
// every rounding of a coordinate below 1e-6 H, every vector to a corner at least H >= 1e-5 long (so no product of
// lengths falls to kZeroLengthProduct), and H far beyond the 1e-10 (1 + L) within which PointOnSegment places a point
// on an edge of length L <= 8 narrow: the boundary pass finds nothing, and kStraightAngleSnap never fires.
//
// Angles. The vectors u = T - V the sum takes are rounded once each and shared by consecutive edges, so the exact
// signed angles between them add up to 360 degrees times the winding number; the sum differs from that only by each
// arc cosine's error and by the terms whose sign TurnsLeft gets wrong. The cosine of two vectors is off by 8e-16 at
// most, so an arc cosine by sqrt(1.6e-15) = 4e-8 radians at most, and by 8e-16 / sin(theta) (and 4 % more) where the
// edge subtends theta with sin(theta) >= 1.5e-7. A sign can be wrong only where T lies within 2.2e-10 |u| of the
// edge's line; for an Inside point such an edge is a chord, within 1.7e-9 of T in the frame, so the distances from T to
// its ends multiply to 0.99 times T's power q.q - 1 >= 0.005 S at least, and it subtends below 6.7e-9 radians. The
// drawing's sine of an angle is at least he / max(1, he)^2 >= 1/4 times the frame's. In the frame a chord of midpoint
// angle beta from T's direction (|beta| <= 2h) lies at f(beta) = cos(phi / 2) - rho cos(beta) from T (rho = |q| >= 1 +
// mu, 1 + mu = sqrt(1 + 0.005 S)); f vanishes at the two tangents from T, +-beta0, and grows away from them at least as
// sigma = min(mu / acos(1 / (1 + mu)), cos(phi / 2) / (2 h)) times the angle (concave between them, convex beyond, at
// least cos(phi / 2) past a quarter turn). The chord midpoints lie phi apart, so at most one chord lies within phi / 2
// of each tangent (two edges: 4e-8 radians each, 1.4e-8 more if a sign flips), and on each side of each tangent the
// j-th further one at least (j - 1/2) phi away, at 1e-5 narrow from T or more, where no sign flips. Its sine is
// L f / (|u| |w|) >= 2 sin(phi / 2) sigma (j - 1/2) phi / D^2 with D = max(2 sin h, tan h) the triangle's widest
// extent, at least 1.5e-7 in the drawing, so all these chords together are off by at most
// 1.04 * 8e-16 * 4 * D^2 * 4 * 6.25 / (2 sin(phi / 2) phi sigma), 6.9e-8 radians at most over the sweep's range (at
// the shortest sweep). The tangents' two edges, seen from H away, add below 1e-10. In all the sum of an Inside point
// is off by less than 1.8e-7 radians (1.03e-5 degrees), under a ninth of kWindingTolerance. For an Outside point the
// sum is 0 up to 4e-8 per edge and the flipped edges, each below (pi / 2) 2.2e-10 L / H < 1e-4 radians: far from 360
// degrees. The winding counter, when it answers, agrees with the summed angles, so PointInPolygon answers the same.
CurveSide CornerRegionSide(const CircularGeometry& g, Turn untilt, double px, double py);

}  // namespace hatsol::hatch

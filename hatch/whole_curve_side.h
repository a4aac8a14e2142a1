#pragma once

// Where a point lies against the chord polygon of a whole circle or ellipse, found from the true curve where that
// answer is certain.
#include "hatch/curve_side.h"
#include "hatch/plane_geometry.h"

namespace hatsol::hatch {

// The answer PointInPolygon gives for (px, py) and the polygon of a whole ellipse (centre (cx, cy), semi-axis r,
// flatness flat, untilt the turn back by its tilt) made of chords of at most a 5 degree parameter step, found from
// the point's place against the true curve instead of an arc cosine per edge; Unsure near the curve, and for
// ellipses too slender, too small or too far from the origin for the argument below to hold.
//
// In the ellipse's frame (turned back by the tilt, the second axis divided by the flatness) the polygon is the
// polygon inscribed in the circle of radius |r| with steps of 5 degrees, up to rounding. It holds the disk of radius
// |r| cos 2.5 deg > 0.99904 |r| and lies in the disk of radius |r|. A point at a frame radius within 0.995 |r|, or
// beyond 1.005 |r|, is more than 0.004 |r| in the frame, so more than h = 0.004 g |r| in the drawing (g = min(1,
// |flat|), G = max(1, |flat|)), from every edge's line (inside) or edge (outside). The guards, 1/16 <= |flat| <= 16,
// g |r| >= 1e-4 and |cx| + |cy| + G |r| + |px| + |py| <= 1e5 g |r|, keep every rounding of a coordinate, of the
// vectors to the point and of the frame radius below 1e-10 g |r| (a few units in the last place of that sum), far
// inside these margins, so:
// - the boundary pass finds nothing: PointOnSegment places a point only within 1e-10 (1 + L) of an edge of
//   length L <= 2 G |r|, far below h;
// - inside, every edge of 5 degrees has length L >= 0.087 g |r| and sees the point at |u|, |w| <= D = 2 G |r|, so the
//   angle it subtends has sine L h / (|u| |w|) >= 3.4e-7, and its arc cosine, of a cosine off by 1e-15 at most, is
//   off by 3e-9 radians at most (the sine lies far above the 6e-8 where that first-order bound would fail); the
//   angle TurnsLeft measures has sine h / |u| >= 1.25e-4 (0.0072 deg), far beyond the errors of the directions
//   (d = w - u is off by 1e-8 radians at most, kAngleSnap is 1e-10), so every sign is the orientation's, the same
//   for all edges of the convex polygon. The one tiny edge (the closing chord, or the gap between the last point and
//   the first of a whole curve) is shorter than 1e-7 h and adds below 6e-6 deg whatever its sign. The 72 edges add
//   below 2.2e-7 radians (1.3e-5 deg): the sum is 360 degrees within 2e-5, five times inside kWindingTolerance, and
//   the point is Inside;
// - outside, the polygon subtends an angle phi at the point with sin phi >= h / D >= 1.25e-4, so phi < 179.992 deg,
//   and the unsigned angles of the edges add up to 2 phi; each arc cosine is off by below 3e-6 degrees (the square
//   root of twice the cosine's error), 2.2e-4 degrees for all 73, so the sum, whatever the signs, stays 0.014
//   degrees short of 360: Outside.
// The margins are as narrow as this budget allows with room to spare: a midpoint within them costs the polygon of
// 73 points, and for most whole curves one such midpoint (a piece near a tangent line) is all that builds it.
// The winding counter, when it answers, agrees with the summed angles, so PointInPolygon answers the same.
CurveSide WholeCurveSide(double cx, double cy, double r, double flat, Turn untilt, double px, double py);

}  // namespace hatsol::hatch

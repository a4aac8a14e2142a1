#pragma once

// Plane geometry beneath the hatching: rotations, direction angles, angle ranges, points of tilted ellipses,
// crossings of a line with segments, circles, arcs and ellipses, and a point-in-polygon test by summed winding
// angles.
//
// Every function is pure. The tolerances below decide which hatch pieces exist where a line passes through a
// corner, touches an arc or runs along an edge, and the order of floating-point operations decides the printed
// digits of every piece: each formula is written once, here, and called everywhere.
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <span>

namespace hatsol::hatch {

// Both components of a vector below this make it the zero vector, whose direction is 0.
inline constexpr double kZeroVectorLimit = 1e-14;
// Angles this close to a range's start are snapped onto it, and a range is widened by this at its end, so that
// the end points of an arc always belong to it.
inline constexpr double kSweepTolerance = 1e-12;
// A product of vector lengths at or below this makes the angle between the vectors 0 (one of them is a point).
inline constexpr double kZeroLengthProduct = 1e-12;
// Two coordinates this close are the same: duplicate crossing points at a corner, points on an edge.
inline constexpr double kCoincidenceTolerance = 1e-10;
// A direction angle this close to 0 (or an angle in degrees this close to 0 or 360) is exactly 0, so that a
// direction just below the x axis does not become a value just below a full turn.
inline constexpr double kAngleSnap = 1e-10;
// An angle between two edge vectors this close to 180 degrees means the point lies on the edge: it adds nothing
// to the winding sum.
inline constexpr double kStraightAngleSnap = 1e-10;
// An ellipse with a first semi-axis below this has no crossings.
inline constexpr double kSmallestRadius = 1e-10;
// Grid of the tangency test of a line and a circle: r^2 - e^2 within about 1.5 of these is a touch.
inline constexpr double kTangencyQuantum = 1e-10;
// Grid on which segment slopes and x extents are snapped (vertical, parallel), and the margin by which a crossing
// may lie beyond a segment's end and still count as on it.
inline constexpr double kSegmentQuantum = 1e-8;
// The sine by which the turn TurnsLeft measures must clear 0 and 180 degrees for its answer to come from a cross
// product (TurnsLeftIfClear): far above the errors of its direction angles (2.1e-10 radians).
inline constexpr double kTurnClearSine = 1e-8;
// The winding sum of an inside point is 360 degrees up to this; anything else is outside.
inline constexpr double kWindingTolerance = 1e-4;
// PointInPolygon tests whether a point lies on an edge only when it is within this share of the sizes of the point
// and of the edge's two ends (1 + |px| + |py| + |vx| + |vy| + |wx| + |wy|) of the edge's box: PointOnSegment
// places no point further out.
inline constexpr double kBoundaryMargin = 1e-9;

// The full turn added when a negative angle is wrapped into 0..2*pi. It is deliberately short of 2*pi: wrapped
// angles and the tolerance decisions made on them depend on exactly this value.
inline constexpr double kWrapTurn = 6.28318530717958;
// Radians per degree as the direction angles in degrees are converted: pi rounded to 15 digits, over 180.
inline constexpr double kShortRadiansPerDegree = 0.017453292519943277778;
// Every other conversion between degrees and radians multiplies by a factor made from the full-precision pi.
inline constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// A point or vector of the plane.
struct Point2 {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Point2&) const = default;
};

// The plane vector of the polygon test.
struct TVector2 {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const TVector2&) const = default;
};

// The cosine and sine of a turn angle, worked out once for every rotation by that angle. crmath is correctly
// rounded, so a rotation by a Turn gives the very doubles that the rotation by its angle gives.
struct Turn {
    double cos = 1.0;
    double sin = 0.0;
    bool operator==(const Turn&) const = default;
};

// The direction of the line from (x1, y1) to (x2, y2) as the circle crossings use it: its angle (VectorAngle) and
// the turns by it and back by it.
struct LineDirection {
    double theta = 0.0;
    Turn along;
    Turn back;
};

// Where two segments' lines meet.
enum class SegmentCrossing : int32_t {
    Parallel = 0,  // no point: the lines are parallel (also when collinear and overlapping)
    Within = 1,    // the crossing lies on both segments, kSegmentQuantum margin included
    Beyond = 2,    // the lines cross outside at least one of the segments
};

struct SegmentCross {
    SegmentCrossing kind = SegmentCrossing::Parallel;
    Point2 point;  // the crossing of the two lines; meaningful for Within and Beyond
};

// Up to two crossing points; the points beyond count carry no meaning.
struct Crossings {
    int32_t count = 0;
    Point2 p1;
    Point2 p2;
};

// Where a point lies relative to a segment.
enum class SegmentPlace : int32_t { Off = 0, AtStart = 1, Between = 2, AtEnd = 3 };

// Where a point lies relative to a closed polygon.
enum class PolygonSide : int32_t { Outside = 0, OnBoundary = 1, Inside = 2 };

// Scalars, rotations and distances.
// True when every value is finite.
bool AllFinite(std::initializer_list<double> values);
void SwapReals(double& a, double& b);
bool NearlyEqual(double a, double b);
bool PointsCoincide(double x1, double y1, double x2, double y2);
double PointDistance(double x1, double y1, double x2, double y2);
// The cross product a × b of two vectors: positive when b turns left from a.
inline double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }
double RotateX(double x, double y, double cx, double cy, double ang);
double RotateY(double x, double y, double cx, double cy, double ang);
Point2 RotatePoint(double x, double y, double cx, double cy, double ang);
// The same rotations by a turn worked out before.
Turn TurnOf(double ang);
// The turn by the opposite angle, without a sine or cosine of its own: TurnOf(-ang) to the bit for TurnOf(ang).
Turn TurnBack(Turn turn);
double RotateX(double x, double y, double cx, double cy, Turn turn);
double RotateY(double x, double y, double cx, double cy, Turn turn);
Point2 RotatePoint(double x, double y, double cx, double cy, Turn turn);

// Direction angle of (dx, dy) in 0..2*pi; 0 for a vector shorter than kZeroVectorLimit in both components and for
// an angle within kAngleSnap of 0, so a direction just below the x axis is 0, not nearly a full turn.
double VectorAngle(double dx, double dy);
// VectorAngle in degrees, 0..360.
double VectorAngleDeg(double dx, double dy);
// The angle a (degrees) brought into 0 <= a < 360; values within kAngleSnap of 0 or 360 give exactly 0. A non-finite
// angle has no place on the circle and gives NaN.
double NormalizeDeg(double a);
// True when ang lies in the range that starts at start and turns by sweep (negative: clockwise), both ends
// included with a margin of kSweepTolerance. A sweep of 2*pi or more holds every angle.
bool AngleInSweep(double ang, double start, double sweep);

// Point of the ellipse (centre, first semi-axis r, flatness flat, tilt) at parameter angle t.
Point2 EllipsePoint(double cx, double cy, double r, double flat, double tilt, double t);
// The same with the turn by the tilt (TurnOf(tilt)) worked out before.
Point2 EllipsePoint(double cx, double cy, double r, double flat, Turn tilt, double t);
// Parameter angle in 0..2*pi of the point (px, py) on that ellipse; a flatness <= 0 is taken as 1. r is not used.
double EllipseParam(double px, double py, double cx, double cy, double r, double flat, double tilt);
// The same with the turn back by the tilt (TurnOf(-tilt)) worked out before.
double EllipseParam(double px, double py, double cx, double cy, double r, double flat, Turn untilt);
// The vector whose direction EllipseParam gives: the point seen from the centre, turned back by the tilt, its second
// component divided by the flatness (a flatness <= 0 taken as 1).
Point2 EllipseFrameVector(double px, double py, double cx, double cy, double flat, Turn untilt);
// Where the tangents at the two ends of the elliptic arc from parameter start through sweep meet; the centre when
// they are parallel (a sweep of pi).
Point2 ArcTangentApex(double cx, double cy, double r, double flat, double tilt, double start, double sweep);

// Crossing of the lines through segment A and segment B, classified. A segment whose x extent snaps to 0 on the
// kSegmentQuantum grid is vertical; both vertical, or slopes equal on that grid, is Parallel. Where neither is
// vertical the point is found by slopes and intercepts wherever that point is certainly within 1e-9 plus four units
// of 2^-52 of |x| + |y| (and at most kSegmentQuantum / 2) of the true lines' crossing, and as the point of B where the
// line through A crosses it elsewhere.
SegmentCross CrossSegments(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2,
                           double by2);
// Crossings of the infinite line through (x1, y1), (x2, y2) with a circle: 0, 1 (touching: both points are the
// foot of the perpendicular) or 2 (p1 is the one further along the line's direction).
Crossings CrossLineCircle(double x1, double y1, double x2, double y2, double cx, double cy, double r);
// Crossings of the segment with a circle that lie on the segment (kSegmentQuantum margin), in the order of
// CrossLineCircle.
Crossings CrossSegmentCircle(double x1, double y1, double x2, double y2, double cx, double cy, double r);
// Crossings of the segment with the arc of directions start through sweep, seen from the centre.
Crossings CrossSegmentArc(double x1, double y1, double x2, double y2, double cx, double cy, double r, double start,
                          double sweep);
// Crossings of the infinite line with the tilted ellipse: 0, 1 or 2; none when |r| < kSmallestRadius.
Crossings CrossLineEllipse(double x1, double y1, double x2, double y2, double cx, double cy, double r, double flat,
                           double tilt);

// The direction of the line from (x1, y1) to (x2, y2), and the crossings above with it worked out before: one
// direction serves every circle that one hatch line meets.
LineDirection DirectionOf(double x1, double y1, double x2, double y2);
Crossings CrossLineCircle(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                          const LineDirection& direction);
Crossings CrossSegmentCircle(double x1, double y1, double x2, double y2, double cx, double cy, double r,
                             const LineDirection& direction);
Crossings CrossSegmentArc(double x1, double y1, double x2, double y2, double cx, double cy, double r, double start,
                          double sweep, const LineDirection& direction);
// CrossLineEllipse with the turns by the tilt and back (TurnOf(tilt), TurnOf(-tilt)) worked out before.
Crossings CrossLineEllipse(double x1, double y1, double x2, double y2, double cx, double cy, double r, double flat,
                           Turn tilt, Turn untilt);

// Vectors and the polygon test.
TVector2 MakeVector(double x, double y);
TVector2 SubVector(TVector2 a, TVector2 b);
TVector2 ScaleVector(TVector2 v, double k);
TVector2 VectorTo(double x1, double y1, double x2, double y2);
double VectorDirDeg(TVector2 v);
// Unsigned angle between u and w in 0..pi; 0 when |u|*|w| <= kZeroLengthProduct.
double VectorsAngle(TVector2 u, TVector2 w);
double VectorsAngleDeg(TVector2 u, TVector2 w);
// True when, seen from the point T with u = T - V(i-1) and w = T - V(i), the turn from V(i-1) to V(i) is
// counter-clockwise or straight.
bool TurnsLeft(TVector2 u, TVector2 w);
// TurnsLeft's answer from the sign of one cross product, where the turn it measures clears 0 and 180 degrees by an
// angle of sine kTurnClearSine; nothing otherwise (then TurnsLeft must decide).
//
// TurnsLeft takes the counter-clockwise angle gamma from d = w - u to m = -u as the difference of their direction
// angles in degrees, wrapped by 360, and asks whether it lies in 0 .. 180. Each direction angle is the true direction
// up to whole turns within 1.0001e-10 radians (the correctly rounded arc tangent, the snap by kAngleSnap, the wrap by
// kWrapTurn, 6.5e-15 short of 2 pi); the conversion by kShortRadiansPerDegree, whose pi has 15 digits, is off by
// 1.2e-15 of the angle, and 360 degrees are kWrapTurn radians to that precision; the difference and the wrap round by
// 3e-14 degrees. So the wrapped difference is gamma within 1.2e-8 degrees (2.1e-10 radians) once gamma clears 0,
// 180 and 360 by more, and TurnsLeft answers whether gamma lies in 0 .. 180. Vectors of a squared length of at least
// 1e-26 are no zero vectors to VectorAngle; lengths below 1e50 keep the products below finite and normal. Where
// d x m is at least kTurnClearSine |d| |m| in size (off by 3.1e-16 |d| |m| at most, so its sign is exact), gamma
// clears them by 1e-8 radians, and its sine, the sign of d x m, tells the answer.
std::optional<bool> TurnsLeftIfClear(TVector2 u, TVector2 w);
// Where T lies on the segment V-W; a zero-length segment holds no point.
SegmentPlace PointOnSegment(TVector2 t, TVector2 v, TVector2 w);
// Where (px, py) lies relative to the closed chain of the first n entries of xs, ys (the last entry repeats the
// first). The winding sum is compared by absolute value: either orientation counts, each lobe of a bow-tie is
// inside, and a point wound round twice the same way is outside. n is clamped to the shorter array.
PolygonSide PointInPolygon(int32_t n, std::span<const double> xs, std::span<const double> ys, double px, double py);

}  // namespace hatsol::hatch

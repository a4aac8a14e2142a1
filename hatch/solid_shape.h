#pragma once

// The shapes of the solids a run hatches as values (triangles, quadrilaterals, circular and ring solids, as their
// records give them), and the geometry of the circular and ring solids worked out exactly as the clipping works it
// out, so that whoever draws or writes a solid's boundary uses the very points whose pieces the result holds.
//
// A circular or ring solid's boundary, in these values: the arc of the ellipse (cx, cy, cr, he, ka) from the
// parameter s to s + da, and
//   sector          the sides centre -> a and centre -> b
//   segment         the chord a -> b
//   corner region   the tangents apex -> a and apex -> b
//   whole curve     nothing more (the arc is the whole curve, from 0)
//   ring            the inner arc (ri, fi) as well, and for a ring sector the sides outerStart -> innerStart and
//                   outerEnd -> innerEnd; a full ring is the outer and the inner curve, each whole.
#include <array>
#include <cstdint>
#include <variant>

#include "hatch/plane_geometry.h"

namespace hatsol::hatch {

// A full ring is swept by exactly this (see IsFullRing).
inline constexpr double kFullTurn = 6.283185307179586;

// A triangle solid ("s3"): its corners in record order.
struct TriangleSolid {
    std::array<Point2, 3> corners;
    bool operator==(const TriangleSolid&) const = default;
};

// A quadrilateral solid ("s4"): its corners in record order; concave and self-crossing ones included.
struct QuadrilateralSolid {
    std::array<Point2, 4> corners;
    bool operator==(const QuadrilateralSolid&) const = default;
};

// What a circular solid's form code makes of its arc.
enum class CircularForm {
    Sector,        // code 0: the arc and the radii to its ends
    Segment,       // code 5: the arc and its chord
    CornerRegion,  // code -1: the arc and the tangents at its ends, up to where they meet
    WholeCurve,    // any other code: the whole circle or ellipse
};

// The form of a circular solid's form code fl.
CircularForm CircularFormOf(int32_t fl);

// A circular solid ("sc", or "se" when it is only drawn) as its record gives it; angles in radians.
struct CircularSolid {
    CircularForm form = CircularForm::WholeCurve;
    double cx = 0.0;
    double cy = 0.0;
    double cr = 0.0;  // radius along the first axis
    double he = 1.0;  // flatness: second semi-axis = cr * he
    double ka = 0.0;  // tilt of the first axis
    double sa = 0.0;  // start parameter angle
    double da = 0.0;  // swept angle
    bool operator==(const CircularSolid&) const = default;
};

// How the inner curve of a ring solid follows the outer one.
enum class RingForm {
    SameFlatness,  // "so": the inner curve has the outer flatness
    EvenBand,      // "sg": the band between the curves is equally wide along both axes
};

// A ring solid ("so", "sg") as its record gives it: between the outer curve (cr, he) and an inner one of radius ri.
struct RingSolid {
    RingForm form = RingForm::SameFlatness;
    double cx = 0.0;
    double cy = 0.0;
    double cr = 0.0;
    double he = 1.0;
    double ka = 0.0;
    double sa = 0.0;
    double da = 0.0;
    double ri = 0.0;
    bool operator==(const RingSolid&) const = default;
};

// The shape of a solid to hatch.
using SolidShape = std::variant<TriangleSolid, QuadrilateralSolid, CircularSolid, RingSolid>;

// The geometry of a circular solid as the clipping takes it.
struct CircularGeometry {
    CircularForm form = CircularForm::WholeCurve;
    double cx = 0.0;  // centre
    double cy = 0.0;
    double cr = 0.0;  // radius along the first axis
    double he = 1.0;  // flatness
    double ka = 0.0;  // tilt of the first axis, in radians
    Turn tilt;        // the turn by ka
    double s = 0.0;   // start parameter brought into 0 .. 2 pi; the arc runs from s to s + da
    double da = 0.0;  // swept angle (SweptAngle)
    Point2 a;         // arc start, the ellipse point at s
    Point2 b;         // arc end, the ellipse point at s + da
    Point2 apex;      // corner region only: where the tangents at a and b meet (the centre when they are parallel)
    bool operator==(const CircularGeometry&) const = default;
};

// The geometry of a ring solid as the clipping takes it.
struct RingGeometry {
    RingForm form = RingForm::SameFlatness;
    double cx = 0.0;
    double cy = 0.0;
    double cr = 0.0;  // outer radius along the first axis
    double he = 1.0;  // outer flatness
    double ka = 0.0;
    Turn tilt;
    double ri = 0.0;    // inner radius along the first axis
    double fi = 1.0;    // inner flatness (RingInnerFlatness)
    bool full = false;  // a full ring (IsFullRing): two whole curves, no radial sides
    double s = 0.0;     // start parameter brought into 0 .. 2 pi
    double da = 0.0;    // swept angle: kFullTurn for a full ring, else SweptAngle
    Point2 outerStart;  // the outer and the inner curve at s, and at s + da
    Point2 innerStart;
    Point2 outerEnd;
    Point2 innerEnd;
    bool operator==(const RingGeometry&) const = default;
};

// The flatness of a ring's inner curve: the outer one for "so"; for "sg" the one that keeps the band as wide along
// the second axis (cr * he - ri * fi) as along the first (cr - ri).
double RingInnerFlatness(RingForm form, double cr, double he, double ri);

// True when a ring with this swept angle is a full ring: the angle is 0 or kFullTurn, either way round, within
// kCoincidenceTolerance.
bool IsFullRing(double da);

// The swept angle a solid covers: one of more than a full turn either way is a full turn that way.
double SweptAngle(double da);

// The geometry of a solid. Every value is worked out whatever the numbers: a solid that the clipping leaves
// unhatched (a flatness of 0, a number that is not finite) still gets its values, not finite where its numbers
// are not.
CircularGeometry CircularGeometryOf(const CircularSolid& solid);
RingGeometry RingGeometryOf(const RingSolid& solid);

}  // namespace hatsol::hatch

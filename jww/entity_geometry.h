// Degeneracy tests shared by the entity records and the in-memory appends, so that an entity the writer would
// leave out is never appended either.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hatsol::jww {

// Below this a length, radius, flatness or coordinate difference counts as zero.
inline constexpr double kDegenerate = 1e-10;

// Two points are one when both coordinates differ by less than kDegenerate.
bool PointsCoincide(double x1, double y1, double x2, double y2);

// A text direction whose two components are both within kDegenerate of zero gives no direction.
bool IsZeroVector(double x, double y);

// True when nothing but blanks and control characters is left of the text.
bool IsBlankText(std::string_view text);

// A circle, arc or circular solid needs a radius and a flatness above kDegenerate. NaN passes.
bool CircularDegenerate(double r, double h);

// A ring also needs an inner radius above kDegenerate that stays kDegenerate below the outer one.
bool RingDegenerate(double r, double h, double ri);

// A mark code outside -7 ... 11 becomes -3.
int32_t MarkCode(int32_t cod);

// A mark size within kDegenerate of zero becomes 1.
double MarkSize(double bai);

// How a quadrilateral with coinciding corners is reduced.
enum class QuadReduction {
    Keep,        // four distinct corners: the quadrilateral itself
    DropSecond,  // the triangle of corners 1, 3, 4
    DropThird,   // the triangle of corners 1, 2, 4
    DropFourth,  // the triangle of corners 1, 2, 3
    Nothing,     // no area is left
};

// Tests the corner pairs 1-2, 1-3, 1-4, 2-3, 2-4, 3-4 in this order; the first pair that coincides decides.
QuadReduction ReduceQuadrilateral(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                  double y4);

// The length of the dimension line, rounded half up to a multiple of kDegenerate and written as a number: the text
// of a dimension that was given none.
std::string DimensionLengthText(double lx1, double ly1, double lx2, double ly2);

}  // namespace hatsol::jww

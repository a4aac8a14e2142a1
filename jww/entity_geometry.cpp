#include "jww/entity_geometry.h"

#include <cmath>

#include "util/text_number.h"

namespace hatsol::jww {

bool PointsCoincide(double x1, double y1, double x2, double y2) {
    return std::fabs(x1 - x2) < kDegenerate && std::fabs(y1 - y2) < kDegenerate;
}

bool IsZeroVector(double x, double y) { return std::fabs(x) <= kDegenerate && std::fabs(y) <= kDegenerate; }

bool IsBlankText(std::string_view text) { return util::RemoveBlanks(text).empty(); }

bool CircularDegenerate(double r, double h) { return r <= kDegenerate || std::fabs(h) <= kDegenerate; }

bool RingDegenerate(double r, double h, double ri) {
    return CircularDegenerate(r, h) || ri <= kDegenerate || ri >= r - kDegenerate;
}

int32_t MarkCode(int32_t cod) { return cod < -7 || cod > 11 ? -3 : cod; }

double MarkSize(double bai) { return std::fabs(bai) <= kDegenerate ? 1.0 : bai; }

QuadReduction ReduceQuadrilateral(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                  double y4) {
    if (PointsCoincide(x2, y2, x1, y1)) return QuadReduction::DropSecond;
    // Corners 1 and 3 together fold the outline back on itself: no area at all.
    if (PointsCoincide(x3, y3, x1, y1)) return QuadReduction::Nothing;
    if (PointsCoincide(x4, y4, x1, y1)) return QuadReduction::DropFourth;
    if (PointsCoincide(x3, y3, x2, y2)) return QuadReduction::DropThird;
    if (PointsCoincide(x4, y4, x2, y2)) return QuadReduction::Nothing;
    if (PointsCoincide(x4, y4, x3, y3)) return QuadReduction::DropFourth;
    return QuadReduction::Keep;
}

namespace {

// The length of the vector (dx, dy). Every line whose sum of squares stays finite takes the plain formula, so its
// length keeps the last bit it has always had. Only where the squares overflow although both differences are finite
// (coordinates around 1e200) is the vector first divided by its larger component, which keeps the sum near 1; a
// length that itself exceeds the double range still comes out infinite.
double VectorLength(double dx, double dy) {
    const double sumOfSquares = dx * dx + dy * dy;
    if (!std::isinf(sumOfSquares) || !std::isfinite(dx) || !std::isfinite(dy)) {
        return std::sqrt(sumOfSquares);
    }
    const double scale = std::fmax(std::fabs(dx), std::fabs(dy));
    const double u = dx / scale;
    const double v = dy / scale;
    return scale * std::sqrt(u * u + v * v);
}

}  // namespace

std::string DimensionLengthText(double lx1, double ly1, double lx2, double ly2) {
    const double length = VectorLength(lx2 - lx1, ly2 - ly1);
    // Rounding to a multiple of kDegenerate first lets a line of length 100 read "100" even when the square root
    // lands a few units in the last place away from it. Above about 1e298 the quotient overflows; a length that
    // large is a multiple of kDegenerate already, so it is taken as it is.
    const double steps = length / kDegenerate + 0.5;
    if (std::isinf(steps) && std::isfinite(length)) {
        return util::RealToText(length);
    }
    const double rounded = std::trunc(steps) * kDegenerate;
    return util::RealToText(rounded);
}

}  // namespace hatsol::jww

/*
 * Places a point against a whole ellipse's chord polygon by mapping it onto the circle of radius
 * |r| and comparing its squared radius with fixed margins.
 */
#include "hatch/whole_curve_side.h"

#include <cmath>

namespace hatsol::hatch {

CurveSide WholeCurveSide(double cx, double cy, double r, double flat, Turn untilt, double px, double py) {
    const double radius = std::fabs(r);
    const double flatness = std::fabs(flat);
    // Written so that a NaN anywhere leaves the answer Unsure.
    if (!(flatness >= 1.0 / 16.0 && flatness <= 16.0)) return CurveSide::Unsure;
    const double narrow = radius * std::fmin(1.0, flatness);
    const double size =
        std::fabs(cx) + std::fabs(cy) + radius * std::fmax(1.0, flatness) + std::fabs(px) + std::fabs(py);
    if (!(narrow >= 1e-4 && size <= 1e5 * narrow)) return CurveSide::Unsure;
    const double dx = px - cx;
    const double dy = py - cy;
    // Dividing by the signed flat is fine here, because only v squared is used.
    const double u = untilt.cos * dx - untilt.sin * dy;
    const double v = (untilt.sin * dx + untilt.cos * dy) / flat;
    const double rr = u * u + v * v;
    const double within = 0.995 * radius;
    const double beyond = 1.005 * radius;
    // Comparing squares avoids a square root; for r = 2, rr <= 3.9601 is Inside and rr >= 4.0401
    // is Outside.
    if (rr <= within * within) return CurveSide::Inside;
    if (rr >= beyond * beyond) return CurveSide::Outside;
    return CurveSide::Unsure;
}

}  // namespace hatsol::hatch

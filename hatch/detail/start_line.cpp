#include "hatch/detail/start_line.h"

#include <cmath>

#include "hatch/detail/solid_box.h"
#include "hatch/detail/sweep_fit.h"
#include "hatch/plane_geometry.h"

namespace hatsol::hatch::detail {

SweepStart StartLine(const SolidBox& box, const LineFamily& family) {
    const double p = family.spacing;
    const double a = family.angle;
    const double rx = family.through.x;
    const double ry = family.through.y;
    SweepStart start;
    start.halfLength = HalfLength(box);
    const double cx = (box.MinWx + box.MaxWx) / 2.0;
    const double cy = (box.MinWy + box.MaxWy) / 2.0;
    // Signed distance of the family's point from the line through the centre with the family's direction.
    const double d = RotateY(rx, ry, cx, cy, -a) - cy;
    double m = std::fabs(d) - std::trunc(std::fabs(d) / p) * p;
    if (d < 0.0) m = -m;
    // For a point so far off that the quotient has lost its whole-number digits (or one that is not finite) the
    // formula no longer gives a remainder, and the start line would miss the box. Fall back to the exact
    // remainder, or to the line through the centre.
    if (!(std::fabs(m) <= 2.0 * p)) {
        m = std::isfinite(d) ? std::fmod(std::fabs(d), p) : 0.0;
        if (d < 0.0) m = -m;
    }
    const Point2 s = RotatePoint(cx, cy + m, cx, cy, a);
    start.Sx = s.x;
    start.Sy = s.y;
    start.fits = SweepFits(box, p, a) && std::isfinite(s.x) && std::isfinite(s.y);
    return start;
}

}  // namespace hatsol::hatch::detail

/*
 * Turns the run's settings into line families: one group for the angle and, with Cross, one for
 * the cross angle. Each group has one family per line, all at the run's spacing and all anchored
 * at indicated point 1.
 */
#include "app/run/run_pattern.h"

#include <cstdint>
#include <numbers>
#include <vector>

#include "util/crmath.h"

namespace hatsol::app {

hatch::HatchPattern MakeHatchPattern(const jww::TJGdata& JG, const HatchSettings& settings) {
    constexpr double kPi = std::numbers::pi;
    const double rx = JG.IPoints[1].x;
    const double ry = JG.IPoints[1].y;
    // A Lines value below 1 still gives one family per angle.
    const int32_t members = settings.Lines >= 1 ? settings.Lines : 1;
    std::vector<double> angles{settings.Angle};
    if (settings.Cross) angles.push_back(settings.CrossAngle);
    hatch::HatchPattern pattern;
    for (const double a : angles) {
        // The left normal exactly as the sweep steps along it.
        const crmath::SinCos normal = crmath::sincos(a + kPi / 2.0);
        const double c = normal.cos;
        const double s = normal.sin;
        for (int32_t k = 0; k < members; ++k) {
            if (k == 0) {
                pattern.families.push_back({a, settings.Spacing, {rx, ry}});
                continue;
            }
            // At angle 0 the normal is about (0, 1), so with Gap 2 member 2 passes about 4 above
            // point 1.
            const double kg = k * settings.Gap;
            pattern.families.push_back({a, settings.Spacing, {rx + kg * c, ry + kg * s}});
        }
    }
    return pattern;
}

}  // namespace hatsol::app

#include "hatch/detail/sweep_fit.h"

#include <cmath>
#include <vector>

#include "hatch/detail/solid_box.h"
#include "hatch/detail/start_line.h"

namespace hatsol::hatch::detail {

namespace {

bool Finite(double v) { return std::isfinite(v); }

// The lines one sweep of the box needs at this spacing.
double LinesOfSweep(const SolidBox& box, double spacing) { return 2.0 * LinesPerSide(HalfLength(box), spacing) + 1.0; }

}  // namespace

double LinesPerSide(double L, double spacing) { return L / (4.0 * spacing) + 3.0; }

bool SweepFits(const SolidBox& box, double spacing, double angle, double sweeps) {
    if (!Finite(spacing) || !(spacing > 0.0) || !Finite(angle)) return false;
    if (!Finite(box.MinWx) || !Finite(box.MinWy) || !Finite(box.MaxWx) || !Finite(box.MaxWy)) return false;
    if (!Finite((box.MinWx + box.MaxWx) / 2.0) || !Finite((box.MinWy + box.MaxWy) / 2.0)) return false;
    const double L = HalfLength(box);
    return Finite(L) && sweeps * LinesOfSweep(box, spacing) <= kMaxSweepLines;
}

bool PatternFits(const SolidBox& box, const HatchPattern& pattern) {
    // The spacings of the pattern in the order they first come, with how many families have each.
    struct SharedSpacing {
        double spacing = 0.0;
        double families = 0.0;
    };
    std::vector<SharedSpacing> spacings;
    for (const LineFamily& family : pattern.families) {
        if (!StartLine(box, family).fits) return false;
        bool counted = false;
        for (SharedSpacing& shared : spacings) {
            if (shared.spacing == family.spacing) {
                shared.families += 1.0;
                counted = true;
                break;
            }
        }
        if (!counted) spacings.push_back({family.spacing, 1.0});
    }
    // A product for the families of one spacing rather than a sum of equal terms, so that the count does not depend
    // on how many additions make it.
    double lines = 0.0;
    for (const SharedSpacing& shared : spacings) lines = lines + shared.families * LinesOfSweep(box, shared.spacing);
    return lines <= kMaxSweepLines;
}

}  // namespace hatsol::hatch::detail

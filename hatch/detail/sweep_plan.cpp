#include "hatch/detail/sweep_plan.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <variant>

#include "hatch/detail/clip_dispatch.h"
#include "hatch/detail/solid_extent.h"

namespace hatsol::hatch::detail {

SweepPlan::SweepPlan(std::span<const HatchTarget> runTargets, const SolidBox& solidBox, const SweepStart& startLine,
                     const LineFamily& family)
    : targets(runTargets),
      box(solidBox),
      start(startLine),
      angle(family.angle),
      spacing(family.spacing),
      directions(DirectionsOf(family.angle)),
      frame{family.angle, start.Sx, start.Sy, directions.left.x, directions.left.y},
      lines(LinesMeetingBox(box, frame, family.spacing)) {
    const double L = start.halfLength;
    // skew: how far a line may stray across the box from the offset of its midpoint.
    const ExtentMargin margin{1e-6 + SkewOf(directions, L), std::fabs(frame.sx) + std::fabs(frame.sy) + 8.0 * L +
                                                                std::fabs(box.MinWx) + std::fabs(box.MaxWx) +
                                                                std::fabs(box.MinWy) + std::fabs(box.MaxWy)};
    std::vector<IndexedSolid> solids;
    std::vector<std::size_t> roundAt;  // where the circular and ring solids are in solids
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const SolidShape& shape = targets[i].shape;
        const std::optional<IndexedSolid> extent = SolidExtent(frame, margin, static_cast<int32_t>(i), shape);
        if (!extent) continue;
        const bool polygon =
            std::holds_alternative<TriangleSolid>(shape) || std::holds_alternative<QuadrilateralSolid>(shape);
        if (!polygon) roundAt.push_back(solids.size());
        solids.push_back(*extent);
    }
    index_.Build(frame, std::move(solids), spacing, lines.low - spacing, lines.high + spacing);
    // Taken from the index, which has widened an interval it could not place to every offset.
    round_.reserve(roundAt.size());
    for (const std::size_t k : roundAt) round_.push_back(index_.Solids()[k]);
}

void SweepPlan::Hatch(SweepWork& work, PieceSink& sink, const LinePlace& place) const {
    const LineEnds e = EndsAt(directions, start.halfLength, place.px, place.py);
    HatchLine(targets, index_, box, work, sink, angle, e.e2x, e.e2y, e.e1x, e.e1y);
}

}  // namespace hatsol::hatch::detail

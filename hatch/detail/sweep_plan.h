#pragma once

// Everything the sweep of one family shares between its lines.
#include <span>
#include <vector>

#include "hatch/detail/line_source.h"
#include "hatch/detail/start_line.h"
#include "hatch/detail/sweep_index.h"
#include "hatch/detail/sweep_work.h"
#include "hatch/hatch_pattern.h"
#include "hatch/hatch_target.h"
#include "hatch/piece_sink.h"

namespace hatsol::hatch::detail {

// The directions of the family's lines, their frame, the lines that meet the box and the index of the targets for
// those lines (one spacing beyond the box on either side). Made once per sweep and only read by its threads.
class SweepPlan {
public:
    SweepPlan(std::span<const HatchTarget> runTargets, const SolidBox& solidBox, const SweepStart& startLine,
              const LineFamily& family);

    // Hatches the line at place with the given work state.
    void Hatch(SweepWork& work, PieceSink& sink, const LinePlace& place) const;

    const std::span<const HatchTarget> targets;
    const SolidBox& box;
    const SweepStart& start;
    const double angle;
    const double spacing;
    const SweepDirections directions;
    const SweepFrame frame;
    const LineRange lines;

    const SweepIndex& Index() const { return index_; }
    // The circular and ring solids of the index, whose shapes the sweep holds while its lines are near them.
    const std::vector<IndexedSolid>& Round() const { return round_; }

private:
    SweepIndex index_;
    std::vector<IndexedSolid> round_;
};

}  // namespace hatsol::hatch::detail

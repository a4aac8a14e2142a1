#include "hatch/detail/line_stepper.h"

#include <cstdint>

#include "hatch/detail/line_source.h"
#include "hatch/detail/shape_release.h"

namespace hatsol::hatch::detail {

SweepOutcome RunLineStepper(const SweepPlan& plan, SweepWork& work, PieceSink& sink, SweepProgress* progress) {
    ShapeRelease release(work.shapes, plan.Round());
    LineSource source(plan.box, plan.start, plan.directions, plan.spacing);
    LinePlace place;
    int64_t linesDone = 0;
    while (source.Next(place)) {
        plan.Hatch(work, sink, place);
        // Counts the line handed to the solids and tells progress, which may stop the sweep.
        ++linesDone;
        if (progress != nullptr && !progress->Continue(linesDone, plan.lines.count)) return SweepOutcome::Cancelled;
        if (!place.start) release.Passed(plan.frame.Offset(place.px, place.py), place.forward);
    }
    return SweepOutcome::Done;
}

}  // namespace hatsol::hatch::detail

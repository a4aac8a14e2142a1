#pragma once

// The sweep of one family on the calling thread.
#include "hatch/detail/sweep_plan.h"
#include "hatch/detail/sweep_work.h"
#include "hatch/piece_sink.h"
#include "hatch/sweep_progress.h"

namespace hatsol::hatch::detail {

// Steps the plan's lines in output order with work, hands their pieces to sink, tells progress (when given) after
// every line and lets go of the shapes the lines have passed. Cancelled when progress stopped the sweep, after the
// pieces of the lines told and none after; Done otherwise.
SweepOutcome RunLineStepper(const SweepPlan& plan, SweepWork& work, PieceSink& sink, SweepProgress* progress);

}  // namespace hatsol::hatch::detail

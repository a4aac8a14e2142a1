#pragma once

// The sweep of one family on worker threads.
#include <cstdint>

#include "hatch/detail/sweep_plan.h"
#include "hatch/piece_sink.h"
#include "hatch/sweep_progress.h"

namespace hatsol::hatch::detail {

// Steps the plan's lines on threads worker threads, each with a work state of its own, and hands their pieces to sink
// on the calling thread in output order, exactly as one thread would: the lines are cut into bands, each band is
// hatched by one worker and collected in the sink's own bands, and at most pendingBytes (0 or less:
// kPendingBytesPerThread for each thread) of them wait for the sink at a time. progress, when given, is told on the
// calling thread as lines complete and may stop the sweep: then Cancelled, with the pieces handed over before.
SweepOutcome RunBandStepper(const SweepPlan& plan, PieceSink& sink, SweepProgress* progress, int32_t threads,
                            int64_t pendingBytes);

}  // namespace hatsol::hatch::detail

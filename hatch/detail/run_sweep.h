#pragma once

// The sweep of one family of hatch lines across the targets.
#include <span>

#include "hatch/detail/start_line.h"
#include "hatch/detail/sweep_work.h"
#include "hatch/engine_options.h"
#include "hatch/hatch_pattern.h"
#include "hatch/hatch_target.h"
#include "hatch/piece_sink.h"
#include "hatch/sweep_progress.h"

namespace hatsol::hatch::detail {

// The number of worker threads for a setting of threads: 0 or less is one per core.
int32_t WorkerThreads(int32_t threads);

// Steps the family's lines across the box from start (StartLine of the same box and family): the start line, then
// outward on the left of the hatch direction until a line misses the box, then outward on the right, each line
// visiting only the targets it can touch, in target order, on the calling thread with work or on the options'
// worker threads. Returns DoesNotFit and hands over nothing when the start does not fit. After every line handed to
// the solids, progress (when given) is told and may stop the sweep: then Cancelled.
SweepOutcome RunSweep(std::span<const HatchTarget> targets, const SolidBox& box, const SweepStart& start,
                      const LineFamily& family, const EngineOptions& options, SweepWork& work, PieceSink& sink,
                      SweepProgress* progress = nullptr);

}  // namespace hatsol::hatch::detail

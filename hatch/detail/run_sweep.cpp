/*
 * Checks that a family's sweep fits, resets the shape cache, builds the plan and runs it either on
 * the calling thread or on worker threads.
 */
#include "hatch/detail/run_sweep.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "hatch/detail/band_stepper.h"
#include "hatch/detail/line_stepper.h"
#include "hatch/detail/sweep_fit.h"
#include "hatch/detail/sweep_plan.h"

namespace hatsol::hatch::detail {

int32_t WorkerThreads(int32_t threads) {
    if (threads > 0) return threads;
    // hardware_concurrency can return 0 when the count is unknown; the max keeps at least one
    // thread.
    return static_cast<int32_t>(std::max(1U, std::thread::hardware_concurrency()));
}

SweepOutcome RunSweep(std::span<const HatchTarget> targets, const SolidBox& box, const SweepStart& start,
                      const LineFamily& family, const EngineOptions& options, SweepWork& work, PieceSink& sink,
                      SweepProgress* progress) {
    if (!start.fits || !SweepFits(box, family.spacing, family.angle) || !std::isfinite(start.Sx) ||
        !std::isfinite(start.Sy)) {
        return SweepOutcome::DoesNotFit;
    }
    // The cache is indexed by target, so it is reset for every sweep, whichever path runs.
    work.shapes.Reset(targets.size());
    const SweepPlan plan(targets, box, start, family);
    const int32_t threads = WorkerThreads(options.threads);
    // Only a count of exactly one stays on the calling thread with work; every other count goes to
    // the band stepper.
    return threads == 1 ? RunLineStepper(plan, work, sink, progress)
                        : RunBandStepper(plan, sink, progress, threads, options.pendingBytes);
}

}  // namespace hatsol::hatch::detail

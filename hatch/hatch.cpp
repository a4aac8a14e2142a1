/*
 * Hatches a run of targets with a pattern: it checks that the pattern fits the targets' box, then
 * sweeps each family in pattern order through RunSweep, all writing into one sink. When asked, the
 * sink is wrapped in an UnhatchedCounter that marks which targets received pieces, and progress
 * advances after each family.
 */
#include "hatch/hatch.h"

#include <optional>

#include "hatch/detail/run_progress.h"
#include "hatch/detail/run_sweep.h"
#include "hatch/detail/start_line.h"
#include "hatch/detail/sweep_fit.h"
#include "hatch/detail/sweep_work.h"
#include "hatch/detail/unhatched_counter.h"

namespace hatsol::hatch {

bool HatchFits(const HatchTargets& targets, const HatchPattern& pattern) { return HatchFits(targets.Box(), pattern); }

bool HatchFits(const SolidBox& box, const HatchPattern& pattern) { return detail::PatternFits(box, pattern); }

SweepOutcome Hatch(const HatchTargets& targets, const HatchPattern& pattern, const EngineOptions& options,
                   PieceSink& sink, SweepProgress* progress, UnhatchedSolids* unhatched) {
    // Cleared first, so a run that does not fit or stops early reports an empty count.
    if (unhatched != nullptr) *unhatched = {};
    const SolidBox box = targets.Box();
    // Refused before the first piece, so a run that does not fit hands over nothing.
    if (!HatchFits(box, pattern)) return SweepOutcome::DoesNotFit;
    std::optional<detail::RunProgress> runProgress;
    if (progress != nullptr) runProgress.emplace(*progress, static_cast<int64_t>(pattern.families.size()));
    // Only a caller that asks pays for the marks; the pieces reach sink the same either way.
    std::optional<detail::UnhatchedCounter> counter;
    if (unhatched != nullptr) counter.emplace(targets.All(), sink);
    PieceSink& out = counter ? static_cast<PieceSink&>(*counter) : sink;
    // One work state, passed to every family's sweep in turn.
    detail::SweepWork work;
    for (const LineFamily& family : pattern.families) {
        const detail::SweepStart start = detail::StartLine(box, family);
        const SweepOutcome outcome = detail::RunSweep(targets.All(), box, start, family, options, work, out,
                                                      runProgress ? &*runProgress : nullptr);
        // The first sweep that ends other than Done ends the run, and later families are not
        // swept.
        if (outcome != SweepOutcome::Done) return outcome;
        if (runProgress) runProgress->NextSweep();
    }
    // Counted only after every family has finished.
    if (counter) *unhatched = counter->Count();
    return SweepOutcome::Done;
}

}  // namespace hatsol::hatch

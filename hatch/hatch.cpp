#include "hatch/hatch.h"

#include "hatch/hatch_work.h"
#include "hatch/sweep_steps.h"

namespace hatsol::hatch {

bool HatchFits(const jww::TJGdata& JG, const HatchSettings& settings) {
    HatchWork work;
    return PrepareSweep(JG, work, settings.Spacing, settings.Angle).fits;
}

SweepOutcome HatchSelection(const jww::TJGdata& JG, const HatchSettings& settings, PieceSink& sink,
                            SweepProgress* progress) {
    HatchWork work;
    const SweepStart start = PrepareSweep(JG, work, settings.Spacing, settings.Angle);
    return RunSweep(JG, work, sink, start, settings, progress);
}

}  // namespace hatsol::hatch

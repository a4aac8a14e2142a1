#pragma once

// How much of a run one fuzz input may cost: the harnesses that run the whole transformation skip sweeps larger
// than this, which are the benchmarks' business.

#include "app/run/hatch_settings.h"
#include "jww/jgdata.h"

namespace hatsol::fuzz {

// Whether the sweep of JG with these settings stays within some tens of milliseconds under the sanitizers: hatch
// lines times solids, each solid clipping every line, far below the sweep's own limit. A sweep that cannot be run
// costs nothing and fits.
bool RunFitsFuzzBudget(const jww::TJGdata& JG, const app::HatchSettings& settings);

}  // namespace hatsol::fuzz

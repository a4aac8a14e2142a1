#pragma once

// The hatch engine: one call sweeps a family of parallel hatch lines across the selected solids and hands every piece
// that lies inside a solid to a sink. The lines run at the spacing and angle of the run, one of them through
// indicated point 1, across the box of the solids to hatch; each line meets the solids in selection order.
//
// The rest of what the engine offers comes with this header: the run's values (hatch_settings.h), the pieces and
// their sink (piece_sink.h), progress and outcome (sweep_progress.h), the hatched solid at each selection position
// with its geometry (hatched_solid.h), and the count of those the hatch does not reach (unhatched_solids.h).
#include "hatch/hatch_settings.h"
#include "hatch/hatched_solid.h"
#include "hatch/piece_sink.h"
#include "hatch/sweep_progress.h"
#include "hatch/unhatched_solids.h"
#include "jww/jgdata.h"

namespace hatsol::hatch {

// More hatch lines than this in one run are refused: no user wants them, the result would not fit in memory, and
// a box of 1e300 at a spacing of 0.01 would otherwise step for ever.
inline constexpr double kMaxSweepLines = 10'000'000.0;

// True when the run can be made: the box of the solids to hatch, the spacing and the angles are finite, the spacing
// is positive, every start line is finite, and all sweeps of the run together need at most kMaxSweepLines lines. Asked
// before anything is written, by the confirmation check and by the run.
bool HatchFits(const jww::TJGdata& JG, const HatchSettings& settings);

// Sweeps the run's hatch lines across the selected solids and hands each inside piece to sink, in output order:
// for the angle and then (with Cross) the cross angle, one whole sweep per line of a group, member k through
// indicated point 1 moved k * Gap along the direction's left normal. progress, when given, is told after every line
// with one count over all sweeps and may stop the run. Returns DoesNotFit (and hands over nothing)
// when HatchFits is false; Cancelled when progress stopped the sweep, after the pieces of the lines before the stop;
// Done otherwise. unhatched, when given, is set to the converted solids and those of them that no piece of the run
// lies in when the run is Done, and to zeros otherwise. JG is only read.
SweepOutcome HatchSelection(const jww::TJGdata& JG, const HatchSettings& settings, PieceSink& sink,
                            SweepProgress* progress = nullptr, UnhatchedSolids* unhatched = nullptr);

}  // namespace hatsol::hatch

#pragma once

// The hatch engine. One call sweeps each family of parallel lines of a pattern across the box of the targets and
// hands every piece that lies inside a target to a sink; each line meets the targets in selection order.
//
// The engine's facade, the only headers of the engine that code outside it includes, all of them here:
//   hatch/hatch.h             this call and its fit check
//   hatch/hatch_target.h      the targets: each solid's shape, the colour of its pieces and its selection entry
//   hatch/hatch_pattern.h     the pattern: the families of lines
//   hatch/engine_options.h    how the engine runs: threads, and the memory for pieces waiting for the sink
//   hatch/piece_sink.h        the pieces and where they go
//   hatch/sweep_progress.h    progress, and how a run ends
//   hatch/unhatched_solids.h  the count of targets that no piece lies in
//   hatch/hatch_color.h       the colour rule that gives a target the colour of its pieces
//   hatch/solid_shape.h       the shapes of the solids, and their geometry as the clipping works it out
//   hatch/solid_boundary.h    a shape's boundary as the records that draw it
//   hatch/plane_geometry.h    the plane geometry all of it is made of
// The rest of hatch/ (the clipping and its inside tests) and hatch/detail/ (the steps of the sweep) are the engine's
// own.
#include "hatch/engine_options.h"
#include "hatch/hatch_color.h"
#include "hatch/hatch_pattern.h"
#include "hatch/hatch_target.h"
#include "hatch/piece_sink.h"
#include "hatch/solid_boundary.h"
#include "hatch/solid_shape.h"
#include "hatch/sweep_progress.h"
#include "hatch/unhatched_solids.h"

namespace hatsol::hatch {

// True when the run can be made: the box of the targets, the spacings and the angles are finite, the spacings are
// positive, every start line is finite, and all families of the pattern together need at most 10,000,000 lines (no
// user wants more, the result would not fit in memory, and a huge box at a fine spacing would otherwise step for
// ever). Asked before anything is written.
bool HatchFits(const HatchTargets& targets, const HatchPattern& pattern);
// The same for targets whose box is box (BoxOfSolids), for a check that needs no targets of its own.
bool HatchFits(const SolidBox& box, const HatchPattern& pattern);

// Sweeps the pattern's families, one after the other, across the targets and hands each inside piece to sink, in
// output order: family by family; within a family the start line, then outward on the left of its direction, then
// outward on the right; on each line target by target; within a target along the line's direction. progress, when
// given, is told after every line with one count over all families and may stop the run. Returns DoesNotFit (and
// hands over nothing) when HatchFits is false; Cancelled when progress stopped the sweep, after the pieces of the
// lines before the stop; Done otherwise. unhatched, when given, is set to the targets and those of them that no piece
// of the run lies in when the run is Done, and to zeros otherwise. The result is the same whatever the options.
SweepOutcome Hatch(const HatchTargets& targets, const HatchPattern& pattern, const EngineOptions& options,
                   PieceSink& sink, SweepProgress* progress = nullptr, UnhatchedSolids* unhatched = nullptr);

}  // namespace hatsol::hatch

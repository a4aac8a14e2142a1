#pragma once

// Handing a hatch line to the solids it can meet, each to the clipping of its kind.
#include <cstdint>
#include <span>

#include "hatch/clip_polygon.h"
#include "hatch/detail/sweep_index.h"
#include "hatch/detail/sweep_work.h"
#include "hatch/hatch_target.h"
#include "hatch/piece_sink.h"

namespace hatsol::hatch::detail {

// Hands the line to the target at index target of targets, whose pieces go to sink in its colour and with its entry.
// A circular or ring solid is clipped with its prepared shape, held in work from line to line.
void ClipTarget(std::span<const HatchTarget> targets, int32_t target, SweepWork& work, PieceSink& sink,
                const HatchLineFrame& line);

// Hands the line E2-E1 of direction angle to every target that the index lists for it, in target order. False (and
// nothing done) when the line misses the box. The line's trigonometry is worked out when it first meets a solid: a
// line that meets none costs none.
bool HatchLine(std::span<const HatchTarget> targets, const SweepIndex& index, const SolidBox& box, SweepWork& work,
               PieceSink& sink, double angle, double e2x, double e2y, double e1x, double e1y);

}  // namespace hatsol::hatch::detail

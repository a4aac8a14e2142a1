#pragma once

// The pattern a run draws, from the run's values: the groups of lines and the cross hatch become families of lines.

#include "app/run/hatch_settings.h"
#include "hatch/hatch_pattern.h"
#include "jww/jgdata.h"

namespace hatsol::app {

// The families of the run in the order they are swept: for the angle and then, with Cross, the cross angle, one
// family per line of a group (Lines of them, at least one), each at the run's spacing. Member k of a group passes
// through indicated point 1 moved k * Gap along the left normal of its direction, (cos, sin) of the direction plus a
// quarter turn, so that the lines of a group lie side by side; member 0 passes through the point itself.
hatch::HatchPattern MakeHatchPattern(const jww::TJGdata& JG, const HatchSettings& settings);

}  // namespace hatsol::app

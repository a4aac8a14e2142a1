#pragma once

// The outlines of the converted solids as the result writes them.
#include "app/run/hatch_settings.h"
#include "hatch/hatch_target.h"
#include "jww/jgdata.h"

namespace hatsol::app {

// With the outline on, writes the boundary of every target in selection order: the colour of its hatch (S_Col in
// mode 0), then each boundary record preceded by the attribute line "z1". A record the writer leaves out (an edge
// whose ends coincide, an arc of no radius or flatness) is left out with its "z1". Writes nothing with the outline
// off.
void WriteOutlines(jww::TJGdata& JG, const hatch::HatchTargets& targets, const HatchSettings& settings);

}  // namespace hatsol::app

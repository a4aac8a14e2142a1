#pragma once

// What a run writes back of the selection, which the "hd" at the start of the result deletes whole.

#include "jww/jgdata.h"

namespace hatsol::app {

// Writes back every selected entity of a kind that the run keeps, each with the overrides of its kind's row (its
// own attributes): in selection order, except that the lines of curves come after all the others, one polyline
// block per curve by ascending curve number. Hatched kinds become hatch lines instead, and block references, which
// no command can write, are left out. Expects the command writer to have been started (S_Init).
void WriteBackSelection(jww::TJGdata& JG);

}  // namespace hatsol::app

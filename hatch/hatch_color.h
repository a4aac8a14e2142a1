#pragma once

// The colour rule of the hatch: which colour a solid's hatch pieces are drawn in.
#include <cstdint>

namespace hatsol::hatch {

// The colour of a solid's hatch pieces from its colour code c: colour 10 (own RGB colour) always takes hatchCol, pen
// colours 1..8 with recolorStd, SXF colours 101 and above with recolorSxf; every other code keeps c.
int32_t HatchColor(int32_t c, int32_t hatchCol, bool recolorStd, bool recolorSxf);

}  // namespace hatsol::hatch

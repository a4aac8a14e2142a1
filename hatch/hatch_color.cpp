/*
 * Picks the colour of a solid's hatch pieces; the three tested code ranges never overlap, so their
 * order does not matter.
 */
#include "hatch/hatch_color.h"

namespace hatsol::hatch {

int32_t HatchColor(int32_t c, int32_t hatchCol, bool recolorStd, bool recolorSxf) {
    if (c == 10) return hatchCol;
    if (c >= 1 && c <= 8) return recolorStd ? hatchCol : c;
    if (c >= 101) return recolorSxf ? hatchCol : c;
    return c;
}

}  // namespace hatsol::hatch

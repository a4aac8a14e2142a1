#pragma once

// A hatch piece as the result writes it.
#include <cstdint>

#include "jww/jgdata.h"

namespace hatsol::jww {

// Writes one hatch piece into the command buffer: its colour code (S_Col in mode 0, which leaves out a colour that
// repeats the last one), the attribute line "z1" and the line record from (x1, y1) to (x2, y2).
inline void WriteHatchPiece(TJGdata& JG, int32_t colour, double x1, double y1, double x2, double y2) {
    JG.S_Col(colour, 0);
    JG.S_Attr(1);
    JG.S_Line(x1, y1, x2, y2);
}

}  // namespace hatsol::jww

#pragma once

// A picture of a run for the user to look at before applying it: the selected solids, lightly transparent in their
// display colours, with the hatch lines drawn over them.

#include <cstdint>
#include <string>
#include <vector>

#include "jww/jgdata.h"

namespace hatsol::cli {

struct PreviewLine {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    int32_t rgb = 0;  // display colour, packed R + 256 G + 65536 B
};

// The hatch pieces that the sweep wrote into the command buffer from line `first` on, each in the display colour
// of the colour command in force before it. Attribute lines and anything that is not a line record are passed over.
std::vector<PreviewLine> HatchLinesFromCommands(const jww::TJGdata& JG, int32_t first);

// The whole SVG document: y points up, the view is fitted to the solids and lines with a margin, and the solids of
// one colour share one path so that drawings with thousands of solids stay light. Solids with a zero or non-finite
// size are left out.
std::string MakeSvgPreview(const jww::TJGdata& JG, const std::vector<PreviewLine>& hatchLines);

}  // namespace hatsol::cli

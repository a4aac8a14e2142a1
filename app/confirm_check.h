#pragma once

// The check that decides whether the main dialog's OK may start the run.

#include <cstdint>
#include <string_view>

#include "jww/jgdata.h"

namespace hatsol::app {

enum class ConfirmOutcome {
    Passed,
    SpacingRejected,   // spacing outside kMinSpacing ... kMaxSpacing, or not a number
    WidthRejected,     // width outside kMinHatchWidth ... kMaxHatchWidth
    NothingToConvert,  // no triangle, quadrilateral or convertible circular solid was read
    BlocksSelected,    // the selection holds a refused kind (a block reference), which a run would delete for good
};

// The entities of the hatched kinds (triangles, quadrilaterals, circular solids and the two ring forms). Linear
// solids and the solids written back unchanged ("se") are not counted.
int32_t ConvertibleSolidCount(const jww::TJGdata& JG);

// Checks in this order and stops at the first failure: spacing, width, something to convert, no block reference.
ConfirmOutcome CheckConfirmation(const jww::TJGdata& JG, std::string_view spacingText, std::string_view widthText);

}  // namespace hatsol::app

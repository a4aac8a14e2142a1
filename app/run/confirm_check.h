#pragma once

// The check that decides whether the main dialog's OK may start the run.

#include <cstdint>
#include <string_view>

#include "app/run/hatch_settings.h"
#include "jww/jgdata.h"

namespace hatsol::app {

enum class ConfirmOutcome {
    Passed,
    SpacingRejected,   // spacing outside kMinSpacing ... kMaxSpacing, or not a number
    GapRejected,       // with two or three lines per group: gap outside kMinGap ... kMaxGap, or not a number
    GroupsOverlap,     // with two or three lines per group: (lines - 1) x gap reaches the spacing
    WidthRejected,     // width outside kMinHatchWidth ... kMaxHatchWidth
    NothingToConvert,  // no triangle, quadrilateral or convertible circular solid was read
    BlocksSelected,    // the selection holds a refused kind (a block reference), which a run would delete for good
    TooManyLines,      // the sweep cannot be run: too many hatch lines for the box, or a number that is not finite
};

// The entities of the hatched kinds (triangles, quadrilaterals, circular solids and the two ring forms). Linear
// solids and the solids written back unchanged ("se") are not counted.
int32_t ConvertibleSolidCount(const jww::TJGdata& JG);

// The checks of the typed values alone, in this order, stopping at the first failure: spacing, gap, width. The gap
// is looked at only with two or three lines per group; with one its box is disabled and its text unused. A gap must
// lie in its range, and the lines of a group must end before the next group starts: (lines - 1) x gap below the
// spacing.
ConfirmOutcome CheckTypedValues(const HatchDialogValues& values);

// Checks one line per group in this order and stops at the first failure: spacing, width, something to convert, no
// block reference.
ConfirmOutcome CheckConfirmation(const jww::TJGdata& JG, std::string_view spacingText, std::string_view widthText);

// The typed values (CheckTypedValues), something to convert, no block reference, then whether the sweep fits with
// the settings the run would take from these values: a run that would stop there writes nothing, so it is refused
// while the user can still change the spacing.
ConfirmOutcome CheckConfirmation(const jww::TJGdata& JG, const HatchDialogValues& values);

}  // namespace hatsol::app

#pragma once

// How one transformation of an exchange file ended, or the step of it that stopped it. The front ends turn it into
// their message: the dialog's red line or message box, the command line's message and exit status.

namespace hatsol::app {

enum class RunOutcome {
    Passed,            // a step before the run succeeded, so the transformation goes on; never the end of a run
    Written,           // the result replaced its target
    Unreadable,        // the exchange file is missing, a folder, or could not be read
    TooLarge,          // the drawing would take more memory than allowed, so none of it was read
    SpacingRejected,   // spacing outside kMinSpacing ... kMaxSpacing, or not a number
    GapRejected,       // with 2 or 3 lines per group, a gap outside kMinGap ... kMaxGap, or not a number
    GroupsOverlap,     // with 2 or 3 lines per group, (lines - 1) * gap not below the spacing
    WidthRejected,     // width outside kMinHatchWidth ... kMaxHatchWidth
    NothingToConvert,  // no triangle, quadrilateral or convertible circular solid was read
    BlocksSelected,    // the selection holds a block reference, which the result would delete for good
    TooManyLines,      // the sweep cannot be run: too many hatch lines for the box, or a number that is not finite
    Cancelled,         // the user stopped the read or the sweep
    WriteFailed,       // the result could not be written; the exchange object's ResultWriteError says why
};

}  // namespace hatsol::app

#pragma once

// The values of one run, read from the main dialog's controls, and the conversions that turn the dialog's raw
// texts and list selections into them.

#include <cstdint>
#include <string>

#include "hatch/hatch_settings.h"
#include "jww/jgdata.h"

namespace hatsol::app {

// The ranges a run accepts: the confirmation check refuses a spacing or width outside them, and the spacing that
// reaches the run is clamped into its range.
inline constexpr double kMinSpacing = 0.01;
inline constexpr double kMaxSpacing = 100.0;
inline constexpr int32_t kMinHatchWidth = -1;  // the drawing's current width
inline constexpr int32_t kMaxHatchWidth = jww::kMaxWidth;

// The values of one run, as the engine takes them.
using HatchSettings = hatch::HatchSettings;

// The raw dialog values: the texts of the spacing, angle and width boxes, the selected indexes of the colour and
// line type lists (-1 when nothing is selected) and the two check boxes.
struct HatchDialogValues {
    std::string spacingText;
    std::string angleText;
    int32_t colorIndex = -1;
    int32_t ltypeIndex = -1;
    std::string widthText;
    bool recolorStd = false;
    bool recolorSxf = false;
    bool operator==(const HatchDialogValues&) const = default;
};

// The dialog's values on a first start, before any settings file exists, and those of the command line without
// options: spacing 1, angle 0, the current colour and line type, the current width, no recolouring. Const rather than
// constexpr: clang with libstdc++ 12 cannot hold a std::string in a constant.
inline const HatchDialogValues kFirstStartDialogValues{"1", "0", 0, 0, "-1", false, false};

// Spacing: read as a number and clamped to kMinSpacing ... kMaxSpacing (non-numbers read as 0 and so become the
// smallest). Angle: degrees to
// radians, any value, non-numbers give 0. Colour and line type: index -1 counts as 0 (the drawing's current value),
// then mapped to a code by the exchange object's list mapping. Width: read as an integer, not clamped (the
// confirmation check limits it beforehand).
HatchSettings MakeHatchSettings(const jww::TJGdata& JG, const HatchDialogValues& values);

}  // namespace hatsol::app

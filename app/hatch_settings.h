#pragma once

// The values of one run, read from the main dialog's controls, and the conversions that turn the dialog's raw
// texts and list selections into them.

#include <cstdint>
#include <string>

#include "jww/jgdata.h"

namespace hatsol::app {

// The ranges a run accepts: the confirmation check refuses a spacing or width outside them, and the spacing that
// reaches the run is clamped into its range.
inline constexpr double kMinSpacing = 0.01;
inline constexpr double kMaxSpacing = 100.0;
inline constexpr int32_t kMinHatchWidth = -1;  // the drawing's current width
inline constexpr int32_t kMaxHatchWidth = jww::kMaxWidth;

// The values of one run. Spacing is a length in the exchange file's own units (paper millimetres when the file
// carries "bz") and is never rescaled; Angle is in radians.
struct HatchSettings {
    double Spacing = 1.0;
    double Angle = 0.0;
    int32_t HatchCol = 0;
    int32_t HatchLtp = 0;
    int32_t HatchWid = -1;  // -1: the host's current width
    bool RecolorStd = false;
    bool RecolorSxf = false;
    bool operator==(const HatchSettings&) const = default;
};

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

// Angles of this many degrees or more (either sign) are reduced to one turn before they become radians. Far out, the
// last bit of the angle in radians grows to a sizeable part of a turn: the direction drifts from the one typed, and
// from about 1e18 degrees the quarter and half turns that the sweep adds are lost in rounding, every hatch line
// shrinks to a point and a run would delete the solids and draw nothing. Smaller angles keep the radians they always
// had.
inline constexpr double kAngleReductionDegrees = 1e6;

// A hatch direction in degrees as radians: degrees / 180 * pi, after an exact std::fmod(degrees, 360) when the
// magnitude is kAngleReductionDegrees or more. Smaller angles, and infinities and NaN, are converted as they are.
double HatchAngleRadians(double degrees);

// Spacing: read as a number and clamped to kMinSpacing ... kMaxSpacing (non-numbers read as 0 and so become the
// smallest). Angle: degrees to
// radians by HatchAngleRadians, non-numbers give 0. Colour and line type: index -1 counts as 0 (the drawing's current
// value), then mapped to a code by the exchange object's list mapping. Width: read as an integer, not clamped (the
// confirmation check limits it beforehand).
HatchSettings MakeHatchSettings(const jww::TJGdata& JG, const HatchDialogValues& values);

}  // namespace hatsol::app

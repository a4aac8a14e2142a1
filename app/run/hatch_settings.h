#pragma once

// The values of one run, read from the main dialog's controls, and the conversions that turn the dialog's raw
// texts and list selections into them.

#include <cstdint>
#include <string>

#include "hatch/engine_options.h"
#include "jww/jgdata.h"

namespace hatsol::app {

// The ranges a run accepts: the confirmation check refuses a spacing or width outside them, and the spacing that
// reaches the run is clamped into its range.
inline constexpr double kMinSpacing = 0.01;
inline constexpr double kMaxSpacing = 100.0;
inline constexpr int32_t kMinHatchWidth = -1;  // the drawing's current width
inline constexpr int32_t kMaxHatchWidth = jww::kMaxWidth;
// Hatch lines drawn side by side as one group, and the range of the gap between them (the spacing's range).
inline constexpr int32_t kMinLinesPerGroup = 1;
inline constexpr int32_t kMaxLinesPerGroup = 3;
inline constexpr double kMinGap = kMinSpacing;
inline constexpr double kMaxGap = kMaxSpacing;

// The values of one run. Spacing is a length in the exchange file's own units (paper millimetres when the file carries
// "bz") and is never rescaled; the angles are in radians. The targets take the colour rules, the pattern the spacing,
// the angles and the groups, the result the line type, the width and the outline; engine says how the engine runs.
struct HatchSettings {
    double Spacing = 1.0;
    double Angle = 0.0;
    int32_t HatchCol = 0;
    int32_t HatchLtp = 0;
    int32_t HatchWid = -1;  // -1: the host's current width
    bool RecolorStd = false;
    bool RecolorSxf = false;
    int32_t Lines = 1;        // hatch lines per group, 1 ... 3
    double Gap = 0.5;         // distance between the lines of a group, in the units of Spacing
    bool Cross = false;       // a second direction at Angle + 90 degrees
    double CrossAngle = 0.0;  // that direction in radians, converted from the degrees as Angle is
    bool Outline = false;     // each converted solid's boundary drawn as well
    hatch::EngineOptions engine;
    bool operator==(const HatchSettings&) const = default;
};

// The raw dialog values: the texts of the spacing, angle and width boxes, the selected indexes of the colour and
// line type lists (-1 when nothing is selected), the two colour rules, then the lines per group as chosen, the gap
// box's text and the cross hatch and outline check boxes.
struct HatchDialogValues {
    std::string spacingText;
    std::string angleText;
    int32_t colorIndex = -1;
    int32_t ltypeIndex = -1;
    std::string widthText;
    bool recolorStd = false;
    bool recolorSxf = false;
    int32_t lines = 1;            // 1, 2 or 3 lines per group
    std::string gapText = "0.5";  // read like the spacing, in the same units
    bool cross = false;
    bool outline = false;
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

// The lines per group a run takes for a chosen count: the count itself within kMinLinesPerGroup ...
// kMaxLinesPerGroup, otherwise 1 (nothing chosen, or a value no list item stands for).
int32_t LinesPerGroup(int32_t lines);

// The dialog's values on a first start, before any settings file exists, and those of the command line without
// options: spacing 1, angle 0, the current colour and line type, the current width, no recolouring, one line per group
// with a gap of 0.5, no cross hatch, no outline. Const rather than constexpr: clang with libstdc++ 12 cannot hold a
// std::string in a constant.
inline const HatchDialogValues kFirstStartDialogValues{"1", "0", 0, 0, "-1", false, false, 1, "0.5", false, false};

// Spacing: read as a number and clamped to kMinSpacing ... kMaxSpacing (non-numbers read as 0 and so become the
// smallest). Angle: degrees to radians by HatchAngleRadians, non-numbers give 0. Colour and line type: index -1 counts
// as 0 (the drawing's current value), then mapped to a code by the exchange object's list mapping. Width: read as an
// integer, not clamped (the confirmation check limits it beforehand). Lines per group through LinesPerGroup. Gap: read
// and clamped like the spacing into kMinGap ... kMaxGap, also with one line per group, where no run uses it.
HatchSettings MakeHatchSettings(const jww::TJGdata& JG, const HatchDialogValues& values);

}  // namespace hatsol::app

#include "app/run/hatch_settings.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "util/text_number.h"

namespace hatsol::app {

namespace {

// The text read as a number and clamped into low ... high; a text that is not a number reads as 0.
double ReadClamped(std::string_view text, double low, double high) {
    const double value = util::TextToReal(text);
    if (value < low) {
        return low;
    }
    if (value > high) {
        return high;
    }
    return value;
}

}  // namespace

int32_t LinesPerGroup(int32_t lines) { return lines >= kMinLinesPerGroup && lines <= kMaxLinesPerGroup ? lines : 1; }

double HatchAngleRadians(double degrees) {
    if (std::isfinite(degrees) && std::fabs(degrees) >= kAngleReductionDegrees) {
        // fmod is exact, so the reduced angle is the same direction to the last bit of the degrees.
        degrees = std::fmod(degrees, 360.0);
    }
    // Divide first, then multiply: the order decides the last bit of the angle and so the hatch coordinates.
    return degrees / 180.0 * std::numbers::pi;
}

HatchSettings MakeHatchSettings(const jww::TJGdata& JG, const HatchDialogValues& values) {
    HatchSettings settings;
    settings.Spacing = ReadClamped(values.spacingText, kMinSpacing, kMaxSpacing);
    const double degrees = util::TextToReal(values.angleText);
    settings.Angle = HatchAngleRadians(degrees);
    settings.CrossAngle = HatchAngleRadians(degrees + 90.0);
    settings.HatchCol = JG.GetColorItems(values.colorIndex < 0 ? 0 : values.colorIndex);
    settings.HatchLtp = JG.GetLtypeItems(values.ltypeIndex < 0 ? 0 : values.ltypeIndex);
    settings.HatchWid = util::TextToInt(values.widthText);
    settings.RecolorStd = values.recolorStd;
    settings.RecolorSxf = values.recolorSxf;
    settings.Lines = LinesPerGroup(values.lines);
    settings.Gap = ReadClamped(values.gapText, kMinGap, kMaxGap);
    settings.Cross = values.cross;
    settings.Outline = values.outline;
    return settings;
}

}  // namespace hatsol::app

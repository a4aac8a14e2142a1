#include "app/hatch_settings.h"

#include <cmath>
#include <numbers>

#include "util/text_number.h"

namespace hatsol::app {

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
    settings.Spacing = util::TextToReal(values.spacingText);
    if (settings.Spacing < kMinSpacing) {
        settings.Spacing = kMinSpacing;
    }
    if (settings.Spacing > kMaxSpacing) {
        settings.Spacing = kMaxSpacing;
    }
    settings.Angle = HatchAngleRadians(util::TextToReal(values.angleText));
    settings.HatchCol = JG.GetColorItems(values.colorIndex < 0 ? 0 : values.colorIndex);
    settings.HatchLtp = JG.GetLtypeItems(values.ltypeIndex < 0 ? 0 : values.ltypeIndex);
    settings.HatchWid = util::TextToInt(values.widthText);
    settings.RecolorStd = values.recolorStd;
    settings.RecolorSxf = values.recolorSxf;
    return settings;
}

}  // namespace hatsol::app

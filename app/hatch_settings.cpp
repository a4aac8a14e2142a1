#include "app/hatch_settings.h"

#include <numbers>

#include "util/text_number.h"

namespace hatsol::app {

HatchSettings MakeHatchSettings(const jww::TJGdata& JG, const HatchDialogValues& values) {
    HatchSettings settings;
    settings.Spacing = util::TextToReal(values.spacingText);
    if (settings.Spacing < kMinSpacing) {
        settings.Spacing = kMinSpacing;
    }
    if (settings.Spacing > kMaxSpacing) {
        settings.Spacing = kMaxSpacing;
    }
    // Divide first, then multiply: the order decides the last bit of the angle and so the hatch coordinates.
    settings.Angle = util::TextToReal(values.angleText) / 180.0 * std::numbers::pi;
    settings.HatchCol = JG.GetColorItems(values.colorIndex < 0 ? 0 : values.colorIndex);
    settings.HatchLtp = JG.GetLtypeItems(values.ltypeIndex < 0 ? 0 : values.ltypeIndex);
    settings.HatchWid = util::TextToInt(values.widthText);
    settings.RecolorStd = values.recolorStd;
    settings.RecolorSxf = values.recolorSxf;
    return settings;
}

}  // namespace hatsol::app

#include "app/confirm_check.h"

#include "hatch/hatch_work.h"
#include "hatch/sweep.h"
#include "util/text_number.h"

namespace hatsol::app {

namespace {

constexpr double kMinSpacing = 0.01;
constexpr double kMaxSpacing = 100.0;
constexpr int32_t kMinWidth = -1;
constexpr int32_t kMaxWidth = 30000;

}  // namespace

int32_t ConvertibleSolidCount(const jww::TJGdata& JG) {
    return JG.EntSld3N + JG.EntSld4N + JG.EntSldCN + JG.EntSldON + JG.EntSldGN;
}

ConfirmOutcome CheckConfirmation(const jww::TJGdata& JG, std::string_view spacingText, std::string_view widthText) {
    const double spacing = util::TextToReal(spacingText);
    if (spacing < kMinSpacing || spacing > kMaxSpacing) {
        return ConfirmOutcome::SpacingRejected;
    }
    const int32_t width = util::TextToInt(widthText);
    if (width < kMinWidth || width > kMaxWidth) {
        return ConfirmOutcome::WidthRejected;
    }
    if (ConvertibleSolidCount(JG) == 0) {
        return ConfirmOutcome::NothingToConvert;
    }
    // "hd" deletes every selected entity and no command can write a block reference back, so a run would lose it.
    if (JG.EntBlkN > 0) {
        return ConfirmOutcome::BlocksSelected;
    }
    return ConfirmOutcome::Passed;
}

ConfirmOutcome CheckConfirmation(const jww::TJGdata& JG, const HatchDialogValues& values) {
    const ConfirmOutcome outcome = CheckConfirmation(JG, values.spacingText, values.widthText);
    if (outcome != ConfirmOutcome::Passed) {
        return outcome;
    }
    const HatchSettings settings = MakeHatchSettings(JG, values);
    hatch::HatchWork work;
    if (!hatch::PrepareSweep(JG, work, settings.Spacing, settings.Angle).fits) {
        return ConfirmOutcome::TooManyLines;
    }
    return ConfirmOutcome::Passed;
}

}  // namespace hatsol::app

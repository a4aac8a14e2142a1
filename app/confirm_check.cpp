/*
 * Decides whether the main dialog's OK may start a run. The text overload checks the typed spacing
 * and width against their ranges, then whether the selection has anything to convert. The
 * HatchDialogValues overload runs those checks first and then tests whether the whole hatch fits.
 * Each check returns at the first failure, so only one refusal is reported at a time.
 */
#include "app/confirm_check.h"

#include "app/hatch_settings.h"
#include "hatch/hatch.h"
#include "jww/entity_kinds.h"
#include "util/text_number.h"

namespace hatsol::app {

int32_t ConvertibleSolidCount(const jww::TJGdata& JG) { return jww::CountOfFate(JG, jww::KindFate::Hatched); }

ConfirmOutcome CheckConfirmation(const jww::TJGdata& JG, std::string_view spacingText, std::string_view widthText) {
    const double spacing = util::TextToReal(spacingText);
    if (spacing < kMinSpacing || spacing > kMaxSpacing) {
        return ConfirmOutcome::SpacingRejected;
    }
    const int32_t width = util::TextToInt(widthText);
    if (width < kMinHatchWidth || width > kMaxHatchWidth) {
        return ConfirmOutcome::WidthRejected;
    }
    if (ConvertibleSolidCount(JG) == 0) {
        return ConfirmOutcome::NothingToConvert;
    }
    // "hd" deletes every selected entity, so a run would lose one that no command can write back.
    if (jww::CountOfFate(JG, jww::KindFate::Refused) > 0) {
        return ConfirmOutcome::BlocksSelected;
    }
    return ConfirmOutcome::Passed;
}

ConfirmOutcome CheckConfirmation(const jww::TJGdata& JG, const HatchDialogValues& values) {
    const ConfirmOutcome outcome = CheckConfirmation(JG, values.spacingText, values.widthText);
    if (outcome != ConfirmOutcome::Passed) {
        return outcome;
    }
    // Reached only after the text checks pass, so the settings are built from a spacing and width
    // already inside their ranges; HatchFits then judges the sweep as a whole.
    const HatchSettings settings = MakeHatchSettings(JG, values);
    if (!hatch::HatchFits(JG, settings)) {
        return ConfirmOutcome::TooManyLines;
    }
    return ConfirmOutcome::Passed;
}

}  // namespace hatsol::app

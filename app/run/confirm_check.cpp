/*
 * Decides whether the dialog's values and the current selection allow a run, returning the first
 * failing check as a ConfirmOutcome. The typed values are checked first; the selection is then
 * checked for something to convert and for refused kinds. The fuller overload finally builds the
 * settings the run would use and asks the hatch engine whether the sweep fits the box of the
 * converted solids.
 */
#include "app/run/confirm_check.h"

#include "app/run/converted_solids.h"
#include "app/run/hatch_settings.h"
#include "app/run/run_pattern.h"
#include "hatch/hatch.h"
#include "jww/entity_kinds.h"
#include "util/text_number.h"

namespace hatsol::app {

namespace {

ConfirmOutcome CheckGap(const HatchDialogValues& values, double spacing) {
    const int32_t lines = LinesPerGroup(values.lines);
    // With one line per group the gap text is never parsed.
    if (lines < 2) {
        return ConfirmOutcome::Passed;
    }
    const double gap = util::TextToReal(values.gapText);
    if (gap < kMinGap || gap > kMaxGap) {
        return ConfirmOutcome::GapRejected;
    }
    // A group as wide as the spacing would put its last line onto the first line of the next group.
    if (static_cast<double>(lines - 1) * gap >= spacing) {
        return ConfirmOutcome::GroupsOverlap;
    }
    return ConfirmOutcome::Passed;
}

ConfirmOutcome CheckSelection(const jww::TJGdata& JG) {
    if (ConvertibleSolidCount(JG) == 0) {
        return ConfirmOutcome::NothingToConvert;
    }
    // "hd" deletes every selected entity, so a run would lose one that no command can write back.
    if (jww::CountOfFate(JG, jww::KindFate::Refused) > 0) {
        return ConfirmOutcome::BlocksSelected;
    }
    return ConfirmOutcome::Passed;
}

}  // namespace

int32_t ConvertibleSolidCount(const jww::TJGdata& JG) { return jww::CountOfFate(JG, jww::KindFate::Hatched); }

ConfirmOutcome CheckTypedValues(const HatchDialogValues& values) {
    // Spacing is parsed once here and handed to CheckGap, which measures the group width against
    // it.
    const double spacing = util::TextToReal(values.spacingText);
    if (spacing < kMinSpacing || spacing > kMaxSpacing) {
        return ConfirmOutcome::SpacingRejected;
    }
    if (const ConfirmOutcome gap = CheckGap(values, spacing); gap != ConfirmOutcome::Passed) {
        return gap;
    }
    const int32_t width = util::TextToInt(values.widthText);
    if (width < kMinHatchWidth || width > kMaxHatchWidth) {
        return ConfirmOutcome::WidthRejected;
    }
    return ConfirmOutcome::Passed;
}

ConfirmOutcome CheckConfirmation(const jww::TJGdata& JG, std::string_view spacingText, std::string_view widthText) {
    // Only the spacing and width texts are filled; every other field keeps its default, and no fit
    // check is made.
    HatchDialogValues values;
    values.spacingText = spacingText;
    values.widthText = widthText;
    const ConfirmOutcome typed = CheckTypedValues(values);
    return typed != ConfirmOutcome::Passed ? typed : CheckSelection(JG);
}

ConfirmOutcome CheckConfirmation(const jww::TJGdata& JG, const HatchDialogValues& values) {
    if (const ConfirmOutcome typed = CheckTypedValues(values); typed != ConfirmOutcome::Passed) {
        return typed;
    }
    if (const ConfirmOutcome selection = CheckSelection(JG); selection != ConfirmOutcome::Passed) {
        return selection;
    }
    const HatchSettings settings = MakeHatchSettings(JG, values);
    // The box comes straight from the selection's records, so no target list is built just to
    // check the fit.
    if (!hatch::HatchFits(BoxOfConvertedSolids(JG), MakeHatchPattern(JG, settings))) {
        return ConfirmOutcome::TooManyLines;
    }
    return ConfirmOutcome::Passed;
}

}  // namespace hatsol::app

#include "app/run/transformation.h"

#include "app/run/confirm_check.h"
#include "app/run/run.h"

namespace hatsol::app {

namespace {

// Every read error that is not named here (a file that cannot be opened, a read that fails part-way, a file of a
// form the reader refuses) leaves the drawing unread.
RunOutcome OutcomeOfRead(jww::ReadError error) {
    if (error == jww::ReadError::None) {
        return RunOutcome::Passed;
    }
    if (error == jww::ReadError::TooLarge) {
        return RunOutcome::TooLarge;
    }
    if (error == jww::ReadError::Cancelled) {
        return RunOutcome::Cancelled;
    }
    return RunOutcome::Unreadable;
}

RunOutcome OutcomeOfCheck(ConfirmOutcome outcome) {
    switch (outcome) {
        case ConfirmOutcome::Passed:
            return RunOutcome::Passed;
        case ConfirmOutcome::SpacingRejected:
            return RunOutcome::SpacingRejected;
        case ConfirmOutcome::GapRejected:
            return RunOutcome::GapRejected;
        case ConfirmOutcome::GroupsOverlap:
            return RunOutcome::GroupsOverlap;
        case ConfirmOutcome::WidthRejected:
            return RunOutcome::WidthRejected;
        case ConfirmOutcome::NothingToConvert:
            return RunOutcome::NothingToConvert;
        case ConfirmOutcome::BlocksSelected:
            return RunOutcome::BlocksSelected;
        case ConfirmOutcome::TooManyLines:
            return RunOutcome::TooManyLines;
    }
    return RunOutcome::TooManyLines;
}

}  // namespace

RunOutcome OpenExchangeFile(jww::TJGdata& JG, const std::string& path, std::uint64_t memoryFloor,
                            const std::atomic<bool>* cancel) {
    JG.OpenTempFile(path, memoryFloor, cancel);
    JG.S_Init();
    return OutcomeOfRead(JG.TempFileReadError());
}

RunOutcome CheckTransformation(const jww::TJGdata& JG, const HatchDialogValues& values) {
    // An unreadable file is not stopped here: its empty drawing meets the same checks as an empty selection.
    const RunOutcome read = OutcomeOfRead(JG.TempFileReadError());
    if (read != RunOutcome::Passed && read != RunOutcome::Unreadable) {
        return read;
    }
    return OutcomeOfCheck(CheckConfirmation(JG, values));
}

RunOutcome RunTransformation(jww::TJGdata& JG, const HatchDialogValues& values, const std::string& resultPath,
                             hatch::SweepProgress* progress, int64_t* piecesWritten, int32_t threads,
                             hatch::UnhatchedSolids* unhatched) {
    if (unhatched != nullptr) {
        *unhatched = {};
    }
    const RunOutcome check = CheckTransformation(JG, values);
    if (check != RunOutcome::Passed) {
        return check;
    }
    HatchSettings settings = MakeHatchSettings(JG, values);
    settings.engine.threads = threads;
    return RunGaibuProc(JG, settings, resultPath, progress, piecesWritten, unhatched);
}

}  // namespace hatsol::app

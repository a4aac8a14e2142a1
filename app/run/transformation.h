#pragma once

// One transformation of an exchange file, as both front ends go through it, in two halves: OpenExchangeFile reads the
// file, and RunTransformation checks the dialog's values, runs the hatch with the result streaming beside its target
// and puts the result in place only when it is whole. The Windows program takes the first half at start-up and the
// second after OK; the command line takes them one after the other. CheckTransformation is the second half's check
// alone, for OK to answer at once, and for work that must not start on values the run would refuse.

#include <atomic>
#include <cstdint>
#include <string>

#include "app/run/hatch_settings.h"
#include "app/run/run_outcome.h"
#include "hatch/sweep_progress.h"
#include "hatch/unhatched_solids.h"
#include "jww/jgdata.h"

namespace hatsol::app {

// Reads the exchange file at path into JG, a new exchange object, and starts the command writer (S_Init). Passed when
// the file was read;
// otherwise JG holds no drawing and the answer says why: Unreadable (missing, a folder, a failed read), TooLarge (its
// drawing would take more memory than twice the file's size or memoryFloor) or Cancelled (cancel, polled after every
// line, became true).
RunOutcome OpenExchangeFile(jww::TJGdata& JG, const std::string& path,
                            std::uint64_t memoryFloor = jww::kReadMemoryFloor,
                            const std::atomic<bool>* cancel = nullptr);

// Whether a run may start on JG with these values: Passed, or the first of these that fails. A drawing refused whole
// by the read (TooLarge, Cancelled); then spacing, width, something to convert, no block reference and a sweep that
// fits (SpacingRejected, WidthRejected, NothingToConvert, BlocksSelected, TooManyLines). A file that could not be
// read at all leaves no drawing, in which there is nothing to convert.
RunOutcome CheckTransformation(const jww::TJGdata& JG, const HatchDialogValues& values);

// CheckTransformation, then the run (RunGaibuProc) into resultPath with the settings that the values give. Written,
// a refusal of the check, Cancelled when progress stopped the sweep, or WriteFailed (JG.ResultWriteError() says
// why). Only Written changes resultPath, and no temporary file remains. piecesWritten and unhatched as for
// BuildResultCommands (unhatched is zeros after a refusal); threads as EngineOptions::threads.
RunOutcome RunTransformation(jww::TJGdata& JG, const HatchDialogValues& values, const std::string& resultPath,
                             hatch::SweepProgress* progress = nullptr, int64_t* piecesWritten = nullptr,
                             int32_t threads = 0, hatch::UnhatchedSolids* unhatched = nullptr);

}  // namespace hatsol::app

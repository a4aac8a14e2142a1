#pragma once

// The run of one confirmed transformation: the command buffer is filled with "hd", the selected entities that stay,
// the hatch line attributes and the hatch lines, and written as the result file.

#include <cstdint>
#include <optional>
#include <string>

#include "app/run/hatch_settings.h"
#include "app/run/run_outcome.h"
#include "hatch/sweep_progress.h"
#include "hatch/unhatched_solids.h"
#include "jww/jgdata.h"

namespace hatsol::app {

// Fills JG's command buffer as a run does, without writing any file: prepares the sweep, writes "hd", "bz" for a
// file in paper units, writes back the selected entities that are not converted (WriteBackSelection: in selection
// order, curves last, each with its own attributes; block references are left out), sets the layer group, layer, line
// type and width of the hatch lines and runs the sweep. The hatch work state lives only for this call. Expects the
// command writer to have been started (S_Init) after reading.
// Returns the index in t_Mem of the first line after the hatch attributes, where the sweep's output begins; nothing
// (and an untouched buffer) when the sweep cannot be run: the spacing is so small against the box that the lines
// would not fit in memory, or a number is not finite. A result without its hatch would delete the solids. Nothing
// also when progress (told after every hatch line) stopped the sweep; the buffer then holds a partial result that
// must not be saved. piecesWritten, when given, counts the hatch pieces written so far (from 0); it is up to date
// whenever progress is told, so a progress display can show it. unhatched, when given, is set to the converted
// solids and those of them that no hatch piece replaces (zeros when the sweep did not run to its end).
std::optional<int32_t> BuildResultCommands(jww::TJGdata& JG, const HatchSettings& settings,
                                           hatch::SweepProgress* progress = nullptr, int64_t* piecesWritten = nullptr,
                                           hatch::UnhatchedSolids* unhatched = nullptr);

// The whole run: BuildResultCommands with the result streaming into a temporary file, which then replaces the file
// at exchangeFilePath. Written, or why not: TooManyLines (the sweep cannot be run), Cancelled (progress stopped it)
// or WriteFailed (JG.ResultWriteError() says why). Only Written changes the file, and no temporary file remains.
// The buffer holds only the result's last lines. piecesWritten and unhatched as for BuildResultCommands.
RunOutcome RunGaibuProc(jww::TJGdata& JG, const HatchSettings& settings, const std::string& exchangeFilePath,
                        hatch::SweepProgress* progress = nullptr, int64_t* piecesWritten = nullptr,
                        hatch::UnhatchedSolids* unhatched = nullptr);

}  // namespace hatsol::app

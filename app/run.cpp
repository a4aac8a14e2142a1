#include "app/run.h"

#include "hatch/hatch_work.h"
#include "hatch/sweep.h"
#include "jww/entity_kinds.h"

namespace hatsol::app {

namespace {

// Writes back one selected entity when its kind is one that a run keeps; hatched kinds become hatch lines instead.
void WriteBack(jww::TJGdata& JG, const jww::TJwwEntNo& entry) {
    const jww::EntityKind* kind = jww::FindEntityKind(entry.yn);
    if (kind != nullptr && kind->fate == jww::KindFate::WrittenBack) {
        kind->writeBack(JG, entry.no, kind->overrides);
    }
}

}  // namespace

std::optional<int32_t> BuildResultCommands(jww::TJGdata& JG, const HatchSettings& settings,
                                           hatch::SweepProgress* progress) {
    hatch::HatchWork work;
    const hatch::SweepStart start = hatch::PrepareSweep(JG, work, settings.Spacing, settings.Angle);
    if (!start.fits) {
        return std::nullopt;
    }
    JG.SendMem("hd");
    if (JG.Zusun) {
        JG.SendMem("bz");
    }
    for (int32_t k = 0; k < JG.EntN; ++k) {
        WriteBack(JG, JG.EntNo[static_cast<std::size_t>(k)]);
    }
    JG.S_LGrp(JG.CurLGrp);
    JG.S_Lay(JG.CurLay);
    JG.S_Ltp(settings.HatchLtp, 0);
    JG.S_Wid(settings.HatchWid);
    const int32_t firstSweepLine = JG.t_MemN;
    if (hatch::RunSweep(JG, work, start, settings.Spacing, settings.Angle, settings.HatchCol, settings.RecolorStd,
                        settings.RecolorSxf, progress) != hatch::SweepOutcome::Done) {
        return std::nullopt;
    }
    return firstSweepLine;
}

bool RunGaibuProc(jww::TJGdata& JG, const HatchSettings& settings, const std::string& exchangeFilePath) {
    // The result goes to the file as the sweep produces it, so memory stays set by the drawing however many hatch
    // lines there are; the exchange file itself changes only when the whole result has been written.
    if (!JG.StreamResultTo(exchangeFilePath)) {
        return false;
    }
    if (!BuildResultCommands(JG, settings)) {
        JG.AbandonResult();
        return false;
    }
    return JG.SaveTempFile(exchangeFilePath);
}

}  // namespace hatsol::app

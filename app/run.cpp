#include "app/run.h"

#include "app/outline_commands.h"
#include "app/write_back.h"
#include "hatch/hatch.h"
#include "jww/hatch_piece_commands.h"

namespace hatsol::app {

namespace {

// Writes each piece into the command buffer and counts it.
class ResultWriter final : public hatch::PieceSink {
public:
    ResultWriter(jww::TJGdata& JG, int64_t& count) : JG_(JG), count_(count) {}
    void Receive(const hatch::HatchPiece& piece) override {
        jww::WriteHatchPiece(JG_, piece.colour, piece.x1, piece.y1, piece.x2, piece.y2);
        ++count_;
    }

private:
    jww::TJGdata& JG_;
    int64_t& count_;
};

}  // namespace

std::optional<int32_t> BuildResultCommands(jww::TJGdata& JG, const HatchSettings& settings,
                                           hatch::SweepProgress* progress, int64_t* piecesWritten) {
    if (!hatch::HatchFits(JG, settings)) {
        return std::nullopt;
    }
    JG.SendMem("hd");
    if (JG.Zusun) {
        JG.SendMem("bz");
    }
    WriteBackSelection(JG);
    JG.S_LGrp(JG.CurLGrp);
    JG.S_Lay(JG.CurLay);
    JG.S_Ltp(settings.HatchLtp, 0);
    JG.S_Wid(settings.HatchWid);
    const int32_t firstSweepLine = JG.t_MemN;
    int64_t uncounted = 0;
    int64_t& count = piecesWritten != nullptr ? *piecesWritten : uncounted;
    count = 0;
    ResultWriter writer(JG, count);
    if (hatch::HatchSelection(JG, settings, writer, progress) != hatch::SweepOutcome::Done) {
        return std::nullopt;
    }
    WriteOutlines(JG, settings);
    return firstSweepLine;
}

bool RunGaibuProc(jww::TJGdata& JG, const HatchSettings& settings, const std::string& exchangeFilePath,
                  hatch::SweepProgress* progress) {
    // The result goes to the file as the sweep produces it, so memory stays set by the drawing however many hatch
    // lines there are; the exchange file itself changes only when the whole result has been written.
    if (!JG.StreamResultTo(exchangeFilePath)) {
        return false;
    }
    if (!BuildResultCommands(JG, settings, progress)) {
        JG.AbandonResult();
        return false;
    }
    return JG.SaveTempFile(exchangeFilePath);
}

}  // namespace hatsol::app

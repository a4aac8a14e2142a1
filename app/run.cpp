#include "app/run.h"

#include "app/write_back.h"
#include "hatch/hatch_work.h"
#include "hatch/sweep.h"

namespace hatsol::app {

namespace {

// Hands each piece on to the command buffer and counts it.
class CountingWriter final : public hatch::PieceWriter {
public:
    CountingWriter(jww::TJGdata& JG, int64_t& count) : buffer_(JG), count_(count) {}
    void WritePiece(int32_t colour, double x1, double y1, double x2, double y2) override {
        buffer_.WritePiece(colour, x1, y1, x2, y2);
        ++count_;
    }

private:
    hatch::CommandBufferWriter buffer_;
    int64_t& count_;
};

}  // namespace

std::optional<int32_t> BuildResultCommands(jww::TJGdata& JG, const HatchSettings& settings,
                                           hatch::SweepProgress* progress, int64_t* piecesWritten) {
    hatch::HatchWork work;
    const hatch::SweepStart start = hatch::PrepareSweep(JG, work, settings.Spacing, settings.Angle);
    if (!start.fits) {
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
    CountingWriter writer(JG, count);
    if (hatch::RunSweep(JG, work, writer, start, settings.Spacing, settings.Angle, settings.HatchCol,
                        settings.RecolorStd, settings.RecolorSxf, progress) != hatch::SweepOutcome::Done) {
        return std::nullopt;
    }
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

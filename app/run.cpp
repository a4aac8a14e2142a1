#include "app/run.h"

#include "hatch/hatch_work.h"
#include "hatch/sweep.h"

namespace hatsol::app {

namespace {

constexpr int32_t kKeep = -1;  // an override argument that keeps the entity's own value
constexpr int32_t kSolidColorUnused = 0;

// Writes back one selected entity that the sweep does not convert, with its own attributes.
void WriteBack(jww::TJGdata& JG, const jww::TJwwEntNo& entry) {
    const int32_t i = entry.no;
    switch (entry.yn) {
        case jww::kKindLine:
            JG.S_EntLine(i, kKeep, kKeep, kKeep, kKeep, kKeep);
            break;
        case jww::kKindCircle:
            JG.S_EntCircle(i, kKeep, kKeep, kKeep, kKeep, kKeep);
            break;
        case jww::kKindArc:
            JG.S_EntArc(i, kKeep, kKeep, kKeep, kKeep, kKeep);
            break;
        case jww::kKindText:
            JG.S_EntText(i, kKeep, kKeep, kKeep, kKeep);
            break;
        case jww::kKindPoint:
            JG.S_EntTen(i, kKeep, kKeep, kKeep, kKeep);
            break;
        case jww::kKindMark:
            JG.S_EntMark(i, kKeep, kKeep, kKeep, kKeep);
            break;
        case jww::kKindDim:
            JG.S_EntDim(i, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep);
            break;
        case jww::kKindSld2:
            JG.S_EntSolid2(i, kKeep, kKeep, kKeep, kKeep, kKeep);
            break;
        case jww::kKindSldE:
            // Written back untouched, on its own layer like every other kind: moving a solid the user did not
            // ask to change onto layer 1 would be a silent edit of the drawing.
            JG.S_EntSolidD(i, kKeep, kKeep, kKeep, kSolidColorUnused, kKeep);
            break;
        default:
            // Triangles, quadrilaterals and the circular solids "sc", "so", "sg" become hatch lines; block
            // references have no command that writes them (the confirmation check keeps them out of a run).
            break;
    }
}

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
    for (int32_t k = 0; k < JG.EntN; ++k) {
        WriteBack(JG, JG.EntNo[static_cast<std::size_t>(k)]);
    }
    work.qn = 0;
    work.ax.clear();
    work.ay.clear();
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
    if (!BuildResultCommands(JG, settings, progress)) {
        return false;
    }
    return JG.SaveTempFile(exchangeFilePath);
}

}  // namespace hatsol::app

#include "app/run/run.h"

#include <memory>

#include "app/run/converted_solids.h"
#include "app/run/outline_commands.h"
#include "app/run/run_pattern.h"
#include "app/run/write_back.h"
#include "hatch/hatch.h"
#include "jww/hatch_piece_commands.h"

namespace hatsol::app {

namespace {

// The pieces of one band of hatch lines, formatted on the worker thread that hatches them.
class FormattedBand final : public hatch::PieceBand {
public:
    void Receive(const hatch::HatchPiece& piece) override {
        text.Add(piece.colour, piece.x1, piece.y1, piece.x2, piece.y2);
    }
    void Clear() override { text.Clear(); }
    std::size_t Bytes() const override { return text.Text().size(); }
    void Reserve(std::size_t bytes) override { text.Reserve(bytes); }
    jww::HatchPieceText text;
};

// Writes each piece into the command buffer and counts it.
class ResultWriter final : public hatch::PieceSink {
public:
    ResultWriter(jww::TJGdata& JG, int64_t& count) : JG_(JG), count_(count) {}
    void Receive(const hatch::HatchPiece& piece) override {
        jww::WriteHatchPiece(JG_, piece.colour, piece.x1, piece.y1, piece.x2, piece.y2);
        ++count_;
    }
    std::unique_ptr<hatch::PieceBand> NewBand() override { return std::make_unique<FormattedBand>(); }
    void TakeBand(hatch::PieceBand& band) override {
        const jww::HatchPieceText& text = static_cast<FormattedBand&>(band).text;
        JG_.SendHatchPieces(text);
        count_ += text.Pieces();
    }

private:
    jww::TJGdata& JG_;
    int64_t& count_;
};

// Passes progress on and remembers whether it stopped the sweep, which is how a stop tells itself apart from a sweep
// that cannot be run.
class StopRecorder final : public hatch::SweepProgress {
public:
    explicit StopRecorder(hatch::SweepProgress* progress) : progress_(progress) {}
    bool Continue(int64_t linesDone, int64_t linesTotal) override {
        stopped_ = !progress_->Continue(linesDone, linesTotal);
        return !stopped_;
    }
    bool Stopped() const { return stopped_; }

private:
    hatch::SweepProgress* progress_;
    bool stopped_ = false;
};

}  // namespace

std::optional<int32_t> BuildResultCommands(jww::TJGdata& JG, const HatchSettings& settings,
                                           hatch::SweepProgress* progress, int64_t* piecesWritten,
                                           hatch::UnhatchedSolids* unhatched) {
    if (unhatched != nullptr) {
        *unhatched = {};
    }
    // Made once for the run: the check, the sweep and the outlines read the same targets.
    const hatch::HatchTargets targets = BuildHatchTargets(JG, settings);
    const hatch::HatchPattern pattern = MakeHatchPattern(JG, settings);
    if (!hatch::HatchFits(targets, pattern)) {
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
    if (hatch::Hatch(targets, pattern, settings.engine, writer, progress, unhatched) != hatch::SweepOutcome::Done) {
        return std::nullopt;
    }
    WriteOutlines(JG, targets, settings);
    return firstSweepLine;
}

RunOutcome RunGaibuProc(jww::TJGdata& JG, const HatchSettings& settings, const std::string& exchangeFilePath,
                        hatch::SweepProgress* progress, int64_t* piecesWritten, hatch::UnhatchedSolids* unhatched) {
    // The result goes to the file as the sweep produces it, so memory stays set by the drawing however many hatch
    // lines there are; the exchange file itself changes only when the whole result has been written.
    if (!JG.StreamResultTo(exchangeFilePath)) {
        return RunOutcome::WriteFailed;
    }
    StopRecorder recorder(progress);
    if (!BuildResultCommands(JG, settings, progress != nullptr ? &recorder : nullptr, piecesWritten, unhatched)) {
        JG.AbandonResult();
        return recorder.Stopped() ? RunOutcome::Cancelled : RunOutcome::TooManyLines;
    }
    return JG.SaveTempFile(exchangeFilePath) ? RunOutcome::Written : RunOutcome::WriteFailed;
}

}  // namespace hatsol::app

#include "hatch/unhatched_solids.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "hatch/hatched_solid.h"

namespace hatsol::hatch {

namespace {

// A band of the wrapped sink with the selection positions its pieces lie in. A solid's pieces on one line come one
// after the other, so a position is noted once per line rather than once per piece.
class MarkedBand final : public PieceBand {
public:
    explicit MarkedBand(std::unique_ptr<PieceBand> band) : band(std::move(band)) {}

    void Receive(const HatchPiece& piece) override {
        if (entries.empty() || entries.back() != piece.entry) entries.push_back(piece.entry);
        band->Receive(piece);
    }
    void Clear() override {
        entries.clear();
        band->Clear();
    }
    std::size_t Bytes() const override { return band->Bytes(); }
    void Reserve(std::size_t bytes) override { band->Reserve(bytes); }

    std::unique_ptr<PieceBand> band;
    std::vector<int32_t> entries;
};

// The selection positions: EntN, within the entries read.
int32_t SelectionSize(const jww::TJGdata& JG) {
    return static_cast<int32_t>(std::clamp<int64_t>(JG.EntN, 0, static_cast<int64_t>(JG.EntNo.size())));
}

}  // namespace

UnhatchedSolidsCounter::UnhatchedSolidsCounter(const jww::TJGdata& JG, PieceSink& sink)
    : JG_(JG), sink_(sink), reached_(static_cast<std::size_t>(SelectionSize(JG)), false) {}

void UnhatchedSolidsCounter::Receive(const HatchPiece& piece) {
    Mark(piece.entry);
    sink_.Receive(piece);
}

std::unique_ptr<PieceBand> UnhatchedSolidsCounter::NewBand() { return std::make_unique<MarkedBand>(sink_.NewBand()); }

void UnhatchedSolidsCounter::TakeBand(PieceBand& band) {
    MarkedBand& marked = static_cast<MarkedBand&>(band);
    for (const int32_t entry : marked.entries) Mark(entry);
    sink_.TakeBand(*marked.band);
}

UnhatchedSolids UnhatchedSolidsCounter::Count() const {
    UnhatchedSolids solids;
    for (int32_t i = 0; i < static_cast<int32_t>(reached_.size()); ++i) {
        if (!HatchedSolidAt(JG_, i)) continue;
        ++solids.converted;
        if (!reached_[static_cast<std::size_t>(i)]) ++solids.count;
    }
    return solids;
}

void UnhatchedSolidsCounter::Mark(int32_t entry) {
    if (entry >= 0 && static_cast<std::size_t>(entry) < reached_.size())
        reached_[static_cast<std::size_t>(entry)] = true;
}

}  // namespace hatsol::hatch

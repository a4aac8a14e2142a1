#include "hatch/detail/unhatched_counter.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace hatsol::hatch::detail {

namespace {

// A band of the wrapped sink with the selection entries its pieces lie in. A solid's pieces on one line come one
// after the other, so an entry is noted once per line rather than once per piece.
class MarkedBand final : public PieceBand {
public:
    explicit MarkedBand(std::unique_ptr<PieceBand> wrapped) : band(std::move(wrapped)) {}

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

// One mark for each selection entry up to the last a target came from.
std::size_t MarksFor(std::span<const HatchTarget> targets) {
    int32_t last = -1;
    for (const HatchTarget& target : targets) last = std::max(last, target.entry);
    return static_cast<std::size_t>(last + 1);
}

}  // namespace

UnhatchedCounter::UnhatchedCounter(std::span<const HatchTarget> targets, PieceSink& sink)
    : targets_(targets), sink_(sink), reached_(MarksFor(targets), false) {}

void UnhatchedCounter::Receive(const HatchPiece& piece) {
    Mark(piece.entry);
    sink_.Receive(piece);
}

std::unique_ptr<PieceBand> UnhatchedCounter::NewBand() { return std::make_unique<MarkedBand>(sink_.NewBand()); }

void UnhatchedCounter::TakeBand(PieceBand& band) {
    MarkedBand& marked = static_cast<MarkedBand&>(band);
    for (const int32_t entry : marked.entries) Mark(entry);
    sink_.TakeBand(*marked.band);
}

UnhatchedSolids UnhatchedCounter::Count() const {
    UnhatchedSolids solids;
    solids.converted = static_cast<int32_t>(targets_.size());
    for (const HatchTarget& target : targets_) {
        if (target.entry < 0 || !reached_[static_cast<std::size_t>(target.entry)]) ++solids.count;
    }
    return solids;
}

void UnhatchedCounter::Mark(int32_t entry) {
    if (entry >= 0 && static_cast<std::size_t>(entry) < reached_.size())
        reached_[static_cast<std::size_t>(entry)] = true;
}

}  // namespace hatsol::hatch::detail

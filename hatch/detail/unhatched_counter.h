#pragma once

// Counts the targets that no piece of a run lies in, as the pieces pass on to the run's sink.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "hatch/hatch_target.h"
#include "hatch/piece_sink.h"
#include "hatch/unhatched_solids.h"

namespace hatsol::hatch::detail {

// Passes every piece on to the sink it wraps, unchanged and in the same order, and marks the selection entry the
// piece lies in; Hatch wraps the run's sink in one when its caller asks for the count. A piece is marked when it
// reaches the wrapped sink: one by one, or with its band when TakeBand hands the band over on the calling thread, so
// the marks are the same whatever the number of threads, and the pieces of a band that a stopped sweep never hands
// over mark nothing.
class UnhatchedCounter final : public PieceSink {
public:
    UnhatchedCounter(std::span<const HatchTarget> targets, PieceSink& sink);

    void Receive(const HatchPiece& piece) override;
    std::unique_ptr<PieceBand> NewBand() override;
    void TakeBand(PieceBand& band) override;

    // The targets and those of them that no piece handed on so far lies in.
    UnhatchedSolids Count() const;

private:
    void Mark(int32_t entry);

    std::span<const HatchTarget> targets_;
    PieceSink& sink_;
    std::vector<bool> reached_;  // by selection entry, up to the last entry of a target
};

}  // namespace hatsol::hatch::detail

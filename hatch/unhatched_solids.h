#pragma once

// The converted solids that a run's hatch does not reach. The result deletes every converted solid and draws its
// hatch in its place, so a solid that no hatch line crosses inside (narrower than the spacing, or with every line
// running along one of its edges) disappears from the drawing, and the user must be told how many did.
#include <cstdint>
#include <memory>
#include <vector>

#include "hatch/piece_sink.h"
#include "jww/jgdata.h"

namespace hatsol::hatch {

struct UnhatchedSolids {
    int32_t count = 0;      // converted solids that no hatch piece of any sweep of the run lies in
    int32_t converted = 0;  // selection positions that hold a converted solid (HatchedSolidAt)
    bool operator==(const UnhatchedSolids&) const = default;
};

// Passes every piece on to the sink it wraps, unchanged and in the same order, and marks the solid the piece lies
// in; HatchSelection wraps the run's sink in one when its caller asks for the count. A piece is marked when it reaches
// the wrapped sink: one by one, or with its band when TakeBand hands the band over on the calling thread, so the marks
// are the same whatever the number of threads, and the pieces of a band that a stopped sweep never hands over mark
// nothing.
class UnhatchedSolidsCounter final : public PieceSink {
public:
    UnhatchedSolidsCounter(const jww::TJGdata& JG, PieceSink& sink);

    void Receive(const HatchPiece& piece) override;
    std::unique_ptr<PieceBand> NewBand() override;
    void TakeBand(PieceBand& band) override;

    // The converted solids of JG and those of them that no piece handed on so far lies in.
    UnhatchedSolids Count() const;

private:
    void Mark(int32_t entry);

    const jww::TJGdata& JG_;
    PieceSink& sink_;
    std::vector<bool> reached_;  // by selection position
};

}  // namespace hatsol::hatch

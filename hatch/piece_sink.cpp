#include "hatch/piece_sink.h"

#include <vector>

namespace hatsol::hatch {

namespace {

// The band of a sink that takes its pieces one by one: the pieces themselves.
class KeptPieces final : public PieceBand {
public:
    void Receive(const HatchPiece& piece) override { pieces.push_back(piece); }
    void Clear() override { pieces.clear(); }
    std::size_t Bytes() const override { return pieces.size() * sizeof(HatchPiece); }
    std::vector<HatchPiece> pieces;
};

}  // namespace

std::unique_ptr<PieceBand> PieceSink::NewBand() { return std::make_unique<KeptPieces>(); }

void PieceSink::TakeBand(PieceBand& band) {
    for (const HatchPiece& piece : static_cast<KeptPieces&>(band).pieces) Receive(piece);
}

}  // namespace hatsol::hatch

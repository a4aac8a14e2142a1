#pragma once

// Where the hatch pieces of a run go.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace hatsol::hatch {

// One inside piece of a hatch line: from its end nearer the line's backward end (x1, y1) to its end nearer the
// forward end (x2, y2).
struct HatchPiece {
    int32_t entry = 0;   // selection position (index into EntNo) of the target the piece lies in
    int32_t colour = 0;  // colour code the piece is drawn in: its solid's hatch colour
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    bool operator==(const HatchPiece&) const = default;
};

// The pieces of a band of consecutive hatch lines, or of a part of one, collected by a worker thread of the sweep
// while other bands are collected elsewhere; handed back to the sink (PieceSink::TakeBand) in output order.
class PieceBand {
public:
    virtual ~PieceBand() = default;
    // Called on the worker thread, in output order within the band.
    virtual void Receive(const HatchPiece& piece) = 0;
    // Empties the band for the next one and keeps its storage.
    virtual void Clear() = 0;
    // Bytes the pieces received since the last Clear take; the sweep keeps the bands waiting for the sink within
    // a budget of these.
    virtual std::size_t Bytes() const = 0;
    // The band will be handed over once Bytes() reaches about bytes (one piece more at most): a band whose storage
    // grows by doubling can make room for that at once and so take no more memory than the sweep counts.
    virtual void Reserve(std::size_t /*bytes*/) {}
};

// Receives the pieces of a run in output order: family by family of the pattern, line by line (the start line, then
// outward on the left of the hatch direction, then outward on the right), on each line target by target in selection
// order, and within a target along the hatch direction.
class PieceSink {
public:
    virtual ~PieceSink() = default;
    virtual void Receive(const HatchPiece& piece) = 0;
    // A sweep on several threads collects its pieces in bands made here (on any thread of the sweep, one call at a
    // time), and hands each band, in output order and on the calling thread, to TakeBand. A band of many pieces
    // comes in several parts, one after the other, each a band of its own. The default band keeps the pieces, and
    // the default TakeBand hands them to Receive one by one; a sink that does costly work per piece (formatting) can
    // do it in its own band instead, on the worker thread.
    virtual std::unique_ptr<PieceBand> NewBand();
    // band was made by this sink's NewBand.
    virtual void TakeBand(PieceBand& band);
};

}  // namespace hatsol::hatch

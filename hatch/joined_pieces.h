#pragma once

// Joining the pieces of one hatch line that touch or overlap into one piece per stretch of each colour: the pieces
// that neighbouring solids of a region give meet end to end, and solids painted over each other give the same
// stretch twice.
#include <cstdint>
#include <span>
#include <vector>

#include "hatch/piece_sink.h"
#include "hatch/plane_geometry.h"

namespace hatsol::hatch {

// A piece of one colour that starts at most this far (in the hatch frame) beyond the end of the stretch joined so
// far continues it: the ends of two solids' pieces at their common edge, each worked out from its own solid's
// edges, differ by rounding only.
inline constexpr double kJoinTolerance = 1e-8;

// The joined pieces of one line, and which of them covers each piece that went in.
struct JoinedLine {
    // In the order of their ranks (the place, among the pieces that went in, of the first piece each holds).
    std::vector<HatchPiece> pieces;
    // For each piece that went in, in its order, the index into pieces of the one that holds it.
    std::vector<int32_t> joinedInto;
};

// The working storage of the joining, reused from line to line so that a line allocates nothing once the storage
// has grown to its longest line.
struct JoinScratch {
    struct Entry {
        int32_t colour = 0;
        int32_t rank = 0;
        double tA = 0.0;
    };
    // A stretch being joined: its rank, the pieces that give its two ends, and its end in the hatch frame.
    struct Stretch {
        int32_t rank = 0;
        int32_t startPiece = 0;
        int32_t endPiece = 0;
        double tB = 0.0;
        int32_t output = 0;
    };
    std::vector<Entry> order;
    std::vector<double> tA;
    std::vector<double> tB;
    std::vector<int32_t> stretchOf;
    std::vector<int32_t> stretchAtRank;
    std::vector<Stretch> stretches;
};

// Joins the pieces of one line (in output order, each from its end A nearer the line's backward end to its end B, as
// the clipping writes them) into line; toFrame is the turn into the hatch frame of the line's angle a (by -a, as the
// clipping's crossing points take it).
//
// Each piece gets tA and tB, the hatch-frame x of A and B (each turned by toFrame about the origin). The pieces of
// each colour, ordered by tA (equal values keep their order), are walked from the first: the next piece joins the
// current stretch when its tA <= the stretch's tB + kJoinTolerance, and then gives the stretch its B and tB when its
// tB is greater; the stretch's rank is the smallest of its pieces'. Otherwise the stretch is complete and the piece
// starts the next. Each complete stretch becomes one piece from its first piece's A to its B, in its colour, carrying
// the selection entry of the piece of its rank; the pieces come out in the order of their ranks. No point is
// recomputed: every end written is an end that went in.
//
// A line whose pieces neither touch nor overlap comes out unchanged, piece for piece; one piece, or pieces that follow
// each other along the line clear of each other, cost about one pass. A NaN position (which the clipping never gives:
// its ends are finite) fails every comparison above, and a NaN tA orders after every number. A line of 2^31 pieces or
// more comes out unchanged.
void JoinLinePieces(std::span<const HatchPiece> pieces, Turn toFrame, JoinScratch& scratch, JoinedLine& line);

}  // namespace hatsol::hatch

#include "hatch/joined_pieces.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace hatsol::hatch {

namespace {

// The hatch-frame x of a piece's end, exactly as the clipping turns a crossing point into the frame: RotatePoint's x
// is RotateX, and RotateX alone spares the y that is not needed.
double FrameX(double x, double y, Turn toFrame) { return RotateX(x, y, 0.0, 0.0, toFrame); }

// The next piece continues the stretch that reaches tB.
bool Continues(double nextTA, double tB) { return nextTA <= tB + kJoinTolerance; }

// Orders by tA with NaN after every number (all NaNs alike), so that the sort sees a strict weak order; equal
// numbers, 0 and -0 among them, are alike.
bool EarlierStart(double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); }

void CopyUnchanged(std::span<const HatchPiece> pieces, JoinedLine& line) {
    line.pieces.assign(pieces.begin(), pieces.end());
    line.joinedInto.resize(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) line.joinedInto[i] = static_cast<int32_t>(i);
}

// True when no two pieces can join: in the order given their starts never fall and each starts clear of the one
// before it. Then within every colour too each piece starts clear of the previous piece of its colour (it starts
// after the start of the piece that followed that one), and the stable order by tA is the order given.
bool FollowClear(const JoinScratch& scratch, std::size_t count) {
    for (std::size_t i = 1; i < count; ++i) {
        if (!(scratch.tA[i] >= scratch.tA[i - 1]) || Continues(scratch.tA[i], scratch.tB[i - 1])) return false;
    }
    return true;
}

}  // namespace

void JoinLinePieces(std::span<const HatchPiece> pieces, Turn toFrame, JoinScratch& scratch, JoinedLine& line) {
    const std::size_t count = pieces.size();
    if (count < 2 || count > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        CopyUnchanged(pieces, line);
        return;
    }
    scratch.tA.resize(count);
    scratch.tB.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        scratch.tA[i] = FrameX(pieces[i].x1, pieces[i].y1, toFrame);
        scratch.tB[i] = FrameX(pieces[i].x2, pieces[i].y2, toFrame);
    }
    if (FollowClear(scratch, count)) {
        CopyUnchanged(pieces, line);
        return;
    }

    // By colour, then by tA; the rank breaks ties, which makes the sort stable without the storage of a stable sort.
    scratch.order.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        scratch.order[i] = {pieces[i].colour, static_cast<int32_t>(i), scratch.tA[i]};
    }
    std::sort(scratch.order.begin(), scratch.order.end(), [](const JoinScratch::Entry& p, const JoinScratch::Entry& q) {
        if (p.colour != q.colour) return p.colour < q.colour;
        if (EarlierStart(p.tA, q.tA)) return true;
        if (EarlierStart(q.tA, p.tA)) return false;
        return p.rank < q.rank;
    });

    scratch.stretches.clear();
    scratch.stretchOf.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        const JoinScratch::Entry& next = scratch.order[k];
        const std::size_t rank = static_cast<std::size_t>(next.rank);
        JoinScratch::Stretch* current = scratch.stretches.empty() ? nullptr : &scratch.stretches.back();
        const bool sameColour = k > 0 && scratch.order[k - 1].colour == next.colour;
        if (current != nullptr && sameColour && Continues(next.tA, current->tB)) {
            if (scratch.tB[rank] > current->tB) {
                current->endPiece = next.rank;
                current->tB = scratch.tB[rank];
            }
            current->rank = std::min(current->rank, next.rank);
        } else {
            scratch.stretches.push_back({next.rank, next.rank, next.rank, scratch.tB[rank], 0});
        }
        scratch.stretchOf[rank] = static_cast<int32_t>(scratch.stretches.size() - 1);
    }

    // Ranks are distinct (each piece is in one stretch), so a walk over the ranks puts the stretches in their order.
    scratch.stretchAtRank.assign(count, -1);
    for (std::size_t s = 0; s < scratch.stretches.size(); ++s) {
        scratch.stretchAtRank[static_cast<std::size_t>(scratch.stretches[s].rank)] = static_cast<int32_t>(s);
    }
    line.pieces.clear();
    for (const int32_t s : scratch.stretchAtRank) {
        if (s < 0) continue;
        JoinScratch::Stretch& stretch = scratch.stretches[static_cast<std::size_t>(s)];
        const HatchPiece& start = pieces[static_cast<std::size_t>(stretch.startPiece)];
        const HatchPiece& end = pieces[static_cast<std::size_t>(stretch.endPiece)];
        const int32_t entry = pieces[static_cast<std::size_t>(stretch.rank)].entry;
        stretch.output = static_cast<int32_t>(line.pieces.size());
        line.pieces.push_back({entry, start.colour, start.x1, start.y1, end.x2, end.y2});
    }
    line.joinedInto.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        line.joinedInto[i] = scratch.stretches[static_cast<std::size_t>(scratch.stretchOf[i])].output;
    }
}

}  // namespace hatsol::hatch

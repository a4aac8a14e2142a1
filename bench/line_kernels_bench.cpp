// What the joining and the dash cutting of one hatch line cost per piece and per part, against the floor of copying
// the same pieces or storing the same parts: lines of one piece, of pieces clear of each other in order along the
// line or in selection order, and of a mesh's pieces meeting end to end; a running bond's head joints.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "hatch/dashed_pieces.h"
#include "hatch/detail/line_source.h"
#include "hatch/joined_pieces.h"
#include "hatch/plane_geometry.h"

namespace {

using hatsol::hatch::DashedFamily;
using hatsol::hatch::DashedLine;
using hatsol::hatch::DashPart;
using hatsol::hatch::HatchPiece;
using hatsol::hatch::JoinedLine;
using hatsol::hatch::JoinScratch;
using hatsol::hatch::Point2;
using hatsol::hatch::Turn;

constexpr double kAngle = 0.3;

// count pieces of the line at kAngle through the origin, each 1 long; apart by gap (0: end to end, every piece's
// start the previous one's end as its own solid would compute it, a rounding away); shuffled into a random selection
// order when asked.
std::vector<HatchPiece> LinePieces(int64_t count, double gap, bool shuffled) {
    const Turn along = hatsol::hatch::TurnOf(kAngle);
    std::vector<HatchPiece> pieces;
    double s = 0.0;
    for (int64_t i = 0; i < count; ++i) {
        const double end = s + 1.0;
        // The end seen from the next solid: a rounding further on.
        const double next = gap == 0.0 ? end * (1.0 + 2e-16) : end + gap;
        pieces.push_back({static_cast<int32_t>(i), 2, s * along.cos, s * along.sin, end * along.cos, end * along.sin});
        s = next;
    }
    if (shuffled) {
        std::mt19937_64 random(7);
        std::shuffle(pieces.begin(), pieces.end(), random);
    }
    return pieces;
}

void Join(benchmark::State& state, double gap, bool shuffled) {
    const std::vector<HatchPiece> pieces = LinePieces(state.range(0), gap, shuffled);
    const Turn toFrame = hatsol::hatch::TurnOf(-kAngle);
    JoinScratch scratch;
    JoinedLine line;
    for (auto _ : state) {
        hatsol::hatch::JoinLinePieces(pieces, toFrame, scratch, line);
        benchmark::DoNotOptimize(line.pieces.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_JoinClearInOrder(benchmark::State& state) { Join(state, 0.5, false); }
void BM_JoinClearShuffled(benchmark::State& state) { Join(state, 0.5, true); }
void BM_JoinMeshShuffled(benchmark::State& state) { Join(state, 0.0, true); }

// The floor: copying the line's pieces once, as any pass over them does.
void BM_CopyPieces(benchmark::State& state) {
    const std::vector<HatchPiece> pieces = LinePieces(state.range(0), 0.5, false);
    std::vector<HatchPiece> copy;
    for (auto _ : state) {
        copy.assign(pieces.begin(), pieces.end());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_JoinClearInOrder)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_JoinClearShuffled)->Arg(8)->Arg(64);
BENCHMARK(BM_JoinMeshShuffled)->Arg(8)->Arg(64);
BENCHMARK(BM_CopyPieces)->Arg(1)->Arg(8)->Arg(64);

// The head joints of a running bond with courses 1 high and bricks 2 long on vertical pieces 100 long: 50 parts per
// piece (51 with the two ends), per part.
void BM_DashHeadJoints(benchmark::State& state) {
    const double angle = (90.0 / 180.0) * std::numbers::pi;
    const DashedFamily family = hatsol::hatch::PrepareDashes({{1.0, -1.0}, 1.0, false}, angle, {},
                                                             hatsol::hatch::detail::DirectionsOf(angle).left, 1.0);
    const DashedLine line = hatsol::hatch::DashedLineAt(family, {2.0, 0.0});
    std::vector<DashPart> parts;
    for (auto _ : state) {
        parts.clear();
        hatsol::hatch::CutIntoDashes(family, line, {2.0, 0.25}, {2.0, 100.25}, 1000, parts);
        benchmark::DoNotOptimize(parts.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(parts.size()));
}

// The floor: storing 50 parts, each end a point worked out along the line.
void BM_StoreParts(benchmark::State& state) {
    std::vector<DashPart> parts;
    for (auto _ : state) {
        parts.clear();
        for (int32_t i = 0; i < 50; ++i) {
            const double t = 2.0 * i;
            parts.push_back({{2.0 + t * 6e-17, 0.25 + t}, {2.0 + (t + 1.0) * 6e-17, 1.25 + t}, false});
        }
        benchmark::DoNotOptimize(parts.data());
    }
    state.SetItemsProcessed(state.iterations() * 50);
}

BENCHMARK(BM_DashHeadJoints);
BENCHMARK(BM_StoreParts);

}  // namespace

BENCHMARK_MAIN();

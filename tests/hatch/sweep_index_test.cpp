#include "hatch/detail/sweep_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace hatsol::hatch::detail {
namespace {

std::vector<int32_t> VisitedAt(const SweepIndex& index, double t) {
    std::vector<int32_t> visited;
    index.ForEachAt(t, [&](const IndexedSolid& solid) { visited.push_back(solid.target); });
    return visited;
}

// What a line at offset t must visit: every solid whose interval holds t, in the order given.
std::vector<int32_t> Expected(const std::vector<IndexedSolid>& solids, double t) {
    std::vector<int32_t> out;
    for (const IndexedSolid& s : solids) {
        if (!(s.low <= t && t <= s.high)) continue;
        out.push_back(s.target);
    }
    return out;
}

TEST(SweepIndex, LineVisitsExactlyTheSolidsItsOffsetMeetsInTargetOrder) {
    // Overlapping, nested, touching and far intervals; entries out of numeric order keep their given order.
    const std::vector<IndexedSolid> solids{
        {7, 0.0, 10.0}, {2, 3.0, 3.5}, {9, 3.5, 4.0}, {4, -50.0, 60.0}, {1, 9.99, 10.01}, {5, 100.0, 100.0},
    };
    SweepIndex index;
    index.Build({0.3, 1.0, 2.0, 0.0, 1.0}, solids, 0.25, -10.0, 110.0);
    for (double t = -60.0; t <= 120.0; t += 0.125) {
        SCOPED_TRACE(t);
        EXPECT_EQ(VisitedAt(index, t), Expected(solids, t));
    }
    // Beyond the lines' range the end buckets still hold the solids that reach there.
    EXPECT_EQ(VisitedAt(index, -40.0), Expected(solids, -40.0));
}

TEST(SweepIndex, SolidWithoutUsableIntervalIsVisitedByEveryLine) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    SweepIndex index;
    index.Build({}, {{0, 1.0, 2.0}, {1, nan, 3.0}, {2, 5.0, 4.0}}, 1.0, 0.0, 10.0);
    EXPECT_EQ(VisitedAt(index, 1.5), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(VisitedAt(index, 8.0), (std::vector<int32_t>{1, 2}));
    // A line whose offset is not a number visits every solid.
    EXPECT_EQ(VisitedAt(index, nan), (std::vector<int32_t>{0, 1, 2}));
}

TEST(SweepIndex, BucketListsStayNearTheSolidsAndTheirLines) {
    // 20,000 small solids and 100 that span the whole sweep of 10^6 lines.
    std::vector<IndexedSolid> solids;
    for (int32_t i = 0; i < 20'000; ++i) {
        const double low = static_cast<double>(i % 1000) * 10.0;
        solids.push_back({i, low, low + 0.35});
    }
    for (int32_t i = 0; i < 100; ++i) solids.push_back({20'000 + i, -1.0, 10'001.0});
    SweepIndex index;
    index.Build({}, solids, 0.01, 0.0, 10'000.0);
    EXPECT_LE(index.BucketCount(), std::size_t{2} * solids.size());
    EXPECT_LE(index.MemberCount(), std::size_t{1} << 24);
    for (double t : {0.1, 5000.2, 9990.3}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(VisitedAt(index, t), Expected(solids, t));
    }
}

}  // namespace
}  // namespace hatsol::hatch::detail

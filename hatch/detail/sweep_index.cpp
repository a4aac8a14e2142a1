#include "hatch/detail/sweep_index.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace hatsol::hatch::detail {

namespace {

// Bucket counts beyond these buy nothing: a bucket per solid already leaves about one solid per bucket, and more
// than a few million buckets only cost memory.
constexpr int64_t kMinBucketCap = 1024;
constexpr int64_t kMaxBuckets = int64_t{1} << 22;
// The bucket lists may hold this many entries, or a few per solid when there are more solids; beyond that the
// buckets are widened (fewer entries, more solids per bucket to filter by their intervals).
constexpr int64_t kMemberBudget = int64_t{1} << 24;
constexpr int64_t kMembersPerSolid = 8;

}  // namespace

void SweepIndex::Clear() {
    solids_.clear();
    starts_.clear();
    members_.clear();
}

std::size_t SweepIndex::BucketOf(double t) const {
    const double last = static_cast<double>(starts_.size() - 2);
    const double b = std::floor((t - origin_) / width_);
    // Compared before the conversion: an offset far outside would overflow the integer.
    if (!(b > 0.0)) return 0;
    if (b > last) return static_cast<std::size_t>(last);
    return static_cast<std::size_t>(b);
}

std::pair<std::size_t, std::size_t> SweepIndex::BucketsOf(const IndexedSolid& solid, double width,
                                                          int64_t buckets) const {
    const double last = static_cast<double>(buckets - 1);
    const double firstBucket = std::clamp(std::floor((solid.low - origin_) / width), 0.0, last);
    const double lastBucket = std::clamp(std::floor((solid.high - origin_) / width), 0.0, last);
    return {static_cast<std::size_t>(firstBucket), static_cast<std::size_t>(lastBucket)};
}

int64_t SweepIndex::CountMembers(double width, int64_t buckets) const {
    int64_t total = 0;
    for (const IndexedSolid& solid : solids_) {
        const auto [firstBucket, lastBucket] = BucketsOf(solid, width, buckets);
        total += static_cast<int64_t>(lastBucket - firstBucket) + 1;
    }
    return total;
}

void SweepIndex::Build(const SweepFrame& frame, std::vector<IndexedSolid> solids, double spacing, double lineLow,
                       double lineHigh) {
    Clear();
    frame_ = frame;
    // A solid whose interval is not a pair of finite numbers with low <= high could not be placed; it is met by
    // every line instead, which is what a line visiting every solid would do.
    for (IndexedSolid& solid : solids) {
        if (!std::isfinite(solid.low) || !std::isfinite(solid.high) || !(solid.low <= solid.high)) {
            solid.low = -std::numeric_limits<double>::infinity();
            solid.high = std::numeric_limits<double>::infinity();
        }
    }
    solids_ = std::move(solids);

    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    for (const IndexedSolid& solid : solids_) {
        low = std::min(low, solid.low);
        high = std::max(high, solid.high);
    }
    // Only offsets where lines run need buckets.
    if (std::isfinite(lineLow)) low = std::max(low, lineLow);
    if (std::isfinite(lineHigh)) high = std::min(high, lineHigh);
    const double range = high - low;
    int64_t buckets = 1;
    if (std::isfinite(range) && range > 0.0 && spacing > 0.0) {
        const int64_t cap = std::min(kMaxBuckets, std::max(kMinBucketCap, 2 * static_cast<int64_t>(solids_.size())));
        buckets = static_cast<int64_t>(std::clamp(std::floor(range / spacing), 1.0, static_cast<double>(cap)));
    }
    origin_ = std::isfinite(low) ? low : 0.0;
    width_ = std::isfinite(range) && range > 0.0 ? range / static_cast<double>(buckets) : 1.0;
    const int64_t budget = std::max(kMemberBudget, kMembersPerSolid * static_cast<int64_t>(solids_.size()));
    while (buckets > 1 && CountMembers(width_, buckets) > budget) {
        buckets = (buckets + 1) / 2;
        width_ = range / static_cast<double>(buckets);
    }

    // Counting pass, then a filling pass in target order, so each bucket's list comes out in target order.
    starts_.assign(static_cast<std::size_t>(buckets) + 1, 0);
    for (const IndexedSolid& solid : solids_) {
        const auto [firstBucket, lastBucket] = BucketsOf(solid, width_, buckets);
        for (std::size_t b = firstBucket; b <= lastBucket; ++b) ++starts_[b + 1];
    }
    for (std::size_t b = 1; b < starts_.size(); ++b) starts_[b] += starts_[b - 1];
    members_.resize(static_cast<std::size_t>(starts_.back()));
    std::vector<int32_t> fill(starts_.begin(), starts_.end() - 1);
    for (std::size_t i = 0; i < solids_.size(); ++i) {
        const auto [firstBucket, lastBucket] = BucketsOf(solids_[i], width_, buckets);
        for (std::size_t b = firstBucket; b <= lastBucket; ++b) {
            members_[static_cast<std::size_t>(fill[b]++)] = static_cast<int32_t>(i);
        }
    }
}

}  // namespace hatsol::hatch::detail

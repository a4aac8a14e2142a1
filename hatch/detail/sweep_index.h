#pragma once

// Which solids a hatch line of the sweep can touch. Every line of one sweep has the same direction, so a line is
// known by its offset across that direction, and a solid by the interval of offsets at which a line can still
// meet it. Buckets of equal width along the normal each list, in target order, the solids whose interval
// reaches into the bucket, so a line visits only the solids of its own bucket and still in target (selection) order.
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace hatsol::hatch::detail {

// The lines of one sweep: direction angle, a point of the start line and the unit normal of the direction (the
// way the base point steps). The offset of a point is its signed distance from the start line along the normal.
struct SweepFrame {
    double angle = 0.0;
    double sx = 0.0;
    double sy = 0.0;
    double nx = 0.0;
    double ny = 1.0;
    double Offset(double x, double y) const { return (x - sx) * nx + (y - sy) * ny; }
};

// One target in the index: its place among the run's targets, and the offsets between which a line may touch it
// (margins for every tolerance and rounding already included).
struct IndexedSolid {
    int32_t target = 0;
    double low = 0.0;
    double high = 0.0;
};

class SweepIndex {
public:
    // Fills the buckets from the solids, given in target order, for lines whose offsets lie in lineLow ..
    // lineHigh (an offset outside goes to the nearest end bucket). Buckets are at least one spacing wide, so a
    // solid is listed in at most two buckets more than the lines it meets; their number is capped, and they are
    // widened further while the lists would hold many times more entries than there are solids.
    void Build(const SweepFrame& frame, std::vector<IndexedSolid> solids, double spacing, double lineLow,
               double lineHigh);
    // Forgets every solid.
    void Clear();
    const SweepFrame& Frame() const { return frame_; }

    // Calls visit(solid) for every solid whose interval holds the offset t, in target order. A non-finite
    // offset visits every solid.
    template <typename Visit>
    void ForEachAt(double t, Visit visit) const {
        if (!std::isfinite(t)) {
            for (const IndexedSolid& solid : solids_) visit(solid);
            return;
        }
        const std::size_t bucket = BucketOf(t);
        for (int32_t k = starts_[bucket]; k < starts_[bucket + 1]; ++k) {
            const IndexedSolid& solid = solids_[static_cast<std::size_t>(members_[static_cast<std::size_t>(k)])];
            if (solid.low <= t && t <= solid.high) visit(solid);
        }
    }

    // Every indexed solid, in target order.
    const std::vector<IndexedSolid>& Solids() const { return solids_; }

    // Entries held in all bucket lists (for tests of the memory bound).
    std::size_t MemberCount() const { return members_.size(); }
    std::size_t BucketCount() const { return starts_.empty() ? 0 : starts_.size() - 1; }

private:
    std::size_t BucketOf(double t) const;
    // The first and the last of buckets buckets of this width that the solid's interval reaches into.
    std::pair<std::size_t, std::size_t> BucketsOf(const IndexedSolid& solid, double width, int64_t buckets) const;
    int64_t CountMembers(double width, int64_t buckets) const;

    SweepFrame frame_;
    double origin_ = 0.0;  // offset where bucket 0 begins
    double width_ = 1.0;
    std::vector<IndexedSolid> solids_;  // in target order
    std::vector<int32_t> starts_;       // bucket b lists members_[starts_[b]] .. members_[starts_[b + 1] - 1]
    std::vector<int32_t> members_;      // indexes into solids_, ascending within each bucket
};

}  // namespace hatsol::hatch::detail

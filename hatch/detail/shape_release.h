#pragma once

// Letting go of the prepared shapes of the solids a sweep has passed.
#include <cstddef>
#include <utility>
#include <vector>

#include "hatch/detail/shape_cache.h"
#include "hatch/detail/sweep_index.h"

namespace hatsol::hatch::detail {

// The shape of a circular or ring solid with its test polygon takes kilobytes (RoundShape), and a drawing can hold
// millions of them. Once the sweep has moved past a solid in its current direction, its shape is let go, so that
// memory holds only the shapes of the solids near the current line. Should a later line meet the solid again (the
// other direction starts back at the start line), the shape is made again from the same numbers, point for point the
// same.
class ShapeRelease {
public:
    // round: the circular and ring solids of the index.
    ShapeRelease(ShapeCache& shapes, std::vector<IndexedSolid> round) : shapes_(shapes), round_(std::move(round)) {}

    // The line at offset t is done, and the sweep steps on towards larger offsets (forward) or smaller ones: the
    // solids wholly behind t are released.
    void Passed(double t, bool forward);

private:
    ShapeCache& shapes_;
    std::vector<IndexedSolid> round_;
    bool ordered_ = false;
    bool forward_ = true;
    std::size_t next_ = 0;
};

}  // namespace hatsol::hatch::detail

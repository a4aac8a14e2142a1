#include "hatch/detail/shape_release.h"

#include <algorithm>

namespace hatsol::hatch::detail {

void ShapeRelease::Passed(double t, bool forward) {
    if (!ordered_ || forward != forward_) {
        // Ordered by the end the sweep leaves them at, so each solid is released by one step of next_.
        std::sort(round_.begin(), round_.end(), [forward](const IndexedSolid& a, const IndexedSolid& b) {
            return forward ? a.high < b.high : a.low > b.low;
        });
        ordered_ = true;
        forward_ = forward;
        next_ = 0;
    }
    for (; next_ < round_.size(); ++next_) {
        const IndexedSolid& solid = round_[next_];
        if (forward ? !(solid.high < t) : !(solid.low > t)) break;
        shapes_.Release(solid.target);
    }
}

}  // namespace hatsol::hatch::detail

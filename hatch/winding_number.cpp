#include "hatch/winding_number.h"

#include <algorithm>

namespace hatsol::hatch {

std::optional<int32_t> WindingNumberIfCertain(int32_t n, std::span<const double> xs, std::span<const double> ys,
                                              double px, double py) {
    const auto size = static_cast<int64_t>(std::min(xs.size(), ys.size()));
    if (n > size) n = static_cast<int32_t>(size);
    if (n < 2) return std::nullopt;
    // One edge at a time: PointInPolygon takes them two by two, so between them both ways are walked.
    WindingCounter counter(px - xs[0], py - ys[0]);
    for (int32_t i = 1; i < n; ++i) counter.AddEdge(px - xs[i - 1], py - ys[i - 1], px - xs[i], py - ys[i]);
    return counter.Finish();
}

}  // namespace hatsol::hatch

#include "hatch/dashed_pieces.h"

#include "util/crmath.h"

namespace hatsol::hatch {

DashedFamily PrepareDashes(const DashPattern& dashes, double angle, Point2 reference, Point2 left, double spacing) {
    DashedFamily family;
    family.lengths = dashes.lengths;
    family.starts.reserve(dashes.lengths.size());
    // Each start and the period are sums of the magnitudes in list order, starting from the first: another order
    // would round differently.
    double sum = 0.0;
    for (const double length : dashes.lengths) {
        family.starts.push_back(sum);
        sum += std::fabs(length);
        // A NaN length draws nothing, but its NaN period makes every piece whole anyway.
        if (length >= 0.0) family.drawsAnything = true;
    }
    family.period = sum;
    family.shift = dashes.shift;
    family.reversed = dashes.reversed;
    const crmath::SinCos direction = crmath::sincos(angle);
    family.along = {direction.cos, direction.sin};
    family.reference = reference;
    family.left = left;
    family.spacing = spacing;
    return family;
}

DashedLine DashedLineAt(const DashedFamily& family, Point2 base) {
    const double offset = (base.x - family.reference.x) * family.left.x + (base.y - family.reference.y) * family.left.y;
    // std::round rounds halves away from zero.
    double index = std::round(offset / family.spacing);
    if (family.reversed) index = -index;
    return {index, index * family.shift};
}

DashCut CutIntoDashes(const DashedFamily& family, const DashedLine& line, Point2 a, Point2 b, int64_t limit,
                      std::vector<DashPart>& parts) {
    return CutIntoDashes(family, line, a, b, limit, [&](const DashPart& part) { parts.push_back(part); });
}

}  // namespace hatsol::hatch

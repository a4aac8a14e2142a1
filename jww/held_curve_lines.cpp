#include "jww/held_curve_lines.h"

#include <algorithm>
#include <cstddef>

namespace hatsol::jww {

bool HeldCurveLines::Hold(const TJGdata& jg, int32_t k) {
    const TJwwEntNo& entry = jg.EntNo[static_cast<std::size_t>(k)];
    if (entry.yn != kKindLine) return false;
    const int32_t curve = jg.EntLine[static_cast<std::size_t>(entry.no)].CrvNo;
    if (curve <= 0) return false;
    lines_.emplace_back(curve, k);
    return true;
}

bool HeldCurveLines::Write(TJGdata& jg, const EntityOverrides& overrides, const std::function<bool()>& stop) {
    // Grouping by a stable sort keeps this linear in the held lines however many curves the selection holds, and
    // keeps each curve's lines in selection order.
    std::stable_sort(lines_.begin(), lines_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::vector<std::pair<int32_t, int32_t>> lines = std::move(lines_);
    lines_.clear();
    int32_t cn = 0;
    for (std::size_t g = 0; g < lines.size(); ++g) {
        const bool startsCurve = g == 0 || lines[g - 1].first != lines[g].first;
        if (startsCurve) {
            if (stop && stop()) return false;
            cn = 0;
        }
        const bool curveGoesOn = g + 1 < lines.size() && lines[g + 1].first == lines[g].first;
        // The curve form keeps the block open while the entry after j is the next line of the same curve.
        const int32_t j = curveGoesOn ? lines[g + 1].second - 1 : jg.EntN + 1;
        jg.S_EntLine(jg.EntNo[static_cast<std::size_t>(lines[g].second)].no, j, cn, overrides.layerGroup,
                     overrides.layer, overrides.color, overrides.lineType, overrides.width);
    }
    return true;
}

}  // namespace hatsol::jww

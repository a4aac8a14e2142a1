#pragma once

// The converted solids that a run's hatch does not reach. The result deletes every converted solid and draws its
// hatch in its place, so a solid that no hatch line crosses inside (narrower than the spacing, or with every line
// running along one of its edges) disappears from the drawing, and the user must be told how many did.
#include <cstdint>

namespace hatsol::hatch {

struct UnhatchedSolids {
    int32_t count = 0;      // targets that no hatch piece of any family of the run lies in
    int32_t converted = 0;  // the targets of the run
    bool operator==(const UnhatchedSolids&) const = default;
};

}  // namespace hatsol::hatch

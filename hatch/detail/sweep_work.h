#pragma once

// What one thread of a sweep works with from line to line.
#include "hatch/detail/shape_cache.h"
#include "hatch/hatch_work.h"

namespace hatsol::hatch::detail {

// The clipping's work state and the prepared shapes of the solids near the current line.
struct SweepWork {
    HatchWork clip;
    ShapeCache shapes;
};

}  // namespace hatsol::hatch::detail

#pragma once

// How a running sweep reports its progress and how it ends: all a progress display needs to know of the engine.
#include <cstdint>

namespace hatsol::hatch {

// Told after each hatch line how far the sweep has come; answers false to stop the sweep.
class SweepProgress {
public:
    virtual ~SweepProgress() = default;
    // linesDone of about linesTotal lines (the lines of the family that meet the box) have been handed to the solids.
    virtual bool Continue(int64_t linesDone, int64_t linesTotal) = 0;
};

// How a sweep ended: every line done, refused because the lines do not fit (nothing written), or stopped by its
// SweepProgress (the pieces of the lines before the stop are written).
enum class SweepOutcome { Done, DoesNotFit, Cancelled };

}  // namespace hatsol::hatch

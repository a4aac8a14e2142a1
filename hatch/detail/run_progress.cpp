/*
 * Adds the lines of the finished sweeps to the current one's and estimates the sweeps to come from
 * the current total.
 */
#include "hatch/detail/run_progress.h"

namespace hatsol::hatch::detail {

bool RunProgress::Continue(int64_t linesDone, int64_t linesTotal) {
    lastDone_ = linesDone;
    return inner_.Continue(before_ + linesDone, before_ + linesTotal * sweepsLeft_);
}

void RunProgress::NextSweep() {
    before_ += lastDone_;
    lastDone_ = 0;
    if (sweepsLeft_ > 1) --sweepsLeft_;
}

}  // namespace hatsol::hatch::detail

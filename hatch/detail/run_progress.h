#pragma once

// The progress of a run of several families, told as one count.
#include <cstdint>

#include "hatch/sweep_progress.h"

namespace hatsol::hatch::detail {

// Tells the run's progress one count over all sweeps: the lines of the sweeps before, plus those of this one. The
// sweeps still to come are taken to have about as many lines as this one.
class RunProgress final : public SweepProgress {
public:
    RunProgress(SweepProgress& inner, int64_t sweeps) : inner_(inner), sweepsLeft_(sweeps) {}

    bool Continue(int64_t linesDone, int64_t linesTotal) override;

    // Called when a sweep has ended.
    void NextSweep();

private:
    SweepProgress& inner_;
    int64_t sweepsLeft_;
    int64_t before_ = 0;
    int64_t lastDone_ = 0;
};

}  // namespace hatsol::hatch::detail

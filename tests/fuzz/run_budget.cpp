#include "run_budget.h"

#include <cstdint>

#include "app/run/confirm_check.h"
#include "app/run/converted_solids.h"
#include "app/run/run_pattern.h"
#include "hatch/hatch.h"

namespace hatsol::fuzz {

namespace {

// Hatch lines times solids. Writing and reading back the pieces costs more than clipping them.
constexpr double kMaxClipCalls = 3'000.0;

// Stops the sweep at its first report and keeps the number of lines it was going to step.
class LineCount final : public hatch::SweepProgress, public hatch::PieceSink {
public:
    bool Continue(int64_t /*linesDone*/, int64_t linesTotal) override {
        total = linesTotal;
        return false;
    }
    void Receive(const hatch::HatchPiece& /*piece*/) override {}
    int64_t total = 0;  // stays 0 when the sweep does not fit and never starts
};

}  // namespace

bool RunFitsFuzzBudget(const jww::TJGdata& JG, const app::HatchSettings& settings) {
    LineCount count;
    hatch::Hatch(app::BuildHatchTargets(JG, settings), app::MakeHatchPattern(JG, settings), settings.engine, count,
                 &count);
    const double clipCalls = static_cast<double>(count.total) * app::ConvertibleSolidCount(JG);
    return clipCalls <= kMaxClipCalls;
}

}  // namespace hatsol::fuzz

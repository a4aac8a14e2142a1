#include "hatch/hatch.h"

#include <numbers>
#include <optional>
#include <vector>

#include "hatch/hatch_work.h"
#include "hatch/sweep_steps.h"
#include "util/crmath.h"

namespace hatsol::hatch {

namespace {

// One whole sweep of the run: its direction and the reference point its start line passes through.
struct SweepPlan {
    double angle = 0.0;
    double rx = 0.0;
    double ry = 0.0;
};

// The sweeps of the run in output order: for each direction (the angle, then the cross angle), one sweep per line
// of a group, member k with its reference point moved k gaps along the sweep's left normal.
std::vector<SweepPlan> PlanSweeps(const jww::TJGdata& JG, const HatchSettings& settings) {
    constexpr double kPi = std::numbers::pi;
    const double rx = JG.IPoints[1].x;
    const double ry = JG.IPoints[1].y;
    const int32_t members = settings.Lines >= 1 ? settings.Lines : 1;
    std::vector<double> angles{settings.Angle};
    if (settings.Cross) angles.push_back(settings.CrossAngle);
    std::vector<SweepPlan> plans;
    for (const double a : angles) {
        // The left normal exactly as the sweep steps along it.
        const crmath::SinCos normal = crmath::sincos(a + kPi / 2.0);
        const double c = normal.cos;
        const double s = normal.sin;
        for (int32_t k = 0; k < members; ++k) {
            if (k == 0) {
                plans.push_back({a, rx, ry});
                continue;
            }
            const double kg = k * settings.Gap;
            plans.push_back({a, rx + kg * c, ry + kg * s});
        }
    }
    return plans;
}

// Tells the run's progress one count over all sweeps: the lines of the sweeps before, plus those of this one.
class RunProgress final : public SweepProgress {
public:
    RunProgress(SweepProgress& inner, int64_t sweeps) : inner_(inner), sweepsLeft_(sweeps) {}

    bool Continue(int64_t linesDone, int64_t linesTotal) override {
        lastDone_ = linesDone;
        // The sweeps still to come have about as many lines as this one.
        return inner_.Continue(before_ + linesDone, before_ + linesTotal * sweepsLeft_);
    }

    // Called when a sweep has ended.
    void NextSweep() {
        before_ += lastDone_;
        lastDone_ = 0;
        if (sweepsLeft_ > 1) --sweepsLeft_;
    }

private:
    SweepProgress& inner_;
    int64_t sweepsLeft_;
    int64_t before_ = 0;
    int64_t lastDone_ = 0;
};

}  // namespace

bool HatchFits(const jww::TJGdata& JG, const HatchSettings& settings) {
    const std::vector<SweepPlan> plans = PlanSweeps(JG, settings);
    for (const SweepPlan& plan : plans) {
        HatchWork work;
        if (!PrepareSweep(JG, work, settings.Spacing, plan.angle, plan.rx, plan.ry).fits) return false;
        // Every sweep covers the same box at the same spacing, so together they need this many times the lines.
        if (!SweepFits(work.box, settings.Spacing, plan.angle, static_cast<double>(plans.size()))) return false;
    }
    return true;
}

SweepOutcome HatchSelection(const jww::TJGdata& JG, const HatchSettings& settings, PieceSink& sink,
                            SweepProgress* progress, UnhatchedSolids* unhatched) {
    if (unhatched != nullptr) *unhatched = {};
    // Refused before the first piece, so a run that does not fit hands over nothing.
    if (!HatchFits(JG, settings)) return SweepOutcome::DoesNotFit;
    const std::vector<SweepPlan> plans = PlanSweeps(JG, settings);
    std::optional<RunProgress> runProgress;
    if (progress != nullptr) runProgress.emplace(*progress, static_cast<int64_t>(plans.size()));
    // Only a caller that asks pays for the marks; the pieces reach sink the same either way.
    std::optional<UnhatchedSolidsCounter> counter;
    if (unhatched != nullptr) counter.emplace(JG, sink);
    PieceSink& target = counter ? static_cast<PieceSink&>(*counter) : sink;
    HatchWork work;
    for (const SweepPlan& plan : plans) {
        HatchSettings sweep = settings;
        sweep.Angle = plan.angle;
        const SweepStart start = PrepareSweep(JG, work, settings.Spacing, plan.angle, plan.rx, plan.ry);
        const SweepOutcome outcome = RunSweep(JG, work, target, start, sweep, runProgress ? &*runProgress : nullptr);
        if (outcome != SweepOutcome::Done) return outcome;
        if (runProgress) runProgress->NextSweep();
    }
    if (counter) *unhatched = counter->Count();
    return SweepOutcome::Done;
}

}  // namespace hatsol::hatch

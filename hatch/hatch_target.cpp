/*
 * Grows the targets' box with each shape as targets arrive, so Box() needs no pass over the list.
 */
#include "hatch/hatch_target.h"

#include <utility>

namespace hatsol::hatch {

HatchTargets::HatchTargets(std::vector<HatchTarget> targets) : targets_(std::move(targets)) {
    for (const HatchTarget& target : targets_) box_.Add(target.shape);
}

void HatchTargets::Add(HatchTarget target) {
    // The shape is read into the box before target is moved from below.
    box_.Add(target.shape);
    targets_.push_back(std::move(target));
}

}  // namespace hatsol::hatch

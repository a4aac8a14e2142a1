#include "hatch/hatch_target.h"

#include <utility>

#include "hatch/detail/solid_box.h"

namespace hatsol::hatch {

HatchTargets::HatchTargets(std::vector<HatchTarget> targets)
    : targets_(std::move(targets)), box_(detail::BoxOfTargets(targets_)) {}

}  // namespace hatsol::hatch

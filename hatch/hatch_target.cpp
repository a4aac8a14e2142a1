#include "hatch/hatch_target.h"

#include <utility>

#include "hatch/detail/solid_box.h"

namespace hatsol::hatch {

void BoxOfSolids::Add(const SolidShape& shape) { detail::AddShapeToBox(kinds_[detail::BoxKindOf(shape)], shape); }

SolidBox BoxOfSolids::Box() const { return detail::JoinKindBoxes(kinds_); }

HatchTargets::HatchTargets(std::vector<HatchTarget> targets)
    : targets_(std::move(targets)), box_(detail::BoxOfTargets(targets_)) {}

}  // namespace hatsol::hatch

/*
 * Keeps the prepared round shapes of one worker, one slot per target, within a byte budget.
 * Prepared returns the held shape when there is one; otherwise it prepares the shape and holds it
 * if it fits, or else rebuilds it in the single spare slot. Release and Reset give the bytes back.
 */
#include "hatch/detail/shape_cache.h"

#include <algorithm>
#include <utility>

#include "hatch/clip_circular.h"

namespace hatsol::hatch::detail {

void ShapeCache::Reset(std::size_t targets) {
    held_.clear();
    held_.resize(targets);
    bytes_ = 0;
}

template <typename Shape, typename Solid>
Shape& ShapeCache::Prepared(int32_t target, const Solid& solid, Shape (*prepare)(const Solid&)) {
    std::unique_ptr<RoundShape>& held = held_[static_cast<std::size_t>(target)];
    if (held) return std::get<Shape>(*held);
    RoundShape shape = prepare(solid);
    const std::size_t bytes = HeldShapeBytes(shape);
    if (bytes_ + bytes <= kShapeBudget) {
        held = std::make_unique<RoundShape>(std::move(shape));
        bytes_ += bytes;
        return std::get<Shape>(*held);
    }
    // The next shape that does not fit overwrites the spare, so a reference into it holds only
    // until then.
    if (!spare_) spare_ = std::make_unique<RoundShape>();
    *spare_ = std::move(shape);
    return std::get<Shape>(*spare_);
}

CircleShape& ShapeCache::Circle(int32_t target, const CircularSolid& solid) {
    return Prepared<CircleShape>(target, solid, &PrepareCircleShape);
}

RingShape& ShapeCache::Ring(int32_t target, const RingSolid& solid) {
    return Prepared<RingShape>(target, solid, &PrepareRingShape);
}

void ShapeCache::Release(int32_t target) {
    std::unique_ptr<RoundShape>& held = held_[static_cast<std::size_t>(target)];
    if (!held) return;
    // Subtracts the same HeldShapeBytes that was added when the shape was held, so bytes_ goes
    // back exactly.
    bytes_ -= HeldShapeBytes(*held);
    held.reset();
}

std::size_t ShapeCache::HeldCount() const {
    return static_cast<std::size_t>(
        std::count_if(held_.begin(), held_.end(), [](const std::unique_ptr<RoundShape>& shape) { return !!shape; }));
}

}  // namespace hatsol::hatch::detail

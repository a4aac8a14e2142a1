#pragma once

// The prepared shapes of the circular and ring solids that the lines near the current one meet, kept from line to
// line within a budget of memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "hatch/hatch_work.h"

namespace hatsol::hatch::detail {

// The prepared shape of a circular or a ring solid: about 320 bytes, and once a line has needed its test polygon,
// 2 KB more for a circular solid and 4 KB for a ring (polygons of 75 to 147 points, reserved at their size).
using RoundShape = std::variant<CircleShape, RingShape>;

// Bytes of held shapes one cache keeps at most.
inline constexpr std::size_t kShapeBudget = std::size_t{8} << 20;

// What a held shape takes with its polygons (RoundShape), counted high: a ring has two polygons of up to 147 points,
// counted as vectors of 256, a circular solid one of up to 75, counted as vectors of 128.
constexpr std::size_t HeldShapeBytes(const RoundShape& shape) {
    return sizeof(RoundShape) + (shape.index() == 0 ? 2 * 128 : 4 * 256) * sizeof(double);
}

// The prepared shapes of one worker, by target. A shape is made the first time a line needs it and held until the
// sweep lets it go; a shape that would take the held ones past kShapeBudget is not held: it is made in a spare place
// each time a line needs it, the same to the bit (the same numbers give the same shape), so that memory stays
// bounded when many circular solids lie along the same lines.
class ShapeCache {
public:
    // Forgets every shape (those of a previous sweep may belong to other solids) and makes room for targets of them.
    void Reset(std::size_t targets);

    // The prepared shape of the circular or ring solid of the given target.
    CircleShape& Circle(int32_t target, const CircularSolid& solid);
    RingShape& Ring(int32_t target, const RingSolid& solid);

    // The shape held for the target; null when none is.
    RoundShape* Held(int32_t target) { return held_[static_cast<std::size_t>(target)].get(); }

    // Lets go of the shape held for the target, if any.
    void Release(int32_t target);

    // How many shapes are held (for tests of the memory bound).
    std::size_t HeldCount() const;

private:
    template <typename Shape, typename Solid>
    Shape& Prepared(int32_t target, const Solid& solid, Shape (*prepare)(const Solid&));

    std::vector<std::unique_ptr<RoundShape>> held_;  // null where none is held
    std::size_t bytes_ = 0;                          // what the held shapes take (HeldShapeBytes each)
    std::unique_ptr<RoundShape> spare_;
};

}  // namespace hatsol::hatch::detail

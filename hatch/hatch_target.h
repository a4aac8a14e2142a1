#pragma once

// What a run hatches: the converted solids of the selection as values, each with the colour of its pieces and the
// selection entry it came from, and the box that holds them all.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "hatch/solid_shape.h"

namespace hatsol::hatch {

// One solid to hatch.
struct HatchTarget {
    int32_t colour = 0;  // colour code of its hatch pieces (the colour rule applied to the solid's own colour)
    int32_t entry = 0;   // the selection position it came from, which each of its pieces carries
    SolidShape shape;
    bool operator==(const HatchTarget&) const = default;
};

// An axis-parallel box that grows point by point; empty until its first point.
struct SolidBox {
    bool empty = true;
    double MinWx = 0.0;
    double MinWy = 0.0;
    double MaxWx = 0.0;
    double MaxWy = 0.0;
    bool operator==(const SolidBox&) const = default;
};

// The box of the solids to hatch, as their shapes come in selection order: it holds the triangles, the quadrilaterals
// and then the circular and the two kinds of ring solids, each kind in selection order (so it comes out the same to
// the bit as a walk of the solid lists one kind after the other), every circular solid as the square that holds its
// ellipse at any tilt; a shape with a number that is not finite is left out. With none left the box is empty, at the
// origin.
class BoxOfSolids {
public:
    void Add(const SolidShape& shape);
    SolidBox Box() const;

private:
    std::array<SolidBox, 5> kinds_;  // the box of each kind
};

// The targets of one run, in selection order, with their box (BoxOfSolids), which every family of the run is swept
// across: worked out as the targets come, once.
class HatchTargets {
public:
    HatchTargets() = default;
    explicit HatchTargets(std::vector<HatchTarget> targets);

    // Makes room for count targets, so that adding them never moves the list.
    void Reserve(std::size_t count) { targets_.reserve(count); }
    // Adds the next target in selection order.
    void Add(HatchTarget target);

    std::span<const HatchTarget> All() const& { return targets_; }
    // The span of a target list about to go would dangle.
    std::span<const HatchTarget> All() const&& = delete;
    std::size_t Size() const { return targets_.size(); }
    SolidBox Box() const { return box_.Box(); }

private:
    std::vector<HatchTarget> targets_;
    BoxOfSolids box_;
};

}  // namespace hatsol::hatch

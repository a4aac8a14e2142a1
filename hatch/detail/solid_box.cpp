#include "hatch/detail/solid_box.h"

#include <array>
#include <cmath>
#include <variant>

#include "hatch/plane_geometry.h"

namespace hatsol::hatch::detail {

namespace {

template <std::size_t N>
void AddCorners(SolidBox& box, const std::array<Point2, N>& corners) {
    for (const Point2& p : corners) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    }
    for (const Point2& p : corners) AddBoxPoint(box, p.x, p.y);
}

template <typename Round>
void AddCircular(SolidBox& box, const Round& r) {
    for (const double v : {r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da}) {
        if (!std::isfinite(v)) return;
    }
    // The square that holds the whole ellipse at any tilt.
    double h = r.cr;
    if (r.cr * r.he > r.cr) h = r.cr * r.he;
    AddBoxPoint(box, r.cx - h, r.cy - h);
    AddBoxPoint(box, r.cx - h, r.cy + h);
    AddBoxPoint(box, r.cx + h, r.cy - h);
    AddBoxPoint(box, r.cx + h, r.cy + h);
}

}  // namespace

std::size_t BoxKindOf(const SolidShape& shape) {
    if (std::holds_alternative<TriangleSolid>(shape)) return 0;
    if (std::holds_alternative<QuadrilateralSolid>(shape)) return 1;
    if (std::holds_alternative<CircularSolid>(shape)) return 2;
    return std::get<RingSolid>(shape).form == RingForm::SameFlatness ? 3 : 4;
}

void AddShapeToBox(SolidBox& box, const SolidShape& shape) {
    if (const auto* t = std::get_if<TriangleSolid>(&shape)) return AddCorners(box, t->corners);
    if (const auto* q = std::get_if<QuadrilateralSolid>(&shape)) return AddCorners(box, q->corners);
    if (const auto* c = std::get_if<CircularSolid>(&shape)) return AddCircular(box, *c);
    AddCircular(box, std::get<RingSolid>(shape));
}

SolidBox JoinKindBoxes(std::span<const SolidBox, kBoxKinds> kinds) {
    // A side's value is the first of its kind's values that no later one passes (the comparisons are strict), and
    // the kinds before keep theirs unless it is passed: so joined in the order of the kinds, a side keeps the earlier
    // kind's value unless the later kind's is beyond it, as point by point.
    SolidBox box;
    for (const SolidBox& kind : kinds) {
        if (kind.empty) continue;
        if (box.empty) {
            box = kind;
            continue;
        }
        if (box.MinWx > kind.MinWx) box.MinWx = kind.MinWx;
        if (box.MinWy > kind.MinWy) box.MinWy = kind.MinWy;
        if (box.MaxWx < kind.MaxWx) box.MaxWx = kind.MaxWx;
        if (box.MaxWy < kind.MaxWy) box.MaxWy = kind.MaxWy;
    }
    return box;
}

void AddBoxPoint(SolidBox& box, double x, double y) {
    if (box.empty) {
        box = {false, x, y, x, y};
        return;
    }
    if (box.MinWx > x) box.MinWx = x;
    if (box.MinWy > y) box.MinWy = y;
    if (box.MaxWx < x) box.MaxWx = x;
    if (box.MaxWy < y) box.MaxWy = y;
}

}  // namespace hatsol::hatch::detail

namespace hatsol::hatch {

// Here, beside the walks they use, so that a target's box costs no calls.
void BoxOfSolids::Add(const SolidShape& shape) { detail::AddShapeToBox(kinds_[detail::BoxKindOf(shape)], shape); }

SolidBox BoxOfSolids::Box() const { return detail::JoinKindBoxes(kinds_); }

}  // namespace hatsol::hatch

namespace hatsol::hatch::detail {

SolidBox BoxOfTargets(std::span<const HatchTarget> targets) {
    BoxOfSolids box;
    for (const HatchTarget& target : targets) box.Add(target.shape);
    return box.Box();
}

double HalfLength(const SolidBox& box) {
    return std::fabs(box.MaxWx - box.MinWx) * 2.0 + std::fabs(box.MaxWy - box.MinWy) * 2.0;
}

bool LineCrossesBox(const SolidBox& box, double e2x, double e2y, double e1x, double e1y) {
    const auto crosses = [&](double x1, double y1, double x2, double y2) {
        return CrossSegments(e2x, e2y, e1x, e1y, x1, y1, x2, y2).kind == SegmentCrossing::Within;
    };
    return crosses(box.MinWx, box.MinWy, box.MaxWx, box.MinWy) || crosses(box.MinWx, box.MinWy, box.MinWx, box.MaxWy) ||
           crosses(box.MinWx, box.MaxWy, box.MaxWx, box.MaxWy) || crosses(box.MaxWx, box.MinWy, box.MaxWx, box.MaxWy);
}

}  // namespace hatsol::hatch::detail

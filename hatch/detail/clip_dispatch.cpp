#include "hatch/detail/clip_dispatch.h"

#include <optional>
#include <variant>

#include "hatch/clip_circular.h"
#include "hatch/detail/solid_box.h"
#include "util/overloaded.h"

namespace hatsol::hatch::detail {

void ClipTarget(std::span<const HatchTarget> targets, int32_t target, SweepWork& work, PieceSink& sink,
                const HatchLineFrame& line) {
    const HatchTarget& solid = targets[static_cast<std::size_t>(target)];
    const PieceOutput out{sink, solid.colour, solid.entry};
    // A shape already held needs nothing more: most visits of a circular solid read only its prepared shape.
    if (RoundShape* held = work.shapes.Held(target)) {
        std::visit(util::Overloaded{
                       [&](CircleShape& shape) { HatchCircleSolid(work.clip, out, shape, line); },
                       [&](RingShape& shape) { HatchRingSolid(work.clip, out, shape, line); },
                   },
                   *held);
        return;
    }
    std::visit(
        util::Overloaded{
            [&](const TriangleSolid& s) { HatchTriangle(work.clip, out, line, s); },
            [&](const QuadrilateralSolid& s) { HatchQuad(work.clip, out, line, s); },
            [&](const CircularSolid& s) { HatchCircleSolid(work.clip, out, work.shapes.Circle(target, s), line); },
            [&](const RingSolid& s) { HatchRingSolid(work.clip, out, work.shapes.Ring(target, s), line); },
        },
        solid.shape);
}

bool HatchLine(std::span<const HatchTarget> targets, const SweepIndex& index, const SolidBox& box, SweepWork& work,
               PieceSink& sink, double angle, double e2x, double e2y, double e1x, double e1y) {
    if (!LineCrossesBox(box, e2x, e2y, e1x, e1y)) return false;
    std::optional<HatchLineFrame> line;
    // The solids the index lists for this line are the only ones it can touch; the others would write nothing.
    const double t = index.Frame().Offset((e2x + e1x) / 2.0, (e2y + e1y) / 2.0);
    index.ForEachAt(t, [&](const IndexedSolid& solid) {
        if (!line) line = FrameOfLine(angle, e2x, e2y, e1x, e1y);
        ClipTarget(targets, solid.target, work, sink, *line);
    });
    return true;
}

}  // namespace hatsol::hatch::detail

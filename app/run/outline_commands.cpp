/*
 * Writes each hatch target's boundary as lines, arcs and circles. WriteOutlines sets a target's
 * colour, then hands every record of its boundary to WriteRecord, which skips degenerate records
 * and otherwise writes an attribute line followed by the primitive.
 */
#include "app/run/outline_commands.h"

#include <variant>
#include <vector>

#include "hatch/solid_boundary.h"
#include "jww/entity_geometry.h"
#include "util/overloaded.h"

namespace hatsol::app {

namespace {

// Writes one record with its attribute line, unless the writer would leave the record out.
void WriteRecord(jww::TJGdata& JG, const hatch::BoundaryRecord& record) {
    // The writer call is chosen by the record's alternative. A degenerate record returns before
    // S_Attr, so no attribute line is left without a record after it.
    std::visit(util::Overloaded{
                   [&](const hatch::BoundaryLine& l) {
                       if (jww::PointsCoincide(l.x1, l.y1, l.x2, l.y2)) return;
                       JG.S_Attr(1);
                       JG.S_Line(l.x1, l.y1, l.x2, l.y2);
                   },
                   [&](const hatch::BoundaryArc& a) {
                       if (jww::CircularDegenerate(a.r, a.he)) return;
                       JG.S_Attr(1);
                       JG.S_Arc(a.cx, a.cy, a.r, a.startDeg, a.endDeg, a.he, a.tiltDeg);
                   },
                   [&](const hatch::BoundaryCircle& c) {
                       // A circle is an arc of flatness 1 to the writer.
                       if (jww::CircularDegenerate(c.r, 1.0)) return;
                       JG.S_Attr(1);
                       JG.S_Circle(c.cx, c.cy, c.r);
                   },
               },
               record);
}

}  // namespace

void WriteOutlines(jww::TJGdata& JG, const hatch::HatchTargets& targets, const HatchSettings& settings) {
    // With the outline off nothing at all is written, not even a colour.
    if (!settings.Outline) return;
    for (const hatch::HatchTarget& target : targets.All()) {
        // The colour is set once per target, before its records, so every record of that boundary
        // is drawn in it.
        JG.S_Col(target.colour, 0);
        for (const hatch::BoundaryRecord& record : hatch::SolidBoundary(target.shape)) WriteRecord(JG, record);
    }
}

}  // namespace hatsol::app

/*
 * Reads the selection positions whose kind the kind table marks Hatched and turns each record into
 * a ConvertedSolid: its attributes, its own RGB value and its shape. ForEachConvertedSolid walks
 * them in selection order, and from that walk BuildHatchTargets makes the run's coloured targets
 * while BoxOfConvertedSolids only gathers their bounding box.
 */
#include "app/run/converted_solids.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "hatch/hatch_color.h"
#include "jww/entity_kinds.h"
#include "jww/selection.h"

namespace hatsol::app {

namespace {

hatch::RingSolid RingSolidOf(const jww::TJwwEntSldD& r, hatch::RingForm form) {
    // The same-flatness and even-band rings share one record type, so only form tells them apart
    // in the shape.
    return {form, r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri};
}

template <typename Record>
ConvertedSolid Converted(const Record& r, hatch::SolidShape shape) {
    // The record's Color becomes the rgb field of ConvertedSolid.
    return {r.att, r.Color, std::move(shape)};
}

}  // namespace

std::optional<ConvertedSolid> ConvertedSolidAt(const jww::TJGdata& JG, int32_t entry) {
    if (entry < 0 || entry >= jww::SelectionSize(JG)) return std::nullopt;
    const jww::TJwwEntNo& at = JG.EntNo[static_cast<std::size_t>(entry)];
    const jww::EntityKind* kind = jww::FindEntityKind(at.yn);
    // The kind table is checked first; a Hatched kind that the switch below does not list still
    // falls through to nothing.
    if (kind == nullptr || kind->fate != jww::KindFate::Hatched) return std::nullopt;
    switch (at.yn) {
        case jww::kKindSld3:
            // RecordAt is given the list and its count, and a null pointer breaks out to the final
            // nullopt.
            if (const jww::TJwwEntSld3* r = jww::RecordAt(JG.EntSld3, JG.EntSld3N, at.no)) {
                return Converted(*r, hatch::TriangleSolid{{{{r->x1, r->y1}, {r->x2, r->y2}, {r->x3, r->y3}}}});
            }
            break;
        case jww::kKindSld4:
            if (const jww::TJwwEntSld4* r = jww::RecordAt(JG.EntSld4, JG.EntSld4N, at.no)) {
                return Converted(
                    *r, hatch::QuadrilateralSolid{{{{r->x1, r->y1}, {r->x2, r->y2}, {r->x3, r->y3}, {r->x4, r->y4}}}});
            }
            break;
        case jww::kKindSldC:
            if (const jww::TJwwEntSldC* r = jww::RecordAt(JG.EntSldC, JG.EntSldCN, at.no)) {
                return Converted(*r, CircularSolidOf(*r));
            }
            break;
        case jww::kKindSldO:
            if (const jww::TJwwEntSldD* r = jww::RecordAt(JG.EntSldO, JG.EntSldON, at.no)) {
                return Converted(*r, RingSolidOf(*r, hatch::RingForm::SameFlatness));
            }
            break;
        case jww::kKindSldG:
            if (const jww::TJwwEntSldD* r = jww::RecordAt(JG.EntSldG, JG.EntSldGN, at.no)) {
                return Converted(*r, RingSolidOf(*r, hatch::RingForm::EvenBand));
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

hatch::CircularSolid CircularSolidOf(const jww::TJwwEntSldC& r) {
    // The flag field fl picks the circular form; the remaining fields pass straight into the
    // shape.
    return {hatch::CircularFormOf(r.fl), r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da};
}

hatch::HatchTarget HatchTargetOf(int32_t entry, const ConvertedSolid& solid, const HatchSettings& settings) {
    // The piece colour depends on the solid's colour code and on the run's hatch colour and
    // recolour settings, not on the shape.
    return {hatch::HatchColor(solid.att.Col, settings.HatchCol, settings.RecolorStd, settings.RecolorSxf), entry,
            solid.shape};
}

hatch::HatchTargets BuildHatchTargets(const jww::TJGdata& JG, const HatchSettings& settings) {
    hatch::HatchTargets targets;
    // One target per record of a converted kind, so the list is made at its size and never grows past it.
    targets.Reserve(static_cast<std::size_t>(std::max(0, jww::CountOfFate(JG, jww::KindFate::Hatched))));
    ForEachConvertedSolid(
        JG, [&](int32_t entry, const ConvertedSolid& solid) { targets.Add(HatchTargetOf(entry, solid, settings)); });
    return targets;
}

hatch::SolidBox BoxOfConvertedSolids(const jww::TJGdata& JG) {
    hatch::BoxOfSolids box;
    // Only shapes are added, so no colour is worked out and no target is stored.
    ForEachConvertedSolid(JG, [&](int32_t, const ConvertedSolid& solid) { box.Add(solid.shape); });
    return box.Box();
}

}  // namespace hatsol::app

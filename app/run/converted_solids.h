#pragma once

// The converted solids of the selection, read once per run into the values the engine hatches: which selection
// positions hold one (the kind table's Hatched rows decide, here and nowhere else), what their records say, and the
// targets a run makes of them.

#include <cstdint>
#include <optional>

#include "app/run/hatch_settings.h"
#include "hatch/hatch_target.h"
#include "hatch/solid_shape.h"
#include "jww/jgdata.h"
#include "jww/selection.h"

namespace hatsol::app {

// One converted solid as its record gives it.
struct ConvertedSolid {
    jww::TJwwEntAttr att;  // its attributes; the colour code att.Col decides the colour of its hatch
    int32_t rgb = 0;       // its own RGB value (the record's Color), its colour where att.Col is 10
    hatch::SolidShape shape;
    bool operator==(const ConvertedSolid&) const = default;
};

// The solid at selection position entry when its kind is one the kind table marks Hatched; nothing for another
// kind, a position outside the selection, or an index past the end of its kind's list. Reads only the record.
std::optional<ConvertedSolid> ConvertedSolidAt(const jww::TJGdata& JG, int32_t entry);

// Calls visit(entry, solid) for the converted solid at every selection position that holds one, in selection order.
template <typename Visit>
void ForEachConvertedSolid(const jww::TJGdata& JG, Visit visit) {
    const int32_t selected = jww::SelectionSize(JG);
    for (int32_t i = 0; i < selected; ++i) {
        if (const std::optional<ConvertedSolid> solid = ConvertedSolidAt(JG, i)) visit(i, *solid);
    }
}

// The record of a circular solid as a shape, also of one that is only drawn ("se").
hatch::CircularSolid CircularSolidOf(const jww::TJwwEntSldC& r);

// The target the converted solid at selection position entry becomes: its shape, and the colour of its pieces under
// the run's colour rules.
hatch::HatchTarget HatchTargetOf(int32_t entry, const ConvertedSolid& solid, const HatchSettings& settings);

// The targets of the run: every converted solid of the selection, in selection order.
hatch::HatchTargets BuildHatchTargets(const jww::TJGdata& JG, const HatchSettings& settings);

// The box of those targets (hatch::BoxOfSolids), without making them.
hatch::SolidBox BoxOfConvertedSolids(const jww::TJGdata& JG);

}  // namespace hatsol::app

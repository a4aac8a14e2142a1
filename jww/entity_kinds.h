// What happens to each kind of selected entity: the one table that the run, the confirmation check and the
// re-emission read, so that a kind's fate is decided in a single row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "jww/jgdata.h"

namespace hatsol::jww {

// An override argument that keeps the entity's own value. Layer group and layer are kept by any value outside
// 0 ... 15, so this keeps them too.
inline constexpr int32_t kKeep = -1;

// The override arguments of the re-emission methods by name: a1 ... a8 of S_EntAll. Each kind's method takes the
// ones that apply to it (a text, for example, takes no line type).
struct EntityOverrides {
    int32_t layerGroup = kKeep;     // a1
    int32_t layer = kKeep;          // a2
    int32_t color = kKeep;          // a3: line colour, point colour, or solid colour (10: take solidRgb)
    int32_t lineType = kKeep;       // a4
    int32_t width = kKeep;          // a5
    int32_t textColor = kKeep;      // a6
    int32_t textBasePoint = kKeep;  // a7
    int32_t solidRgb = kKeep;       // a8: a solid's RGB value, used only when color is 10
    bool operator==(const EntityOverrides&) const = default;
};

// Every attribute as the entity was read.
inline constexpr EntityOverrides kKeepEveryAttribute{};

enum class KindFate {
    Hatched,      // the sweep turns it into hatch lines; it is not written back and counts as convertible
    WrittenBack,  // written back in selection order with the row's overrides
    Refused,      // no command writes it back, so "hd" would lose it: a selection holding one is not confirmed
};

// Writes the index-th entity of a kind's list back with the overrides that apply to the kind.
using WriteBackFunction = void (*)(TJGdata& jg, int32_t index, const EntityOverrides& o);

struct EntityKind {
    int32_t yn = 0;                         // kind code in the selection order
    int32_t TJGdata::*count = nullptr;      // count field of the kind's list
    WriteBackFunction writeBack = nullptr;  // null when no command can write the kind
    KindFate fate = KindFate::WrittenBack;  // what a run does with it
    EntityOverrides overrides;              // a run's overrides when the fate is WrittenBack
};

// How each kind's method takes the whole-selection overrides; the kinds whose methods take the same arguments share
// one form.
namespace write_back {
using FiveOverrides = void (TJGdata::*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
using FourOverrides = void (TJGdata::*)(int32_t, int32_t, int32_t, int32_t, int32_t);

// Lines, circles and arcs: layer group, layer, colour, line type, width.
template <FiveOverrides Method>
void Pen(TJGdata& jg, int32_t i, const EntityOverrides& o) {
    (jg.*Method)(i, o.layerGroup, o.layer, o.color, o.lineType, o.width);
}
// Points and marks: layer group, layer, point colour, width.
template <FourOverrides Method>
void Dot(TJGdata& jg, int32_t i, const EntityOverrides& o) {
    (jg.*Method)(i, o.layerGroup, o.layer, o.color, o.width);
}
// Linear solids and "se" solids: layer group, layer, colour, RGB value, width.
template <FiveOverrides Method>
void SolidWithWidth(TJGdata& jg, int32_t i, const EntityOverrides& o) {
    (jg.*Method)(i, o.layerGroup, o.layer, o.color, o.solidRgb, o.width);
}
// The other solids: layer group, layer, colour, RGB value.
template <FourOverrides Method>
void Solid(TJGdata& jg, int32_t i, const EntityOverrides& o) {
    (jg.*Method)(i, o.layerGroup, o.layer, o.color, o.solidRgb);
}
inline void Text(TJGdata& jg, int32_t i, const EntityOverrides& o) {
    jg.S_EntText(i, o.layerGroup, o.layer, o.textColor, o.textBasePoint);
}
inline void Dim(TJGdata& jg, int32_t i, const EntityOverrides& o) {
    jg.S_EntDim(i, o.layerGroup, o.layer, o.color, o.lineType, o.width, o.textColor, o.textBasePoint);
}
}  // namespace write_back

// One row per kind code, in code order.
inline constexpr std::array<EntityKind, 15> kEntityKinds{{
    {kKindLine, &TJGdata::EntLineN, write_back::Pen<&TJGdata::S_EntLine>, KindFate::WrittenBack, kKeepEveryAttribute},
    {kKindCircle, &TJGdata::EntCircN, write_back::Pen<&TJGdata::S_EntCircle>, KindFate::WrittenBack,
     kKeepEveryAttribute},
    {kKindArc, &TJGdata::EntArcN, write_back::Pen<&TJGdata::S_EntArc>, KindFate::WrittenBack, kKeepEveryAttribute},
    {kKindText, &TJGdata::EntTextN, write_back::Text, KindFate::WrittenBack, kKeepEveryAttribute},
    {kKindPoint, &TJGdata::EntPntN, write_back::Dot<&TJGdata::S_EntTen>, KindFate::WrittenBack, kKeepEveryAttribute},
    {kKindMark, &TJGdata::EntMarkN, write_back::Dot<&TJGdata::S_EntMark>, KindFate::WrittenBack, kKeepEveryAttribute},
    {kKindDim, &TJGdata::EntDimN, write_back::Dim, KindFate::WrittenBack, kKeepEveryAttribute},
    {kKindBlock, &TJGdata::EntBlkN, nullptr, KindFate::Refused, kKeepEveryAttribute},
    // A linear solid has no area to hatch.
    {kKindSld2, &TJGdata::EntSld2N, write_back::SolidWithWidth<&TJGdata::S_EntSolid2>, KindFate::WrittenBack,
     kKeepEveryAttribute},
    {kKindSld3, &TJGdata::EntSld3N, write_back::Solid<&TJGdata::S_EntSolid3>, KindFate::Hatched, kKeepEveryAttribute},
    {kKindSld4, &TJGdata::EntSld4N, write_back::Solid<&TJGdata::S_EntSolid4>, KindFate::Hatched, kKeepEveryAttribute},
    {kKindSldC, &TJGdata::EntSldCN, write_back::Solid<&TJGdata::S_EntSolidC>, KindFate::Hatched, kKeepEveryAttribute},
    // Written back untouched, on its own layer like every other kind: moving a solid the user did not ask to change
    // onto layer 1 would be a silent edit of the drawing.
    {kKindSldE, &TJGdata::EntSldEN, write_back::SolidWithWidth<&TJGdata::S_EntSolidD>, KindFate::WrittenBack,
     kKeepEveryAttribute},
    {kKindSldO, &TJGdata::EntSldON, write_back::Solid<&TJGdata::S_EntSolidO>, KindFate::Hatched, kKeepEveryAttribute},
    {kKindSldG, &TJGdata::EntSldGN, write_back::Solid<&TJGdata::S_EntSolidG>, KindFate::Hatched, kKeepEveryAttribute},
}};

constexpr bool RowsInCodeOrder() {
    for (std::size_t k = 0; k < kEntityKinds.size(); ++k) {
        if (kEntityKinds[k].yn != static_cast<int32_t>(k + 1)) {
            return false;
        }
    }
    return true;
}
// FindEntityKind indexes the table by code.
static_assert(RowsInCodeOrder());

// The row of a kind code; null for a code that names no kind.
constexpr const EntityKind* FindEntityKind(int32_t yn) {
    if (yn < 1 || yn > static_cast<int32_t>(kEntityKinds.size())) {
        return nullptr;
    }
    return &kEntityKinds[static_cast<std::size_t>(yn - 1)];
}

// How many entities of the kinds with this fate the exchange object holds.
inline int32_t CountOfFate(const TJGdata& jg, KindFate fate) {
    int32_t n = 0;
    for (const EntityKind& kind : kEntityKinds) {
        if (kind.fate == fate) {
            n += jg.*kind.count;
        }
    }
    return n;
}

}  // namespace hatsol::jww

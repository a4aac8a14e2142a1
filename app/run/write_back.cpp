/*
 * Writes back the selected entities that the run keeps, holding the lines of curves until every
 * other entity is written.
 */
#include "app/run/write_back.h"

#include <cstddef>
#include <cstdint>

#include "jww/entity_kinds.h"
#include "jww/held_curve_lines.h"

namespace hatsol::app {

void WriteBackSelection(jww::TJGdata& JG) {
    jww::HeldCurveLines curves;
    for (int32_t k = 0; k < JG.EntN; ++k) {
        const jww::TJwwEntNo& entry = JG.EntNo[static_cast<std::size_t>(k)];
        const jww::EntityKind* kind = jww::FindEntityKind(entry.yn);
        // Unknown kinds and kinds that are not written back are skipped, as are curve lines that
        // Hold takes for later.
        if (kind == nullptr || kind->fate != jww::KindFate::WrittenBack || curves.Hold(JG, k)) {
            continue;
        }
        kind->writeBack(JG, entry.no, kind->overrides);
    }
    curves.Write(JG, jww::FindEntityKind(jww::kKindLine)->overrides);
}

}  // namespace hatsol::app

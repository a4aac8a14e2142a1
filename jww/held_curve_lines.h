// The lines of curves that a walk over the selection holds back and writes after it, each curve as one polyline
// block: Jw_cad reads a curve back whole only from "pl" ... "#", and the same lines written loose would break the
// user's curve apart.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "jww/entity_kinds.h"
#include "jww/jgdata.h"

namespace hatsol::jww {

class HeldCurveLines {
public:
    // Holds selection entry k back when it is a line of a curve (curve number above 0); answers whether it did.
    bool Hold(const TJGdata& jg, int32_t k);

    // Writes the held lines and forgets them: by ascending curve number, each curve's lines in selection order as
    // one "pl" ... "#" block (a curve of one line too), through the curve form of S_EntLine with the overrides that
    // apply to a line (layer group, layer, colour, line type, width). stop, when given, is asked before each curve;
    // answers false when it stopped the writing.
    bool Write(TJGdata& jg, const EntityOverrides& overrides, const std::function<bool()>& stop = {});

private:
    std::vector<std::pair<int32_t, int32_t>> lines_;  // curve number and selection position of each held line
};

}  // namespace hatsol::jww

// Entities stored straight into an exchange object's lists and selection order, as the reader stores them, for
// tests that need a selection the reader would not make (curves selected out of order, say).
#pragma once

#include <cstdint>

#include "jww/jgdata.h"

namespace hatsol::jww {

inline TJwwEntAttr Attr(int32_t lgrp, int32_t lay, int32_t col, int32_t ltp = 1, int32_t wid = 0, int32_t attr = 0) {
    return TJwwEntAttr{0, lgrp, lay, col, ltp, wid, attr};
}

// Stores an entity in its list and in the selection order, as the reader would.
template <class Record>
void Add(TJGdata& jg, BlockList<Record>& list, int32_t& count, int32_t kind, const Record& record) {
    jg.EntNo.push_back(TJwwEntNo{kind, count});
    ++jg.EntN;
    list.push_back(record);
    ++count;
}

inline void AddLine(TJGdata& jg, const TJwwEntAttr& att, int32_t curve, double x1, double y1, double x2, double y2) {
    Add(jg, jg.EntLine, jg.EntLineN, kKindLine, TJwwEntLine{att, curve, x1, y1, x2, y2});
}

inline void AddCircle(TJGdata& jg, const TJwwEntAttr& att, double r) {
    Add(jg, jg.EntCirc, jg.EntCircN, kKindCircle, TJwwEntCircle{att, 0, 0, r});
}

}  // namespace hatsol::jww

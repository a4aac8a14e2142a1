// Reading the selection and the entity lists within what was read: the selection positions a walk visits, and the
// record a selection entry names.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "jww/jgdata.h"

namespace hatsol::jww {

// The selection positions: 0 up to EntN, as far as EntNo holds them.
inline int32_t SelectionSize(const TJGdata& JG) {
    return static_cast<int32_t>(std::clamp<int64_t>(JG.EntN, 0, static_cast<int64_t>(JG.EntNo.size())));
}

// The record at index no of a kind's list; null past the end of the list or its count.
template <typename List>
const typename List::value_type* RecordAt(const List& list, int32_t count, int32_t no) {
    if (no < 0 || no >= count || static_cast<std::size_t>(no) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(no)];
}

}  // namespace hatsol::jww

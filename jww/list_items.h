#pragma once

// The main dialog's colour and line type lists as codes: the code that each item stands for, and the item that
// stands for a code. Item 0 of both lists is the drawing's current value, which only the exchange object knows
// (TJGdata::GetColorItems, GetLtypeItems).

#include <cstdint>

namespace hatsol::jww {

// The colour list: the current colour, pen colours 1 to 9 and SXF colours 101 to 356.
inline constexpr int32_t kColorItemCount = 266;
// The line type list: the current line type, types 1 to 9, 11 to 19 (code 10 does not exist) and SXF types 31 to 62.
inline constexpr int32_t kLtypeItemCount = 51;

// Colour code of item >= 1: items 1..9 are their own code, item 10 onward SXF code item + 91. An index past the list
// continues the rule and saturates rather than overflows.
int32_t ColorCodeOfItem(int32_t item);
// Line type code of item >= 1: 1..9 themselves, 10..18 codes 11..19, 19 onward SXF code item + 12 (saturating).
int32_t LtypeCodeOfItem(int32_t item);

// The item whose code is code: 0 for 0 (the current value), -1 for a code that no item of the list has.
int32_t ColorItemOfCode(int32_t code);
int32_t LtypeItemOfCode(int32_t code);

}  // namespace hatsol::jww

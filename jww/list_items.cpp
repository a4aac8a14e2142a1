#include "jww/list_items.h"

#include <cstdint>

namespace hatsol::jww {

namespace {

// The item of the list whose code is code, found through the forward mapping so that both directions always agree.
int32_t ItemOfCode(int32_t code, int32_t itemCount, int32_t (*codeOfItem)(int32_t)) {
    if (code == 0) {
        return 0;
    }
    for (int32_t item = 1; item < itemCount; ++item) {
        if (codeOfItem(item) == code) {
            return item;
        }
    }
    return -1;
}

}  // namespace

int32_t ColorCodeOfItem(int32_t item) {
    if (item <= 9) {
        return item;
    }
    // Item 10 is the first SXF colour, code 101.
    return item > INT32_MAX - 91 ? INT32_MAX : item + 91;
}

int32_t LtypeCodeOfItem(int32_t item) {
    if (item <= 9) {
        return item;
    }
    // Code 10 does not exist: items 10..18 are the random and double-length types 11..19, and item 19 onward the SXF
    // types from 31.
    if (item <= 18) {
        return item + 1;
    }
    return item > INT32_MAX - 12 ? INT32_MAX : item + 12;
}

int32_t ColorItemOfCode(int32_t code) { return ItemOfCode(code, kColorItemCount, ColorCodeOfItem); }

int32_t LtypeItemOfCode(int32_t code) { return ItemOfCode(code, kLtypeItemCount, LtypeCodeOfItem); }

}  // namespace hatsol::jww

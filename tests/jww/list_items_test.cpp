#include "jww/list_items.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace hatsol::jww {
namespace {

// The command line selects items by the code the user sees; the dialog turns items back into codes. Every item must
// survive the way there and back, or a code typed on the command line would hatch in another colour or line type.
TEST(ListItems, EveryItemIsTheItemOfItsOwnCode) {
    for (int32_t item = 0; item < kColorItemCount; ++item) {
        EXPECT_EQ(ColorItemOfCode(item == 0 ? 0 : ColorCodeOfItem(item)), item);
    }
    for (int32_t item = 0; item < kLtypeItemCount; ++item) {
        EXPECT_EQ(LtypeItemOfCode(item == 0 ? 0 : LtypeCodeOfItem(item)), item);
    }
}

TEST(ListItems, CodesWithoutAnItemHaveNone) {
    for (const int32_t code : {-1, 10, 11, 100, 357, INT32_MAX}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ColorItemOfCode(code), -1);
    }
    for (const int32_t code : {-1, 10, 20, 30, 63, INT32_MAX}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(LtypeItemOfCode(code), -1);
    }
}

}  // namespace
}  // namespace hatsol::jww

/*
 * Checks, row by row over a table, when HatchColor keeps the given colour and when it falls back
 * to the second argument, 42, depending on the two flags.
 */
#include "hatch/hatch_color.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace hatsol::hatch {
namespace {

TEST(HatchColor, TakesTheHatchColourWhereTheRulesSay) {
    struct Case {
        int32_t c;
        bool std, sxf;
        int32_t expected;
    };
    // With both flags set, every colour here, 0 and -3 included, comes back unchanged.
    const Case cases[] = {
        {10, false, false, 42}, {1, true, false, 42},    {8, true, false, 42},   {5, false, true, 5},
        {101, false, true, 42}, {120, true, false, 120}, {356, false, true, 42}, {9, true, true, 9},
        {0, true, true, 0},     {50, true, true, 50},    {-3, true, true, -3},
    };
    for (const Case& c : cases) {
        // Tags any failure with the row's colour.
        SCOPED_TRACE(c.c);
        EXPECT_EQ(HatchColor(c.c, 42, c.std, c.sxf), c.expected);
    }
}

}  // namespace
}  // namespace hatsol::hatch

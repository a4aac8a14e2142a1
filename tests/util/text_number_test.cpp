/*
 * Tests the text and number helpers: reading and writing booleans, 32-bit integers and doubles,
 * removing blanks and packing colours. Most tests are tables of input and expected output, and
 * each row runs under SCOPED_TRACE so a failure names its input. Several tests also write a value
 * and read it back, which ties each writer to its reader. A reader given text outside its grammar
 * or beyond its range answers 0 or false rather than reporting an error, and the tables pin down
 * exactly where those edges are.
 */
#include "util/text_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace hatsol::util {
namespace {

using namespace std::string_view_literals;

// Accepted are the prefixes T, TR, TRU and TRUE in any letter case, "1", ON and a few listed
// single non-ASCII characters. Any extra character makes the answer false, including a blank on
// either side, a tab, a second character and a trailing NUL.
TEST(TextToBool, AcceptsTheTenWordsInAnyLetterCase) {
    struct Case {
        std::string_view text;
        bool expected;
    };
    constexpr Case kCases[] = {
        {"T", true},    {"TR", true},     {"TRU", true},    {"TRUE", true},      {"1", true},      {"ON", true},
        {"true", true}, {"True", true},   {"tRuE", true},   {"t", true},         {"tr", true},     {"tru", true},
        {"on", true},   {"On", true},     {"oN", true},     {"１", true},        {"○", true},      {"真", true},
        {"正", true},   {" 1", false},    {"1 ", false},    {"yes", false},      {"0", false},     {"false", false},
        {"", false},    {"TRUEX", false}, {"TRUE ", false}, {"ｔｒｕｅ", false}, {"●", false},     {"１１", false},
        {"N", false},   {"O", false},     {"TE", false},    {"\t1", false},      {"1\0"sv, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(TextToBool(c.text), c.expected);
    }
}

TEST(BoolToText, WritesOneAndZero) {
    EXPECT_EQ(BoolToText(true), "1");
    EXPECT_EQ(BoolToText(false), "0");
    EXPECT_TRUE(TextToBool(BoolToText(true)));
    EXPECT_FALSE(TextToBool(BoolToText(false)));
}

// Leading blanks are allowed but trailing ones are not. Hex follows "$", "x" or "0x" after an
// optional sign. Hex of up to 32 bits keeps its bit pattern, so "$FFFFFFFF" reads as -1 and
// "$80000000" as INT32_MIN. Leading zeros don't count toward that limit ("$00000000F" reads as
// 15), and any wider value reads as 0.
TEST(TextToInt, ReadsExactlyTheAcceptedForms) {
    struct Case {
        std::string_view text;
        int32_t expected;
    };
    constexpr Case kCases[] = {
        // Accepted forms.
        {"42", 42},
        {"  42", 42},
        {"+42", 42},
        {"-0", 0},
        {"007", 7},
        {"-17", -17},
        {"$2A", 42},
        {"$2a", 42},
        {"x2A", 42},
        {"X2a", 42},
        {"0x2A", 42},
        {"0X2a", 42},
        {"-$10", -16},
        {"+$10", 16},
        {"  -0x10", -16},
        {"0000000000042", 42},
        {"$00000000F", 15},
        // Range limits.
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"2147483650", 0},
        {"99999999999", 0},
        {"$FFFFFFFF", -1},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", std::numeric_limits<int32_t>::min()},
        {"$100000000", 0},
        {"$1FFFFFFFF", 0},
        // Rejected forms.
        {"42 ", 0},
        {"4 2", 0},
        {"- 42", 0},
        {"4.2", 0},
        {"4e2", 0},
        {"", 0},
        {"+", 0},
        {"-", 0},
        {"$", 0},
        {"0x", 0},
        {"x", 0},
        {"$G", 0},
        {"+-1", 0},
        {"\t42", 0},
        {"\u300042", 0},  // full-width blank
        {"４２", 0},      // full-width digits
        {"42\0"sv, 0},
        {"1,000", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(TextToInt(c.text), c.expected);
    }
}

TEST(IntToText, WritesPlainDecimalAndReadsBack) {
    struct Case {
        int32_t value;
        const char* expected;
    };
    constexpr Case kCases[] = {{0, "0"},
                               {7, "7"},
                               {-7, "-7"},
                               {1000000, "1000000"},
                               {std::numeric_limits<int32_t>::max(), "2147483647"},
                               {std::numeric_limits<int32_t>::min(), "-2147483648"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(IntToText(c.value), c.expected);
        EXPECT_EQ(TextToInt(IntToText(c.value)), c.value);
    }
}

// The grammar takes optional leading blanks, a sign, digits with an optional point and an optional
// exponent; "." and "e5" read as 0. Rows that stand for 2^53 + 1 show one rounding from all
// digits: 9007199254740993 lies exactly halfway between 2^53 and 2^53 + 2, and the tie goes to the
// even 2^53. With a tiny fraction added it lies above halfway and rounds up to ...994.
TEST(TextToReal, ReadsTheGrammarWithCorrectRounding) {
    struct Case {
        std::string_view text;
        double expected;
    };
    constexpr Case kCases[] = {
        {"0.3", 0.3},
        {".5", 0.5},
        {"5.", 5.0},
        {"-1.5e-3", -1.5e-3},
        {"  12", 12.0},
        {"1E2", 100.0},
        {"1e+2", 100.0},
        {"+2.5", 2.5},
        {"-.25E1", -2.5},
        {"007.50", 7.5},
        {".", 0.0},
        {"e5", 0.0},
        {"-.", 0.0},
        {"123456789012345678901234567890", 1.2345678901234568e29},
        // More digits than a double holds: the value is rounded once, from all of them.
        {"9007199254740993", 9007199254740992.0},
        {"9007199254740993.0000000001", 9007199254740994.0},
        {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"4.9e-324", 4.9e-324},
        {"1000e-3", 1.0},
        {"0.0000000001e10", 1.0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        // Beyond the range of double, or outside the grammar: 0.
        {"1e400", 0.0},
        {"-1e400", 0.0},
        {"1.8e308", 0.0},
        {"1e-400", 0.0},
        {"1e99999999999999999999", 0.0},
        {"1,5", 0.0},
        {"12 ", 0.0},
        {"1e", 0.0},
        {"1e+", 0.0},
        {"1e 5", 0.0},
        {"abc", 0.0},
        {"", 0.0},
        {"   ", 0.0},
        {"-", 0.0},
        {"+", 0.0},
        {"1.2.3", 0.0},
        {"1e5.5", 0.0},
        {"inf", 0.0},
        {"nan", 0.0},
        {"0x1p3", 0.0},
        {"1_000", 0.0},
        {"\t1", 0.0},
        {"１", 0.0},
        {"- 1", 0.0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(TextToReal(c.text), c.expected);
    }
}

// Most numbers are read in place, the others from a rewritten copy; the same number either way gives the same bits.
TEST(TextToReal, EveryWayOfWritingANumberGivesTheSameBits) {
    // Each row holds four spellings of one number, compared by their bits, so a stray sign on zero
    // would fail. The last row shows that out-of-range text and text outside the grammar both come
    // out as +0.
    constexpr std::string_view kSameNumbers[][4] = {
        {"0.5", ".5", "+.5", "0.50"},
        {"5", "5.", "+5.", " 5"},
        {"-5", "-5.", "-5.e0", "-5E0"},
        {"1.5e-3", "1.5E-3", "+1.5e-3", "15e-4"},
        {"1e2", "1e+2", "1E+2", "100."},
        {"-0", "-0.", "-.0", "-0e+5"},
        {"9007199254740993", "9007199254740993.", "+9007199254740993", "9007199254740993E0"},
        {"0.1000000000000000055511151231257827021181583404541015625",
         ".1000000000000000055511151231257827021181583404541015625",
         "+0.1000000000000000055511151231257827021181583404541015625",
         "1000000000000000055511151231257827021181583404541015625E-55"},
        {"2.4703282292062328e-324", "2.4703282292062328E-324", "+2.4703282292062328e-324", ".24703282292062328e-323"},
        {"1.7976931348623158e308", "1.7976931348623158E308", "+1.7976931348623158e+308", "17976931348623158e292"},
        {"1e309", "1E309", "+1e+309", "0x1p3"},
    };
    for (const auto& forms : kSameNumbers) {
        for (std::string_view form : forms) {
            SCOPED_TRACE(std::string(form));
            EXPECT_EQ(std::bit_cast<uint64_t>(TextToReal(form)), std::bit_cast<uint64_t>(TextToReal(forms[0])));
        }
    }
}

// EXPECT_EQ cannot tell -0.0 from 0.0, since they compare equal, so the sign bit is checked
// directly.
TEST(TextToReal, KeepsTheSignOfZero) {
    EXPECT_TRUE(std::signbit(TextToReal("-0")));
    EXPECT_FALSE(std::signbit(TextToReal("0")));
}

// Magnitudes from 1E-4 up to below 1E15 are written in fixed form, the others in scientific form
// with "E" and no "+". Trailing zeros and a trailing point are dropped. For example,
// 999999999999999.9 rounds at 15 digits to 1000000000000000, which leaves the fixed range, so it
// is written as "1E15". Likewise 9.999999999999999e-5 rounds up to 1E-4 and is written in fixed
// form as "0.0001".
TEST(RealToText, WritesFifteenSignificantDigits) {
    struct Case {
        const char* name;
        double value;
        const char* expected;
    };
    const Case kCases[] = {
        {"Zero", 0.0, "0"},
        {"NegativeZero", -0.0, "0"},
        {"Tenths", 0.3, "0.3"},
        {"Integer", 100.0, "100"},
        {"Negative", -2.5, "-2.5"},
        {"OneThird", 1.0 / 3.0, "0.333333333333333"},
        {"SumOfTenths", 0.1 + 0.2, "0.3"},
        {"SmallestFixed", 1e-4, "0.0001"},
        {"FixedWithZeros", 0.00012345, "0.00012345"},
        {"FirstScientific", 1e-5, "1E-5"},
        {"SmallScientific", 1.5e-7, "1.5E-7"},
        {"FifteenNines", 999999999999999.0, "999999999999999"},
        {"TenToTheFifteen", 1e15, "1E15"},
        {"SixteenDigits", 1234567890123456.0, "1.23456789012346E15"},
        {"SixteenthDigitFiveRoundsUp", 1234567890123445.0, "1.23456789012345E15"},
        {"FractionRounded", 123456789012345.6, "123456789012346"},
        {"CarryIntoScientific", 999999999999999.9, "1E15"},
        {"CarryIntoFixed", 9.999999999999999e-5, "0.0001"},
        {"CarryDropsZeros", 7.123857119660995, "7.123857119661"},
        // Exactly 2.421072493769444999855...: the 18-digit step gives ...4445 and the cut then rounds up.
        {"TwoStepRoundingUp", 2.421072493769445, "2.42107249376945"},
        // Exactly 7.898922330470464991947...: the 18-digit step keeps ...4464 and the cut rounds down.
        {"TwoStepRoundingDown", 7.898922330470465, "7.89892233047046"},
        {"NegativeScientific", -1e-10, "-1E-10"},
        {"LargeExponent", 1e100, "1E100"},
        {"Largest", std::numeric_limits<double>::max(), "1.79769313486232E308"},
        {"SmallestSubnormal", std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {"SmallestNormal", std::numeric_limits<double>::min(), "2.2250738585072E-308"},
        {"Infinity", std::numeric_limits<double>::infinity(), "INF"},
        {"NegativeInfinity", -std::numeric_limits<double>::infinity(), "-INF"},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {"PaperWidth", 420.0, "420"},
        {"Coordinate", -123.456, "-123.456"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RealToText(c.value), c.expected);
    }
}

// Properties of the written form that every finite double must meet, checked over random bit patterns and over
// random values in the range of drawing coordinates.
TEST(RealToText, RandomValuesReadBackWithinFifteenDigits) {
    // A fixed seed makes each run draw the same values, so a failure can be repeated.
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> coordinate(-1e5, 1e5);
    for (int i = 0; i < 100000; ++i) {
        double value = 0.0;
        if (i % 2 == 0) {
            const uint64_t bits = random();
            value = std::bit_cast<double>(bits);
            // Zeros, subnormals, infinities and NaNs are skipped. The relative bound and the form
            // check below are only checked for normal values.
            if (!std::isnormal(value)) continue;
        } else {
            value = coordinate(random);
        }
        const std::string text = RealToText(value);
        SCOPED_TRACE(text);

        // Only the digits before any "E" are counted, from the first nonzero digit on. The sign,
        // the point and the zeros of "0.000..." are not counted, while zeros after the first
        // nonzero digit are.
        int significant = 0;
        bool leadingZeros = true;
        const std::size_t mantissaEnd = text.find('E');
        for (std::size_t k = 0; k < text.size() && k < mantissaEnd; ++k) {
            if (text[k] < '0' || text[k] > '9') continue;
            if (text[k] != '0') leadingZeros = false;
            if (!leadingZeros) ++significant;
        }
        ASSERT_LE(significant, 15);
        ASSERT_NE(text.back(), '.');

        const double back = TextToReal(text);
        // 15 digits lose at most half a unit of the 15th digit plus half a unit of the 18th, which is below
        // 5.005e-15 of the value; the read adds half an ulp.
        ASSERT_LE(std::fabs(back - value), 5.2e-15 * std::fabs(value));
        const double magnitude = std::fabs(back);
        // The form is checked against the value that was read back, not the original. Rounding can
        // carry a value across the 1E15 or 1E-4 boundary, and the form follows the rounded value.
        ASSERT_EQ(mantissaEnd == std::string::npos, magnitude >= 1e-4 && magnitude < 1e15);
        // A 15-digit decimal survives the trip through a double, so writing again gives the same text.
        ASSERT_EQ(RealToText(back), text);
    }
}

// Spaces, ASCII control characters including NUL, and U+3000 are removed wherever they stand. DEL
// (0x7F) and the characters next to U+3000 are kept.
TEST(RemoveBlanks, DropsBlanksAndControlsEverywhere) {
    struct Case {
        std::string_view text;
        std::string_view expected;
    };
    constexpr Case kCases[] = {
        {" 1 0 ", "10"},
        {"１\xE3\x80\x80０", "１０"},
        {"   ", ""},
        {"\xE3\x80\x80\xE3\x80\x80", ""},
        {"", ""},
        {"a\tb\r\nc\x01\x1Fz", "abcz"},
        {"a\0b"sv, "ab"},
        {"ＭＳ ゴシック", "ＭＳゴシック"},
        {"\x7F~!", "\x7F~!"},
        // Near relatives of U+3000 stay: U+3001 (、) and U+2000 (en quad).
        {"、\xE2\x80\x80", "、\xE2\x80\x80"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(RemoveBlanks(c.text), c.expected);
    }
}

// The result is red + 256·green + 65536·blue with no clamping. Red 300 therefore spills into the
// green bits, and -1 stays -1. With blue 32768 the sum is 2^31, which wraps to INT32_MIN.
TEST(PackRGB, PacksRedGreenBlueWithoutRangeCheck) {
    EXPECT_EQ(PackRGB(1, 2, 3), 1 + 2 * 256 + 3 * 65536);
    EXPECT_EQ(PackRGB(255, 255, 255), 16777215);
    EXPECT_EQ(PackRGB(300, 0, 0), 300);
    EXPECT_EQ(PackRGB(0, 0, 0), 0);
    EXPECT_EQ(PackRGB(-1, 0, 0), -1);
    // Beyond 32 bits the sum wraps instead of overflowing.
    EXPECT_EQ(PackRGB(0, 0, 32768), std::numeric_limits<int32_t>::min());
}

}  // namespace
}  // namespace hatsol::util

// The fast number formatter against the plain one it replaced (ReferenceRealToText), on millions of values: random
// ones of every kind, and the values next to each place where the format's rules decide something (the second
// rounding, a carry out of the first digit, the switch between fixed-point and scientific form, the edges of the
// integer arithmetic). HATSOL_REAL_TEXT_COUNT sets the number of values per family (default 500000 in a release
// build, a tenth of it in the debug and sanitizer builds), HATSOL_REAL_TEXT_SEED the seed:
//   HATSOL_REAL_TEXT_COUNT=50000000 build/release/tests/test_util --gtest_filter='*AgainstReference*'
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "reference_real_to_text.h"
#include "tests/values_per_run.h"
#include "util/text_number.h"

namespace hatsol::util {
namespace {

int64_t ValuesPerFamily() { return hatsol::testing::ValuesPerRun("HATSOL_REAL_TEXT_COUNT"); }

uint64_t Seed() {
    const char* text = std::getenv("HATSOL_REAL_TEXT_SEED");
    return text == nullptr ? 20261215u : std::strtoull(text, nullptr, 10);
}

// The value and the two texts, for a failure message: "%a" shows the exact bits.
std::string Describe(double value, std::string_view fast, std::string_view reference) {
    std::array<char, 64> bits;
    std::snprintf(bits.data(), bits.size(), "%a", value);
    return std::string(bits.data()) + ": fast \"" + std::string(fast) + "\", reference \"" + std::string(reference) +
           "\"";
}

// Compares one value; answers false (and reports it) when the texts differ.
bool SameText(double value) {
    // Exactly the room the formatter may use, so the sanitizer build catches a write beyond it.
    std::array<char, kRealTextMaxSize> buffer;
    const std::string_view fast(buffer.data(),
                                static_cast<std::size_t>(WriteRealText(buffer.data(), value) - buffer.data()));
    const std::string reference = ReferenceRealToText(value);
    if (fast == reference) return true;
    ADD_FAILURE() << Describe(value, fast, reference);
    return false;
}

// Compares value and its neighbours up to `steps` doubles away on either side.
bool SameTextAround(double value, int steps) {
    bool same = SameText(value);
    double below = value;
    double above = value;
    for (int i = 0; i < steps; ++i) {
        below = std::nextafter(below, -std::numeric_limits<double>::infinity());
        above = std::nextafter(above, std::numeric_limits<double>::infinity());
        same = SameText(below) && same;
        same = SameText(above) && same;
    }
    return same;
}

// The double nearest to a decimal text such as "12345e-7"; nothing beyond the range of double.
std::optional<double> ParseDecimal(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

char RandomDigit(std::mt19937_64& random, char lowest) {
    return static_cast<char>(lowest + static_cast<int>(random() % static_cast<uint64_t>('9' - lowest + 1)));
}

int RandomIn(std::mt19937_64& random, int low, int high) {
    return low + static_cast<int>(random() % static_cast<uint64_t>(high - low + 1));
}

double WithRandomSign(std::mt19937_64& random, double value) { return (random() & 1) != 0 ? -value : value; }

// A decimal exponent: over the whole range of double, or, every other time, where drawings live.
int RandomDecimalExponent(std::mt19937_64& random) {
    return (random() & 1) != 0 ? RandomIn(random, -330, 310) : RandomIn(random, -8, 20);
}

// The double nearest to digits × 10^exponent (drawn again while that is beyond the range of double), with a random
// sign.
double NearestToDecimal(std::mt19937_64& random, const std::string& digits) {
    for (;;) {
        const std::optional<double> value = ParseDecimal(digits + "e" + std::to_string(RandomDecimalExponent(random)));
        if (value) return WithRandomSign(random, *value);
    }
}

// ---- The families of values ------------------------------------------------------------------------------------

// Any 64 bits: every magnitude, subnormals, infinities and NaNs with any payload.
double AnyBits(std::mt19937_64& random) { return std::bit_cast<double>(random()); }

// Random significands with binary exponents from a little below to a little above the range the integer arithmetic
// takes (2^-31 up to below 2^59).
double AroundIntegerRange(std::mt19937_64& random) {
    const uint64_t exponent = static_cast<uint64_t>(RandomIn(random, -36, 62) + 1023);
    return std::bit_cast<double>((random() & 0x800FFFFFFFFFFFFFull) | (exponent << 52));
}

// Coordinates and sizes as a drawing has them.
double Coordinate(std::mt19937_64& random) {
    return std::uniform_real_distribution<double>(-1e5, 1e5)(random) / std::pow(10.0, RandomIn(random, 0, 6));
}

// Subnormals, which keep fewer digits than normal numbers.
double Subnormal(std::mt19937_64& random) { return std::bit_cast<double>(random() & 0x800FFFFFFFFFFFFFull); }

// Decimal numbers of 1 to 17 significant digits, at every decimal exponent.
double ShortDecimal(std::mt19937_64& random) {
    std::string digits(1, RandomDigit(random, '1'));
    const int count = RandomIn(random, 1, 17);
    while (static_cast<int>(digits.size()) < count) digits += RandomDigit(random, '0');
    return NearestToDecimal(random, digits);
}

// Next to the midpoint between two 15-digit numbers, where the two roundings decide: a 15-digit prefix followed by
// 5 or by digits just beside it, and the doubles on either side of it.
double NearFifteenDigitMidpoint(std::mt19937_64& random) {
    constexpr std::array<std::string_view, 8> kTails = {"5",    "4999", "49999999", "5000001",
                                                        "4995", "5005", "4994999",  "50049"};
    std::string digits(1, RandomDigit(random, '1'));
    while (digits.size() < 15) digits += RandomDigit(random, '0');
    digits += kTails[random() % kTails.size()];
    double value = NearestToDecimal(random, digits);
    for (int step = RandomIn(random, -2, 2); step != 0; step += step > 0 ? -1 : 1) {
        value = std::nextafter(value, step > 0 ? std::numeric_limits<double>::infinity() : 0.0);
    }
    return value;
}

// Runs of nines that the second rounding carries out of the first digit: 9.99999999999999950 and the like.
double CarryingNines(std::mt19937_64& random) {
    constexpr std::array<std::string_view, 5> kTails = {"5", "4999", "50", "4", "6"};
    std::string digits(static_cast<std::size_t>(RandomIn(random, 1, 15)), '9');
    if (random() % 4 == 0) digits.insert(0, 1, RandomDigit(random, '1'));
    digits += kTails[random() % kTails.size()];
    return std::nextafter(NearestToDecimal(random, digits),
                          (random() & 1) != 0 ? std::numeric_limits<double>::infinity() : 0.0);
}

// Whole numbers of 1 to 19 digits, and halves: n + 0.5 has its last digit 5 at any length.
double WholeOrHalf(std::mt19937_64& random) {
    const int shift = RandomIn(random, 1, 63);
    const uint64_t whole = random() >> shift;
    const double value = static_cast<double>(whole);
    return WithRandomSign(random, (random() & 1) != 0 || value >= 0x1p52 ? value : value + 0.5);
}

// Exact ties of the second rounding: N / 2^m with N odd has the digits of N·5^m, the last one 5; with 16 of them
// the value lies exactly halfway between two 15-digit numbers.
double SixteenDigitTie(std::mt19937_64& random) {
    const int m = RandomIn(random, 1, 22);
    const double fivePower = std::pow(5.0, m);  // exact up to 5^22
    const auto lowest = static_cast<uint64_t>(std::ceil(1e15 / fivePower));
    const auto highest = static_cast<uint64_t>(std::floor(9999999999999999.0 / fivePower));
    const uint64_t odd = (lowest + random() % (highest - lowest + 1)) | 1;
    return WithRandomSign(random, std::ldexp(static_cast<double>(odd), -m));
}

struct ValueFamily {
    const char* name;
    double (*draw)(std::mt19937_64&);
};

constexpr ValueFamily kFamilies[] = {
    {"AnyBits", &AnyBits},
    {"AroundIntegerRange", &AroundIntegerRange},
    {"Coordinate", &Coordinate},
    {"Subnormal", &Subnormal},
    {"ShortDecimal", &ShortDecimal},
    {"NearFifteenDigitMidpoint", &NearFifteenDigitMidpoint},
    {"CarryingNines", &CarryingNines},
    {"WholeOrHalf", &WholeOrHalf},
    {"SixteenDigitTie", &SixteenDigitTie},
};

class RealToTextAgainstReference : public ::testing::TestWithParam<ValueFamily> {};

TEST_P(RealToTextAgainstReference, WritesTheSameText) {
    std::mt19937_64 random(Seed() + std::hash<std::string_view>{}(GetParam().name));
    int failures = 0;
    for (int64_t i = ValuesPerFamily(); i > 0 && failures < 10; --i) {
        if (!SameText(GetParam().draw(random))) ++failures;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, RealToTextAgainstReference, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<ValueFamily>& row) { return row.param.name; });

// Every power of ten and of two with its neighbours: the switch between the two forms at 0.0001 and 1E15, the carry
// from 9.99999999999999950 × 10^k up to the next power, and the edges of the integer arithmetic at 2^-31 and 2^59.
TEST(RealToTextAgainstReferenceEdges, PowersOfTenAndTwoWithTheirNeighbours) {
    for (int exponent = -324; exponent <= 308; ++exponent) {
        const std::string power = std::to_string(exponent);
        for (const std::string_view digits : {"1", "9.99999999999999", "9.999999999999995", "9.9999999999999949999"}) {
            const std::optional<double> value = ParseDecimal(std::string(digits) + 'e' + power);
            if (!value) continue;
            ASSERT_TRUE(SameTextAround(*value, 4));
            ASSERT_TRUE(SameTextAround(-*value, 1));
        }
    }
    for (int exponent = -1074; exponent <= 1023; ++exponent) {
        ASSERT_TRUE(SameTextAround(std::ldexp(1.0, exponent), 4));
    }
}

TEST(RealToTextAgainstReferenceEdges, SpecialValues) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const double kSpecials[] = {0.0,
                                -0.0,
                                kInfinity,
                                -kInfinity,
                                std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::signaling_NaN(),
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::lowest(),
                                std::nextafter(std::numeric_limits<double>::min(), 0.0),
                                std::nextafter(std::numeric_limits<double>::max(), 0.0)};
    for (const double value : kSpecials) EXPECT_TRUE(SameTextAround(value, 3));
}

}  // namespace
}  // namespace hatsol::util

// TextToReal against from_chars, bit for bit, on millions of generated numbers of the shapes drawing files hold:
// coordinates of up to 17 significant digits, short decimals, integers around 2^53 and numbers with exponents, each
// also written in the other forms the grammar allows (leading "+", blanks, "E", "e+", ".5", "5."). Most take the
// exact path (mantissa and power of ten both exact doubles), the rest from_chars itself; both must give from_chars'
// double. HATSOL_REAL_READ_COUNT sets the numbers per shape (default 500000 in a release build, a tenth in the others).
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "tests/values_per_run.h"
#include "util/text_number.h"

namespace hatsol::util {
namespace {

int64_t NumbersPerShape() { return hatsol::testing::ValuesPerRun("HATSOL_REAL_READ_COUNT"); }

// A number in from_chars' own grammar, optionally after a "-".
struct Number {
    bool negative = false;
    std::string plain;  // digits, optionally "." and digits, optionally "e", an optional "-" and digits
};

// from_chars' double of the number; 0 when from_chars refuses it (beyond the range of double).
double Expected(const Number& n) {
    double value = 0.0;
    const auto result = std::from_chars(n.plain.data(), n.plain.data() + n.plain.size(), value);
    if (result.ec != std::errc() || result.ptr != n.plain.data() + n.plain.size()) return 0.0;
    return n.negative ? -value : value;
}

// The number written in one of the other accepted ways, chosen by form.
std::string Written(const Number& n, unsigned form) {
    std::string mantissa = n.plain;
    std::string exponent;
    if (const std::size_t e = n.plain.find('e'); e != std::string::npos) {
        mantissa = n.plain.substr(0, e);
        exponent = n.plain.substr(e + 1);
    }
    if ((form & 1) != 0 && mantissa.starts_with("0.")) mantissa.erase(0, 1);          // ".5"
    if ((form & 2) != 0 && mantissa.find('.') == std::string::npos) mantissa += '.';  // "5."
    std::string text = (form & 4) != 0 ? "  " : "";
    if (n.negative) {
        text += '-';
    } else if ((form & 8) != 0) {
        text += '+';
    }
    text += mantissa;
    if (!exponent.empty()) {
        text += (form & 16) != 0 ? 'E' : 'e';
        if ((form & 32) != 0 && exponent[0] != '-') text += '+';
        text += exponent;
    }
    return text;
}

std::string Digits(std::mt19937_64& random, int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
    return digits;
}

// A random double as to_chars writes it: shortest, or fixed and scientific with up to 17 significant digits.
Number Coordinate(std::mt19937_64& random) {
    const int magnitude = static_cast<int>(random() % 14) - 4;
    const double value = std::ldexp(static_cast<double>(random() >> 11), -53) * std::pow(10.0, magnitude);
    std::array<char, 64> buffer;
    std::to_chars_result end;
    switch (random() % 3) {
        case 0:
            end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
            break;
        case 1:
            end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed,
                                static_cast<int>(random() % 18));
            break;
        default:
            end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific,
                                static_cast<int>(random() % 17));
            break;
    }
    std::string text(buffer.data(), end.ptr);
    if (const std::size_t plus = text.find("e+"); plus != std::string::npos) text.erase(plus + 1, 1);
    return Number{random() % 2 == 0, text};
}

// A few digits before and after the point, leading zeros included.
Number ShortDecimal(std::mt19937_64& random) {
    std::string text = Digits(random, 1 + static_cast<int>(random() % 6));
    const int fraction = static_cast<int>(random() % 8);
    if (fraction > 0) {
        text += '.';
        text += Digits(random, fraction);
    }
    return Number{random() % 2 == 0, text};
}

// Integers next to 2^53, where the mantissa stops being exact, and up to 20 digits long.
Number Integer(std::mt19937_64& random) {
    if (random() % 2 == 0) {
        const uint64_t near = (uint64_t{1} << 53) - 8 + random() % 16;
        const uint64_t scaled = near >> (random() % 20);
        return Number{random() % 2 == 0, std::to_string(scaled)};
    }
    return Number{random() % 2 == 0, std::to_string(random() >> (random() % 64))};
}

// Up to 20 mantissa digits, any point, exponents on both sides of the exact powers of ten and far beyond.
Number WithExponent(std::mt19937_64& random) {
    const int digits = 1 + static_cast<int>(random() % 20);
    const int before = 1 + static_cast<int>(random() % static_cast<uint64_t>(digits));  // digits before the point
    std::string text = Digits(random, before);
    if (before < digits && random() % 2 == 0) text += '.';
    text += Digits(random, digits - before);
    int exponent = static_cast<int>(random() % 61) - 30;
    if (random() % 16 == 0) exponent = static_cast<int>(random() % 801) - 400;
    text += 'e';
    text += std::to_string(exponent);
    return Number{random() % 2 == 0, text};
}

// The edges of the exact path: the largest exact mantissa and the next, the largest exact power of ten and the next,
// more than 19 digits made long by leading or trailing zeros, a product that lands halfway between two
// doubles, and zeros of both signs.
TEST(TextToRealExactPath, EdgesGiveTheCorrectlyRoundedDouble) {
    struct Case {
        std::string_view text;
        double expected;
    };
    constexpr Case kCases[] = {
        {"9007199254740992", 9007199254740992.0},
        {"9007199254740993", 9007199254740992.0},
        {"9007199254740995", 9007199254740996.0},
        {"-9007199254740992e-22", -9007199254740992e-22},
        {"9007199254740991e22", 9007199254740991e22},
        {"1e22", 1e22},
        {"1e23", 1e23},
        {"1e-22", 1e-22},
        {"1e-23", 1e-23},
        {"0.00000000000000000000001", 1e-23},
        {"00000000000000000000001.5", 1.5},
        {"1.0000000000000000000", 1.0},
        {"1.00000000000000000001", 1.0},
        {"12345678901234567890", 12345678901234567890.0},
        {"1801439850948199e1", 18014398509481990.0},
        {"18014398509481990", 18014398509481990.0},
        {"0.1", 0.1},
        {"-123.456", -123.456},
        {"5e-0", 5.0},
        {"0e400", 0.0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(std::bit_cast<uint64_t>(TextToReal(c.text)), std::bit_cast<uint64_t>(c.expected));
    }
    for (std::string_view zero : {"-0", "-0.0", "-.0e-30", "-0e5", "-000.000"}) {
        SCOPED_TRACE(std::string(zero));
        EXPECT_EQ(std::bit_cast<uint64_t>(TextToReal(zero)), std::bit_cast<uint64_t>(-0.0));
    }
}

class TextToRealAgainstFromChars : public ::testing::TestWithParam<int> {};

TEST_P(TextToRealAgainstFromChars, GivesTheSameBits) {
    const std::function<Number(std::mt19937_64&)> shapes[] = {Coordinate, ShortDecimal, Integer, WithExponent};
    const auto& shape = shapes[GetParam()];
    std::mt19937_64 random(20261218u + static_cast<uint64_t>(GetParam()));
    int failures = 0;
    for (int64_t i = NumbersPerShape(); i > 0 && failures < 10; --i) {
        const Number n = shape(random);
        const uint64_t expected = std::bit_cast<uint64_t>(Expected(n));
        const std::string text = Written(n, static_cast<unsigned>(random()));
        const uint64_t read = std::bit_cast<uint64_t>(TextToReal(text));
        if (read != expected) {
            ADD_FAILURE() << "\"" << text << "\" from \"" << n.plain << "\"";
            ++failures;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TextToRealAgainstFromChars, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace hatsol::util

#include "util/crmath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include "../crmath_hard_cases.h"

namespace {

using hatsol::crmath_cases::HardCase;
using hatsol::crmath_cases::kHardCases;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kThreeQuarterPi = 0x1.2d97c7f3321d2p+1;

// Bitwise equality, so that -0 and +0 differ; any NaN equals any NaN.
::testing::AssertionResult SameBits(double got, double want) {
    if ((got != got && want != want) || std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(want)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << std::hexfloat << "got " << got << ", want " << want;
}

TEST(Crmath, HardCasesRoundCorrectly) {
    const hatsol::crmath_cases::HardCaseTally tally =
        hatsol::crmath_cases::CheckHardCases([](const HardCase& c, double got) {
            ADD_FAILURE() << std::hexfloat << hatsol::crmath_cases::FunctionName(c.function) << "(" << c.a << ", "
                          << c.b << ") = " << got << ", want " << c.expected;
        });
    EXPECT_EQ(tally.passed + tally.failed, static_cast<int>(std::size(kHardCases)));
}

TEST(Crmath, SinCosAndAcosSpecialValues) {
    struct Case {
        const char* name;
        double (*f)(double);
        double x;
        double expected;
    };
    const Case cases[] = {
        {"sin +0", hatsol::crmath::sin, 0.0, 0.0},
        {"sin -0", hatsol::crmath::sin, -0.0, -0.0},
        {"sin subnormal", hatsol::crmath::sin, -0x1p-1074, -0x1p-1074},
        {"sin +inf", hatsol::crmath::sin, kInf, kNaN},
        {"sin -inf", hatsol::crmath::sin, -kInf, kNaN},
        {"sin NaN", hatsol::crmath::sin, kNaN, kNaN},
        {"cos +0", hatsol::crmath::cos, 0.0, 1.0},
        {"cos -0", hatsol::crmath::cos, -0.0, 1.0},
        {"cos +inf", hatsol::crmath::cos, kInf, kNaN},
        {"cos NaN", hatsol::crmath::cos, kNaN, kNaN},
        {"acos 1", hatsol::crmath::acos, 1.0, 0.0},
        {"acos -1", hatsol::crmath::acos, -1.0, kPi},
        {"acos +0", hatsol::crmath::acos, 0.0, kHalfPi},
        {"acos -0", hatsol::crmath::acos, -0.0, kHalfPi},
        {"acos just above 1", hatsol::crmath::acos, 0x1.0000000000001p+0, kNaN},
        {"acos just below -1", hatsol::crmath::acos, -0x1.0000000000001p+0, kNaN},
        {"acos +inf", hatsol::crmath::acos, kInf, kNaN},
        {"acos -inf", hatsol::crmath::acos, -kInf, kNaN},
        {"acos NaN", hatsol::crmath::acos, kNaN, kNaN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(SameBits(c.f(c.x), c.expected));
    }
}

TEST(Crmath, Atan2ZerosAndInfinitiesInEveryQuadrant) {
    struct Case {
        double y;
        double x;
        double expected;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0},
        {-0.0, 0.0, -0.0},
        {0.0, -0.0, kPi},
        {-0.0, -0.0, -kPi},
        {0.0, 2.0, 0.0},
        {-0.0, 2.0, -0.0},
        {0.0, -2.0, kPi},
        {-0.0, -2.0, -kPi},
        {2.0, 0.0, kHalfPi},
        {2.0, -0.0, kHalfPi},
        {-2.0, 0.0, -kHalfPi},
        {-2.0, -0.0, -kHalfPi},
        {2.0, kInf, 0.0},
        {-2.0, kInf, -0.0},
        {2.0, -kInf, kPi},
        {-2.0, -kInf, -kPi},
        {kInf, 2.0, kHalfPi},
        {-kInf, -2.0, -kHalfPi},
        {kInf, kInf, kQuarterPi},
        {-kInf, kInf, -kQuarterPi},
        {kInf, -kInf, kThreeQuarterPi},
        {-kInf, -kInf, -kThreeQuarterPi},
        {kNaN, 1.0, kNaN},
        {1.0, kNaN, kNaN},
        {kInf, kNaN, kNaN},
        {0.0, kNaN, kNaN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "atan2(" << c.y << ", " << c.x << ")");
        EXPECT_TRUE(SameBits(hatsol::crmath::atan2(c.y, c.x), c.expected));
    }
}

// Correct rounding keeps monotonicity; a seam in the tables or at the switch
// between reduction methods would show up as a step back between neighbours.
TEST(Crmath, MonotonicAcrossTableAndReductionSeams) {
    const double seams[] = {0.5 / 512, 200.5 / 512, 401.5 / 512, 0x1.921fb54442d18p-1, 0.75, 1e6};
    for (const double seam : seams) {
        SCOPED_TRACE(seam);
        // Direction of sin and cos near the seam (no extremum lies within 64 ulps of these points).
        const bool sinRises = hatsol::crmath::cos(seam) > 0.0;
        const bool cosRises = hatsol::crmath::sin(seam) < 0.0;
        double x = seam;
        for (int i = 0; i < 32; ++i) {
            x = std::nextafter(x, 0.0);
        }
        for (int i = 0; i < 64; ++i) {
            const double next = std::nextafter(x, kInf);
            const double sinStep = hatsol::crmath::sin(next) - hatsol::crmath::sin(x);
            const double cosStep = hatsol::crmath::cos(next) - hatsol::crmath::cos(x);
            EXPECT_TRUE(sinRises ? sinStep >= 0.0 : sinStep <= 0.0) << std::hexfloat << next;
            EXPECT_TRUE(cosRises ? cosStep >= 0.0 : cosStep <= 0.0) << std::hexfloat << next;
            EXPECT_GE(hatsol::crmath::atan2(next, 1.0), hatsol::crmath::atan2(x, 1.0)) << std::hexfloat << next;
            if (next <= 1.0) {
                EXPECT_LE(hatsol::crmath::acos(next), hatsol::crmath::acos(x)) << std::hexfloat << next;
            }
            x = next;
        }
    }
}

// sincos(x) against sin(x) and cos(x), every bit compared (NaNs too).
::testing::AssertionResult SinCosAgrees(double x) {
    const hatsol::crmath::SinCos both = hatsol::crmath::sincos(x);
    const double s = hatsol::crmath::sin(x);
    const double c = hatsol::crmath::cos(x);
    if (std::bit_cast<std::uint64_t>(both.sin) == std::bit_cast<std::uint64_t>(s) &&
        std::bit_cast<std::uint64_t>(both.cos) == std::bit_cast<std::uint64_t>(c)) {
        return ::testing::AssertionSuccess();
    }
    ::testing::Message text;  // one stream, so that hexfloat holds for every number
    text << std::hexfloat << "sincos(" << x << ") = {" << both.sin << ", " << both.cos << "}, sin and cos give {" << s
         << ", " << c << "}";
    return ::testing::AssertionFailure() << text;
}

TEST(Crmath, SinCosGivesTheBitsOfSinAndCos) {
    std::vector<double> xs;
    const auto withNegative = [&xs](double x) {
        xs.push_back(x);
        xs.push_back(-x);
    };
    // The hard cases include arguments whose rounding test fails for one of the
    // two results, so that one takes the precise path and the other does not.
    for (const HardCase& c : kHardCases) {
        if (c.function == hatsol::crmath_cases::Function::Sin || c.function == hatsol::crmath_cases::Function::Cos) {
            withNegative(c.a);
        }
    }
    // More of those, found by checking the rounding test: sin of 0x1.19b806e09d88ap+1
    // and 0x1.274c1327a1493p+533, cos of 0x1.0c1c8e860bbdbp+3.
    for (const double x : {0x1.19b806e09d88ap+1, 0x1.274c1327a1493p+533, 0x1.0c1c8e860bbdbp+3}) {
        withNegative(x);
    }
    // Special values, the edges of the tiny-argument shortcuts and of the two reductions.
    const double specials[] = {
        0.0, kInf, kNaN, 0x1p-1074, 0x1p-1022, 0x1p-27, 0x1p-26, 1e6, std::numeric_limits<double>::max()};
    for (const double x : specials) {
        withNegative(x);
        withNegative(std::nextafter(x, 0.0));
    }
    // A few ulps around multiples of pi/4, from 1 to 2^60 of them: k times the
    // double nearest pi/4 lies within two ulps of k pi/4.
    for (int j = 0; j <= 60; ++j) {
        for (const double k : {std::ldexp(1.0, j) - 1.0, std::ldexp(1.0, j), std::ldexp(1.0, j) + 1.0, j + 2.0}) {
            double x = k * kQuarterPi;
            for (int i = 0; i < 3; ++i) {
                x = std::nextafter(x, 0.0);
            }
            for (int i = 0; i < 7; ++i) {
                withNegative(x);
                x = std::nextafter(x, kInf);
            }
        }
    }
    // Random bit patterns over the whole range (mostly huge or tiny), and
    // random angles of the sizes the geometry meets.
    std::mt19937_64 rng(20261218);
    for (int i = 0; i < 200000; ++i) {
        xs.push_back(std::bit_cast<double>(rng()));
    }
    std::uniform_real_distribution<double> angle(-100.0, 100.0);
    for (int i = 0; i < 100000; ++i) {
        xs.push_back(angle(rng));
    }
    int mismatches = 0;
    for (const double x : xs) {
        const ::testing::AssertionResult agrees = SinCosAgrees(x);
        if (!agrees && ++mismatches <= 5) {
            ADD_FAILURE() << agrees.message();
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Crmath, OddAndEvenSymmetry) {
    const double xs[] = {0x1p-20, 0.3, 1.0, 2.5, 100.0, 1e6 + 0.5, 1e22, 0x1.fffffffffffffp+1023};
    for (const double x : xs) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(SameBits(hatsol::crmath::sin(-x), -hatsol::crmath::sin(x)));
        EXPECT_TRUE(SameBits(hatsol::crmath::cos(-x), hatsol::crmath::cos(x)));
        EXPECT_TRUE(SameBits(hatsol::crmath::atan2(-x, 3.0), -hatsol::crmath::atan2(x, 3.0)));
        EXPECT_TRUE(SameBits(hatsol::crmath::atan2(-x, -3.0), -hatsol::crmath::atan2(x, -3.0)));
    }
}

}  // namespace

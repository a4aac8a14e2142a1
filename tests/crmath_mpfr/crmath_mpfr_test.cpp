// Compares the correctly rounded functions with MPFR on random arguments.
//
// HATSOL_CRMATH_ARGS sets the number of arguments per function and range
// (default 20000, a few seconds even in the sanitizer build); HATSOL_CRMATH_SEED
// changes the random sequence.
//
// Full run (release build, 2026-12-15, seed 20261215):
//   HATSOL_CRMATH_ARGS=1000000 build/h-crmath/tests/crmath_mpfr/test_crmath_mpfr
//   -> 3 tests PASSED in 58 s: one million arguments in each of 7 ranges for sin
//      and for cos (14 million), 6 ranges plus 100 zero/infinity pairs for atan2
//      (6 million) and 3 ranges for acos (3 million), zero mismatches.
//   Again after acos moved to its own polynomials (2026-12-15): 4 ranges for acos,
//   zero mismatches with the default seed and with HATSOL_CRMATH_SEED=12345; 16
//   million acos arguments with HATSOL_CRMATH_SEED=777 HATSOL_CRMATH_ARGS=4000000.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "util/crmath.h"

namespace {

using hatsol::crmath::acos;
using hatsol::crmath::atan2;
using hatsol::crmath::cos;
using hatsol::crmath::sin;

long ArgumentCount() {
    const char* text = std::getenv("HATSOL_CRMATH_ARGS");
    if (text == nullptr) {
        return 20000;
    }
    const long n = std::strtol(text, nullptr, 10);
    return n > 0 ? n : 20000;
}

std::uint64_t Seed() {
    const char* text = std::getenv("HATSOL_CRMATH_SEED");
    return text == nullptr ? 20261215u : std::strtoull(text, nullptr, 10);
}

// MPFR with the double format's exponent range, so that subnormal results are
// rounded once, like the hardware would.
class Reference {
public:
    Reference() {
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
        mpfr_inits2(53, a_, b_, r_, static_cast<mpfr_ptr>(nullptr));
    }
    ~Reference() { mpfr_clears(a_, b_, r_, static_cast<mpfr_ptr>(nullptr)); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    double Unary(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t), double x) {
        mpfr_set_d(a_, x, MPFR_RNDN);
        const int inexact = f(r_, a_, MPFR_RNDN);
        return Finish(inexact);
    }
    double Atan2(double y, double x) {
        mpfr_set_d(a_, y, MPFR_RNDN);
        mpfr_set_d(b_, x, MPFR_RNDN);
        const int inexact = mpfr_atan2(r_, a_, b_, MPFR_RNDN);
        return Finish(inexact);
    }

private:
    double Finish(int inexact) {
        mpfr_subnormalize(r_, inexact, MPFR_RNDN);
        return mpfr_get_d(r_, MPFR_RNDN);
    }
    mpfr_t a_, b_, r_;
};

bool SameBits(double a, double b) {
    if (a != a && b != b) {
        return true;  // any NaN
    }
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Random generators for the ranges the program meets.
class Arguments {
public:
    explicit Arguments(std::uint64_t seed) : rng_(seed) {}

    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    bool Coin() { return (rng_() & 1u) != 0; }
    double Signed(double v) { return Coin() ? -v : v; }

    // Random bits with the exponent drawn uniformly from [minExp, maxExp] (biased),
    // so tiny, subnormal and huge magnitudes are all well represented.
    double LogUniform(int minBiased, int maxBiased) {
        const auto biased = std::uniform_int_distribution<int>(minBiased, maxBiased)(rng_);
        const std::uint64_t mantissa = rng_() & ((std::uint64_t{1} << 52) - 1);
        return Signed(std::bit_cast<double>((static_cast<std::uint64_t>(biased) << 52) | mantissa));
    }

    // The double nearest to k pi/4 for a random k, moved by up to 4 ulps.
    double NearQuarterPiMultiple(double maxK, mpfr_ptr scratch) {
        const double k = std::floor(Uniform(1.0, maxK));
        mpfr_const_pi(scratch, MPFR_RNDN);
        mpfr_mul_d(scratch, scratch, k / 4.0, MPFR_RNDN);
        double x = mpfr_get_d(scratch, MPFR_RNDN);
        const int steps = std::uniform_int_distribution<int>(-4, 4)(rng_);
        for (int i = 0; i < steps; ++i) {
            x = std::nextafter(x, std::numeric_limits<double>::infinity());
        }
        for (int i = 0; i > steps; --i) {
            x = std::nextafter(x, 0.0);
        }
        return Signed(x);
    }

private:
    std::mt19937_64 rng_;
};

// Runs f over count arguments from gen and reports the first mismatches.
void Compare(const char* what, long count, const std::function<double()>& gen,
             const std::function<double(double)>& ours, const std::function<double(double)>& reference) {
    long mismatches = 0;
    for (long i = 0; i < count; ++i) {
        const double x = gen();
        const double got = ours(x);
        const double want = reference(x);
        if (!SameBits(got, want)) {
            if (++mismatches <= 5) {
                ADD_FAILURE() << what << "(" << std::hexfloat << x << ") = " << got << ", correctly rounded " << want;
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << what;
}

void Compare2(const char* what, long count, const std::function<std::pair<double, double>()>& gen, Reference& ref) {
    long mismatches = 0;
    for (long i = 0; i < count; ++i) {
        const auto [y, x] = gen();
        const double got = atan2(y, x);
        const double want = ref.Atan2(y, x);
        if (!SameBits(got, want)) {
            if (++mismatches <= 5) {
                ADD_FAILURE() << what << "(" << std::hexfloat << y << ", " << x << ") = " << got
                              << ", correctly rounded " << want;
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << what;
}

struct UnaryFunction {
    const char* name;
    double (*ours)(double);
    int (*reference)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
};

constexpr UnaryFunction kSinCos[] = {{"sin", &sin, &mpfr_sin}, {"cos", &cos, &mpfr_cos}};

TEST(CrmathMpfr, SinAndCosMatchOverEveryRange) {
    Reference ref;
    Arguments args(Seed());
    const long n = ArgumentCount();
    mpfr_t scratch;
    mpfr_init2(scratch, 200);
    for (const UnaryFunction& f : kSinCos) {
        SCOPED_TRACE(f.name);
        const auto ours = [&f](double x) { return f.ours(x); };
        const auto reference = [&ref, &f](double x) { return ref.Unary(f.reference, x); };
        Compare(
            "angle within 10", n, [&args] { return args.Uniform(-10.0, 10.0); }, ours, reference);
        Compare(
            "angle within 1e4", n, [&args] { return args.Uniform(-1e4, 1e4); }, ours, reference);
        // Biased exponents 1 .. 1019: 2^-1022 up to about 1e306, including the
        // switch to the table-of-2/pi reduction at 1e6.
        Compare(
            "any magnitude", n, [&args] { return args.LogUniform(1, 2018); }, ours, reference);
        Compare(
            "huge", n, [&args] { return args.LogUniform(1043, 2020); }, ours, reference);
        Compare(
            "tiny and subnormal", n, [&args] { return args.LogUniform(0, 1010); }, ours, reference);
        Compare(
            "near k pi/4", n, [&args, &scratch] { return args.NearQuarterPiMultiple(1.3e4, scratch); }, ours,
            reference);
        Compare(
            "near k pi/4, large k", n, [&args, &scratch] { return args.NearQuarterPiMultiple(1e12, scratch); }, ours,
            reference);
    }
    mpfr_clear(scratch);
}

TEST(CrmathMpfr, Atan2MatchesInEveryQuadrant) {
    Reference ref;
    Arguments args(Seed() + 1);
    const long n = ArgumentCount();
    Compare2(
        "points within 1e4", n,
        [&args] {
            return std::pair{args.Uniform(-1e4, 1e4), args.Uniform(-1e4, 1e4)};
        },
        ref);
    Compare2(
        "points within 10", n,
        [&args] {
            return std::pair{args.Uniform(-10, 10), args.Uniform(-10, 10)};
        },
        ref);
    Compare2(
        "any magnitudes", n,
        [&args] {
            return std::pair{args.LogUniform(0, 2046), args.LogUniform(0, 2046)};
        },
        ref);
    // Close exponents: ratios near 1, the diagonal and the table ends.
    Compare2(
        "similar magnitudes", n,
        [&args] {
            const double y = args.LogUniform(900, 1100);
            return std::pair{y, args.Signed(y * args.Uniform(0.25, 4.0))};
        },
        ref);
    // Ratios just above and below 2^-54 where the tiny-ratio rounding takes over.
    Compare2(
        "tiny ratio", n,
        [&args] {
            const double x = args.LogUniform(1, 2046);
            return std::pair{
                x * args.Signed(std::ldexp(args.Uniform(0.5, 1.0), -static_cast<int>(args.Uniform(40, 70)))), x};
        },
        ref);
    Compare2(
        "subnormal ratio", n,
        [&args] {
            return std::pair{args.LogUniform(0, 60), std::abs(args.LogUniform(1000, 1100))};
        },
        ref);
    const double specials[] = {0.0,
                               -0.0,
                               1.0,
                               -1.0,
                               0x1p-1074,
                               -0x1p-1074,
                               std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()};
    for (const double y : specials) {
        for (const double x : specials) {
            EXPECT_TRUE(SameBits(atan2(y, x), ref.Atan2(y, x))) << std::hexfloat << y << ", " << x;
        }
    }
}

TEST(CrmathMpfr, AcosMatchesNearEveryEdge) {
    Reference ref;
    Arguments args(Seed() + 2);
    const long n = ArgumentCount();
    const auto ours = [](double x) { return acos(x); };
    const auto reference = [&ref](double x) { return ref.Unary(&mpfr_acos, x); };
    Compare(
        "in [-1, 1]", n, [&args] { return args.Uniform(-1.0, 1.0); }, ours, reference);
    Compare(
        "near +-1", n, [&args] { return args.Signed(1.0 - std::abs(args.LogUniform(969, 1021))); }, ours, reference);
    Compare(
        "near 0", n, [&args] { return args.LogUniform(0, 1022); }, ours, reference);
    // The fast path switches polynomial at every i/512 + 1/1024 in |x| < 1/2 and
    // in t = (1 - |x|)/2 <= 1/4, and its method at |x| = 1/2: grid points moved
    // by anything from a few ulps to half the grid step.
    Compare(
        "near the grid of the fast path", n,
        [&args] {
            const double k = std::floor(args.Uniform(0.0, 386.0));
            const double base = k <= 256.0 ? k / 512.0 : 1.0 - (k - 257.0) / 256.0;
            const double offset = args.Coin() ? args.Uniform(-0x1p-10, 0x1p-10) : args.LogUniform(960, 1013);
            const double x = base + offset;
            return args.Signed(x > 1.0 ? base - offset : x);
        },
        ours, reference);
}

}  // namespace

#pragma once

// Arguments whose correctly rounded sin, cos, atan2 or acos lies very close to a
// rounding boundary, or that stress the argument reduction and the special
// ranges. The expected bits come from MPFR (53-bit, double exponent range).
// Shared by the native test and the Windows check, so both builds must agree
// bit for bit.

#include <bit>
#include <cstdint>

#include "util/crmath.h"

namespace hatsol::crmath_cases {

enum class Function { Sin, Cos, Atan2, Acos };

// For Atan2 the call is atan2(a, b); the other functions use only a.
struct HardCase {
    Function function;
    double a;
    double b;
    double expected;
};

inline constexpr HardCase kHardCases[] = {
    // found by random search: 2^-28.5 ulp from a midpoint
    {Function::Sin, 0x1.23676078f2634p-15, 0x0p+0, 0x1.23676077f6ab6p-15},
    {Function::Sin, 0x1.33a57c8a17641p+3, 0x0p+0, -0x1.811ea5fa48a8ep-3},
    {Function::Sin, 0x1.d31fd7208a1bcp-20, 0x0p+0, 0x1.d31fd72089188p-20},
    // huge argument, 2^-25 ulp from a midpoint
    {Function::Sin, 0x1.43b0d2daaf10dp+940, 0x0p+0, -0x1.97f64efdf82p-4},
    // x - x^3/6 falls 2^-53 ulp from the midpoint below x
    {Function::Sin, 0x1.7137449123ef6p-26, 0x0p+0, 0x1.7137449123ef6p-26},
    {Function::Sin, -0x1.8db9cb7511e9ep-25, 0x0p+0, -0x1.8db9cb7511e9bp-25},
    {Function::Sin, 0x1.4f747439b348bp-25, 0x0p+0, 0x1.4f747439b3489p-25},
    {Function::Sin, 0x1.bcee70ebe7ecap-25, 0x0p+0, 0x1.bcee70ebe7ec6p-25},
    {Function::Sin, 0x1.184a0aa58192p-24, 0x0p+0, 0x1.184a0aa58191cp-24},
    // nearest doubles to pi/2, pi, 2pi, 3pi/4 and 25pi
    {Function::Sin, 0x1.921fb54442d18p+0, 0x0p+0, 0x1p+0},
    {Function::Sin, 0x1.921fb54442d18p+1, 0x0p+0, 0x1.1a62633145c07p-53},
    {Function::Sin, 0x1.921fb54442d18p+2, 0x0p+0, -0x1.1a62633145c07p-52},
    {Function::Sin, 0x1.2d97c7f3321d2p+1, 0x0p+0, 0x1.6a09e667f3bcdp-1},
    {Function::Sin, 0x1.3a28c59d5433bp+6, 0x0p+0, -0x1.1b19140c0c0d5p-51},
    // near 250000 pi: just below the table-of-2/pi reduction
    {Function::Sin, 0x1.7f7ec53a8d491p+19, 0x0p+0, -0x1.eacd7c60e9693p-35},
    {Function::Sin, 0x1.65286144ada42p+49, 0x0p+0, -0x1.e8150f432f306p-5},
    // the double nearest to a multiple of pi/2
    {Function::Sin, 0x1.6ac5b262ca1ffp+849, 0x0p+0, 0x1p+0},
    // largest double
    {Function::Sin, 0x1.fffffffffffffp+1023, 0x0p+0, 0x1.452fc98b34e97p-8},
    // found by random search: 2^-25 ulp from a midpoint
    {Function::Cos, 0x1.d1455344a9385p+11, 0x0p+0, -0x1.a0719f6b31d21p-1},
    {Function::Cos, 0x1.35da32c894938p+12, 0x0p+0, 0x1.f55d06b966a8cp-1},
    {Function::Cos, 0x1.5e536667b77acp+81, 0x0p+0, 0x1.c88babcabacfdp-5},
    {Function::Cos, 0x1.1e284436ab731p+293, 0x0p+0, -0x1.036b43537fdc3p-1},
    // 1 - x^2/2 falls 2^-54 ulp from the midpoint below 1
    {Function::Cos, 0x1.6a09e667f3bcdp-27, 0x0p+0, 0x1.fffffffffffffp-1},
    // nearest doubles to pi/2, pi, 3pi/2, 2pi and pi/4
    {Function::Cos, 0x1.921fb54442d18p+0, 0x0p+0, 0x1.1a62633145c07p-54},
    {Function::Cos, 0x1.921fb54442d18p+1, 0x0p+0, -0x1p+0},
    {Function::Cos, 0x1.2d97c7f3321d2p+2, 0x0p+0, -0x1.a79394c9e8a0ap-53},
    {Function::Cos, 0x1.921fb54442d18p+2, 0x0p+0, 0x1p+0},
    {Function::Cos, 0x1.921fb54442d18p-1, 0x0p+0, 0x1.6a09e667f3bcdp-1},
    // the double nearest to a multiple of pi/2
    {Function::Cos, 0x1.6ac5b262ca1ffp+849, 0x0p+0, -0x1.14ae72e6ba22fp-61},
    {Function::Cos, 0x1.fffffffffffffp+1023, 0x0p+0, -0x1.fffe62ecfab75p-1},
    // found by random search: 2^-22 .. 2^-27 ulp from a midpoint
    {Function::Atan2, 0x1.b9e6c58be583fp-119, 0x1.ce54e3308c0fap-32, 0x1.e96002ee357c4p-88},
    {Function::Atan2, 0x1.d080d0167e94fp-22, 0x1.610608454c01fp+19, 0x1.50d74c434c91cp-41},
    {Function::Atan2, 0x1.7763907a7c239p+7, 0x1.d384d1985c74cp+11, 0x1.9ac28ebb6fe32p-5},
    {Function::Atan2, 0x1.d6a4fc9a92f92p+12, -0x1.90ed1f076ed1ap+11, 0x1.f9347d35ae9b1p+0},
    {Function::Atan2, 0x1.8a4131243b81fp-107, 0x1.a9a2a51cbd0fbp-107, 0x1.7e89790e1402cp-1},
    // diagonals
    {Function::Atan2, 0x1p+0, 0x1p+0, 0x1.921fb54442d18p-1},
    {Function::Atan2, -0x1p+0, -0x1p+0, -0x1.2d97c7f3321d2p+1},
    {Function::Atan2, 0x1p+0, -0x1p+0, 0x1.2d97c7f3321d2p+1},
    // ratio below 2^-54: rounds like y/x minus an infinitesimal
    {Function::Atan2, 0x1p-60, 0x1p+0, 0x1p-60},
    // ratio exactly half the smallest subnormal: rounds down to 0
    {Function::Atan2, 0x0.0000000000001p-1022, 0x1p+1, 0x0p+0},
    // ratio exactly a subnormal midpoint: rounds down in magnitude
    {Function::Atan2, -0x0.0000000000003p-1022, 0x1p+1, -0x0.0000000000001p-1022},
    // results at the subnormal boundary
    {Function::Atan2, 0x1.ffffffffffffep-1022, 0x1.0000000000001p+0, 0x1.ffffffffffffcp-1022},
    {Function::Atan2, 0x1p-1022, 0x1.0000000000001p+0, 0x0.fffffffffffffp-1022},
    // negligible ratio next to pi
    {Function::Atan2, 0x1p-1000, -0x1.8p+1, 0x1.921fb54442d18p+1},
    // extreme magnitudes
    {Function::Atan2, 0x1.fffffffffffffp+1023, 0x0.0000000000001p-1022, 0x1.921fb54442d18p+0},
    // found by random search: 2^-21 .. 2^-30 ulp from a midpoint
    {Function::Acos, 0x1.fffffffff91cp-1, 0x0p+0, 0x1.5000000000608p-19},
    {Function::Acos, 0x1.fffffffff49cp-1, 0x0p+0, 0x1.b000000000cd1p-19},
    {Function::Acos, 0x1.fff8fc7183ed6p-1, 0x0p+0, 0x1.52fe5b2445e7cp-7},
    {Function::Acos, 0x1.fffd39d1fdca7p-1, 0x0p+0, 0x1.aa634e15021d8p-8},
    {Function::Acos, 0x1.ac93057bde3fp-4, 0x0p+0, 0x1.7749f1f6ed9bp+0},
    // pi/3, 2pi/3
    {Function::Acos, 0x1p-1, 0x0p+0, 0x1.0c152382d7366p+0},
    {Function::Acos, -0x1p-1, 0x0p+0, 0x1.0c152382d7366p+1},
    // next to pi/2
    {Function::Acos, 0x1p-60, 0x0p+0, 0x1.921fb54442d18p+0},
    {Function::Acos, -0x1p-55, 0x0p+0, 0x1.921fb54442d18p+0},
    // next to 1 and -1
    {Function::Acos, 0x1.fffffffffffffp-1, 0x0p+0, 0x1p-26},
    {Function::Acos, -0x1.fffffffffffffp-1, 0x0p+0, 0x1.921fb52442d18p+1},
};

inline const char* FunctionName(Function f) {
    switch (f) {
        case Function::Sin:
            return "sin";
        case Function::Cos:
            return "cos";
        case Function::Atan2:
            return "atan2";
        case Function::Acos:
            return "acos";
    }
    return "?";
}

inline double Evaluate(const HardCase& c) {
    switch (c.function) {
        case Function::Sin:
            return crmath::sin(c.a);
        case Function::Cos:
            return crmath::cos(c.a);
        case Function::Atan2:
            return crmath::atan2(c.a, c.b);
        case Function::Acos:
            return crmath::acos(c.a);
    }
    return 0.0;
}

struct HardCaseTally {
    int passed = 0;
    int failed = 0;
};

// Evaluates every hard case and compares the bits of the result (so -0 and +0 differ); calls
// onFailure(c, got) for each case that misses.
template <class OnFailure>
HardCaseTally CheckHardCases(OnFailure onFailure) {
    HardCaseTally tally;
    for (const HardCase& c : kHardCases) {
        const double got = Evaluate(c);
        if (std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(c.expected)) {
            ++tally.passed;
        } else {
            ++tally.failed;
            onFailure(c, got);
        }
    }
    return tally;
}

}  // namespace hatsol::crmath_cases

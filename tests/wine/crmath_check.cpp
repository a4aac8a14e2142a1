// Checks the correctly rounded functions on the shared table of hard cases in a
// build without GoogleTest (the Windows program under Wine). Prints
// "N passed, M failed" and exits non-zero on any failure.
#include <bit>
#include <cstdint>
#include <cstdio>

#include "../crmath_hard_cases.h"
#include "util/crmath.h"

namespace {

using hatsol::crmath_cases::Function;
using hatsol::crmath_cases::HardCase;

const char* Name(Function f) {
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

double Evaluate(const HardCase& c) {
    switch (c.function) {
        case Function::Sin:
            return hatsol::crmath::sin(c.a);
        case Function::Cos:
            return hatsol::crmath::cos(c.a);
        case Function::Atan2:
            return hatsol::crmath::atan2(c.a, c.b);
        case Function::Acos:
            return hatsol::crmath::acos(c.a);
    }
    return 0.0;
}

}  // namespace

int main() {
    int passed = 0;
    int failed = 0;
    for (const HardCase& c : hatsol::crmath_cases::kHardCases) {
        const double got = Evaluate(c);
        if (std::bit_cast<std::uint64_t>(got) == std::bit_cast<std::uint64_t>(c.expected)) {
            ++passed;
        } else {
            ++failed;
            std::printf("FAIL %s(%a, %a) = %a, expected %a\n", Name(c.function), c.a, c.b, got, c.expected);
        }
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

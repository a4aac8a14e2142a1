// Checks the correctly rounded functions on the shared table of hard cases in a
// build without GoogleTest (the Windows program under Wine). Prints
// "N passed, M failed" and exits non-zero on any failure.
#include <cstdio>

#include "../crmath_hard_cases.h"

int main() {
    const hatsol::crmath_cases::HardCaseTally tally =
        hatsol::crmath_cases::CheckHardCases([](const hatsol::crmath_cases::HardCase& c, double got) {
            std::printf("FAIL %s(%a, %a) = %a, expected %a\n", hatsol::crmath_cases::FunctionName(c.function), c.a, c.b,
                        got, c.expected);
        });
    std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
    return tally.failed == 0 ? 0 : 1;
}

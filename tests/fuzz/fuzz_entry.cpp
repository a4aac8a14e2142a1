// libFuzzer entry of one harness: the build names its check in HATSOL_FUZZ_CHECK. A fault that the check names is
// a finding: it is printed and the process aborts, so libFuzzer keeps the input as the reproducer.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string fault = hatsol::fuzz::HATSOL_FUZZ_CHECK(hatsol::fuzz::Bytes(data, size));
    if (!fault.empty()) {
        std::fprintf(stderr, "finding: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}

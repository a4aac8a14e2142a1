#pragma once

// How many random values a long comparison test draws: the named environment variable when it holds a positive
// count (for a longer run by hand), otherwise a default that keeps a release run of the suite short and a debug or
// sanitizer run bearable.
#include <cstdint>
#include <cstdlib>

namespace hatsol::testing {

inline int64_t ValuesPerRun(const char* variable) {
#ifdef NDEBUG
    constexpr int64_t kDefault = 500000;
#else
    constexpr int64_t kDefault = 50000;
#endif
    const char* text = std::getenv(variable);
    const int64_t count = text == nullptr ? 0 : std::strtoll(text, nullptr, 10);
    return count > 0 ? count : kDefault;
}

}  // namespace hatsol::testing

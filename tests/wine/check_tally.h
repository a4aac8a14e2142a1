#pragma once

// The tally of a Windows-only checker: one line per case, "PASS <case>" or "FAIL <case>: <problem>", and at the end
// "N passed, M failed", which run.sh reads, with the exit code.

#include <cstdio>
#include <string>

namespace hatsol::wine_checks {

class CheckTally {
public:
    // An empty problem passes the case.
    void Report(const char* name, const std::string& problem) {
        if (problem.empty()) {
            std::printf("PASS %s\n", name);
            ++passed_;
        } else {
            std::printf("FAIL %s: %s\n", name, problem.c_str());
            ++failed_;
        }
    }
    // The cases reported so far.
    int Count() const { return passed_ + failed_; }
    // Prints the totals and answers the exit code: 0 when every case passed.
    int Finish() const {
        std::printf("%d passed, %d failed\n", passed_, failed_);
        return failed_ == 0 ? 0 : 1;
    }

private:
    int passed_ = 0;
    int failed_ = 0;
};

}  // namespace hatsol::wine_checks

// A bound on how long a test's work may take: not a timing assertion, only the difference between finishing and
// hanging. The bound is generous, many times what the work takes in any build.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <utility>

namespace hatsol::testing {

inline constexpr std::chrono::seconds kHangBound{60};

// Runs work on a thread of its own and returns its result. Work still running after the bound is a hang: the test
// fails and the program ends at once, since the thread would go on using the test's objects.
template <typename Work>
auto FinishesWithin(std::chrono::seconds bound, Work work) -> decltype(work()) {
    using Result = decltype(work());
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> done = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (done.wait_for(bound) != std::future_status::ready) {
        ADD_FAILURE() << "hangs: not done within " << bound.count() << " s";
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }
    return done.get();
}

template <typename Work>
auto FinishesWithin(Work work) -> decltype(work()) {
    return FinishesWithin(kHangBound, std::move(work));
}

}  // namespace hatsol::testing

#include "cli/interrupt.h"

#include <atomic>
#include <csignal>

namespace hatsol::cli {

namespace {

// A signal handler may write only a lock-free atomic (or a volatile sig_atomic_t); on Windows it even runs on a
// thread of its own, the console's control handler, which a lock-free atomic also makes safe.
static_assert(std::atomic<bool>::is_always_lock_free);

// The one piece of static state in the program: a signal handler receives no object to write to.
std::atomic<bool> interruptRequested{false};

extern "C" void RequestInterrupt(int) { interruptRequested.store(true, std::memory_order_relaxed); }

}  // namespace

InterruptGuard::InterruptGuard() {
    interruptRequested.store(false, std::memory_order_relaxed);
    std::signal(SIGINT, RequestInterrupt);
}

InterruptGuard::~InterruptGuard() {
    if (!resultInPlace_) {
        std::signal(SIGINT, SIG_DFL);
    }
}

void InterruptGuard::ResultInPlace() {
    // Ignored rather than left to the handler: on Windows a handler is reset to the default effect each time it is
    // called, so a second Ctrl+C would end the process all the same.
    std::signal(SIGINT, SIG_IGN);
    resultInPlace_ = true;
}

bool InterruptGuard::Requested() const { return interruptRequested.load(std::memory_order_relaxed); }

const std::atomic<bool>& InterruptGuard::Flag() const { return interruptRequested; }

}  // namespace hatsol::cli

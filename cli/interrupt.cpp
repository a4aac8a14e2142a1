#include "cli/interrupt.h"

#include <csignal>

namespace hatsol::cli {

namespace {

// The one piece of static state in the program: a signal handler receives no object to write to, and a
// volatile sig_atomic_t is the only kind of object it may write.
volatile std::sig_atomic_t interruptRequested = 0;

extern "C" void RequestInterrupt(int) { interruptRequested = 1; }

}  // namespace

InterruptGuard::InterruptGuard() {
    interruptRequested = 0;
    std::signal(SIGINT, RequestInterrupt);
}

InterruptGuard::~InterruptGuard() { std::signal(SIGINT, SIG_DFL); }

bool InterruptGuard::Requested() const { return interruptRequested != 0; }

}  // namespace hatsol::cli

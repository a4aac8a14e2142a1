#pragma once

// Ctrl+C during a run. Killing the process could only lose work that has not been written yet, but stopping it
// through the work's own cancel points (the reader, the preview and the sweep poll the flag) lets the program say so
// and exit with the shell's status for an interrupt, 130.

#include <atomic>

namespace hatsol::cli {

// While it lives, SIGINT (Ctrl+C) asks the run to stop instead of ending the process; afterwards SIGINT has its
// default effect again, unless the result was put in place meanwhile. At most one exists at a time.
class InterruptGuard {
public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    // True once SIGINT has arrived while this guard was installed.
    bool Requested() const;
    // The same as a flag for work that polls it: only read, never written.
    const std::atomic<bool>& Flag() const;

    // Told once the result is in place: from then until the process exits, SIGINT is ignored. Nothing is left to
    // stop, and a Ctrl+C that ended the process now would have the shell report an interrupted run although the
    // file holds the whole result.
    void ResultInPlace();

private:
    bool resultInPlace_ = false;
};

}  // namespace hatsol::cli

#pragma once

// How the engine runs a sweep: on how many threads, and with how much memory for pieces waiting for the sink. Neither
// changes a single piece of the result.
#include <cstdint>

namespace hatsol::hatch {

// What a sweep on several threads holds waiting for the sink, for each thread, when the options name no budget:
// enough that a worker rarely waits for the writer, little against the drawing itself.
inline constexpr int64_t kPendingBytesPerThread = int64_t{4} << 20;

struct EngineOptions {
    // Worker threads the sweep runs on; 0 (or less): one per core. The result is the same byte for byte whatever
    // the number; 1 runs the whole sweep on the calling thread.
    int32_t threads = 0;
    // Bytes of pieces (formatted, when the sink formats them) that a sweep on several threads holds at most while
    // they wait for their turn in the result, about: 0 (or less) is kPendingBytesPerThread for each thread. Only
    // memory and speed depend on it, never the result.
    int64_t pendingBytes = 0;
    bool operator==(const EngineOptions&) const = default;
};

}  // namespace hatsol::hatch

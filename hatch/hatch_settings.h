#pragma once

// The values one hatch run is made with.
#include <cstdint>

namespace hatsol::hatch {

// What a sweep on several threads holds waiting for the sink, for each thread, when the settings name no budget:
// enough that a worker rarely waits for the writer, little against the drawing itself.
inline constexpr int64_t kPendingBytesPerThread = int64_t{4} << 20;

// The values of one run. Spacing is a length in the exchange file's own units (paper millimetres when the file
// carries "bz") and is never rescaled; Angle is in radians. The engine reads the spacing, the angle and the colour
// rules; the line type and width are the run's, for the attributes it writes before the hatch lines.
struct HatchSettings {
    double Spacing = 1.0;
    double Angle = 0.0;
    int32_t HatchCol = 0;
    int32_t HatchLtp = 0;
    int32_t HatchWid = -1;  // -1: the host's current width
    bool RecolorStd = false;
    bool RecolorSxf = false;
    int32_t Lines = 1;        // hatch lines per group, 1 ... 3
    double Gap = 0.5;         // distance between the lines of a group, in the units of Spacing
    bool Cross = false;       // a second direction at Angle + 90 degrees
    double CrossAngle = 0.0;  // that direction in radians, converted from the degrees as Angle is
    bool Outline = false;     // each converted solid's boundary drawn as well
    // Worker threads the sweep runs on; 0 (or less): one per core. The result is the same byte for byte whatever
    // the number; 1 runs the whole sweep on the calling thread.
    int32_t Threads = 0;
    // Bytes of pieces (formatted, when the sink formats them) that a sweep on several threads holds at most while
    // they wait for their turn in the result, about: 0 (or less) is kPendingBytesPerThread for each thread. Only
    // memory and speed depend on it, never the result.
    int64_t PendingBytes = 0;
    bool operator==(const HatchSettings&) const = default;
};

}  // namespace hatsol::hatch

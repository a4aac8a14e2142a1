#pragma once

// Large exchange files for the benchmarks, in the form Jw_cad writes (CP932-compatible ASCII, CR LF):
//   Mixed: solids of every kind scattered over a sheet, with some lines and texts in the selection.
//   Circular: only circular solids: circles, ellipses, sectors, segments, corner regions and rings and ring
//     sectors of both forms.
//   Triangles: a dense mesh of small triangles covering the sheet, as a drawing converted from PDF or DXF brings
//     them: a triangulated grid whose inner vertices are jittered, so neighbours share their edges exactly.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hatsol::bench {

enum class DrawingKind { Mixed, Circular, Triangles };

// The kind named on the command line: "mixed", "circular" or "triangles".
std::optional<DrawingKind> DrawingKindFromName(std::string_view name);

struct DrawingParams {
    DrawingKind kind = DrawingKind::Mixed;
    int32_t solids = 2000;
    double width = 400.0;  // sheet area the solids are scattered over (or the mesh covers), in paper millimetres
    double height = 300.0;
    uint64_t seed = 1;
};

// A small deterministic generator (xorshift64*), so every platform makes the same drawing for the same seed.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double Uniform(double low, double high) {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        const uint64_t bits = (state_ * 0x2545F4914F6CDD1Dull) >> 11;
        return low + (high - low) * (static_cast<double>(bits) / 9007199254740992.0);
    }
    int32_t Below(int32_t n) { return static_cast<int32_t>(Uniform(0.0, static_cast<double>(n))); }

private:
    uint64_t state_;
};

// The exchange file text of the drawing params describe.
std::string GenerateDrawing(const DrawingParams& params);

}  // namespace hatsol::bench

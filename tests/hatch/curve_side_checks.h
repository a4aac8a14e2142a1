#pragma once

// Helpers of the tests of the analytic inside tests of curved solids: prepared shapes from record values, the plain
// summed-angle answer to compare with, and the random sizes the random tests draw.
#include <cmath>
#include <cstdint>
#include <random>

#include "hatch/clip_circular.h"
#include "tests/reference_engine/plane_geometry.h"

namespace hatsol::hatch::testing {

// A circular solid record: form (0 sector, 5 segment, -1 corner region), cx, cy, cr, he, ka, sa, da.
inline CircleShape Circular(int fl, double cx, double cy, double cr, double he, double ka, double sa, double da) {
    return PrepareCircleShape({CircularFormOf(fl), cx, cy, cr, he, ka, sa, da});
}

// The answer of the plain summed angles (no fast path at all) on the shape's polygon.
template <typename Shape>
bool PolygonInside(Shape& shape, double x, double y) {
    BuildTestPolygon(shape);
    const TestPolygon& o = shape.polygon;
    return reference_engine::PointInPolygon(static_cast<int32_t>(o.ax.size()), o.ax, o.ay, x, y) ==
           reference_engine::PolygonSide::Inside;
}

// Draws the random sizes that both random tests give their sectors: semi-axis from 3e-5 to 1e5, flatness 1 or
// within a factor 6.3, a sweep from 0.3 to a full turn (tiny ones often), the centre near or far from the origin,
// and the start and tilt anywhere within a turn or so, as the guards see them.
class RandomSector {
public:
    explicit RandomSector(uint64_t seed) : random_(seed) {}

    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

    struct Sizes {
        double r, he, sweep, cx, cy, ka, sa;
    };
    Sizes Next(int32_t solid) {
        Sizes z{};
        z.r = std::pow(10.0, Uniform(-4.5, 5.0));
        z.he = solid % 3 == 0 ? 1.0 : std::pow(10.0, Uniform(-0.8, 0.8));
        z.sweep = solid % 5 == 0 ? Uniform(0.3, 0.7) : Uniform(0.5, 6.28);
        z.cx = Uniform(-1, 1) * std::pow(10.0, Uniform(0, 6)) * z.r;
        z.cy = Uniform(-1, 1) * z.r * 10;
        z.ka = Uniform(-7, 7);
        z.sa = Uniform(-7, 7);
        return z;
    }

private:
    std::mt19937_64 random_;
};

}  // namespace hatsol::hatch::testing

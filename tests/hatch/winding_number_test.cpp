#include "hatch/winding_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "hatch/clearly_outside.h"
#include "hatch/plane_geometry.h"
#include "tests/reference_engine/plane_geometry.h"

namespace hatsol::hatch {
namespace {

constexpr double kPi = std::numbers::pi;

struct Chain {
    const char* name;
    std::vector<double> xs;
    std::vector<double> ys;
};

// A whole circle as the circular solids build it: 73 points by repeated addition, the last one only near the first.
Chain WholeCircle(double cx, double cy, double r) {
    Chain o{"WholeCircle", {}, {}};
    double t = 0.0;
    for (int i = 0; i < 73; ++i) {
        o.xs.push_back(cx + r * std::cos(t));
        o.ys.push_back(cy + r * std::sin(t));
        t = t + 0.08726646259971647;
    }
    return o;
}

std::vector<Chain> Chains() {
    return {
        {"Square", {0, 1, 1, 0, 0}, {0, 0, 1, 1, 0}},
        {"SquareClockwise", {0, 0, 1, 1, 0}, {0, 1, 1, 0, 0}},
        {"BowTie", {0, 2, 0, 2, 0}, {0, 2, 2, 0, 0}},
        {"Concave", {0, 4, 4, 2, 0, 0}, {0, 0, 4, 1, 4, 0}},
        {"RepeatedCorner", {0, 3, 3, 3, 0, 0}, {0, 0, 2, 2, 2, 0}},
        {"DoubleLoop", {0, 1, 1, 0, 0, 1, 1, 0, 0}, {0, 0, 1, 1, 0, 0, 1, 1, 0}},
        {"FarFromOrigin", {1e6, 1e6 + 3, 1e6 + 1, 1e6}, {-2e6, -2e6, -2e6 + 2, -2e6}},
        WholeCircle(0.3, -0.2, 2.0),
    };
}

// Points around each chain: clearly inside and outside, on edges, near edges and corners by shrinking
// distances, on the extension of an edge, and on the horizontal through a corner.
std::vector<std::pair<double, double>> ProbePoints(const Chain& o) {
    std::vector<std::pair<double, double>> points;
    const std::size_t n = o.xs.size();
    for (std::size_t i = 1; i < n; ++i) {
        const double ax = o.xs[i - 1];
        const double ay = o.ys[i - 1];
        const double bx = o.xs[i];
        const double by = o.ys[i];
        const double nx = -(by - ay);
        const double ny = bx - ax;
        for (double along : {-0.5, 0.0, 0.25, 0.5, 1.0, 1.5}) {
            for (double off : {0.0, 1e-13, -1e-11, 1e-9, -1e-7, 1e-6, -1e-5, 1e-4, -1e-3, 0.1, -0.3}) {
                points.emplace_back(ax + along * (bx - ax) + off * nx, ay + along * (by - ay) + off * ny);
            }
        }
        points.emplace_back(ax + 0.75, ay);
        points.emplace_back(ax - 0.75, ay);
    }
    return points;
}

TEST(WindingNumberIfCertain, DecidesExactlyAsTheSummedAngles) {
    int decided = 0;
    int total = 0;
    for (const Chain& o : Chains()) {
        SCOPED_TRACE(o.name);
        const auto n = static_cast<int32_t>(o.xs.size());
        for (const auto& [x, y] : ProbePoints(o)) {
            SCOPED_TRACE(std::to_string(x) + " " + std::to_string(y));
            const reference_engine::PolygonSide expected = reference_engine::PointInPolygon(n, o.xs, o.ys, x, y);
            EXPECT_EQ(static_cast<int>(PointInPolygon(n, o.xs, o.ys, x, y)), static_cast<int>(expected));
            ++total;
            if (expected == reference_engine::PolygonSide::OnBoundary) continue;
            if (const std::optional<int32_t> w = WindingNumberIfCertain(n, o.xs, o.ys, x, y)) {
                ++decided;
                EXPECT_EQ(*w == 1 || *w == -1, expected == reference_engine::PolygonSide::Inside);
            }
        }
    }
    // Most probes lie within 1e-5 of an edge's line on purpose; the fast answer must still cover the others.
    EXPECT_GT(decided, total / 3);
}

TEST(WindingNumberIfCertain, CountsTurnsWithTheirOrientation) {
    struct Case {
        const char* name;
        std::vector<double> xs;
        std::vector<double> ys;
        double px, py;
        std::optional<int32_t> expected;
    };
    const Case cases[] = {
        {"CounterClockwise", {0, 1, 1, 0, 0}, {0, 0, 1, 1, 0}, 0.5, 0.5, 1},
        {"Clockwise", {0, 0, 1, 1, 0}, {0, 1, 1, 0, 0}, 0.5, 0.5, -1},
        {"Outside", {0, 1, 1, 0, 0}, {0, 0, 1, 1, 0}, 2.0, 0.5, 0},
        {"TwiceAround", {0, 1, 1, 0, 0, 1, 1, 0, 0}, {0, 0, 1, 1, 0, 0, 1, 1, 0}, 0.5, 0.5, 2},
        {"AtTheHeightOfACorner", {0, 1, 1, 0, 0}, {0, 0, 1, 1, 0}, 0.5, 1.0 - 1e-3, 1},
        {"AlmostOnAnEdge", {0, 1, 1, 0, 0}, {0, 0, 1, 1, 0}, 0.5, 1e-9, std::nullopt},
        {"OnAnEdgeExtension", {0, 1, 1, 0, 0}, {0, 0, 1, 1, 0}, 2.0, 0.0, std::nullopt},
        {"OpenOutline", {0, 1, 1, 0}, {0, 0, 1, 1}, 0.5, 0.5, std::nullopt},
        {"NotFinite", {0, 1, NAN, 0, 0}, {0, 0, 1, 1, 0}, 0.5, 0.5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindingNumberIfCertain(static_cast<int32_t>(c.xs.size()), c.xs, c.ys, c.px, c.py), c.expected);
    }
}

// The hole of a large ring: a small whole curve seen from afar, where edges pointing almost at the point leave the
// winding count unsure and every piece would pay an arc cosine per edge.
TEST(ClearlyOutside, AnswersOnlyWhereTheSummedAnglesSayOutside) {
    std::vector<Chain> chains = Chains();
    chains.push_back(WholeCircle(1e-300, -1e-300, 1e-300));
    chains.push_back(WholeCircle(0.0, 0.0, 1e-7));
    chains.push_back(WholeCircle(250.0, 40.0, 1.0));
    int answered = 0;
    int slowFarPoints = 0;
    for (const Chain& o : chains) {
        SCOPED_TRACE(o.name);
        const auto n = static_cast<int32_t>(o.xs.size());
        std::vector<std::pair<double, double>> points = ProbePoints(o);
        double size = 0.0;
        for (std::size_t i = 0; i < o.xs.size(); ++i) {
            size = std::fmax(size, std::fabs(o.xs[i] - o.xs[0]) + std::fabs(o.ys[i] - o.ys[0]));
        }
        std::vector<bool> far(points.size(), false);
        for (double distance : {0.5, 2.0, 4.0, 6.0, 100.0, 1e6}) {
            for (int k = 0; k < 64; ++k) {
                const double t = 2.0 * kPi * k / 64.0;
                points.emplace_back(o.xs[0] + distance * size * std::cos(t), o.ys[0] + distance * size * std::sin(t));
                // Six sizes away and beyond the absolute margin of the boundary test.
                far.push_back(distance >= 6.0 && distance * size > 1e-6);
            }
        }
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto [x, y] = points[i];
            SCOPED_TRACE(std::to_string(x) + " " + std::to_string(y));
            const bool outside = ClearlyOutside(n, o.xs, o.ys, x, y);
            if (outside) {
                ++answered;
                EXPECT_EQ(reference_engine::PointInPolygon(n, o.xs, o.ys, x, y),
                          reference_engine::PolygonSide::Outside);
            }
            // Far from the chain the answer is always there, also where the winding count gives none.
            if (far[i]) {
                EXPECT_TRUE(outside);
                if (!WindingNumberIfCertain(n, o.xs, o.ys, x, y)) ++slowFarPoints;
            }
        }
    }
    EXPECT_GT(answered, 0);
    EXPECT_GT(slowFarPoints, 0);
    const std::vector<double> bad{0, 1, NAN, 0, 0};
    EXPECT_FALSE(ClearlyOutside(5, bad, bad, 1e6, 1e6));
    const std::vector<double> xs{0, 1, 1, 0, 0};
    const std::vector<double> ys{0, 0, 1, 1, 0};
    EXPECT_FALSE(ClearlyOutside(5, xs, ys, NAN, 0.5));
}

}  // namespace
}  // namespace hatsol::hatch

#pragma once

// Test helpers shared by the hatch tests: a sink that records pieces and one that writes them into a command buffer,
// targets and patterns, hatch line ends, and independent checks of where a point lies (written without the production
// geometry, so that they can catch its faults).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "hatch/hatch_pattern.h"
#include "hatch/hatch_target.h"
#include "hatch/piece_sink.h"
#include "hatch/plane_geometry.h"
#include "jww/hatch_piece_commands.h"
#include "jww/jgdata.h"

namespace hatsol::hatch::testing {

struct Piece {
    int32_t colour = 0;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    int32_t entry = 0;  // selection position of the piece's solid (the reference engine gives none)
};

class PieceRecorder final : public PieceSink {
public:
    void Receive(const HatchPiece& p) override { pieces.push_back({p.colour, p.x1, p.y1, p.x2, p.y2, p.entry}); }
    std::vector<Piece> pieces;
};

// Writes each piece into the exchange object's command buffer, as the result does: one by one, or formatted in bands
// on the sweep's worker threads.
class CommandBufferSink final : public PieceSink {
public:
    explicit CommandBufferSink(jww::TJGdata& JG) : JG_(JG) {}
    void Receive(const HatchPiece& p) override { jww::WriteHatchPiece(JG_, p.colour, p.x1, p.y1, p.x2, p.y2); }
    std::unique_ptr<PieceBand> NewBand() override { return std::make_unique<Band>(); }
    void TakeBand(PieceBand& band) override { JG_.SendHatchPieces(static_cast<Band&>(band).text); }

private:
    struct Band final : PieceBand {
        void Receive(const HatchPiece& p) override { text.Add(p.colour, p.x1, p.y1, p.x2, p.y2); }
        void Clear() override { text.Clear(); }
        std::size_t Bytes() const override { return text.Text().size(); }
        void Reserve(std::size_t bytes) override { text.Reserve(bytes); }
        jww::HatchPieceText text;
    };
    jww::TJGdata& JG_;
};

// One family of lines at the spacing and angle, one of them through the point (the origin when none is given).
inline LineFamily Family(double spacing, double angle, Point2 through = {}) { return {angle, spacing, through}; }

// The pattern of that one family.
inline HatchPattern Pattern(double spacing, double angle, Point2 through = {}) {
    return {{Family(spacing, angle, through)}};
}

// Targets in selection order, each at the next selection position unless placed on another.
class Targets {
public:
    Targets& Add(SolidShape shape, int32_t colour = 2) {
        const int32_t entry = list.empty() ? 0 : list.back().entry + 1;
        list.push_back({colour, entry, std::move(shape)});
        return *this;
    }
    Targets& Triangle(double x1, double y1, double x2, double y2, double x3, double y3, int32_t colour = 2) {
        return Add(TriangleSolid{{{{x1, y1}, {x2, y2}, {x3, y3}}}}, colour);
    }
    Targets& Quad(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                  int32_t colour = 2) {
        return Add(QuadrilateralSolid{{{{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}}}, colour);
    }
    // Moves the last target to selection position entry, as if entities that are not hatched came before it.
    Targets& At(int32_t entry) {
        list.back().entry = entry;
        return *this;
    }
    HatchTargets Build() const { return HatchTargets(list); }
    std::vector<HatchTarget> list;
};

// The two ends of the hatch line through (px, py) with direction a and half-length l: E2 forward, E1 backward.
struct LineEnds {
    double e2x, e2y, e1x, e1y;
};
inline LineEnds EndsOf(double px, double py, double a, double l) {
    return {px + l * std::cos(a), py + l * std::sin(a), px - l * std::cos(a), py - l * std::sin(a)};
}

inline void ExpectPieces(const std::vector<Piece>& actual, const std::vector<Piece>& expected, double tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x1, expected[i].x1, tolerance);
        EXPECT_NEAR(actual[i].y1, expected[i].y1, tolerance);
        EXPECT_NEAR(actual[i].x2, expected[i].x2, tolerance);
        EXPECT_NEAR(actual[i].y2, expected[i].y2, tolerance);
    }
}

// The invariants of the pieces of one line: each lies on the line through (px, py) with direction a and runs
// along it, the pieces follow each other without overlap, each midpoint is inside the shape, and every sample
// point of the line that is clearly inside (inside(x, y) with margin) is covered by a piece.
inline void ExpectLinePiecesSound(const std::vector<Piece>& pieces, double px, double py, double a, double reach,
                                  const std::function<int(double, double)>& inside) {
    const double dx = std::cos(a);
    const double dy = std::sin(a);
    const auto along = [&](double x, double y) { return (x - px) * dx + (y - py) * dy; };
    const auto across = [&](double x, double y) { return -(x - px) * dy + (y - py) * dx; };
    double previousEnd = -1e300;
    for (const Piece& p : pieces) {
        EXPECT_NEAR(across(p.x1, p.y1), 0.0, 1e-9);
        EXPECT_NEAR(across(p.x2, p.y2), 0.0, 1e-9);
        const double s1 = along(p.x1, p.y1);
        const double s2 = along(p.x2, p.y2);
        EXPECT_LT(s1, s2) << "a piece runs along the hatch direction";
        EXPECT_GE(s1, previousEnd - 1e-9) << "pieces of one line do not overlap";
        previousEnd = s2;
        EXPECT_NE(inside((p.x1 + p.x2) / 2, (p.y1 + p.y2) / 2), 0) << "midpoint inside the solid";
    }
    for (double s = -reach; s <= reach; s += reach / 100) {
        const double x = px + s * dx;
        const double y = py + s * dy;
        if (inside(x, y) != 2) continue;  // 2: inside and clear of the boundary
        bool covered = false;
        for (const Piece& p : pieces) {
            covered = covered || (along(p.x1, p.y1) <= s && s <= along(p.x2, p.y2));
        }
        EXPECT_TRUE(covered) << "inside point (" << x << ", " << y << ") has no piece";
    }
}

// Even-odd ray casting over closed contours, independent of PointInPolygon: 0 clearly outside, 1 within margin of
// an edge (either side), 2 clearly inside.
inline int InsideContours(const std::vector<std::vector<Point2>>& contours, double x, double y, double margin) {
    bool in = false;
    double nearest = 1e300;
    for (const std::vector<Point2>& poly : contours) {
        for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const Point2 a = poly[j];
            const Point2 b = poly[i];
            if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x) in = !in;
            const double ex = b.x - a.x;
            const double ey = b.y - a.y;
            const double len2 = ex * ex + ey * ey;
            double t = len2 > 0 ? ((x - a.x) * ex + (y - a.y) * ey) / len2 : 0.0;
            t = std::fmax(0.0, std::fmin(1.0, t));
            nearest = std::fmin(nearest, std::hypot(x - (a.x + t * ex), y - (a.y + t * ey)));
        }
    }
    if (nearest <= margin) return 1;
    return in ? 2 : 0;
}

inline int InsidePolygon(const std::vector<Point2>& poly, double x, double y, double margin) {
    return InsideContours({poly}, x, y, margin);
}

}  // namespace hatsol::hatch::testing

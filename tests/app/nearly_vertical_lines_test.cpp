// Nearly vertical hatch lines, and crossings whose slope form is off: a crossing of segments is as accurate at
// every slope and up to 3.7e6 from the origin as anywhere else, crossings whose slope form is accurate keep its
// bits, and lines within 10^-k degrees of vertical hatch every solid kind as vertical lines hatch the solid turned
// back by that angle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "app/run/converted_solids.h"
#include "app/run/hatch_settings.h"
#include "app/run/run_pattern.h"
#include "bench/drawing_generator.h"
#include "hatch/hatch.h"
#include "hatch/plane_geometry.h"
#include "jww/jgdata.h"
#include "tests/hatch/piece_checks.h"
#include "tests/reference_engine/plane_geometry.h"

namespace hatsol::hatch {
namespace {

using jww::TJGdata;
using testing::Piece;
using testing::PieceRecorder;

constexpr double kPi = std::numbers::pi;

// The crossing of the lines through A and B worked out in extended precision, as the point of B at its share s.
struct ExactCross {
    long double x;
    long double y;
    long double s;  // share along B
    long double t;  // share along A
};

ExactCross ExactCrossing(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2,
                         double by2) {
    const long double dAx = static_cast<long double>(ax2) - ax1;
    const long double dAy = static_cast<long double>(ay2) - ay1;
    const long double dBx = static_cast<long double>(bx2) - bx1;
    const long double dBy = static_cast<long double>(by2) - by1;
    const long double wx = static_cast<long double>(ax1) - bx1;
    const long double wy = static_cast<long double>(ay1) - by1;
    const long double den = dAx * dBy - dAy * dBx;
    const long double s = (dAx * wy - dAy * wx) / den;
    const long double t = (dBx * wy - dBy * wx) / den;
    return {bx1 + s * dBx, by1 + s * dBy, s, t};
}

// How far the crossing of two segments may lie from the true crossing of their lines, in |dx| + |dy|: 1e-9 plus four
// units of 2^-52 of |x| + |y|, and never more than 5e-9, half the range margin.
double CrossingAllowance(long double x, long double y) {
    return std::min(1e-9 + 0x1p-50 * static_cast<double>(std::fabs(x) + std::fabs(y)), 5e-9);
}

// A hatch line at 0, 90, 180 or 270 degrees plus or minus 10^-k through points up to 3.7e6 from the origin, of
// half-length 500, against segments of every slope that it crosses well inside both (the table's segments are for the
// lines near 90 and 270 degrees, turned a quarter back for those near 0 and 180): the crossing lies within both
// segments, within CrossingAllowance of the true crossing (up to the rounding of the long double one, 1e-12). A line
// whose ends differ in x by -1.5e-8 ... 0.5e-8 counts as vertical, at its first end's x (from k = 10 on here): its
// true crossing is that of this vertical line.
TEST(NearlyVerticalLines, CrossSegmentsFindsTheirCrossingsAccurately) {
    struct Edge {
        const char* name;
        double dx, dy;  // from the crossing to the edge's second end; the first end lies the other way, 0.7 as far
    };
    const Edge edges[] = {
        {"horizontal", 3.0, 0.0}, {"oblique", 2.0, 1.3},
        {"steep", 0.05, 4.0},     {"nearly vertical the other way", -1e-6, 6.0},
        {"short", 1e-3, -2e-3},
    };
    bench::Random random(24);
    for (const double base : {0.0, 90.0, 180.0, 270.0}) {
        const bool acrossX = base == 0.0 || base == 180.0;
        for (int32_t k = 1; k <= 14; ++k) {
            for (const double sign : {1.0, -1.0}) {
                const double a = (base + sign * std::pow(10.0, -k)) / 180.0 * kPi;
                for (const Edge& table : edges) {
                    const Edge e = acrossX ? Edge{table.name, table.dy, -table.dx} : table;
                    for (const double reach : {1.0, 1e3, 1e6, 3.7e6}) {
                        const double px = random.Uniform(-reach, reach);
                        const double py = random.Uniform(-reach, reach);
                        SCOPED_TRACE(std::string(e.name) + ", k " + std::to_string(k) + ", sign " +
                                     std::to_string(sign) + ", base " + std::to_string(base) + ", at " +
                                     std::to_string(px) + " " + std::to_string(py));
                        const testing::LineEnds l = testing::EndsOf(px, py, a, 500.0);
                        // The edge's crossing point on the line, a little off the line's middle.
                        const double along = random.Uniform(-200.0, 200.0);
                        const double cx = px + along * std::cos(a);
                        const double cy = py + along * std::sin(a);
                        const double bx1 = cx - 0.7 * e.dx;
                        const double by1 = cy - 0.7 * e.dy;
                        const double bx2 = cx + e.dx;
                        const double by2 = cy + e.dy;
                        const SegmentCross r = CrossSegments(l.e2x, l.e2y, l.e1x, l.e1y, bx1, by1, bx2, by2);
                        const bool snapped = std::trunc((l.e2x - l.e1x) / 1e-8 + 0.5) == 0.0;
                        const ExactCross x =
                            ExactCrossing(l.e2x, l.e2y, snapped ? l.e2x : l.e1x, l.e1y, bx1, by1, bx2, by2);
                        ASSERT_GT(x.s, 0.3L);
                        ASSERT_LT(x.s, 0.7L);
                        EXPECT_EQ(r.kind, SegmentCrossing::Within);
                        EXPECT_LE(static_cast<double>(std::fabs(r.point.x - x.x) + std::fabs(r.point.y - x.y)),
                                  CrossingAllowance(x.x, x.y) + 1e-12);
                    }
                }
            }
        }
    }
}

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// The crossing of two segments, neither vertical, as it has always been found: by slopes and intercepts.
Point2 SlopeForm(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2, double by2) {
    const double mA = (ay2 - ay1) / (ax2 - ax1);
    const double mB = (by2 - by1) / (bx2 - bx1);
    const double cA = ay1 - mA * ax1;
    const double cB = by1 - mB * bx1;
    const double x = (cB - cA) / (mA - mB);
    return {x, mA * x + cA};
}

// Random segments of slopes up to 2 in size, at least 0.3 radians apart, crossing near their middles, within 100 of
// the origin (where the slope form's error bound is below 1e-11) and about 1e4 out (below 3e-10): the crossing keeps
// the bits of the slope form. About 3.7e6 out (segments as long as at 1e4), where the slope form is off by a few units
// in the last place: the crossing keeps the slope form's bits wherever that lies within half of CrossingAllowance of
// the true crossing (nearly all of them), and lies within CrossingAllowance everywhere.
TEST(NearlyVerticalLines, CrossingsWhoseSlopeFormIsAccurateKeepItsBits) {
    bench::Random random(64);
    for (const double reach : {100.0, 1e4, 3.7e6}) {
        const bool far = reach > 1e6;
        int32_t kept = 0;
        for (int32_t i = 0; i < 20000; ++i) {
            const double mx = random.Uniform(-reach, reach);
            const double my = random.Uniform(-reach, reach);
            const double dirA = std::atan(random.Uniform(-2.0, 2.0));
            double dirB = dirA;
            while (std::fabs(std::remainder(dirB - dirA, kPi)) < 0.3) dirB = std::atan(random.Uniform(-2.0, 2.0));
            const auto end = [&](double dir, double share) {
                const double length = 0.01 * std::min(reach, 1e4) * share;
                return Point2{mx + length * std::cos(dir), my + length * std::sin(dir)};
            };
            const Point2 a1 = end(dirA, -random.Uniform(0.5, 1.5));
            const Point2 a2 = end(dirA, random.Uniform(0.5, 1.5));
            const Point2 b1 = end(dirB, -random.Uniform(0.5, 1.5));
            const Point2 b2 = end(dirB, random.Uniform(0.5, 1.5));
            const SegmentCross now = CrossSegments(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y);
            const Point2 slope = SlopeForm(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y);
            ASSERT_EQ(now.kind, SegmentCrossing::Within) << reach << " " << i;
            const bool same = SameBits(now.point.x, slope.x) && SameBits(now.point.y, slope.y);
            if (far) {
                const ExactCross x = ExactCrossing(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y);
                const double allowance = CrossingAllowance(x.x, x.y);
                const auto off = [&](Point2 p) {
                    return static_cast<double>(std::fabs(p.x - x.x) + std::fabs(p.y - x.y));
                };
                ASSERT_LE(off(now.point), allowance + 1e-12) << i;
                if (off(slope) > allowance / 2.0) continue;
                ++kept;
            }
            ASSERT_TRUE(same) << reach << " " << i << ": " << now.point.x << " " << now.point.y << " against "
                              << slope.x << " " << slope.y;
        }
        if (far) {
            EXPECT_GT(kept, 19000);
        }
    }
}

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

// The vertical and parallel snaps at the edges of their windows, -1.5e-8 and 0.5e-8 of an x extent or a slope
// difference, and next to them: the same answers as the reference engine, bit for bit.
TEST(NearlyVerticalLines, SnapsDecideAsBeforeAtTheEdgesOfTheirWindows) {
    std::vector<double> near;
    for (const double edge : {-1.5e-8, 0.5e-8, -1e-8, 1e-8, 0.0}) {
        double below = edge;
        double above = edge;
        near.push_back(edge);
        for (int32_t i = 0; i < 40; ++i) {
            below = std::nextafter(below, -1.0);
            above = std::nextafter(above, 1.0);
            near.push_back(below);
            near.push_back(above);
        }
        near.push_back(edge * (1.0 + 1e-9));
        near.push_back(edge * (1.0 - 1e-9));
    }
    const auto expectSame = [](double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2,
                               double by2) {
        const SegmentCross now = CrossSegments(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2);
        const reference_engine::SegmentCross before =
            reference_engine::CrossSegments(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2);
        EXPECT_EQ(static_cast<int32_t>(now.kind), static_cast<int32_t>(before.kind));
        EXPECT_TRUE(SameBits(now.point.x, before.point.x) && SameBits(now.point.y, before.point.y));
    };
    for (const double d : near) {
        SCOPED_TRACE(d);
        // x1 - x2 = d exactly, for either segment, against a horizontal one.
        expectSame(0.0, -1.0, -d, 1.0, -5.0, 0.25, 5.0, 0.25);
        expectSame(-5.0, 0.25, 5.0, 0.25, 0.0, -1.0, -d, 1.0);
        // mA - mB = d exactly: slopes 0 and -d, or d and 0.
        expectSame(0.0, 0.0, 1.0, 0.0, -2.0, 0.0, 2.0, -4.0 * d);
        expectSame(0.0, 0.0, 1.0, d, 0.0, 1.0, 1.0, 1.0);
    }
}

// One solid of every kind, in coordinates about its own origin.
struct SolidKind {
    const char* name;
    int32_t yn;                 // kind code: a triangle, a quadrilateral, a circular solid or a ring
    std::vector<Vec2> corners;  // of a triangle or quadrilateral
    double cr = 0.0, he = 1.0, ka = 0.0, sa = 0.0, da = 0.0, ri = 0.0;
    int32_t fl = 1;
};

const SolidKind kSolidKinds[] = {
    {"triangle", jww::kKindSld3, {{-30, -20}, {35, -5}, {-10, 40}}},
    {"concave quadrilateral", jww::kKindSld4, {{-30, -30}, {30, -25}, {25, 35}, {-5, 2}}},
    {"bow-tie", jww::kKindSld4, {{-30, -30}, {30, -25}, {25, 35}, {20, -40}}},
    {"circle", jww::kKindSldC, {}, 40, 1, 0, 0, 2 * kPi, 0, 1},
    {"tilted ellipse", jww::kKindSldC, {}, 50, 0.4, 0.7, 0, 2 * kPi, 0, 1},
    {"sector", jww::kKindSldC, {}, 40, 1, 0.3, 0.2, 2.0, 0, 0},
    {"elliptic sector", jww::kKindSldC, {}, 40, 0.5, 0.3, 1.4, -2.5, 0, 0},
    {"segment", jww::kKindSldC, {}, 40, 0.6, -0.4, 1.0, 3.5, 0, 5},
    {"corner region", jww::kKindSldC, {}, 30, 1, 0, 0.3, 1.8, 0, -1},
    {"full ring", jww::kKindSldO, {}, 40, 1, 0, 0, 0, 20},
    {"elliptic ring sector", jww::kKindSldO, {}, 40, 0.7, 0.2, 0.5, 4, 25},
    {"ring of even width", jww::kKindSldG, {}, 40, 0.8, 0, 0, 2 * kPi, 30},
};

// Turns the point p about h by the turn (c, s), or leaves it when the turn is none.
Vec2 Turned(Vec2 p, Vec2 h, double c, double s) {
    if (c == 1.0 && s == 0.0) return p;
    return {h.x + c * (p.x - h.x) - s * (p.y - h.y), h.y + s * (p.x - h.x) + c * (p.y - h.y)};
}

// The drawing of the solid placed at origin, with indicated point 1 at origin + (0.37, 0.11), turned by the angle
// turn about that point.
TJGdata Placed(const SolidKind& kind, Vec2 origin, double turn) {
    const Vec2 h{origin.x + 0.37, origin.y + 0.11};
    const double c = turn == 0.0 ? 1.0 : std::cos(turn);
    const double s = turn == 0.0 ? 0.0 : std::sin(turn);
    const auto at = [&](Vec2 local) { return Turned({origin.x + local.x, origin.y + local.y}, h, c, s); };
    TJGdata JG;
    jww::TJwwEntAttr att;
    att.Col = 1;
    if (kind.yn == jww::kKindSld3) {
        const Vec2 p[3] = {at(kind.corners[0]), at(kind.corners[1]), at(kind.corners[2])};
        JG.EntSld3.push_back({att, 0, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y});
        JG.EntSld3N = 1;
    } else if (kind.yn == jww::kKindSld4) {
        const Vec2 p[4] = {at(kind.corners[0]), at(kind.corners[1]), at(kind.corners[2]), at(kind.corners[3])};
        JG.EntSld4.push_back({att, 0, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y});
        JG.EntSld4N = 1;
    } else {
        const Vec2 centre = at({0.0, 0.0});
        // The shape turns with its first axis; its start and swept angles are parameters along the curve.
        const double ka = kind.ka + turn;
        if (kind.yn == jww::kKindSldC) {
            JG.EntSldC.push_back({att, 0, centre.x, centre.y, kind.cr, kind.he, ka, kind.sa, kind.da, kind.fl});
            JG.EntSldCN = 1;
        } else {
            const jww::TJwwEntSldD r{att, 0, centre.x, centre.y, kind.cr, kind.he, ka, kind.sa, kind.da, kind.ri};
            (kind.yn == jww::kKindSldO ? JG.EntSldO : JG.EntSldG).push_back(r);
            (kind.yn == jww::kKindSldO ? JG.EntSldON : JG.EntSldGN) = 1;
        }
    }
    JG.SetEntNo(kind.yn, 0);
    JG.IPoints[1].flg = true;
    JG.IPoints[1].x = h.x;
    JG.IPoints[1].y = h.y;
    return JG;
}

// What a hatch run gives: its pieces in output order, and how many converted solids none of them lies in.
struct HatchResult {
    std::vector<Piece> pieces;
    int32_t unhatched = 0;
};

// The one place these tests call the engine: the drawing hatched at the spacing and angle, on one thread.
HatchResult Hatch(const TJGdata& JG, double spacing, double angle) {
    PieceRecorder recorder;
    app::HatchSettings settings;
    settings.Spacing = spacing;
    settings.Angle = angle;
    settings.HatchCol = 1;
    settings.engine.threads = 1;
    UnhatchedSolids unhatched;
    hatch::Hatch(app::BuildHatchTargets(JG, settings), app::MakeHatchPattern(JG, settings), settings.engine, recorder,
                 nullptr, &unhatched);
    return {recorder.pieces, unhatched.count};
}

// The pieces of the drawing at the angle, turned by (c, s) about h, in the order of their offsets across the turned
// lines and then along them.
std::vector<Piece> SortedPieces(const TJGdata& JG, double spacing, double angle, Vec2 h, double turn) {
    std::vector<Piece> pieces = Hatch(JG, spacing, angle).pieces;
    const double c = turn == 0.0 ? 1.0 : std::cos(turn);
    const double s = turn == 0.0 ? 0.0 : std::sin(turn);
    for (Piece& p : pieces) {
        const Vec2 a = Turned({p.x1, p.y1}, h, c, s);
        const Vec2 b = Turned({p.x2, p.y2}, h, c, s);
        p = {p.colour, a.x, a.y, b.x, b.y, p.entry};
    }
    const double dc = std::cos(angle + turn);
    const double ds = std::sin(angle + turn);
    const auto key = [&](const Piece& p) {
        const double mx = (p.x1 + p.x2) / 2.0 - h.x;
        const double my = (p.y1 + p.y2) / 2.0 - h.y;
        return std::pair{std::round((-ds * mx + dc * my) / spacing), dc * mx + ds * my};
    };
    std::sort(pieces.begin(), pieces.end(), [&](const Piece& p, const Piece& q) { return key(p) < key(q); });
    return pieces;
}

// Lines within 10^-k degrees of vertical, k = 1 ... 14, hatch every solid kind up to 1e6 from the origin as vertical
// lines hatch the same solid turned back by that angle about the indicated point, piece for piece (turned forward
// again, within 1e-6).
TEST(NearlyVerticalLines, HatchEverySolidKindAsVerticalLinesDoTheTurnedSolid) {
    for (const SolidKind& kind : kSolidKinds) {
        for (const double reach : {0.0, 1e3, 1e6}) {
            const Vec2 origin{reach * 0.91 + 0.3, -reach * 0.37 + 0.2};
            const Vec2 h{origin.x + 0.37, origin.y + 0.11};
            const TJGdata JG = Placed(kind, origin, 0.0);
            for (const double base : {90.0, 270.0}) {
                for (int32_t k = 1; k <= 14; ++k) {
                    for (const double sign : {1.0, -1.0}) {
                        SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(reach) + ", " +
                                     std::to_string(base) + " + " + std::to_string(sign) + " * 1e-" +
                                     std::to_string(k) + " degrees");
                        const double tilt = sign * std::pow(10.0, -k) / 180.0 * kPi;
                        const std::vector<Piece> tilted =
                            SortedPieces(JG, 1.7, (base + sign * std::pow(10.0, -k)) / 180.0 * kPi, h, 0.0);
                        const std::vector<Piece> vertical =
                            SortedPieces(Placed(kind, origin, -tilt), 1.7, base / 180.0 * kPi, h, tilt);
                        ASSERT_GT(vertical.size(), 20u);
                        ASSERT_EQ(tilted.size(), vertical.size());
                        for (std::size_t i = 0; i < tilted.size(); ++i) {
                            SCOPED_TRACE(i);
                            EXPECT_NEAR(tilted[i].x1, vertical[i].x1, 1e-6);
                            EXPECT_NEAR(tilted[i].y1, vertical[i].y1, 1e-6);
                            EXPECT_NEAR(tilted[i].x2, vertical[i].x2, 1e-6);
                            EXPECT_NEAR(tilted[i].y2, vertical[i].y2, 1e-6);
                        }
                    }
                }
            }
        }
    }
}

// The drawings that lost their lines: a rectangle 100 wide and 10 high, corner at x = 10 or 1000, indicated point
// 0.5 right of the corner, spacing 1, which got 39, 88, 94, 49 and 68 (x = 10) or 5, 88, 91, 24 and 20 (x = 1000) of
// its 100 lines at the angles within 1e-5 degrees of vertical below; two rectangles 100 wide and 600 high, 900 apart,
// at spacing 7, which got none at 89.99999 and 89.999999 degrees and were deleted as too narrow; and rectangles some
// millions from the origin, which got 9 of 20 lines at 88.5 degrees, and none of 45 at 89 and 91, while the crossings
// of segments no steeper than 64 were left to the slope form. A rectangle W wide and H high gets, at the angle a,
// floor(w / p) or floor(w / p) + 1 lines, w = W |sin a| + H |cos a|.
TEST(NearlyVerticalLines, TheRectanglesThatLostTheirLinesGetThemAll) {
    struct Drawing {
        const char* name;
        std::vector<std::array<double, 4>> rectangles;  // x, y of the lower left corner, width, height
        Vec2 indicated;
        double spacing;
    };
    const Drawing drawings[] = {
        {"rectangle at x = 10", {{10, 0, 100, 10}}, {10.5, 0}, 1.0},
        {"rectangle at x = 1000", {{1000, 0, 100, 10}}, {1000.5, 0}, 1.0},
        {"two tall rectangles", {{0, 0, 100, 600}, {1000, 0, 100, 600}}, {0, 0}, 7.0},
        {"square at x = -2595050", {{-2595050, -553120, 20, 20}}, {-2595040.5, -553110}, 1.0},
        {"rectangle at x = 3175648.79",
         {{3175648.7885919646, 3672432.3159303246, 44.0554847214371, 42.140784027054906}},
         {3175671.5812616032, 3672454.0450492124},
         1.0},
    };
    for (const Drawing& d : drawings) {
        TJGdata JG;
        jww::TJwwEntAttr att;
        att.Col = 2;
        for (const auto& [x, y, w, h] : d.rectangles) {
            JG.EntSld4.push_back({att, 0, x, y, x + w, y, x + w, y + h, x, y + h});
            JG.SetEntNo(jww::kKindSld4, static_cast<int32_t>(JG.EntSld4.size()) - 1);
        }
        JG.EntSld4N = static_cast<int32_t>(JG.EntSld4.size());
        JG.IPoints[1].flg = true;
        JG.IPoints[1].x = d.indicated.x;
        JG.IPoints[1].y = d.indicated.y;
        for (const double degrees : {89.99999, 89.999999, 89.9999999, 89.999999999, 270.00001, 88.5, 89.0, 91.0}) {
            SCOPED_TRACE(std::string(d.name) + " at " + std::to_string(degrees) + " degrees");
            const double a = degrees / 180.0 * kPi;
            const HatchResult result = Hatch(JG, d.spacing, a);
            EXPECT_EQ(result.unhatched, 0);
            std::vector<int64_t> pieces(d.rectangles.size());
            for (const Piece& p : result.pieces) ++pieces[static_cast<std::size_t>(p.entry)];
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                const double across =
                    d.rectangles[i][2] * std::fabs(std::sin(a)) + d.rectangles[i][3] * std::fabs(std::cos(a));
                const auto lines = static_cast<int64_t>(std::floor(across / d.spacing));
                EXPECT_GE(pieces[i], lines);
                EXPECT_LE(pieces[i], lines + 1);
            }
        }
    }
}

}  // namespace
}  // namespace hatsol::hatch

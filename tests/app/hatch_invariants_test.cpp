// Invariants of the whole hatch over random convex solids up to 3.7e6 from the origin, at random angles and at angles
// within 10^-k degrees of the axes: a solid of width w across the lines gets floor(w / p) or floor(w / p) + 1 lines,
// one piece each, whose lengths times the spacing add up to its area within its perimeter times the spacing; every
// piece runs along the hatch direction or, in a cross hatch, at right angles to it; the lines of a group lie their
// gap apart. Each case is made from its own seed, which a failure prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/run/converted_solids.h"
#include "app/run/hatch_settings.h"
#include "app/run/run_pattern.h"
#include "bench/drawing_generator.h"
#include "hatch/hatch.h"
#include "jww/jgdata.h"
#include "tests/hatch/piece_checks.h"

namespace hatsol::hatch {
namespace {

using jww::TJGdata;
using testing::Piece;
using testing::PieceRecorder;

constexpr double kPi = std::numbers::pi;

// The one place these tests call the engine: the pieces of the drawing hatched with the settings, in output order.
std::vector<Piece> HatchPieces(const TJGdata& JG, const app::HatchSettings& settings) {
    PieceRecorder recorder;
    Hatch(app::BuildHatchTargets(JG, settings), app::MakeHatchPattern(JG, settings), settings.engine, recorder);
    return recorder.pieces;
}

// The angle of the dialog's degrees in radians, divided first and then multiplied, as the dialog converts it.
double Radians(double degrees) { return degrees / 180.0 * kPi; }

struct Vec {
    double x = 0.0;
    double y = 0.0;
};

double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// A convex solid: a triangle or quadrilateral (corners counter-clockwise), or a whole ellipse.
struct ConvexSolid {
    std::vector<Vec> corners;  // empty for an ellipse
    Vec centre;
    double r = 0.0;     // first semi-axis
    double flat = 1.0;  // second semi-axis over the first
    double tilt = 0.0;

    bool Ellipse() const { return corners.empty(); }

    // The offsets across the unit normal n between which the solid lies.
    std::pair<double, double> Shadow(Vec n, Vec origin) const {
        if (Ellipse()) {
            const double along = r * (std::cos(tilt) * n.x + std::sin(tilt) * n.y);
            const double across = r * flat * (std::cos(tilt) * n.y - std::sin(tilt) * n.x);
            const double half = std::hypot(along, across);
            const double t = Dot({centre.x - origin.x, centre.y - origin.y}, n);
            return {t - half, t + half};
        }
        double low = INFINITY;
        double high = -INFINITY;
        for (const Vec& c : corners) {
            const double t = Dot({c.x - origin.x, c.y - origin.y}, n);
            low = std::min(low, t);
            high = std::max(high, t);
        }
        return {low, high};
    }

    // The share of the width across any direction within which every line is sure to get its piece: the inside
    // test of a whole curve uses its outline of 72 chords, which holds the curve shrunk by cos 2.5 degrees about
    // its centre.
    double SureShare() const { return Ellipse() ? std::cos(2.5 * kPi / 180.0) : 1.0; }

    double Area() const {
        if (Ellipse()) return kPi * r * r * flat;
        double twice = 0.0;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Vec a = corners[i];
            const Vec b = corners[(i + 1) % corners.size()];
            twice += a.x * b.y - a.y * b.x;
        }
        return std::fabs(twice) / 2.0;
    }

    // The perimeter, or more.
    double Perimeter() const {
        if (Ellipse()) return 2.0 * kPi * r * std::max(1.0, flat);
        double sum = 0.0;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Vec a = corners[i];
            const Vec b = corners[(i + 1) % corners.size()];
            sum += std::hypot(b.x - a.x, b.y - a.y);
        }
        return sum;
    }
};

// One generated case.
struct Case {
    uint64_t seed = 0;
    double degrees = 0.0;
    bool cross = false;
    int32_t lines = 1;
    double gap = 0.0;
    double spacing = 1.0;
    Vec indicated;
    ConvexSolid solid;

    std::string Describe() const {
        char text[512];
        std::snprintf(text, sizeof text,
                      "seed %llu: angle %.17g degrees%s, %d line(s) gap %.17g, spacing %.17g, indicated point (%.17g, "
                      "%.17g), %s near (%.17g, %.17g)",
                      static_cast<unsigned long long>(seed), degrees, cross ? " crossed" : "", lines, gap, spacing,
                      indicated.x, indicated.y, solid.Ellipse() ? "ellipse" : "polygon",
                      solid.Ellipse() ? solid.centre.x : solid.corners[0].x,
                      solid.Ellipse() ? solid.centre.y : solid.corners[0].y);
        return text;
    }
};

// A convex solid of size up to about size about the centre: a triangle, a rectangle (often with its edges along the
// axes, as a nearly vertical line meets them in the drawings that lost lines), a quadrilateral through four points of
// an ellipse, or a whole circle or ellipse.
ConvexSolid MakeSolid(bench::Random& random, Vec centre, double size) {
    ConvexSolid solid;
    const int32_t kind = random.Below(4);
    if (kind == 3) {
        solid.centre = centre;
        solid.r = size * random.Uniform(0.3, 0.5);
        solid.flat = random.Below(3) == 0 ? 1.0 : random.Uniform(0.3, 1.5);
        solid.tilt = random.Below(2) == 0 ? 0.0 : random.Uniform(-kPi, kPi);
        return solid;
    }
    if (kind == 1) {
        const double w = size * random.Uniform(0.2, 1.0);
        const double h = size * random.Uniform(0.2, 1.0);
        const double turn = random.Below(2) == 0 ? 0.0 : random.Uniform(0.0, 2.0 * kPi);
        const Vec axis{std::cos(turn), std::sin(turn)};
        for (const auto& [u, v] : {std::pair{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}) {
            solid.corners.push_back(
                {centre.x + u * w * axis.x - v * h * axis.y, centre.y + u * w * axis.y + v * h * axis.x});
        }
        return solid;
    }
    // Corners at increasing parameters of an ellipse, each at least a tenth of a turn past the one before, make a
    // convex polygon that is not thin.
    const int32_t count = kind == 0 ? 3 : 4;
    const double start = random.Uniform(0.0, 2.0 * kPi);
    const double step = 2.0 * kPi / count;
    const double rx = size * random.Uniform(0.25, 0.5);
    const double ry = size * random.Uniform(0.25, 0.5);
    for (int32_t i = 0; i < count; ++i) {
        const double t = start + i * step + random.Uniform(-0.3, 0.3) * step;
        solid.corners.push_back({centre.x + rx * std::cos(t), centre.y + ry * std::sin(t)});
    }
    return solid;
}

// The drawing that selects the case's solid alone, with its indicated point 1.
TJGdata DrawingOf(const Case& c) {
    TJGdata JG;
    jww::TJwwEntAttr att;
    att.Col = 1;
    const ConvexSolid& s = c.solid;
    if (s.Ellipse()) {
        jww::TJwwEntSldC r;
        r.att = att;
        r.cx = s.centre.x;
        r.cy = s.centre.y;
        r.cr = s.r;
        r.he = s.flat;
        r.ka = s.tilt;
        r.sa = 0.0;
        r.da = 2.0 * kPi;
        r.fl = 1;
        JG.EntSldC.push_back(r);
        JG.EntSldCN = 1;
        JG.SetEntNo(jww::kKindSldC, 0);
    } else if (s.corners.size() == 3) {
        const auto& p = s.corners;
        JG.EntSld3.push_back({att, 0, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y});
        JG.EntSld3N = 1;
        JG.SetEntNo(jww::kKindSld3, 0);
    } else {
        const auto& p = s.corners;
        JG.EntSld4.push_back({att, 0, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y});
        JG.EntSld4N = 1;
        JG.SetEntNo(jww::kKindSld4, 0);
    }
    JG.IPoints[1].flg = true;
    JG.IPoints[1].x = c.indicated.x;
    JG.IPoints[1].y = c.indicated.y;
    return JG;
}

// A case at the given angle (or at a random one within +-400 degrees); a cross hatch when asked, or else at random; a
// solid of 1 to 200 units somewhere within 3.7e6 of the origin (near it, near 1e3, 1e6 or 3.7e6), 2 to 60 lines across,
// and a group of 1 to 3 lines.
Case MakeCase(uint64_t seed, std::optional<double> degrees, bool crossAlways) {
    bench::Random random(seed);
    Case c;
    c.seed = seed;
    c.degrees = degrees ? *degrees : random.Uniform(-400.0, 400.0);
    c.cross = crossAlways || random.Below(4) == 0;
    const double reach = std::vector<double>{1.0, 1e3, 1e6, 3.7e6}[static_cast<std::size_t>(random.Below(4))];
    const Vec centre{random.Uniform(-reach, reach), random.Uniform(-reach, reach)};
    const double size = random.Uniform(1.0, 200.0);
    c.solid = MakeSolid(random, centre, size);
    c.spacing = size / random.Uniform(2.0, 60.0);
    c.lines = 1 + random.Below(3);
    if (c.lines > 1) c.gap = c.spacing * random.Uniform(0.1, 0.9) / (c.lines - 1);
    c.indicated = {centre.x + random.Uniform(-size, size), centre.y + random.Uniform(-size, size)};
    return c;
}

// The invariants on the pieces of one case.
void ExpectInvariants(const Case& c) {
    SCOPED_TRACE(c.Describe());
    app::HatchSettings settings;
    settings.Spacing = c.spacing;
    settings.Angle = Radians(c.degrees);
    settings.HatchCol = 1;
    settings.Cross = c.cross;
    settings.CrossAngle = Radians(c.degrees + 90.0);
    settings.Lines = c.lines;
    settings.Gap = c.lines > 1 ? c.gap : 0.5;
    settings.engine.threads = 1;
    const std::vector<Piece> pieces = HatchPieces(DrawingOf(c), settings);

    const double p = c.spacing;
    std::vector<double> angles{settings.Angle};
    if (c.cross) angles.push_back(settings.CrossAngle);
    // By direction and member of the group: the lines (by number) that got a piece, and the pieces' total length.
    std::map<std::pair<int32_t, int32_t>, std::set<int64_t>> linesOf;
    std::map<std::pair<int32_t, int32_t>, int64_t> piecesOf;
    std::map<std::pair<int32_t, int32_t>, double> lengthOf;
    for (const Piece& piece : pieces) {
        const Vec d{piece.x2 - piece.x1, piece.y2 - piece.y1};
        const double length = std::hypot(d.x, d.y);
        // The direction it runs along: the one it strays least from.
        int32_t dir = -1;
        double stray = INFINITY;
        for (int32_t i = 0; i < static_cast<int32_t>(angles.size()); ++i) {
            const Vec u{std::cos(angles[i]), std::sin(angles[i])};
            const double off = std::fabs(d.x * u.y - d.y * u.x);
            if (off < stray && Dot(d, u) >= -1e-6) {
                stray = off;
                dir = i;
            }
        }
        ASSERT_GE(dir, 0) << "a piece runs against every hatch direction";
        ASSERT_LE(stray, 1e-6) << "a piece strays from the hatch direction" << (c.cross ? "s" : "");
        const Vec n{-std::sin(angles[dir]), std::cos(angles[dir])};
        const double t =
            Dot({(piece.x1 + piece.x2) / 2.0 - c.indicated.x, (piece.y1 + piece.y2) / 2.0 - c.indicated.y}, n);
        // Member k of the group runs through the indicated point moved k gaps along the left normal.
        int32_t member = -1;
        int64_t line = 0;
        for (int32_t k = 0; k < c.lines; ++k) {
            const double steps = (t - k * settings.Gap) / p;
            if (std::fabs(steps - std::round(steps)) * p <= 1e-6) {
                member = k;
                line = static_cast<int64_t>(std::llround(steps));
                break;
            }
        }
        ASSERT_GE(member, 0) << "a piece lies off every line of the family and group, at offset " << t;
        linesOf[{dir, member}].insert(line);
        ++piecesOf[{dir, member}];
        lengthOf[{dir, member}] += length;
    }

    const double area = c.solid.Area();
    const double perimeter = c.solid.Perimeter();
    for (int32_t dir = 0; dir < static_cast<int32_t>(angles.size()); ++dir) {
        const Vec n{-std::sin(angles[dir]), std::cos(angles[dir])};
        const auto [low, high] = c.solid.Shadow(n, c.indicated);
        const double width = high - low;
        for (int32_t k = 0; k < c.lines; ++k) {
            SCOPED_TRACE("direction " + std::to_string(dir) + ", member " + std::to_string(k));
            const std::pair<int32_t, int32_t> key{dir, k};
            const auto count = static_cast<int64_t>(linesOf[key].size());
            EXPECT_EQ(piecesOf[key], count) << "a convex solid gives one piece per line";
            EXPECT_GE(count, static_cast<int64_t>(std::floor(width * c.solid.SureShare() / p)));
            EXPECT_LE(count, static_cast<int64_t>(std::floor(width / p)) + 1);
            EXPECT_NEAR(lengthOf[key] * p, area, perimeter * p);
        }
    }
}

// The angles of the cases: each row's angle, and that angle plus and minus 10^-k degrees for k = 1 ... 14, with a
// cross hatch where the row says so (so that its second direction is nearly vertical); then random angles.
struct AngleRow {
    const char* name;
    double degrees;
    bool cross;
};

constexpr AngleRow kAngleRows[] = {
    {"near 90", 90.0, false},
    {"near 270", 270.0, false},
    {"near 0, crossed", 0.0, true},
    {"near 180, crossed", 180.0, true},
};
constexpr int32_t kCasesPerAngle = 2;
constexpr int32_t kRandomAngleCases = 100;

// HATSOL_INVARIANT_SEED=n starts the cases' seeds at n instead of the fixed first seed.
uint64_t FirstSeed() {
    const char* text = std::getenv("HATSOL_INVARIANT_SEED");
    return text == nullptr ? 2400 : std::strtoull(text, nullptr, 10);
}

TEST(HatchInvariants, HoldForConvexSolidsAtNearlyAxisParallelAndRandomAngles) {
    uint64_t seed = FirstSeed();
    for (const AngleRow& row : kAngleRows) {
        SCOPED_TRACE(row.name);
        std::vector<double> offsets{0.0};
        for (int32_t k = 1; k <= 14; ++k) {
            offsets.push_back(std::pow(10.0, -k));
            offsets.push_back(-std::pow(10.0, -k));
        }
        for (const double offset : offsets) {
            for (int32_t i = 0; i < kCasesPerAngle; ++i) {
                ExpectInvariants(MakeCase(seed++, row.degrees + offset, row.cross));
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
    for (int32_t i = 0; i < kRandomAngleCases; ++i) {
        ExpectInvariants(MakeCase(seed++, std::nullopt, false));
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace hatsol::hatch

#include "app/preview/preview_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/run/run.h"
#include "exchange_fixture.h"
#include "hatch/plane_geometry.h"
#include "util/file_ops.h"
#include "util/text_number.h"

namespace hatsol::app {
namespace {

using testing::LoadExchangeText;
using testing::TempFolder;

constexpr double kPi = std::numbers::pi;

HatchSettings Settings(double spacing, double angleDegrees, int32_t hatchCol) {
    HatchSettings settings;
    settings.Spacing = spacing;
    settings.Angle = angleDegrees * kPi / 180.0;
    settings.HatchCol = hatchCol;
    return settings;
}

PreviewScene SceneOf(std::string_view text, const HatchSettings& settings, const PreviewLimits& limits = {}) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder, text);
    return BuildPreviewScene(JG, settings, limits);
}

bool InBox(const SceneBox& box, double x, double y) {
    return !box.empty && x >= box.minX && x <= box.maxX && y >= box.minY && y <= box.maxY;
}

// Every point of the scene is finite and inside its box.
void ExpectAllInBox(const PreviewScene& scene) {
    for (const auto* list : {&scene.solids, &scene.context}) {
        for (const ScenePolyline& polyline : *list) {
            for (const ScenePoint& p : polyline.points) EXPECT_TRUE(InBox(scene.box, p.x, p.y)) << p.x << " " << p.y;
        }
    }
    for (const ScenePoint& p : scene.contextPoints) EXPECT_TRUE(InBox(scene.box, p.x, p.y));
    for (const ScenePiece& piece : scene.pieces) {
        EXPECT_TRUE(InBox(scene.box, piece.x1, piece.y1));
        EXPECT_TRUE(InBox(scene.box, piece.x2, piece.y2));
    }
}

double Distance(ScenePoint a, ScenePoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct Ellipse {
    double cx = 0.0;
    double cy = 0.0;
    double r = 1.0;
    double flat = 1.0;
    double tilt = 0.0;

    ScenePoint At(double t) const {
        const double u = r * std::cos(t);
        const double v = r * flat * std::sin(t);
        return {cx + std::cos(tilt) * u - std::sin(tilt) * v, cy + std::sin(tilt) * u + std::cos(tilt) * v};
    }
    // 1 on the curve, below inside, above outside.
    double Level(ScenePoint p) const {
        const double dx = p.x - cx;
        const double dy = p.y - cy;
        const double u = std::cos(tilt) * dx + std::sin(tilt) * dy;
        const double v = -std::sin(tilt) * dx + std::cos(tilt) * dy;
        return std::hypot(u / r, v / (r * flat));
    }
};

// One stretch of an expected outline: an arc of an ellipse from start through sweep (a whole curve when whole),
// or one corner point.
struct Part {
    std::optional<Ellipse> curve;
    double start = 0.0;
    double sweep = 0.0;
    ScenePoint corner;
};

Part ArcPart(Ellipse e, double start, double sweep) { return {e, start, sweep, {}}; }
Part WholePart(Ellipse e) { return {e, 0.0, 2.0 * kPi, {}}; }
Part CornerPart(double x, double y) { return {std::nullopt, 0.0, 0.0, {x, y}}; }

constexpr double kOnCurve = 1e-12;

// Checks one closed polyline against its parts: the points of an arc lie on its curve, start and end where the
// arc does and are no further apart than a sixteenth of a turn; a whole curve closes onto its first point with a
// chord no longer than its others; corners are where they should be.
void ExpectOutline(const ScenePolyline& polyline, const std::vector<Part>& parts) {
    EXPECT_TRUE(polyline.closed);
    const std::vector<ScenePoint>& points = polyline.points;
    std::size_t next = 0;
    for (const Part& part : parts) {
        ASSERT_LT(next, points.size());
        if (!part.curve) {
            EXPECT_EQ(points[next], part.corner);
            ++next;
            continue;
        }
        const Ellipse& e = *part.curve;
        const bool whole = std::fabs(part.sweep) == 2.0 * kPi && parts.size() == 1;
        const double scale = e.r * std::max(1.0, e.flat);
        EXPECT_NEAR(Distance(points[next], e.At(part.start)), 0.0, 1e-12 * scale);
        const std::size_t first = next;
        while (next < points.size() && std::fabs(e.Level(points[next]) - 1.0) < kOnCurve) ++next;
        const std::size_t chords = next - first - (whole ? 0 : 1);
        EXPECT_GE(static_cast<double>(chords), 16.0 * std::fabs(part.sweep) / (2.0 * kPi) - 1e-9);
        double longest = 0.0;
        for (std::size_t i = first + 1; i < next; ++i) longest = std::max(longest, Distance(points[i - 1], points[i]));
        EXPECT_LE(longest, scale * 2.0 * kPi / 16.0);
        if (whole) {
            EXPECT_EQ(next, points.size());
            EXPECT_LE(Distance(points.back(), points.front()), longest * (1.0 + 1e-9));
        } else {
            EXPECT_NEAR(Distance(points[next - 1], e.At(part.start + part.sweep)), 0.0, 1e-12 * scale);
        }
    }
    EXPECT_EQ(next, points.size());
}

struct OutlineCase {
    const char* name;
    const char* record;
    std::vector<std::vector<Part>> outlines;  // the solid's polylines in order; a second one is a hole
};

TEST(PreviewScene, EachSolidKindsOutlineClosesAndLiesOnItsCurve) {
    const Ellipse unit{0.0, 0.0, 1.0, 1.0, 0.0};
    const Ellipse tilted{3.0, -2.0, 4.0, 0.5, 0.3};
    const double q = kPi / 2.0;
    const hatch::Point2 apex = hatch::ArcTangentApex(3.0, -2.0, 4.0, 0.5, 0.3, 0.25, 2.0);
    const double innerFlatG = (4.0 * 0.5 - 4.0) / 3.0 + 1.0;
    const std::vector<OutlineCase> cases = {
        {"triangle", "sl 0 0 10 0 0 10", {{CornerPart(0, 0), CornerPart(10, 0), CornerPart(0, 10)}}},
        {"quadrilateral",
         "sl 0 0 10 0 12 8 -1 9",
         {{CornerPart(0, 0), CornerPart(10, 0), CornerPart(12, 8), CornerPart(-1, 9)}}},
        {"whole circle", "sc 0 0 1 1 0 0 0 100", {{WholePart(unit)}}},
        {"whole tilted ellipse", "sc 3 -2 4 0.5 0.3 1 2 100", {{WholePart(tilted)}}},
        {"sector", "sc 0 0 1 1 0 0 1.5707963267948966 0", {{ArcPart(unit, 0.0, q), CornerPart(0, 0)}}},
        {"elliptic segment", "sc 3 -2 4 0.5 0.3 0.25 2 5", {{ArcPart(tilted, 0.25, 2.0)}}},
        {"clockwise segment", "sc 3 -2 4 0.5 0.3 0.25 -2 5", {{ArcPart(tilted, 0.25, -2.0)}}},
        {"corner region", "sc 3 -2 4 0.5 0.3 0.25 2 -1", {{ArcPart(tilted, 0.25, 2.0), CornerPart(apex.x, apex.y)}}},
        {"start angle brought into one turn", "sc 0 0 1 1 0 -1.5707963267948966 1 5", {{ArcPart(unit, 3.0 * q, 1.0)}}},
        {"full ring so", "so 3 -2 4 0.5 0.3 0.25 0 3", {{WholePart(tilted)}, {WholePart({3, -2, 3, 0.5, 0.3})}}},
        {"ring sector so",
         "so 3 -2 4 0.5 0.3 0.25 2 3",
         {{ArcPart(tilted, 0.25, 2.0), ArcPart({3, -2, 3, 0.5, 0.3}, 2.25, -2.0)}}},
        {"full ring sg",
         "sg 3 -2 4 0.5 0.3 0 6.283185307179586 3",
         {{WholePart(tilted)}, {WholePart({3, -2, 3, innerFlatG, 0.3})}}},
        {"ring sector sg",
         "sg 3 -2 4 0.5 0.3 0.25 2 3",
         {{ArcPart(tilted, 0.25, 2.0), ArcPart({3, -2, 3, innerFlatG, 0.3}, 2.25, -2.0)}}},
        {"se solid, not hatched", "se 0 0 1 1 0 0 0 100", {{WholePart(unit)}}},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewScene scene = SceneOf(std::string("lc3\n") + c.record + "\n", Settings(0.5, 0.0, 3));
        ASSERT_EQ(scene.solids.size(), c.outlines.size());
        for (std::size_t i = 0; i < c.outlines.size(); ++i) {
            EXPECT_EQ(scene.solids[i].hole, i > 0);
            EXPECT_EQ(scene.solids[i].rgb, util::PackRGB(0, 192, 0));
            ExpectOutline(scene.solids[i], c.outlines[i]);
        }
        EXPECT_EQ(scene.leftOut, 0);
        ExpectAllInBox(scene);
    }
}

TEST(PreviewScene, CirclesAreSmoothAgainstTheWholeScene) {
    // A large circle and a small one: no chord of either strays by more than 1/4000 of the diagonal.
    const PreviewScene scene = SceneOf("lc1\nsc 0 0 100 1 0 0 0 100\nsc 50 0 0.5 1 0 0 0 100\n", Settings(1, 0, 1));
    ASSERT_EQ(scene.solids.size(), 2u);
    const double tolerance = std::hypot(scene.box.maxX - scene.box.minX, scene.box.maxY - scene.box.minY) / 4000.0;
    const ScenePoint centres[] = {{0, 0}, {50, 0}};
    const double radii[] = {100, 0.5};
    for (std::size_t k = 0; k < 2; ++k) {
        const std::vector<ScenePoint>& points = scene.solids[k].points;
        const double r = radii[k];
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(Distance(points[i], centres[k]), r, 1e-12 * r);
            const double chord = Distance(points[i], points[(i + 1) % points.size()]);
            EXPECT_LE(r - std::sqrt(r * r - chord * chord / 4.0), tolerance);
        }
    }
}

// The line records of the result from the first on, each with the colour code in force before it.
struct WrittenPiece {
    std::vector<std::string> fields;
    int32_t colour = 0;
};

std::vector<WrittenPiece> WrittenPieces(const jww::TJGdata& JG, int32_t first) {
    std::vector<WrittenPiece> pieces;
    int32_t colour = 0;
    const std::vector<std::string_view> lines = JG.MemLines();
    for (int32_t i = 0; i < static_cast<int32_t>(lines.size()); ++i) {
        const std::string line(lines[static_cast<std::size_t>(i)]);
        if (line.starts_with("lc")) {
            colour = util::TextToInt(
                line.substr(2, line.find(' ') == std::string::npos ? std::string::npos : line.find(' ') - 2));
            continue;
        }
        if (i < first || line == "z1") continue;
        WrittenPiece piece{{}, colour};
        for (std::size_t pos = 0; pos < line.size();) {
            const std::size_t end = std::min(line.find(' ', pos), line.size());
            piece.fields.push_back(line.substr(pos, end - pos));
            pos = end + 1;
        }
        pieces.push_back(piece);
    }
    return pieces;
}

TEST(PreviewScene, PiecesAreThoseTheResultWritesInTheirColours) {
    const std::string plan = util::ReadFileBytes(std::string(HATSOL_SOURCE_DIR) + "/examples/sample_plan.txt").value();
    struct Case {
        const char* name;
        HatchSettings settings;
    };
    HatchSettings recolored = Settings(0.7, 0.0, 6);
    recolored.RecolorStd = true;
    HatchSettings grouped = Settings(1.5, 20.0, 2);
    grouped.Lines = 3;
    grouped.Gap = 0.4;
    grouped.Cross = true;
    grouped.CrossAngle = 110.0 / 180.0 * std::numbers::pi;
    const Case cases[] = {{"45 degrees, 1 mm", Settings(1.0, 45.0, 2)},
                          {"level, recoloured", recolored},
                          {"groups of three, cross hatched", grouped},
                          {"steep, fine", Settings(0.3, -73.0, 104)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        jww::TJGdata JG;
        LoadExchangeText(JG, folder, plan);
        const PreviewScene scene = BuildPreviewScene(JG, c.settings, {});
        const std::optional<int32_t> first = BuildResultCommands(JG, c.settings);
        ASSERT_TRUE(first.has_value());
        const std::vector<WrittenPiece> written = WrittenPieces(JG, *first);
        EXPECT_EQ(scene.hatch, SceneHatch::Complete);
        ASSERT_EQ(scene.pieces.size(), written.size());
        EXPECT_EQ(scene.piecesProduced, static_cast<int64_t>(written.size()));
        EXPECT_GT(written.size(), 100u);
        for (std::size_t i = 0; i < written.size(); ++i) {
            const ScenePiece& p = scene.pieces[i];
            const std::vector<std::string> expected = {util::RealToText(p.x1), util::RealToText(p.y1),
                                                       util::RealToText(p.x2), util::RealToText(p.y2)};
            ASSERT_EQ(written[i].fields, expected) << "piece " << i;
            ASSERT_EQ(p.rgb, JG.GetColorDisp(written[i].colour)) << "piece " << i;
        }
        ExpectAllInBox(scene);
    }
}

// With the outline on, the hatch comes first as before, then each solid's boundary in the colour of its hatch.
TEST(PreviewScene, OutlinesFollowTheHatchOnTheSolidsBoundary) {
    const std::string text = "hq\nlc3\nsl 0 0 10 0 0 10\nlc5\nsc 20 5 4 1 0 0 0 3\n";
    HatchSettings settings = Settings(1.0, 30.0, 1);
    const PreviewScene plain = SceneOf(text, settings);
    settings.Outline = true;
    const PreviewScene outlined = SceneOf(text, settings);
    ASSERT_GT(outlined.pieces.size(), plain.pieces.size() + 3);
    EXPECT_TRUE(std::equal(plain.pieces.begin(), plain.pieces.end(), outlined.pieces.begin()));
    const std::vector<ScenePiece> edges(outlined.pieces.begin() + static_cast<std::ptrdiff_t>(plain.pieces.size()),
                                        outlined.pieces.begin() + static_cast<std::ptrdiff_t>(plain.pieces.size()) + 3);
    const int32_t triangleRgb = outlined.pieces[plain.pieces.size()].rgb;
    EXPECT_EQ(edges, (std::vector<ScenePiece>{
                         {0, 0, 10, 0, triangleRgb}, {10, 0, 0, 10, triangleRgb}, {0, 10, 0, 0, triangleRgb}}));
    double turned = 0.0;
    for (std::size_t i = plain.pieces.size() + 3; i < outlined.pieces.size(); ++i) {
        const ScenePiece& p = outlined.pieces[i];
        EXPECT_NEAR(std::hypot(p.x1 - 20, p.y1 - 5), 4.0, 1e-12);
        EXPECT_NEAR(std::hypot(p.x2 - 20, p.y2 - 5), 4.0, 1e-12);
        EXPECT_NE(p.rgb, triangleRgb);
        turned += std::hypot(p.x2 - p.x1, p.y2 - p.y1);
    }
    // The chords go once round the whole circle, a little short of the curve itself.
    EXPECT_LT(turned, 8.0 * std::numbers::pi);
    EXPECT_GT(turned, 0.99 * 8.0 * std::numbers::pi);
}

TEST(PreviewScene, PiecesKeepTheirColourWhenTheResultSuppressesARepeatedColour) {
    // The line sets colour 3 in the result; the triangle's pieces need no "lc3" of their own, yet are green.
    const PreviewScene scene = SceneOf("hq\nlc3\n0 0 10 10\nsl 0 0 10 0 0 10\n", Settings(1.0, 0.0, 3));
    ASSERT_FALSE(scene.pieces.empty());
    for (const ScenePiece& piece : scene.pieces) EXPECT_EQ(piece.rgb, util::PackRGB(0, 192, 0));
    ASSERT_EQ(scene.solids.size(), 1u);
    EXPECT_EQ(scene.solids[0].rgb, util::PackRGB(0, 192, 0));
}

TEST(PreviewScene, SolidAndHatchColoursFollowTheColourRules) {
    struct Case {
        const char* name;
        const char* colour;  // the colour record before the triangle
        int32_t hatchCol;
        bool recolorStd;
        bool recolorSxf;
        int32_t solidRgb;
        int32_t hatchRgb;
    };
    const int32_t purple = util::PackRGB(192, 0, 192);
    const int32_t blue = util::PackRGB(0, 0, 255);
    const int32_t red = util::PackRGB(255, 0, 0);
    const int32_t pink = util::PackRGB(255, 128, 255);
    const Case cases[] = {
        {"pen colour kept", "lc5", 6, false, true, purple, purple},
        {"pen colour recoloured", "lc5", 6, true, false, purple, blue},
        {"own RGB colour always takes the hatch colour", "lc10 8421504", 3, false, false, 8421504,
         util::PackRGB(0, 192, 0)},
        {"SXF colour kept", "lc102", 104, true, false, red, red},
        {"SXF colour recoloured", "lc102", 104, false, true, red, blue},
        {"auxiliary colour never recoloured", "lc9", 6, true, true, pink, pink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HatchSettings settings = Settings(1.0, 30.0, c.hatchCol);
        settings.RecolorStd = c.recolorStd;
        settings.RecolorSxf = c.recolorSxf;
        const PreviewScene scene = SceneOf(std::string(c.colour) + "\nsl 0 0 10 0 0 10\n", settings);
        ASSERT_EQ(scene.solids.size(), 1u);
        EXPECT_EQ(scene.solids[0].rgb, c.solidRgb);
        ASSERT_FALSE(scene.pieces.empty());
        for (const ScenePiece& piece : scene.pieces) EXPECT_EQ(piece.rgb, c.hatchRgb);
    }
}

TEST(PreviewScene, EntitiesThatStayAreGreyContext) {
    const PreviewScene scene = SceneOf(
        "lc1\n0 0 100 0\nci 50 50 10\nci 0 0 10 0 90 1 0\nch 30 60 1 0 \"text\npt 5 6\n"
        "msg\n10 5 70 5\ncs 35 6 1 0 \"6000\nsl 0 0 10 0 0 10\n",
        Settings(1.0, 0.0, 1));
    ASSERT_EQ(scene.context.size(), 4u);
    EXPECT_EQ(scene.context[0].points, (std::vector<ScenePoint>{{0, 0}, {100, 0}}));
    EXPECT_TRUE(scene.context[1].closed);
    for (const ScenePoint& p : scene.context[1].points) EXPECT_NEAR(Distance(p, {50, 50}), 10.0, 1e-12);
    // An arc record turns counter-clockwise from its start angle to its end angle, in degrees.
    EXPECT_FALSE(scene.context[2].closed);
    EXPECT_NEAR(Distance(scene.context[2].points.front(), {10, 0}), 0.0, 1e-12);
    EXPECT_NEAR(Distance(scene.context[2].points.back(), {0, 10}), 0.0, 1e-12);
    for (const ScenePoint& p : scene.context[2].points) EXPECT_TRUE(p.x >= -1e-12 && p.y >= -1e-12);
    EXPECT_EQ(scene.context[3].points, (std::vector<ScenePoint>{{10, 5}, {70, 5}}));
    EXPECT_EQ(scene.contextPoints, (std::vector<ScenePoint>{{30, 60}, {5, 6}, {35, 6}}));
    for (const ScenePolyline& polyline : scene.context) EXPECT_EQ(polyline.rgb, kContextRgb);
    EXPECT_EQ(scene.solids.size(), 1u);
    ExpectAllInBox(scene);
}

TEST(PreviewScene, GeometryTooLargeToDrawIsLeftOutAndCounted) {
    const char* cases[] = {
        "se 1e308 0 1 1 0 0 0 100",  // centre far out
        "se 0 0 1e308 1 0 0 0 100",  // a curve reaching to the ends of the double range
        "sl -1e308 0 1e308 0",       // a segment solid whose extent overflows
        "-1e308 0 1e308 0",          // a line
        "ci 0 0 1e308",              // a circle
        "ch 1e308 0 1 0 \"far",      // a text
        "sg 0 0 2 0.5 0 0 0 0",      // an inner flatness that is not finite
    };
    for (const char* record : cases) {
        SCOPED_TRACE(record);
        const PreviewScene scene = SceneOf(std::string("lc1\nsl 0 0 10 0 0 10\n") + record + "\n", Settings(1, 0, 1));
        EXPECT_EQ(scene.leftOut, 1);
        ASSERT_EQ(scene.solids.size(), 1u);
        EXPECT_EQ(scene.hatch, SceneHatch::Complete);
        EXPECT_FALSE(scene.pieces.empty());
        EXPECT_EQ(scene.box, (SceneBox{false, 0.0, 0.0, 10.0, 10.0}));
        ExpectAllInBox(scene);
    }
}

TEST(PreviewScene, LimitsCutOrCancelTheHatch) {
    constexpr char kTriangle[] = "lc1\nsl 0 0 10 0 0 10\n";
    const PreviewScene full = SceneOf(kTriangle, Settings(0.5, 0, 1));
    ASSERT_EQ(full.hatch, SceneHatch::Complete);
    ASSERT_GT(full.pieces.size(), 3u);

    // On the calling thread alone the sweep stops right after the line that passed the limit; workers may finish
    // the lines they have under way, but the scene keeps the same first pieces.
    for (const int32_t threads : {1, 2, 3}) {
        SCOPED_TRACE(threads);
        HatchSettings settings = Settings(0.5, 0, 1);
        settings.engine.threads = threads;
        const PreviewScene cut = SceneOf(kTriangle, settings, {3, nullptr});
        EXPECT_EQ(cut.hatch, SceneHatch::Cut);
        EXPECT_GT(cut.piecesProduced, 3);
        if (threads == 1) {
            EXPECT_LT(cut.piecesProduced, full.piecesProduced);
        }
        EXPECT_EQ(cut.pieces, std::vector<ScenePiece>(full.pieces.begin(), full.pieces.begin() + 3));
        EXPECT_EQ(cut.solids, full.solids);
    }

    const std::atomic<bool> cancelled{true};
    const PreviewScene stopped = SceneOf(kTriangle, Settings(0.5, 0, 1), {kDefaultMaxPieces, &cancelled});
    EXPECT_EQ(stopped.hatch, SceneHatch::Cancelled);
    EXPECT_TRUE(stopped.pieces.empty());

    const std::atomic<bool> going{false};
    EXPECT_EQ(SceneOf(kTriangle, Settings(0.5, 0, 1), {kDefaultMaxPieces, &going}), full);
}

// The count comes from the sweep itself, and only a whole sweep gives one.
TEST(PreviewScene, CountsTheSolidsACompleteHatchMisses) {
    // Lines at spacing 1 cross the first triangle; on the second they run along its bottom edge or touch a corner.
    constexpr char kDrawing[] = "lc1\nsl 0 0 10 0 0 10\nsl 20 0 21 0 21 1\n";
    const PreviewScene full = SceneOf(kDrawing, Settings(1, 0, 1));
    ASSERT_EQ(full.hatch, SceneHatch::Complete);
    EXPECT_EQ(full.unhatchedSolids, 1);
    const PreviewScene cut = SceneOf(kDrawing, Settings(1, 0, 1), {3, nullptr});
    ASSERT_EQ(cut.hatch, SceneHatch::Cut);
    EXPECT_EQ(cut.unhatchedSolids, 0);
}

// A newer request may come at any point of a build. The flag stops whichever pass is running at its next entity or
// hatch line, and nothing after that is done.
TEST(PreviewScene, CancelStopsEachPassWhereItStands) {
    constexpr char kDrawing[] =
        "lc1\nsl 0 0 10 0 0 10\nsl 20 0 30 0 30 10 20 10\nsc 50 5 5 1 0 0 6.283185307179586 0\n0 20 10 20\n";
    // On one thread: with workers, lines already under way when the flag is set still finish.
    HatchSettings settings = Settings(0.5, 0, 1);
    settings.engine.threads = 1;
    const PreviewScene full = SceneOf(kDrawing, settings);
    ASSERT_EQ(full.hatch, SceneHatch::Complete);
    struct Case {
        const char* name;
        BuildPass pass;
        int64_t done;  // set the flag when the pass has done this many entities or lines
    };
    const Case cases[] = {
        {"BoxPass", BuildPass::Box, 2},
        {"MidSweep", BuildPass::Hatch, 8},
        {"FigurePass", BuildPass::Figures, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> cancel{false};
        bool workedOn = false;
        PreviewLimits limits;
        limits.cancel = &cancel;
        limits.progress = [&](BuildPass pass, int64_t done) {
            if (cancel.load()) workedOn = true;
            if (pass == c.pass && done == c.done) cancel.store(true);
        };
        const PreviewScene scene = SceneOf(kDrawing, settings, limits);
        ASSERT_TRUE(cancel.load()) << "the build never came to the point of the cancel";
        EXPECT_FALSE(workedOn);
        EXPECT_EQ(scene.hatch, SceneHatch::Cancelled);
        EXPECT_TRUE(scene.solids.empty());
        if (c.pass == BuildPass::Box) {
            EXPECT_EQ(scene.piecesProduced, 0);
        }
        if (c.pass == BuildPass::Hatch) {
            // The pieces of the lines before the stop, as the whole sweep gives them.
            EXPECT_GT(scene.pieces.size(), 0u);
            EXPECT_LT(scene.pieces.size(), full.pieces.size());
            EXPECT_EQ(scene.pieces,
                      std::vector<ScenePiece>(full.pieces.begin(), full.pieces.begin() + std::ssize(scene.pieces)));
        }
        if (c.pass == BuildPass::Figures) {
            EXPECT_EQ(scene.pieces, full.pieces);
        }
    }
}

TEST(PreviewScene, SweepThatCannotRunStillShowsTheSolids) {
    const PreviewScene scene = SceneOf("lc1\nsl 0 0 1000000 0 0 1000000\n", Settings(0.01, 0, 1));
    EXPECT_EQ(scene.hatch, SceneHatch::NotRun);
    EXPECT_TRUE(scene.pieces.empty());
    EXPECT_EQ(scene.solids.size(), 1u);
}

// Keeps what a streamed build hands over as the scene it makes, and the part of the picture of each call in order.
class SceneCollector final : public SceneSink {
public:
    enum class Part { Box, Context, Solid, Piece };

    void Begin(const SceneBox& box) override {
        parts.push_back(Part::Box);
        scene.box = box;
    }
    void Context(const ScenePolyline& polyline) override {
        parts.push_back(Part::Context);
        scene.context.push_back(polyline);
    }
    void ContextPoint(const ScenePoint& point) override {
        parts.push_back(Part::Context);
        scene.contextPoints.push_back(point);
    }
    void Solid(const ScenePolyline& polyline) override {
        parts.push_back(Part::Solid);
        scene.solids.push_back(polyline);
    }
    void Piece(const ScenePiece& piece) override {
        parts.push_back(Part::Piece);
        scene.pieces.push_back(piece);
    }

    PreviewScene scene;
    std::vector<Part> parts;
};

struct Streamed {
    StreamedScene outcome;
    SceneCollector sink;
};

Streamed StreamOf(std::string_view text, const HatchSettings& settings, const PreviewLimits& limits = {}) {
    TempFolder folder;
    jww::TJGdata JG;
    LoadExchangeText(JG, folder, text);
    Streamed streamed;
    streamed.outcome = StreamPreviewScene(JG, settings, limits, streamed.sink);
    return streamed;
}

// The streamed build hands over exactly the scene the whole build holds, the box first, then context, solids and
// pieces. Its box is the figures' alone: the pieces lie inside it but for rounding, here at angle 30 a piece end
// that the whole build's box takes in at x = -1e-14.
TEST(PreviewScene, StreamedBuildHandsOverTheSceneInDrawingOrder) {
    constexpr char kMixed[] =
        "lc3\nso 0 0 2 1 0 0 0 1\nlc5\n0 0 5 5\nch 1 1 1 0 \"ab\nsl -3 -3 -1 -3 -1 -1\nse 5 5 1 1 0 0 0 100\n"
        "sc 9 1 1.5 0.5 30 0 3 0\n";
    struct Case {
        const char* name;
        const char* drawing;
        double spacing;
        bool outline;
        int64_t maxPieces;
        SceneHatch hatch;
    };
    const Case cases[] = {
        {"Triangle", "lc1\nsl 0 0 10 0 0 10\n", 0.5, false, kDefaultMaxPieces, SceneHatch::Complete},
        {"CurvesAndContext", kMixed, 0.3, false, kDefaultMaxPieces, SceneHatch::Complete},
        {"Outline", kMixed, 0.3, true, kDefaultMaxPieces, SceneHatch::Complete},
        {"Cut", kMixed, 0.3, true, 5, SceneHatch::Cut},
        {"LeftOut", "lc1\nsl 0 0 10 0 0 10\nci 0 0 1e308\n0 1 5 1\n", 1.0, false, kDefaultMaxPieces,
         SceneHatch::Complete},
        {"NotRun", "lc1\nsl 0 0 1000000 0 0 1000000\n", 0.01, false, kDefaultMaxPieces, SceneHatch::NotRun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HatchSettings settings = Settings(c.spacing, 30.0, 2);
        settings.Outline = c.outline;
        settings.engine.threads = 1;  // so that a cut sweep produces the same count in both builds
        const PreviewLimits limits{c.maxPieces, nullptr};
        const PreviewScene built = SceneOf(c.drawing, settings, limits);
        const Streamed streamed = StreamOf(c.drawing, settings, limits);
        ASSERT_EQ(built.hatch, c.hatch);

        const SceneBox& box = streamed.outcome.box;
        EXPECT_EQ(streamed.sink.scene.box, box);
        const double rounding = 1e-12 * std::max(built.box.maxX - built.box.minX, built.box.maxY - built.box.minY);
        EXPECT_NEAR(box.minX, built.box.minX, rounding);
        EXPECT_NEAR(box.minY, built.box.minY, rounding);
        EXPECT_NEAR(box.maxX, built.box.maxX, rounding);
        EXPECT_NEAR(box.maxY, built.box.maxY, rounding);

        PreviewScene handed = streamed.sink.scene;
        handed.box = built.box;
        handed.hatch = streamed.outcome.hatch;
        handed.piecesProduced = streamed.outcome.piecesProduced;
        handed.leftOut = streamed.outcome.leftOut;
        EXPECT_EQ(handed, built);
        EXPECT_EQ(streamed.outcome.piecesDrawn, std::min(built.piecesProduced, c.maxPieces));
        const std::vector<SceneCollector::Part>& parts = streamed.sink.parts;
        ASSERT_FALSE(parts.empty());
        EXPECT_EQ(parts.front(), SceneCollector::Part::Box);
        EXPECT_EQ(std::count(parts.begin(), parts.end(), SceneCollector::Part::Box), 1);
        EXPECT_TRUE(std::is_sorted(parts.begin(), parts.end()));
    }
}

// Cancelled before the box is known, the streamed build hands over nothing; cancelled in the sweep, it has handed
// over the first pieces of the whole build.
TEST(PreviewScene, CancelledStreamStopsWhereItStands) {
    constexpr char kDrawing[] = "lc1\nsl 0 0 10 0 0 10\nsl 20 0 30 0 30 10 20 10\n0 20 10 20\n";
    HatchSettings settings = Settings(0.5, 0, 1);
    settings.engine.threads = 1;
    const PreviewScene full = SceneOf(kDrawing, settings);
    for (const BuildPass pass : {BuildPass::Box, BuildPass::Hatch}) {
        SCOPED_TRACE(static_cast<int>(pass));
        std::atomic<bool> cancel{false};
        PreviewLimits limits;
        limits.cancel = &cancel;
        limits.progress = [&](BuildPass at, int64_t done) {
            if (at == pass && done == 2) cancel.store(true);
        };
        const Streamed streamed = StreamOf(kDrawing, settings, limits);
        ASSERT_TRUE(cancel.load());
        EXPECT_EQ(streamed.outcome.hatch, SceneHatch::Cancelled);
        const std::vector<ScenePiece>& pieces = streamed.sink.scene.pieces;
        if (pass == BuildPass::Box) {
            EXPECT_TRUE(streamed.sink.parts.empty());
        } else {
            EXPECT_EQ(streamed.sink.scene.solids, full.solids);
            EXPECT_GT(pieces.size(), 0u);
            EXPECT_LT(pieces.size(), full.pieces.size());
            EXPECT_EQ(pieces, std::vector<ScenePiece>(full.pieces.begin(), full.pieces.begin() + std::ssize(pieces)));
        }
    }
}

}  // namespace
}  // namespace hatsol::app

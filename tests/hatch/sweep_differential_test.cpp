// The fast engine against the frozen reference engine: random drawings of every solid kind, colour rule and line
// family, both sweeps run, every piece compared bit for bit, and the fast run's command buffer byte for byte against
// the command lines the reference engine formats on its own.
//
// HATSOL_DIFF_DRAWINGS=n runs n random drawings instead of the default few hundred and prints the totals.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "bench/drawing_generator.h"
#include "hatch/hatch.h"
#include "jww/jgdata.h"
#include "piece_checks.h"
#include "tests/reference_engine/command_text_writer.h"
#include "tests/reference_engine/sweep.h"
#include "tests/temp_folder.h"
#include "util/file_ops.h"

namespace hatsol::hatch {
namespace {

using jww::TJGdata;
using testing::Piece;
using testing::PieceRecorder;

constexpr double kPi = std::numbers::pi;
constexpr int32_t kDefaultDrawings = 200;

struct RunSettings {
    double spacing = 1.0;
    double angle = 0.0;
    int32_t hatchCol = 1;
    bool recolorStd = false;
    bool recolorSxf = false;
};

struct PathResult {
    std::vector<Piece> pieces;
    std::vector<std::string> commands;
    bool fits = false;
};

struct Totals {
    int64_t drawings = 0;
    int64_t pieces = 0;
    int64_t mismatches = 0;
    double fastSeconds = 0.0;
    double referenceSeconds = 0.0;
};

double SecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The thread counts every drawing runs with: the calling thread alone, then an even and an odd count of few workers
// and of many (the bands of an odd count fall unevenly).
constexpr int32_t kThreadCounts[] = {1, 2, 3, 8, 15};

PathResult RunFast(const TJGdata& drawing, const RunSettings& s, int32_t threads, Totals& totals) {
    const auto t0 = std::chrono::steady_clock::now();
    PathResult result;
    PieceRecorder recorder;
    HatchSettings settings;
    settings.Spacing = s.spacing;
    settings.Angle = s.angle;
    settings.HatchCol = s.hatchCol;
    settings.RecolorStd = s.recolorStd;
    settings.RecolorSxf = s.recolorSxf;
    settings.Threads = threads;
    result.fits = HatchFits(drawing, settings);
    HatchSelection(drawing, settings, recorder);
    result.pieces = std::move(recorder.pieces);
    TJGdata JG = drawing;
    testing::CommandBufferSink buffer(JG);
    HatchSelection(JG, settings, buffer);
    {
        const std::vector<std::string_view> lines = JG.MemLines();
        result.commands.assign(lines.begin(), lines.end());
    }
    totals.fastSeconds += SecondsSince(t0);
    return result;
}

// Records the reference engine's pieces, and formats them into command lines as they come.
class ReferenceRecorder final : public reference_engine::PieceWriter {
public:
    void WritePiece(int32_t colour, double x1, double y1, double x2, double y2) override {
        pieces.push_back({colour, x1, y1, x2, y2});
        text.WritePiece(colour, x1, y1, x2, y2);
    }
    std::vector<Piece> pieces;
    reference_engine::CommandTextWriter text;
};

PathResult RunReference(const TJGdata& drawing, const RunSettings& s, Totals& totals) {
    const auto t0 = std::chrono::steady_clock::now();
    PathResult result;
    ReferenceRecorder recorder;
    reference_engine::HatchWork work;
    const reference_engine::SweepStart start = reference_engine::PrepareSweep(drawing, work, s.spacing, s.angle);
    result.fits = start.fits;
    reference_engine::RunSweep(drawing, work, recorder, start, s.spacing, s.angle, s.hatchCol, s.recolorStd,
                               s.recolorSxf);
    result.pieces = std::move(recorder.pieces);
    result.commands = recorder.text.Lines();
    totals.referenceSeconds += SecondsSince(t0);
    return result;
}

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

bool SamePiece(const Piece& p, const Piece& q) {
    return p.colour == q.colour && SameBits(p.x1, q.x1) && SameBits(p.y1, q.y1) && SameBits(p.x2, q.x2) &&
           SameBits(p.y2, q.y2);
}

// Compares one fast run with the reference run and reports the first difference.
void ExpectSameAs(const PathResult& ref, const PathResult& fast, Totals& totals) {
    EXPECT_EQ(fast.fits, ref.fits);
    bool same = fast.pieces.size() == ref.pieces.size() && fast.commands == ref.commands;
    for (std::size_t i = 0; same && i < ref.pieces.size(); ++i) same = SamePiece(fast.pieces[i], ref.pieces[i]);
    if (same) return;
    ++totals.mismatches;
    ASSERT_EQ(fast.pieces.size(), ref.pieces.size());
    for (std::size_t i = 0; i < ref.pieces.size(); ++i) {
        ASSERT_TRUE(SamePiece(fast.pieces[i], ref.pieces[i]))
            << "piece " << i << ": fast " << fast.pieces[i].x1 << " " << fast.pieces[i].y1 << " " << fast.pieces[i].x2
            << " " << fast.pieces[i].y2 << ", reference " << ref.pieces[i].x1 << " " << ref.pieces[i].y1 << " "
            << ref.pieces[i].x2 << " " << ref.pieces[i].y2;
    }
    ASSERT_EQ(fast.commands, ref.commands);
}

// Runs both paths on the drawing, the fast one with every thread count, and reports the first difference.
void ExpectSameResult(const TJGdata& drawing, const RunSettings& s, Totals& totals) {
    const PathResult ref = RunReference(drawing, s, totals);
    ++totals.drawings;
    totals.pieces += static_cast<int64_t>(ref.pieces.size());
    SCOPED_TRACE("spacing " + std::to_string(s.spacing) + ", angle " + std::to_string(s.angle));
    for (const int32_t threads : kThreadCounts) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        ExpectSameAs(ref, RunFast(drawing, s, threads, totals), totals);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

// Random drawings that hold every solid kind and the awkward cases of each: degenerate and collinear triangles,
// concave, bow-tie and collapsed quadrilaterals, tilted and flat ellipses, every circular form, rings of both
// forms, shared edges, solids far from the origin, tiny and huge ones, and lines and texts in the selection.
class DrawingMaker {
public:
    explicit DrawingMaker(uint64_t seed) : random_(seed) {}

    TJGdata Make() {
        TJGdata JG;
        const double origin = Pick({0.0, 0.0, 0.0, 1e5, -3.7e6});
        const double size = Pick({1.0, 10.0, 10.0, 250.0});
        const int32_t solids = 1 + random_.Below(24);
        for (int32_t i = 0; i < solids; ++i) AddSolid(JG, origin, size);
        if (random_.Below(2) == 0) {
            JG.IPoints[1].flg = true;
            JG.IPoints[1].x = origin + random_.Uniform(-2.0, 2.0) * size;
            JG.IPoints[1].y = origin + random_.Uniform(-2.0, 2.0) * size;
        }
        return JG;
    }

    // count circular and ring solids, every one across the same lines: more prepared shapes than one work state
    // holds, so that most are made afresh for every line.
    TJGdata MakeOverlappingRound(int32_t count) {
        TJGdata JG;
        for (int32_t i = 0; i < count; ++i) {
            if (i % 2 == 0) {
                AddRing(JG, 0.0, 10.0);
            } else {
                AddCircle(JG, 0.0, 10.0);
            }
        }
        return JG;
    }

    RunSettings Settings(double size) {
        RunSettings s;
        const double degrees = Pick({0.0, 90.0, 179.9, -37.0, 45.0, 1e-9, 372.5, 720.0, 30.0, -7.3e11,
                                     random_.Uniform(-400.0, 400.0), random_.Uniform(0.0, 180.0)});
        s.angle = degrees * kPi / 180.0;
        s.spacing = size * Pick({0.013, 0.05, 0.1, 0.37, 1.3});
        s.hatchCol = Pick({1, 5, 9, 120, 356});
        s.recolorStd = random_.Below(2) == 0;
        s.recolorSxf = random_.Below(2) == 0;
        return s;
    }

    double LastSize() const { return lastSize_; }

private:
    template <typename T>
    T Pick(std::initializer_list<T> values) {
        return *(values.begin() + random_.Below(static_cast<int32_t>(values.size())));
    }

    jww::TJwwEntAttr Attr() {
        jww::TJwwEntAttr att;
        att.Col = Pick({1, 2, 8, 9, 10, 0, 50, 101, 230, 356, -3});
        return att;
    }

    double Coord(double origin, double size) { return origin + random_.Uniform(0.0, size); }

    // A corner near an earlier one, on it, or anywhere.
    jww::TJwwEntLine Edge(double origin, double size) {
        if (!corners_.empty() && random_.Below(3) == 0) {
            const std::size_t k = static_cast<std::size_t>(random_.Below(static_cast<int32_t>(corners_.size())));
            return corners_[k];
        }
        const double x = Coord(origin, size);
        const double y = Coord(origin, size);
        const double scale = size * Pick({0.2, 0.2, 0.5, 1e-4, 3.0});
        return {{}, 0, x, y, x + random_.Uniform(-scale, scale), y + random_.Uniform(-scale, scale)};
    }

    void AddSolid(TJGdata& JG, double origin, double size) {
        lastSize_ = size;
        switch (random_.Below(9)) {
            case 0:
            case 1:
                AddTriangle(JG, origin, size);
                break;
            case 2:
            case 3:
                AddQuad(JG, origin, size);
                break;
            case 4:
            case 5:
                AddCircle(JG, origin, size);
                break;
            case 6:
            case 7:
                AddRing(JG, origin, size);
                break;
            default:
                AddOther(JG, origin, size);
                break;
        }
    }

    void AddTriangle(TJGdata& JG, double origin, double size) {
        const jww::TJwwEntLine e = Edge(origin, size);
        double x3 = Coord(origin, size);
        double y3 = Coord(origin, size);
        switch (random_.Below(6)) {
            case 0:  // collinear
                x3 = e.x1 + 2.5 * (e.x2 - e.x1);
                y3 = e.y1 + 2.5 * (e.y2 - e.y1);
                break;
            case 1:  // two corners coincide
                x3 = e.x2;
                y3 = e.y2;
                break;
            default:
                break;
        }
        JG.EntSld3.push_back({Attr(), 0, e.x1, e.y1, e.x2, e.y2, x3, y3});
        JG.EntSld3N = static_cast<int32_t>(JG.EntSld3.size());
        JG.SetEntNo(jww::kKindSld3, JG.EntSld3N - 1);
        Remember(e.x2, e.y2, x3, y3);
    }

    void AddQuad(TJGdata& JG, double origin, double size) {
        const jww::TJwwEntLine e = Edge(origin, size);
        const double dx = e.x2 - e.x1;
        const double dy = e.y2 - e.y1;
        const double k = random_.Uniform(0.3, 1.5);
        double x3 = e.x2 - dy * k;
        double y3 = e.y2 + dx * k;
        double x4 = e.x1 - dy * k;
        double y4 = e.y1 + dx * k;
        switch (random_.Below(6)) {
            case 0:  // concave: the fourth corner pulled inside
                x4 = (e.x1 + x3) / 2.0 + random_.Uniform(0.0, 0.3) * dx;
                y4 = (e.y1 + y3) / 2.0 + random_.Uniform(0.0, 0.3) * dy;
                break;
            case 1:  // bow-tie
                std::swap(x3, x4);
                std::swap(y3, y4);
                break;
            case 2:  // two corners coincide
                x4 = x3;
                y4 = y3;
                break;
            case 3:  // anywhere
                x3 = Coord(origin, size);
                y3 = Coord(origin, size);
                x4 = Coord(origin, size);
                y4 = Coord(origin, size);
                break;
            default:
                break;
        }
        JG.EntSld4.push_back({Attr(), 0, e.x1, e.y1, e.x2, e.y2, x3, y3, x4, y4});
        JG.EntSld4N = static_cast<int32_t>(JG.EntSld4.size());
        JG.SetEntNo(jww::kKindSld4, JG.EntSld4N - 1);
        Remember(x3, y3, x4, y4);
    }

    double Radius(double size) { return size * Pick({0.05, 0.2, 0.2, 0.5, 1e-4, 2.0}); }
    double Flatness() { return Pick({1.0, 1.0, 0.5, 0.25, 1.7, 1.0 + 1e-11, random_.Uniform(0.1, 2.0)}); }
    double StartAngle() { return Pick({0.0, kPi / 2.0, random_.Uniform(-7.0, 7.0)}); }
    double SweptAngle() {
        return Pick({2.0 * kPi, kPi, kPi / 2.0, -kPi / 3.0, random_.Uniform(0.1, 6.2), random_.Uniform(-6.2, -0.1)});
    }

    void AddCircle(TJGdata& JG, double origin, double size) {
        jww::TJwwEntSldC r;
        r.att = Attr();
        r.cx = Coord(origin, size);
        r.cy = Coord(origin, size);
        r.cr = Radius(size);
        r.he = Flatness();
        r.ka = Pick({0.0, 0.0, random_.Uniform(-4.0, 4.0)});
        r.sa = StartAngle();
        r.fl = Pick({1, 0, 5, -1, 3});
        // A corner region's tangents meet far away as its arc nears a half turn.
        r.da = r.fl == -1 ? random_.Uniform(0.2, 2.6) : SweptAngle();
        JG.EntSldC.push_back(r);
        JG.EntSldCN = static_cast<int32_t>(JG.EntSldC.size());
        JG.SetEntNo(jww::kKindSldC, JG.EntSldCN - 1);
    }

    void AddRing(TJGdata& JG, double origin, double size) {
        jww::TJwwEntSldD r;
        r.att = Attr();
        r.cx = Coord(origin, size);
        r.cy = Coord(origin, size);
        r.cr = Radius(size);
        r.he = Flatness();
        r.ka = Pick({0.0, random_.Uniform(-4.0, 4.0)});
        r.sa = StartAngle();
        r.da = Pick({0.0, 2.0 * kPi, SweptAngle()});
        r.ri = r.cr * Pick({0.5, 0.9, 0.1});
        const bool formOne = random_.Below(2) == 0;
        auto& list = formOne ? JG.EntSldO : JG.EntSldG;
        auto& count = formOne ? JG.EntSldON : JG.EntSldGN;
        list.push_back(r);
        count = static_cast<int32_t>(list.size());
        JG.SetEntNo(formOne ? jww::kKindSldO : jww::kKindSldG, count - 1);
    }

    // Entities that are not hatched but are visited: a line and an "se" solid.
    void AddOther(TJGdata& JG, double origin, double size) {
        if (random_.Below(2) == 0) {
            const jww::TJwwEntLine e = Edge(origin, size);
            JG.EntLine.push_back(e);
            JG.EntLineN = static_cast<int32_t>(JG.EntLine.size());
            JG.SetEntNo(jww::kKindLine, JG.EntLineN - 1);
            return;
        }
        jww::TJwwEntSldC r;
        r.att = Attr();
        r.cx = Coord(origin, size);
        r.cy = Coord(origin, size);
        r.cr = Radius(size);
        r.he = 1.0;
        r.da = 2.0 * kPi;
        r.fl = 1;
        JG.EntSldE.push_back(r);
        JG.EntSldEN = static_cast<int32_t>(JG.EntSldE.size());
        JG.SetEntNo(jww::kKindSldE, JG.EntSldEN - 1);
    }

    void Remember(double x1, double y1, double x2, double y2) { corners_.push_back({{}, 0, x1, y1, x2, y2}); }

    bench::Random random_;
    std::vector<jww::TJwwEntLine> corners_;
    double lastSize_ = 1.0;
};

int32_t DrawingCount() {
    const char* text = std::getenv("HATSOL_DIFF_DRAWINGS");
    if (text == nullptr) return kDefaultDrawings;
    const int32_t n = std::atoi(text);
    return n > 0 ? n : kDefaultDrawings;
}

TJGdata ReadExchangeFile(const std::string& path) {
    TJGdata JG;
    JG.OpenTempFile(path);
    JG.S_Init();
    return JG;
}

TJGdata ReadExchangeText(const std::string& text) {
    const hatsol::testing::TempFolder folder;
    const std::string path = folder.File("JWC_TEMP.TXT");
    EXPECT_TRUE(util::ReplaceFileAtomically(path, text));
    return ReadExchangeFile(path);
}

TEST(SweepDifferential, RandomDrawingsGiveTheReferenceResult) {
    const int32_t drawings = DrawingCount();
    Totals totals;
    for (int32_t d = 0; d < drawings; ++d) {
        SCOPED_TRACE("drawing " + std::to_string(d));
        DrawingMaker maker(static_cast<uint64_t>(d) + 1);
        TJGdata JG = maker.Make();
        JG.S_Init();
        ExpectSameResult(JG, maker.Settings(maker.LastSize()), totals);
        if (::testing::Test::HasFatalFailure()) break;
    }
    EXPECT_EQ(totals.mismatches, 0);
    std::printf("differential: %lld drawings, %lld pieces, %lld mismatches, fast %.3f s, reference %.3f s\n",
                static_cast<long long>(totals.drawings), static_cast<long long>(totals.pieces),
                static_cast<long long>(totals.mismatches), totals.fastSeconds, totals.referenceSeconds);
}

TEST(SweepDifferential, SamplePlanGivesTheReferenceResult) {
    const TJGdata JG = ReadExchangeFile(std::string(HATSOL_SOURCE_DIR) + "/examples/sample_plan.txt");
    ASSERT_GT(JG.EntN, 0);
    Totals totals;
    for (const double degrees : {0.0, 30.0, 45.0, 90.0, 135.0}) {
        for (const double spacing : {0.5, 1.0, 2.5}) {
            ExpectSameResult(JG, {spacing, degrees * kPi / 180.0, 3, true, false}, totals);
        }
    }
    EXPECT_GT(totals.pieces, 0);
}

TEST(SweepDifferential, GeneratedBenchmarkDrawingsGiveTheReferenceResult) {
    Totals totals;
    for (const uint64_t seed : {1u, 2u}) {
        bench::DrawingParams params;
        params.solids = 300;
        params.seed = seed;
        const TJGdata JG = ReadExchangeText(bench::GenerateDrawing(params));
        ExpectSameResult(JG, {1.0, 30.0 * kPi / 180.0, 1, false, true}, totals);
        ExpectSameResult(JG, {0.5, 90.0 * kPi / 180.0, 2, true, true}, totals);
    }
    EXPECT_GT(totals.pieces, 0);
}

// Shapes at the limits of the fast paths: rings whose hole is small or slender against them (pieces far from the
// hole are judged without the summed angles), ellipses lying along the lines or so flat that rounding decides their
// crossings (narrowed or not in the index), at ordinary, tiny and subnormal angles.
TEST(SweepDifferential, RoundSolidsBeyondTheShapeBudgetGiveTheReferenceResult) {
    DrawingMaker maker(7);
    const TJGdata JG = maker.MakeOverlappingRound(2400);
    Totals totals;
    ExpectSameResult(JG, {1.5, 0.3, 1, false, false}, totals);
    EXPECT_GT(totals.pieces, 0);
}

TEST(SweepDifferential, ShapesAtTheLimitsGiveTheReferenceResult) {
    struct Shape {
        const char* record;
        double spacing;
    };
    const Shape shapes[] = {
        {"sg 0 0 200 1 0 0 0 1", 4},
        {"so 0 0 200 1 0 0 0 1e-300", 4},
        {"so 40 25 7 300 0 0 0 3", 40},
        {"sg 100 70 12 300 0 0.3141592653589793 2.5132741228718345 9", 40},
        {"so 160 15 14 300 0 0.5 2.5 6", 40},
        {"so 0 0 50 1e-9 0 0 0 1e-300", 1},
        {"sc 120 80 8 300 0 0 1.5707963267948966 -1", 40},
        {"sc 0 0 200 1e-2 0.01 0 0 1", 0.2},
        {"sc 0 0 200 1e-300 0 0 0 1", 4},
        {"sc 0 0 100 1e-6 1 0 0 1", 2},
        {"sc 3 -2 1e-3 1e6 -0.5 0 0 1", 4},
        {"sc 0 0 100 0.05 0.3 0.5 2 0", 2},
    };
    Totals totals;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.record);
        const TJGdata JG = ReadExchangeText(std::string("lc2\n") + shape.record + "\n");
        ASSERT_EQ(JG.EntN, 1);
        for (const double angle : {1e-320, 1e-17, kPi / 2 - 1e-13, 2.0}) {
            ExpectSameResult(JG, {shape.spacing, angle, 1, false, false}, totals);
        }
    }
    EXPECT_GT(totals.pieces, 0);
}

// A sliver so narrow where the one line crosses it that the piece's ends lie closer than 1e-10 in both
// coordinates: a point, which keeps its colour and "z1" lines but gets no line record.
TEST(SweepDifferential, PieceTooShortForALineRecordGivesTheReferenceResult) {
    const TJGdata JG = ReadExchangeText(
        "lc2\nsl 1.0035355339059326 0.99646446609406725 0.99646446617892004 1.0035355339907857 "
        "0.99646446600921446 1.0035355338210799\n");
    ASSERT_EQ(JG.EntN, 1);
    const RunSettings settings{1.0, kPi / 4.0, 1, false, false};
    Totals totals;
    const PathResult ref = RunReference(JG, settings, totals);
    ASSERT_EQ(ref.pieces.size(), 1u);
    const Piece& p = ref.pieces[0];
    EXPECT_LT(std::fabs(p.x2 - p.x1), 1e-10);
    EXPECT_LT(std::fabs(p.y2 - p.y1), 1e-10);
    ExpectSameResult(JG, settings, totals);
}

}  // namespace
}  // namespace hatsol::hatch

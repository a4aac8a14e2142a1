#include "hatch/sweep_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "jww/jgdata.h"
#include "piece_checks.h"
#include "tests/jww/sent_lines.h"
#include "tests/watchdog.h"

namespace hatsol::hatch {
namespace {

using jww::TJGdata;
using testing::ExpectPieces;
using testing::Piece;
using testing::PieceRecorder;
using testing::Settings;

constexpr double kPi = std::numbers::pi;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

jww::TJwwEntAttr Colour(int32_t col) {
    jww::TJwwEntAttr att;
    att.Col = col;
    return att;
}

void AddTriangle(TJGdata& JG, double x1, double y1, double x2, double y2, double x3, double y3, int32_t col = 2) {
    JG.EntSld3.push_back({Colour(col), 0, x1, y1, x2, y2, x3, y3});
    JG.EntSld3N = static_cast<int32_t>(JG.EntSld3.size());
    JG.SetEntNo(jww::kKindSld3, JG.EntSld3N - 1);
}

void AddQuad(TJGdata& JG, double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
             int32_t col = 2) {
    JG.EntSld4.push_back({Colour(col), 0, x1, y1, x2, y2, x3, y3, x4, y4});
    JG.EntSld4N = static_cast<int32_t>(JG.EntSld4.size());
    JG.SetEntNo(jww::kKindSld4, JG.EntSld4N - 1);
}

struct SweepRun {
    SweepStart start;
    HatchWork work;
    std::vector<Piece> pieces;
    bool swept = false;
};

SweepRun Sweep(const TJGdata& JG, double spacing, double angle) {
    SweepRun run;
    PieceRecorder recorder;
    run.start = PrepareSweep(JG, run.work, spacing, angle);
    run.swept = RunSweep(JG, run.work, recorder, run.start, Settings(spacing, angle)) == SweepOutcome::Done;
    run.pieces = recorder.pieces;
    return run;
}

// The pieces (0, y)-(10 - y, y) of the triangle (0, 0), (10, 0), (0, 10) on the lines ys, in this order.
std::vector<Piece> TrianglePieces(const std::vector<double>& ys) {
    std::vector<Piece> out;
    for (double y : ys) out.push_back({2, 0, y, 10 - y, y});
    return out;
}

TEST(Sweep, TriangleWithoutIndicatedPoint) {
    TJGdata JG;
    AddTriangle(JG, 0, 0, 10, 0, 0, 10);
    const SweepRun run = Sweep(JG, 1, 0);
    EXPECT_EQ(run.work.box.MinWx, 0);
    EXPECT_EQ(run.work.box.MinWy, 0);
    EXPECT_EQ(run.work.box.MaxWx, 10);
    EXPECT_EQ(run.work.box.MaxWy, 10);
    EXPECT_EQ(run.start.halfLength, 40);
    EXPECT_NEAR(run.start.Sx, 5, 1e-12);
    EXPECT_NEAR(run.start.Sy, 5, 1e-12);
    EXPECT_TRUE(run.swept);
    // The start line, then upward (y = 10 only touches the corner), then downward (y = 0 runs along the edge).
    ExpectPieces(run.pieces, TrianglePieces({5, 6, 7, 8, 9, 4, 3, 2, 1}), 1e-9);
}

TEST(Sweep, TriangleWithIndicatedPointShiftsTheFamily) {
    TJGdata JG;
    AddTriangle(JG, 0, 0, 10, 0, 0, 10);
    JG.IPoints[1].flg = true;
    JG.IPoints[1].y = 0.25;
    const SweepRun run = Sweep(JG, 1, 0);
    EXPECT_NEAR(run.start.Sx, 5, 1e-12);
    EXPECT_NEAR(run.start.Sy, 4.25, 1e-12);
    ExpectPieces(run.pieces, TrianglePieces({4.25, 5.25, 6.25, 7.25, 8.25, 9.25, 3.25, 2.25, 1.25, 0.25}), 1e-9);
}

TEST(Sweep, AngleActsOnlyThroughItsDirection) {
    TJGdata JG;
    AddTriangle(JG, 0, 0, 10, 0, 0, 10);
    const SweepRun right = Sweep(JG, 1, 90 * kPi / 180);
    SweepRun turnedOnce = Sweep(JG, 1, 450 * kPi / 180);
    ASSERT_EQ(right.pieces.size(), 9u);
    // The same lines; the start line may be a neighbour, since the remainder of the point's distance is taken
    // from a quotient that rounds either side of a whole number.
    std::vector<Piece> sorted = right.pieces;
    const auto byX = [](const Piece& p, const Piece& q) { return p.x1 < q.x1; };
    std::sort(sorted.begin(), sorted.end(), byX);
    std::sort(turnedOnce.pieces.begin(), turnedOnce.pieces.end(), byX);
    ExpectPieces(turnedOnce.pieces, sorted, 1e-9);
    // Vertical lines run upward: from the bottom edge to the hypotenuse.
    for (const Piece& p : sorted) {
        EXPECT_NEAR(p.y1, 0, 1e-9);
        EXPECT_NEAR(p.y2, 10 - p.x1, 1e-9);
    }
}

TEST(Sweep, EmptyLinesBetweenDistantSolidsDoNotEndTheLoop) {
    TJGdata JG;
    AddTriangle(JG, 0, 0, 10, 0, 0, 10);
    AddTriangle(JG, 0, 100, 10, 100, 0, 110);
    const SweepRun run = Sweep(JG, 1, 0);
    std::vector<Piece> expected;
    for (double y = 101; y <= 109; ++y) expected.push_back({2, 0, y, 110 - y, y});
    for (double y = 9; y >= 1; --y) expected.push_back({2, 0, y, 10 - y, y});
    ExpectPieces(run.pieces, expected, 1e-9);
}

TEST(Sweep, SolidsFollowSelectionOrderOnEveryLine) {
    TJGdata JG;
    AddQuad(JG, 0, 0, 10, 0, 10, 10, 0, 10, 3);
    AddTriangle(JG, 0, 0, 10, 0, 0, 10, 5);
    const SweepRun run = Sweep(JG, 2.5, 0);
    ExpectPieces(run.pieces,
                 {{3, 0, 5, 10, 5},
                  {5, 0, 5, 5, 5},
                  {3, 0, 7.5, 10, 7.5},
                  {5, 0, 7.5, 2.5, 7.5},
                  {3, 0, 2.5, 10, 2.5},
                  {5, 0, 2.5, 7.5, 2.5}},
                 1e-9);
    // Each piece carries the colour and the selection position of its solid.
    for (std::size_t i = 0; i < run.pieces.size(); ++i) {
        EXPECT_EQ(run.pieces[i].colour, i % 2 == 0 ? 3 : 5);
        EXPECT_EQ(run.pieces[i].entry, i % 2 == 0 ? 0 : 1);
    }
}

TEST(Sweep, OnlyTheFiveHatchedKindsTakePart) {
    TJGdata JG;
    JG.EntLine.push_back({Colour(2), 0, -50, -50, 50, 50});
    JG.EntLineN = 1;
    JG.SetEntNo(jww::kKindLine, 0);
    JG.EntSld2.push_back({Colour(2), 0, -50, 5, 50, 5});
    JG.EntSld2N = 1;
    JG.SetEntNo(jww::kKindSld2, 0);
    // A circular solid "se" is written back, not hatched, and does not widen the box.
    JG.EntSldE.push_back({Colour(2), 0, 1000, 1000, 5, 1, 0, 0, 0, 1});
    JG.EntSldEN = 1;
    JG.SetEntNo(jww::kKindSldE, 0);
    AddTriangle(JG, 0, 0, 10, 0, 0, 10);
    // A selection entry whose index points past its list is skipped.
    JG.SetEntNo(jww::kKindSld3, 7);
    const SweepRun run = Sweep(JG, 1, 0);
    EXPECT_EQ(run.work.box.MaxWx, 10);
    EXPECT_EQ(run.work.box.MaxWy, 10);
    ExpectPieces(run.pieces, TrianglePieces({5, 6, 7, 8, 9, 4, 3, 2, 1}), 1e-9);
    for (const Piece& p : run.pieces) EXPECT_EQ(p.entry, 3);
}

TEST(Sweep, BoxHoldsEachCircularSolidAtAnyTilt) {
    TJGdata JG;
    // Flatness above 1: the half-size is cr * he.
    JG.EntSldC.push_back({Colour(2), 0, 0, 0, 2, 1.5, 0.3, 0, 0, 1});
    JG.EntSldCN = 1;
    JG.EntSldO.push_back({Colour(2), 0, 10, 0, 2, 0.5, 1.0, 0, 1, 1});
    JG.EntSldON = 1;
    JG.EntSldG.push_back({Colour(2), 0, 0, -20, 1, 1, 0, 0, 0, 0.5});
    JG.EntSldGN = 1;
    const SolidBox box = CalcSolidBox(JG);
    EXPECT_FALSE(box.empty);
    EXPECT_EQ(box.MinWx, -3);
    EXPECT_EQ(box.MinWy, -21);
    EXPECT_EQ(box.MaxWx, 12);
    EXPECT_EQ(box.MaxWy, 3);

    // With no solid the box is empty, at the origin.
    const SolidBox none = CalcSolidBox(TJGdata{});
    EXPECT_TRUE(none.empty);
    EXPECT_EQ(none.MinWx, 0);
    EXPECT_EQ(none.MaxWy, 0);
}

TEST(Sweep, HatchColorRules) {
    struct Case {
        int32_t c;
        bool std, sxf;
        int32_t expected;
    };
    const Case cases[] = {
        {10, false, false, 42}, {1, true, false, 42},    {8, true, false, 42},   {5, false, true, 5},
        {101, false, true, 42}, {120, true, false, 120}, {356, false, true, 42}, {9, true, true, 9},
        {0, true, true, 0},     {50, true, true, 50},    {-3, true, true, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        EXPECT_EQ(HatchColor(c.c, 42, c.std, c.sxf), c.expected);
    }
}

TEST(Sweep, CircularSolidsAreHatchedInTheSweep) {
    TJGdata JG;
    // Unit circle at (20, 0) and a full ring at the origin; spacing 0.5 puts lines at y = 0.5 and y = 0.
    JG.EntSldC.push_back({Colour(2), 0, 20, 0, 1, 1, 0, 0, 0, 1});
    JG.EntSldCN = 1;
    JG.SetEntNo(jww::kKindSldC, 0);
    JG.EntSldO.push_back({Colour(2), 0, 0, 0, 2, 1, 0, 0, 0, 1});
    JG.EntSldON = 1;
    JG.SetEntNo(jww::kKindSldO, 0);
    const SweepRun run = Sweep(JG, 0.5, 0);
    const double s3 = std::sqrt(0.75);
    const double o = std::sqrt(3.75);
    // Start line y = 0: circle, then both sides of the ring; then y = 0.5 and 1 upward.
    std::vector<Piece> expected{{2, 19, 0, 21, 0},      {2, -2, 0, -1, 0},
                                {2, 1, 0, 2, 0},        {2, 20 - s3, 0.5, 20 + s3, 0.5},
                                {2, -o, 0.5, -s3, 0.5}, {2, s3, 0.5, o, 0.5}};
    ASSERT_GE(run.pieces.size(), expected.size());
    ExpectPieces(std::vector<Piece>(run.pieces.begin(), run.pieces.begin() + 6), expected, 1e-9);
}

TEST(Sweep, EndsOrRefusesForEveryFiniteInput) {
    struct Case {
        const char* name;
        double corner;  // the triangle (c, c), (c + size, c), (c, c + size)
        double size;
        double spacing;
        double angle;
        bool fits;
    };
    const Case cases[] = {
        {"BoxOf1e300", -1e300, 2e300, 1, 0, false},
        {"MoreLinesThanAnyoneWants", 0, 1e6, 0.01, 0, false},
        {"ZeroSpacing", 0, 10, 0, 0, false},
        {"NegativeSpacing", 0, 10, -1, 0, false},
        {"NaNSpacing", 0, 10, kNaN, 0, false},
        {"NaNAngle", 0, 10, 1, kNaN, false},
        // 0.01 is below half a unit in the last place at 1e15: the base point cannot move.
        {"StepLostInRounding", 1e15, 100, 0.01, 0, true},
        {"StepLostInRoundingAskew", 1e15, 100, 0.01, 0.3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJGdata JG;
        AddTriangle(JG, c.corner, c.corner, c.corner + c.size, c.corner, c.corner, c.corner + c.size);
        const SweepRun run = Sweep(JG, c.spacing, c.angle);
        EXPECT_EQ(run.start.fits, c.fits);
        EXPECT_EQ(run.swept, c.fits);
        if (!c.fits) {
            EXPECT_TRUE(run.pieces.empty());
        }
        for (const Piece& p : run.pieces) {
            EXPECT_TRUE(std::isfinite(p.x1) && std::isfinite(p.y1) && std::isfinite(p.x2) && std::isfinite(p.y2));
        }
    }
}

TEST(Sweep, UnusableIndicatedPointFallsBackToTheBoxCentre) {
    for (double y : {kNaN, 1e200}) {
        SCOPED_TRACE(y);
        TJGdata JG;
        AddTriangle(JG, 0, 0, 10, 0, 0, 10);
        JG.IPoints[1].y = y;
        const SweepRun run = Sweep(JG, 1, 0);
        ExpectPieces(run.pieces, TrianglePieces({5, 6, 7, 8, 9, 4, 3, 2, 1}), 1e-9);
    }
}

TEST(Sweep, PiecesWrittenToTheBufferGiveColourAttributeAndLine) {
    TJGdata JG;
    AddTriangle(JG, 0, 0, 10, 0, 0, 10, 10);
    JG.S_Init();
    HatchWork work;
    const SweepStart start = PrepareSweep(JG, work, 2.5, 0);
    testing::CommandBufferSink buffer(JG);
    HatchSettings settings = Settings(2.5, 0);
    settings.HatchCol = 6;
    ASSERT_EQ(RunSweep(JG, work, buffer, start, settings), SweepOutcome::Done);
    // Colour 10 takes the hatch colour; the repeated colour is written once, "z1" before every line.
    const std::vector<std::string> expected{"lc6", "z1", "0 5 5 5", "z1", "0 7.5 2.5 7.5", "z1", "0 2.5 7.5 2.5"};
    EXPECT_EQ(SentLines(JG), expected);
    EXPECT_EQ(JG.t_MemN, 7);
}

// Records what the sweep reports after each line, with the number of pieces written by then; stops the sweep
// after stopAfter lines (never when negative).
class ProgressLog final : public SweepProgress {
public:
    ProgressLog(const PieceRecorder& recorder, int64_t stopAfter) : recorder_(recorder), stopAfter_(stopAfter) {}
    bool Continue(int64_t linesDone, int64_t linesTotal) override {
        done.push_back(linesDone);
        total.push_back(linesTotal);
        piecesSoFar.push_back(recorder_.pieces.size());
        return linesDone != stopAfter_;
    }
    std::vector<int64_t> done;
    std::vector<int64_t> total;
    std::vector<std::size_t> piecesSoFar;

private:
    const PieceRecorder& recorder_;
    int64_t stopAfter_;
};

TJGdata TwoTrianglesAndACircle() {
    TJGdata JG;
    AddTriangle(JG, 0, 0, 10, 0, 0, 10);
    AddQuad(JG, 3, 2, 14, 1, 12, 9, 4, 7, 5);
    JG.EntSldC.push_back({Colour(3), 0, 6, 4, 5, 0.5, 0.3, 0, 0, 1});
    JG.EntSldCN = 1;
    JG.SetEntNo(jww::kKindSldC, 0);
    return JG;
}

TEST(Sweep, ProgressCountsEveryLineUpToTheTotal) {
    const TJGdata JG = TwoTrianglesAndACircle();
    for (const double angle : {0.0, 0.7, 2.0}) {
        SCOPED_TRACE(angle);
        HatchWork work;
        PieceRecorder recorder;
        ProgressLog log(recorder, -1);
        const SweepStart start = PrepareSweep(JG, work, 0.5, angle);
        ASSERT_EQ(RunSweep(JG, work, recorder, start, Settings(0.5, angle), &log), SweepOutcome::Done);
        ASSERT_FALSE(log.done.empty());
        for (std::size_t i = 0; i < log.done.size(); ++i) {
            EXPECT_EQ(log.done[i], static_cast<int64_t>(i) + 1);
            EXPECT_EQ(log.total[i], log.total[0]);
        }
        // Lines that only graze a box corner may fall either side of it.
        EXPECT_NEAR(static_cast<double>(log.done.back()), static_cast<double>(log.total[0]), 1.0);
        EXPECT_EQ(log.piecesSoFar.back(), recorder.pieces.size());
    }
}

// On the calling thread alone (one thread) the stop is exact: the pieces of the lines told, none after.
TEST(Sweep, CancelStopsAfterTheLineThatWasRefused) {
    const TJGdata JG = TwoTrianglesAndACircle();
    HatchSettings settings = Settings(0.5, 0.7);
    settings.Threads = 1;
    HatchWork fullWork;
    PieceRecorder full;
    ProgressLog fullLog(full, -1);
    const SweepStart start = PrepareSweep(JG, fullWork, 0.5, 0.7);
    ASSERT_EQ(RunSweep(JG, fullWork, full, start, settings, &fullLog), SweepOutcome::Done);
    // The start line alone, a few lines, all lines but the last.
    ASSERT_GT(fullLog.done.size(), 6u);
    for (const int64_t stopAfter : {int64_t{1}, int64_t{5}, static_cast<int64_t>(fullLog.done.size()) - 1}) {
        SCOPED_TRACE(stopAfter);
        HatchWork work;
        PieceRecorder recorder;
        ProgressLog log(recorder, stopAfter);
        ASSERT_EQ(PrepareSweep(JG, work, 0.5, 0.7).Sy, start.Sy);
        EXPECT_EQ(RunSweep(JG, work, recorder, start, settings, &log), SweepOutcome::Cancelled);
        EXPECT_EQ(log.done.size(), static_cast<std::size_t>(stopAfter));
        const std::size_t kept = fullLog.piecesSoFar[static_cast<std::size_t>(stopAfter) - 1];
        ASSERT_EQ(recorder.pieces.size(), kept);
        ExpectPieces(recorder.pieces, {full.pieces.begin(), full.pieces.begin() + static_cast<std::ptrdiff_t>(kept)},
                     0.0);
    }
}

// Shapes whose sweeps once cost far more than their output: a ring whose hole is small against it (every piece far
// from the hole paid an arc cosine per hole edge), and ellipses lying along the lines (every line across the box
// visited them). Each finishes within the bound, with its pieces, also at a subnormal angle.
TEST(Sweep, LargeRingsAndSlenderEllipsesFinishWithinTheBound) {
    struct Case {
        const char* name;
        bool ring;
        double cr, he, ri;
        double spacing;
        std::size_t minPieces, maxPieces;
    };
    const Case cases[] = {
        // About 2 * 500 / 0.05 lines cross the ring, one piece each, two for the few beside the hole.
        {"RingWithSmallHole", true, 500, 1, 1, 0.05, 19'900, 20'100},
        {"RingWithVanishingHole", true, 500, 1, 1e-300, 0.05, 19'900, 20'100},
        // About 2 * 2 / 0.01 lines cross the slender ellipse (semi-axes 2000 and 2); the rest of the box's lines
        // pass beside it. The flat one has no inside.
        {"SlenderEllipseAlongTheLines", false, 2000, 1e-3, 0, 0.01, 390, 410},
        {"FlatEllipseAlongTheLines", false, 2000, 1e-300, 0, 0.5, 0, 0},
    };
    for (const double angle : {0.0, 1e-320}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << " angle " << angle);
            TJGdata JG;
            if (c.ring) {
                JG.EntSldG.push_back({Colour(2), 0, 0, 0, c.cr, c.he, 0, 0, 0, c.ri});
                JG.EntSldGN = 1;
                JG.SetEntNo(jww::kKindSldG, 0);
            } else {
                JG.EntSldC.push_back({Colour(2), 0, 0, 0, c.cr, c.he, 0, 0, 0, 1});
                JG.EntSldCN = 1;
                JG.SetEntNo(jww::kKindSldC, 0);
            }
            const SweepRun run = hatsol::testing::FinishesWithin([&] { return Sweep(JG, c.spacing, angle); });
            ASSERT_TRUE(run.swept);
            EXPECT_GE(run.pieces.size(), c.minPieces);
            EXPECT_LE(run.pieces.size(), c.maxPieces);
        }
    }
}

}  // namespace
// A column of circles and rings crossed by horizontal lines: once the lines have passed a solid, its outline is
// let go, so that a drawing of many circular solids does not hold every outline at once. Each one still got its
// pieces: a released outline that is needed again is built again.
TEST(Sweep, OutlinesOfPassedSolidsAreReleased) {
    TJGdata JG;
    constexpr int32_t kCount = 40;
    for (int32_t k = 0; k < kCount; ++k) {
        const double y = 3.0 * k;
        if (k % 2 == 0) {
            JG.EntSldC.push_back({Colour(2), 0, 0, y, 1, 1, 0, 0, 0, 1});
            JG.EntSldCN = static_cast<int32_t>(JG.EntSldC.size());
            JG.SetEntNo(jww::kKindSldC, JG.EntSldCN - 1);
        } else {
            JG.EntSldO.push_back({Colour(2), 0, 0, y, 1, 1, 0, 0, 0, 0.5});
            JG.EntSldON = static_cast<int32_t>(JG.EntSldO.size());
            JG.SetEntNo(jww::kKindSldO, JG.EntSldON - 1);
        }
    }
    const SweepRun run = Sweep(JG, 0.25, 0);
    ASSERT_TRUE(run.swept);
    int32_t kept = 0;
    for (const auto& shape : run.work.roundShapes) kept += shape ? 1 : 0;
    EXPECT_LE(kept, 2);
    // Seven lines cross each circle (|y| < 1 at spacing 0.25) and six of them give a piece.
    EXPECT_GE(run.pieces.size(), static_cast<std::size_t>(kCount) * 6);
}

}  // namespace hatsol::hatch

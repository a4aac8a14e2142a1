// The sweep of one family across the targets: where it starts, which lines it steps, in which order the pieces come,
// and that it ends or refuses for every input.
#include "hatch/detail/run_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "hatch/detail/start_line.h"
#include "jww/jgdata.h"
#include "piece_checks.h"
#include "tests/jww/sent_lines.h"
#include "tests/watchdog.h"

namespace hatsol::hatch {
namespace {

using detail::RunSweep;
using detail::StartLine;
using detail::SweepStart;
using detail::SweepWork;
using testing::ExpectPieces;
using testing::Family;
using testing::Piece;
using testing::PieceRecorder;
using testing::Targets;

constexpr double kPi = std::numbers::pi;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct SweepRun {
    SweepStart start;
    SolidBox box;
    SweepWork work;
    std::vector<Piece> pieces;
    bool swept = false;
};

SweepRun Sweep(const Targets& targets, double spacing, double angle, Point2 through = {}) {
    SweepRun run;
    PieceRecorder recorder;
    const HatchTargets built = targets.Build();
    const LineFamily family = Family(spacing, angle, through);
    run.box = built.Box();
    run.start = StartLine(built.Box(), family);
    run.swept = RunSweep(built.All(), built.Box(), run.start, family, {}, run.work, recorder) == SweepOutcome::Done;
    run.pieces = recorder.pieces;
    return run;
}

// The pieces (0, y)-(10 - y, y) of the triangle (0, 0), (10, 0), (0, 10) on the lines ys, in this order.
std::vector<Piece> TrianglePieces(const std::vector<double>& ys) {
    std::vector<Piece> out;
    for (double y : ys) out.push_back({2, 0, y, 10 - y, y});
    return out;
}

Targets OneTriangle() { return Targets().Triangle(0, 0, 10, 0, 0, 10); }

TEST(Sweep, TriangleWithAFamilyThroughTheOrigin) {
    const SweepRun run = Sweep(OneTriangle(), 1, 0);
    EXPECT_EQ(run.box.MinWx, 0);
    EXPECT_EQ(run.box.MinWy, 0);
    EXPECT_EQ(run.box.MaxWx, 10);
    EXPECT_EQ(run.box.MaxWy, 10);
    EXPECT_EQ(run.start.halfLength, 40);
    EXPECT_NEAR(run.start.Sx, 5, 1e-12);
    EXPECT_NEAR(run.start.Sy, 5, 1e-12);
    EXPECT_TRUE(run.swept);
    // The start line, then upward (y = 10 only touches the corner), then downward (y = 0 runs along the edge).
    ExpectPieces(run.pieces, TrianglePieces({5, 6, 7, 8, 9, 4, 3, 2, 1}), 1e-9);
}

TEST(Sweep, TheFamilysPointShiftsItsLines) {
    const SweepRun run = Sweep(OneTriangle(), 1, 0, {0, 0.25});
    EXPECT_NEAR(run.start.Sx, 5, 1e-12);
    EXPECT_NEAR(run.start.Sy, 4.25, 1e-12);
    ExpectPieces(run.pieces, TrianglePieces({4.25, 5.25, 6.25, 7.25, 8.25, 9.25, 3.25, 2.25, 1.25, 0.25}), 1e-9);
}

TEST(Sweep, AngleActsOnlyThroughItsDirection) {
    const SweepRun right = Sweep(OneTriangle(), 1, 90 * kPi / 180);
    SweepRun turnedOnce = Sweep(OneTriangle(), 1, 450 * kPi / 180);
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
    const SweepRun run = Sweep(OneTriangle().Triangle(0, 100, 10, 100, 0, 110), 1, 0);
    std::vector<Piece> expected;
    for (double y = 101; y <= 109; ++y) expected.push_back({2, 0, y, 110 - y, y});
    for (double y = 9; y >= 1; --y) expected.push_back({2, 0, y, 10 - y, y});
    ExpectPieces(run.pieces, expected, 1e-9);
}

TEST(Sweep, SolidsFollowSelectionOrderOnEveryLine) {
    // Entities that are not hatched may lie between the targets: the pieces carry the targets' own entries.
    const SweepRun run =
        Sweep(Targets().Quad(0, 0, 10, 0, 10, 10, 0, 10, 3).At(1).Triangle(0, 0, 10, 0, 0, 10, 5).At(4), 2.5, 0);
    ExpectPieces(run.pieces,
                 {{3, 0, 5, 10, 5},
                  {5, 0, 5, 5, 5},
                  {3, 0, 7.5, 10, 7.5},
                  {5, 0, 7.5, 2.5, 7.5},
                  {3, 0, 2.5, 10, 2.5},
                  {5, 0, 2.5, 7.5, 2.5}},
                 1e-9);
    // Each piece carries the colour and the selection entry of its target.
    for (std::size_t i = 0; i < run.pieces.size(); ++i) {
        EXPECT_EQ(run.pieces[i].colour, i % 2 == 0 ? 3 : 5);
        EXPECT_EQ(run.pieces[i].entry, i % 2 == 0 ? 1 : 4);
    }
}

TEST(Sweep, CircularSolidsAreHatchedInTheSweep) {
    // Unit circle at (20, 0) and a full ring at the origin; spacing 0.5 puts lines at y = 0.5 and y = 0.
    Targets targets;
    targets.Add(CircularSolid{CircularForm::WholeCurve, 20, 0, 1, 1, 0, 0, 0});
    targets.Add(RingSolid{RingForm::SameFlatness, 0, 0, 2, 1, 0, 0, 0, 1});
    const SweepRun run = Sweep(targets, 0.5, 0);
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
        const Targets targets =
            Targets().Triangle(c.corner, c.corner, c.corner + c.size, c.corner, c.corner, c.corner + c.size);
        const SweepRun run = Sweep(targets, c.spacing, c.angle);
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

TEST(Sweep, UnusablePointFallsBackToTheBoxCentre) {
    for (double y : {kNaN, 1e200}) {
        SCOPED_TRACE(y);
        const SweepRun run = Sweep(OneTriangle(), 1, 0, {0, y});
        ExpectPieces(run.pieces, TrianglePieces({5, 6, 7, 8, 9, 4, 3, 2, 1}), 1e-9);
    }
}

TEST(Sweep, PiecesWrittenToTheBufferGiveColourAttributeAndLine) {
    jww::TJGdata JG;
    JG.S_Init();
    const HatchTargets targets = Targets().Triangle(0, 0, 10, 0, 0, 10, 6).Build();
    const LineFamily family = Family(2.5, 0);
    SweepWork work;
    testing::CommandBufferSink buffer(JG);
    ASSERT_EQ(RunSweep(targets.All(), targets.Box(), StartLine(targets.Box(), family), family, {}, work, buffer),
              SweepOutcome::Done);
    // The repeated colour is written once, "z1" before every line.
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

HatchTargets TwoTrianglesAndACircle() {
    Targets targets = OneTriangle().Quad(3, 2, 14, 1, 12, 9, 4, 7, 5);
    targets.Add(CircularSolid{CircularForm::WholeCurve, 6, 4, 5, 0.5, 0.3, 0, 0}, 3);
    return targets.Build();
}

// Runs the family's sweep of the targets into recorder, telling log.
SweepOutcome LoggedSweep(const HatchTargets& targets, const LineFamily& family, const EngineOptions& options,
                         PieceRecorder& recorder, ProgressLog& log) {
    SweepWork work;
    return RunSweep(targets.All(), targets.Box(), StartLine(targets.Box(), family), family, options, work, recorder,
                    &log);
}

TEST(Sweep, ProgressCountsEveryLineUpToTheTotal) {
    const HatchTargets targets = TwoTrianglesAndACircle();
    for (const double angle : {0.0, 0.7, 2.0}) {
        SCOPED_TRACE(angle);
        PieceRecorder recorder;
        ProgressLog log(recorder, -1);
        ASSERT_EQ(LoggedSweep(targets, Family(0.5, angle), {}, recorder, log), SweepOutcome::Done);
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
    const HatchTargets targets = TwoTrianglesAndACircle();
    const LineFamily family = Family(0.5, 0.7);
    const EngineOptions oneThread{.threads = 1};
    PieceRecorder full;
    ProgressLog fullLog(full, -1);
    ASSERT_EQ(LoggedSweep(targets, family, oneThread, full, fullLog), SweepOutcome::Done);
    // The start line alone, a few lines, all lines but the last.
    ASSERT_GT(fullLog.done.size(), 6u);
    for (const int64_t stopAfter : {int64_t{1}, int64_t{5}, static_cast<int64_t>(fullLog.done.size()) - 1}) {
        SCOPED_TRACE(stopAfter);
        PieceRecorder recorder;
        ProgressLog log(recorder, stopAfter);
        EXPECT_EQ(LoggedSweep(targets, family, oneThread, recorder, log), SweepOutcome::Cancelled);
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
            Targets targets;
            if (c.ring) {
                targets.Add(RingSolid{RingForm::EvenBand, 0, 0, c.cr, c.he, 0, 0, 0, c.ri});
            } else {
                targets.Add(CircularSolid{CircularForm::WholeCurve, 0, 0, c.cr, c.he, 0, 0, 0});
            }
            const SweepRun run = hatsol::testing::FinishesWithin([&] { return Sweep(targets, c.spacing, angle); });
            ASSERT_TRUE(run.swept);
            EXPECT_GE(run.pieces.size(), c.minPieces);
            EXPECT_LE(run.pieces.size(), c.maxPieces);
        }
    }
}

// A column of circles and rings crossed by horizontal lines: once the lines have passed a solid, its shape is let
// go, so that a drawing of many circular solids does not hold every shape at once. Each one still got its pieces: a
// released shape that is needed again is made again.
TEST(Sweep, ShapesOfPassedSolidsAreReleased) {
    constexpr int32_t kCount = 40;
    Targets targets;
    for (int32_t k = 0; k < kCount; ++k) {
        const double y = 3.0 * k;
        if (k % 2 == 0) {
            targets.Add(CircularSolid{CircularForm::WholeCurve, 0, y, 1, 1, 0, 0, 0});
        } else {
            targets.Add(RingSolid{RingForm::SameFlatness, 0, y, 1, 1, 0, 0, 0, 0.5});
        }
    }
    // On the calling thread, whose work state the sweep leaves as it ends.
    const HatchTargets built = targets.Build();
    const LineFamily family = Family(0.25, 0);
    SweepWork work;
    PieceRecorder recorder;
    ASSERT_EQ(
        RunSweep(built.All(), built.Box(), StartLine(built.Box(), family), family, {.threads = 1}, work, recorder),
        SweepOutcome::Done);
    EXPECT_LE(work.shapes.HeldCount(), 2u);
    // Seven lines cross each circle (|y| < 1 at spacing 0.25) and six of them give a piece.
    EXPECT_GE(recorder.pieces.size(), static_cast<std::size_t>(kCount) * 6);
}

}  // namespace
}  // namespace hatsol::hatch

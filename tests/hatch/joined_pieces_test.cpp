// Joining the pieces of one hatch line: the pieces of real solids that meet or overlap, the tolerance, the order and
// the entries of what comes out, and invariants over random lines.
#include "hatch/joined_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <ostream>
#include <random>
#include <vector>

#include "hatch/clip_polygon.h"
#include "hatch/detail/clip_dispatch.h"
#include "hatch/detail/sweep_work.h"
#include "piece_checks.h"

namespace hatsol::hatch {

void PrintTo(const HatchPiece& p, std::ostream* os) {
    os->precision(17);
    *os << "{entry " << p.entry << ", colour " << p.colour << ", (" << p.x1 << ", " << p.y1 << ")-(" << p.x2 << ", "
        << p.y2 << ")}";
}

namespace {

using testing::Targets;

constexpr double kPi = std::numbers::pi;

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Equal to the bit, so that a -0 for a 0 counts as a change.
bool SamePiece(const HatchPiece& p, const HatchPiece& q) {
    return p.entry == q.entry && p.colour == q.colour && SameBits(p.x1, q.x1) && SameBits(p.y1, q.y1) &&
           SameBits(p.x2, q.x2) && SameBits(p.y2, q.y2);
}

void ExpectSamePieces(const std::vector<HatchPiece>& actual, const std::vector<HatchPiece>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_TRUE(SamePiece(actual[i], expected[i])) << "piece " << i << ": " << ::testing::PrintToString(actual[i])
                                                       << " instead of " << ::testing::PrintToString(expected[i]);
    }
}

class PieceList final : public PieceSink {
public:
    void Receive(const HatchPiece& piece) override { pieces.push_back(piece); }
    std::vector<HatchPiece> pieces;
};

// One line's pieces as the sweep gets them: each target clipped in selection order.
struct ClippedLine {
    std::vector<HatchPiece> pieces;
    Turn toFrame;
};

ClippedLine ClipLine(const Targets& targets, double a, double px, double py) {
    const HatchTargets built = targets.Build();
    detail::SweepWork work;
    work.shapes.Reset(built.Size());
    const testing::LineEnds ends = testing::EndsOf(px, py, a, 100.0);
    const HatchLineFrame frame = FrameOfLine(a, ends.e2x, ends.e2y, ends.e1x, ends.e1y);
    PieceList list;
    for (std::size_t i = 0; i < built.Size(); ++i) {
        detail::ClipTarget(built.All(), static_cast<int32_t>(i), work, list, frame);
    }
    return {list.pieces, frame.toFrame};
}

// A piece of the line at angle 0, whose frame x is its x.
HatchPiece Along(double x1, double x2, int32_t colour = 2, int32_t entry = 0, double y = 0.0) {
    return {entry, colour, x1, y, x2, y};
}

// Entries numbered by rank, so that the entry a joined piece carries tells which rank it kept.
std::vector<HatchPiece> Numbered(std::vector<HatchPiece> pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i) pieces[i].entry = static_cast<int32_t>(10 + i);
    return pieces;
}

// A joined piece as the pieces that give it: its start (A), its end (B) and its rank (entry).
struct Stretch {
    int32_t start;
    int32_t end;
    int32_t rank;
};

struct JoinCase {
    const char* name;
    ClippedLine line;
    std::size_t expectedIn;  // the pieces the clipping should give, to be sure the example is the one meant
    std::vector<Stretch> expected;
    std::vector<int32_t> joinedInto;
};

ClippedLine AtAngleZero(std::vector<HatchPiece> pieces) { return {Numbered(std::move(pieces)), TurnOf(-0.0)}; }

TEST(JoinedPieces, WorkedExamples) {
    const JoinCase cases[] = {
        {"TwoTrianglesSharingAnEdge",
         ClipLine(Targets().Triangle(0, 0, 10, 0, 0, 10).Triangle(10, 0, 10, 10, 0, 10), 0.3, 5, 5),
         2,
         {{0, 1, 0}},
         {0, 0}},
        // Selected out of order along the line: the joined piece runs from the first quadrilateral's start to the
        // last one's end and keeps the entry of the first selected.
        {"WallOfFiveQuadrilaterals",
         ClipLine(Targets()
                      .Quad(4, 0, 6, 0, 6, 1, 4, 1)
                      .Quad(0, 0, 2, 0, 2, 1, 0, 1)
                      .Quad(8, 0, 10, 0, 10, 1, 8, 1)
                      .Quad(2, 0, 4, 0, 4, 1, 2, 1)
                      .Quad(6, 0, 8, 0, 8, 1, 6, 1),
                  0.01, 5, 0.5),
         5,
         {{1, 2, 0}},
         {0, 0, 0, 0, 0}},
        {"OverlappingCirclesOfOneColour",
         ClipLine(
             Targets()
                 .Add(CircularSolid{CircularForm::WholeCurve, 0, 0, 2, 1, 0, 0, 0}, 2)
                 .Add(CircularSolid{CircularForm::WholeCurve, 3, 0, 2, 1, 0, 0, 0}, 2),
             0.0, 0, 0.5),
         2,
         {{0, 1, 0}},
         {0, 0}},
        {"OverlappingCirclesOfTwoColours",
         ClipLine(
             Targets()
                 .Add(CircularSolid{CircularForm::WholeCurve, 0, 0, 2, 1, 0, 0, 0}, 2)
                 .Add(CircularSolid{CircularForm::WholeCurve, 3, 0, 2, 1, 0, 0, 0}, 3),
             0.0, 0, 0.5),
         2,
         {{0, 0, 0}, {1, 1, 1}},
         {0, 1}},
        // The concave quadrilateral gives two pieces on either side of its notch; the triangle on its upper edge
        // continues the second one.
        {"NotchBesideATriangleKeepsItsGap",
         ClipLine(Targets().Quad(0, 0, 10, 5, 0, 10, 3, 5).Triangle(0, 10, 10, 5, 10, 10), kPi / 2, 2, 5),
         3,
         {{0, 0, 0}, {1, 2, 1}},
         {0, 1, 1}},
        {"GapOf1e-9Joins", AtAngleZero({Along(0, 1), Along(1 + 1e-9, 2)}), 2, {{0, 1, 0}}, {0, 0}},
        {"GapOf1e-7StaysApart", AtAngleZero({Along(0, 1), Along(1 + 1e-7, 2)}), 2, {{0, 0, 0}, {1, 1, 1}}, {0, 1}},
        {"ContainedPieceAddsNothing", AtAngleZero({Along(0, 5), Along(1, 2)}), 2, {{0, 0, 0}}, {0, 0}},
        // The later piece starts the stretch, the earlier gives its rank and entry.
        {"LaterPieceStartingEarlier", AtAngleZero({Along(5, 6), Along(0, 5)}), 2, {{1, 0, 0}}, {0, 0}},
        {"ChainOutOfOrder",
         AtAngleZero({Along(2, 3), Along(0, 1), Along(3, 4), Along(1, 2)}),
         4,
         {{1, 2, 0}},
         {0, 0, 0, 0}},
        {"StretchesInRankOrderAcrossColours",
         AtAngleZero({Along(0, 1, 2), Along(0, 1, 3), Along(1, 2, 2), Along(5, 6, 3), Along(10, 11, 2)}),
         5,
         {{0, 2, 0}, {1, 1, 1}, {3, 3, 3}, {4, 4, 4}},
         {0, 1, 0, 2, 3}},
        // Equal starts keep their ranks' order, 0 and -0 alike: the first piece's start stays, -0 does not replace
        // it.
        {"EqualStartsKeepTheirOrder",
         AtAngleZero({Along(0.0, 1), Along(-0.0, 2, 2, 0, 1e-12)}),
         2,
         {{0, 1, 0}},
         {0, 0}},
        // A piece whose end lies before its start (which only rounding could give) still joins by its start.
        {"BackwardPieceWithinAnother", AtAngleZero({Along(2.4, 1), Along(2, 3)}), 2, {{1, 1, 0}}, {0, 0}},
        {"PieceOfNoLengthAlone", AtAngleZero({Along(1, 1)}), 1, {{0, 0, 0}}, {0}},
        {"PieceOfNoLengthAtAnEnd", AtAngleZero({Along(0, 1), Along(1, 1)}), 2, {{0, 0, 0}}, {0, 0}},
        {"PieceOfNoLengthInAGap",
         AtAngleZero({Along(0, 1), Along(3, 3), Along(5, 6)}),
         3,
         {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}},
         {0, 1, 2}},
        {"NoPieces", AtAngleZero({}), 0, {}, {}},
    };
    JoinScratch scratch;
    JoinedLine joined;
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<HatchPiece>& in = c.line.pieces;
        ASSERT_EQ(in.size(), c.expectedIn);
        std::vector<HatchPiece> expected;
        for (const Stretch& s : c.expected) {
            const HatchPiece& start = in[static_cast<std::size_t>(s.start)];
            const HatchPiece& end = in[static_cast<std::size_t>(s.end)];
            expected.push_back(
                {in[static_cast<std::size_t>(s.rank)].entry, start.colour, start.x1, start.y1, end.x2, end.y2});
        }
        JoinLinePieces(in, c.line.toFrame, scratch, joined);
        ExpectSamePieces(joined.pieces, expected);
        EXPECT_EQ(joined.joinedInto, c.joinedInto);
    }
}

// The hatch-frame x of a point, as the clipping takes it.
double FrameX(Point2 p, Turn toFrame) { return RotatePoint(p.x, p.y, 0.0, 0.0, toFrame).x; }

double RandomAngle(std::mt19937_64& random) {
    std::uniform_int_distribution<int32_t> kind(0, 2);
    std::uniform_int_distribution<int32_t> quarter(0, 3);
    std::uniform_int_distribution<int32_t> exponent(1, 14);
    std::uniform_real_distribution<double> anywhere(0.0, 2.0 * kPi);
    std::bernoulli_distribution below(0.5);
    switch (kind(random)) {
        case 0:
            return anywhere(random);
        case 1:
            return quarter(random) * (kPi / 2.0);
        default:
            return quarter(random) * (kPi / 2.0) + (below(random) ? -1.0 : 1.0) * std::pow(10.0, -exponent(random));
    }
}

// A random line through a point up to 1e6 from the origin: its direction, the point and the turn into its frame.
struct RandomLine {
    Turn toFrame;
    Point2 base;
    Point2 along;
    HatchPiece Piece(double s1, double s2, int32_t colour, int32_t entry) const {
        return {
            entry, colour, base.x + s1 * along.x, base.y + s1 * along.y, base.x + s2 * along.x, base.y + s2 * along.y};
    }
};

RandomLine MakeRandomLine(std::mt19937_64& random) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int32_t> farness(0, 6);
    const double a = RandomAngle(random);
    const Turn along = TurnOf(a);
    const double far = std::pow(10.0, farness(random));
    return {TurnOf(-a), {far * unit(random), far * unit(random)}, {along.cos, along.sin}};
}

// Random lines of pieces that meet end to end (the very same end, or within 1e-9), overlap, lie inside each other,
// have no length or lie apart, in up to three colours and in random order: each joined piece runs from the smallest
// start to the largest end of the pieces it holds, which follow each other without a gap beyond kJoinTolerance, its
// ends are ends of those pieces, it carries the entry of the first of them; no two joined pieces of one colour touch;
// and the joined pieces come in the order of their first pieces.
TEST(JoinedPieces, RandomLinesJoinExactlyWhatTouches) {
    const uint64_t seed = 20250613;
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int32_t> count(1, 12);
    std::uniform_int_distribution<int32_t> colour(1, 3);
    std::uniform_int_distribution<int32_t> how(0, 5);
    std::uniform_real_distribution<double> position(-50.0, 50.0);
    std::uniform_real_distribution<double> length(0.0, 10.0);
    JoinScratch scratch;
    JoinedLine joined;
    for (int32_t run = 0; run < 3000; ++run) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed << " run " << run);
        const RandomLine line = MakeRandomLine(random);
        std::vector<double> s1;
        std::vector<double> s2;
        const int32_t n = count(random);
        for (int32_t i = 0; i < n; ++i) {
            const std::size_t other =
                s1.empty() ? 0 : std::uniform_int_distribution<std::size_t>(0, s1.size() - 1)(random);
            double start = position(random);
            switch (s1.empty() ? 0 : how(random)) {
                case 1:
                    start = s2[other];
                    break;
                case 2:
                    start = s2[other] + 1e-9;
                    break;
                case 3:
                    start = s1[other] + 0.5 * (s2[other] - s1[other]);
                    break;
                default:
                    break;
            }
            s1.push_back(start);
            s2.push_back(how(random) == 0 ? start : start + length(random));
        }
        std::vector<HatchPiece> in;
        for (int32_t i = 0; i < n; ++i) {
            in.push_back(
                line.Piece(s1[static_cast<std::size_t>(i)], s2[static_cast<std::size_t>(i)], colour(random), 100 + i));
        }
        JoinLinePieces(in, line.toFrame, scratch, joined);

        ASSERT_EQ(joined.joinedInto.size(), in.size());
        std::vector<int32_t> firstOf(joined.pieces.size(), -1);
        for (std::size_t i = 0; i < in.size(); ++i) {
            const int32_t k = joined.joinedInto[i];
            ASSERT_GE(k, 0);
            ASSERT_LT(static_cast<std::size_t>(k), joined.pieces.size());
            if (firstOf[static_cast<std::size_t>(k)] < 0)
                firstOf[static_cast<std::size_t>(k)] = static_cast<int32_t>(i);
        }
        for (std::size_t k = 0; k < joined.pieces.size(); ++k) {
            SCOPED_TRACE(::testing::Message() << "joined piece " << k);
            ASSERT_GE(firstOf[k], 0) << "every joined piece holds a piece";
            if (k > 0) {
                EXPECT_LT(firstOf[k - 1], firstOf[k]) << "joined pieces in the order of their ranks";
            }
            const HatchPiece& out = joined.pieces[k];
            EXPECT_EQ(out.entry, in[static_cast<std::size_t>(firstOf[k])].entry);
            std::vector<std::size_t> held;
            for (std::size_t i = 0; i < in.size(); ++i) {
                if (joined.joinedInto[i] == static_cast<int32_t>(k)) held.push_back(i);
            }
            const auto tA = [&](std::size_t i) { return FrameX({in[i].x1, in[i].y1}, line.toFrame); };
            const auto tB = [&](std::size_t i) { return FrameX({in[i].x2, in[i].y2}, line.toFrame); };
            std::sort(held.begin(), held.end(), [&](std::size_t i, std::size_t j) { return tA(i) < tA(j); });
            double lowest = tA(held.front());
            double reached = tB(held.front());
            bool startIsAnEnd = false;
            bool endIsAnEnd = false;
            for (const std::size_t i : held) {
                EXPECT_EQ(in[i].colour, out.colour);
                EXPECT_LE(tA(i), reached + kJoinTolerance) << "the pieces held follow each other";
                lowest = std::min(lowest, tA(i));
                reached = std::max(reached, tB(i));
                startIsAnEnd = startIsAnEnd || (SameBits(out.x1, in[i].x1) && SameBits(out.y1, in[i].y1));
                endIsAnEnd = endIsAnEnd || (SameBits(out.x2, in[i].x2) && SameBits(out.y2, in[i].y2));
            }
            EXPECT_TRUE(startIsAnEnd && endIsAnEnd) << "no end is recomputed";
            EXPECT_EQ(FrameX({out.x1, out.y1}, line.toFrame), lowest);
            EXPECT_EQ(FrameX({out.x2, out.y2}, line.toFrame), reached);
            for (std::size_t j = 0; j < joined.pieces.size(); ++j) {
                const HatchPiece& other = joined.pieces[j];
                if (j == k || other.colour != out.colour) continue;
                const double otherStart = FrameX({other.x1, other.y1}, line.toFrame);
                const double otherEnd = FrameX({other.x2, other.y2}, line.toFrame);
                EXPECT_TRUE(otherStart > reached + kJoinTolerance || lowest > otherEnd + kJoinTolerance)
                    << "joined piece " << j << " of the same colour touches it";
            }
        }
    }
}

// Lines whose pieces of each colour lie apart (pieces of different colours may overlap), in random order, come back
// unchanged, to the bit.
TEST(JoinedPieces, LinesWithoutTouchingPiecesComeBackUnchanged) {
    const uint64_t seed = 20250614;
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int32_t> count(1, 12);
    std::uniform_int_distribution<int32_t> colourCount(1, 3);
    std::uniform_real_distribution<double> gap(1e-6, 5.0);
    std::uniform_real_distribution<double> length(0.0, 5.0);
    JoinScratch scratch;
    JoinedLine joined;
    for (int32_t run = 0; run < 3000; ++run) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed << " run " << run);
        const RandomLine line = MakeRandomLine(random);
        std::vector<HatchPiece> in;
        const int32_t colours = colourCount(random);
        for (int32_t colour = 1; colour <= colours; ++colour) {
            double reached = -40.0 * colour;
            const int32_t n = count(random);
            for (int32_t i = 0; i < n; ++i) {
                const double start = reached + gap(random);
                reached = start + length(random);
                in.push_back(line.Piece(start, reached, colour, static_cast<int32_t>(in.size())));
            }
        }
        std::shuffle(in.begin(), in.end(), random);
        JoinLinePieces(in, line.toFrame, scratch, joined);
        ExpectSamePieces(joined.pieces, in);
        std::vector<int32_t> unchanged(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) unchanged[i] = static_cast<int32_t>(i);
        EXPECT_EQ(joined.joinedInto, unchanged);
    }
}

}  // namespace
}  // namespace hatsol::hatch

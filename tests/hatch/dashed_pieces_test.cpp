// Cutting the pieces of a dashed family into dashes and dots: worked examples, the pieces left whole, the limit that
// ends every call, and invariants over random pieces and dash lists.
#include "hatch/dashed_pieces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <vector>

#include "hatch/detail/line_source.h"

namespace hatsol::hatch {

void PrintTo(const DashPart& part, std::ostream* os) {
    os->precision(17);
    *os << (part.dot ? "dot " : "part ") << "(" << part.from.x << ", " << part.from.y << ")";
    if (!part.dot) *os << "-(" << part.to.x << ", " << part.to.y << ")";
}

namespace {

constexpr double kPi = std::numbers::pi;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// A family whose lines run at degrees (turned into radians as the run does: divided first, then multiplied), with
// the sweep's own left normal.
DashedFamily Dashed(std::vector<double> lengths, double degrees, double shift = 0.0, bool reversed = false,
                    double spacing = 1.0, Point2 reference = {}) {
    const double angle = (degrees / 180.0) * kPi;
    return PrepareDashes({std::move(lengths), shift, reversed}, angle, reference, detail::DirectionsOf(angle).left,
                         spacing);
}

struct Cut {
    DashCut outcome = DashCut::Done;
    std::vector<DashPart> parts;
};

Cut CutPiece(const DashedFamily& family, Point2 base, Point2 a, Point2 b, int64_t limit = 1000) {
    Cut cut;
    cut.outcome = CutIntoDashes(family, DashedLineAt(family, base), a, b, limit, cut.parts);
    return cut;
}

DashPart Part(double x1, double y1, double x2, double y2) { return {{x1, y1}, {x2, y2}, false}; }
DashPart Dot(double x, double y) { return {{x, y}, {x, y}, true}; }

struct CutCase {
    const char* name;
    DashedFamily family;
    Point2 base;  // the line's base point as the stepping computed it
    Point2 a;
    Point2 b;
    std::vector<DashPart> expected;
};

// Worked by hand. At 90 degrees the direction is (6.1e-17, 1) and the left normal (-1, 1.2e-16), so the line x = 2
// has index -2. A point d along from the piece's start a has x = a.x + d * 6.1e-17, which rounds up to the next
// double once that passes half its spacing: on x = 2 (spacing 4.4e-16) from d = 4, on x = 1 (2.2e-16) from d = 2.
TEST(DashedPieces, WorkedExamples) {
    // The head joints of a running bond with courses 1 high and bricks 2 long: lines 1 apart, shifted 1 along from
    // line to line, drawn for one course and left out for the next.
    const DashedFamily headJoints = Dashed({1.0, -1.0}, 90.0, 1.0, false, 1.0);
    const double aboveOne = std::nextafter(1.0, 2.0);
    const double aboveTwo = std::nextafter(2.0, 3.0);
    const CutCase cases[] = {
        {"HeadJointsOnLineTwo",
         headJoints,
         {2, 0.3},
         {2, 0},
         {2, 5},
         {Part(2, 0, 2, 1), Part(2, 2, 2, 3), Part(aboveTwo, 4, 2, 5)}},
        // The neighbouring line is shifted by one course: its joints fall where line two has none, and the dash that
        // the piece's ends merely touch gives no part of length 0.
        {"HeadJointsOnLineOne",
         headJoints,
         {1, 0.3},
         {1, 0},
         {1, 5},
         {Part(1, 1, aboveOne, 2), Part(aboveOne, 3, aboveOne, 4)}},
        {"DotsOnePerPeriodTheLastAtTheEnd",
         Dashed({0.0, -1.0}, 0.0),
         {0, 0},
         {0.5, 0},
         {3, 0},
         {Dot(1, 0), Dot(2, 0), Dot(3, 0)}},
        {"MinusZeroIsADot",
         Dashed({1.0, -0.0, -1.0}, 0.0),
         {0, 0},
         {0, 0},
         {2.5, 0},
         {Part(0, 0, 1, 0), Dot(1, 0), Part(2, 0, 2.5, 0)}},
        // The piece starts where a period starts and ends where the next dash starts: no part of length 0 there.
        {"StartAndEndAtPeriodBoundaries", Dashed({1.0, -1.0}, 0.0), {0, 0}, {2, 0}, {4, 0}, {Part(2, 0, 3, 0)}},
        // Line 1 (base point one spacing along the left normal (6.1e-17, 1)) is shifted by 0.5 ...
        {"ShiftedLine",
         Dashed({1.0, -1.0}, 0.0, 0.5),
         {0, 1},
         {0, 1},
         {3, 1},
         {Part(0.5, 1, 1.5, 1), Part(2.5, 1, 3, 1)}},
        // ... and the other way when the family is reversed.
        {"ReversedFamilyShiftsTheOtherWay",
         Dashed({1.0, -1.0}, 0.0, 0.5, true),
         {0, 1},
         {0, 1},
         {3, 1},
         {Part(0, 1, 0.5, 1), Part(1.5, 1, 2.5, 1)}},
        {"GapsOnlyLeaveNothing", Dashed({-1.0}, 0.0), {0, 0}, {0, 0}, {1e9, 0}, {}},
        {"ReferencePointIsPositionZero",
         Dashed({1.0, -1.0}, 0.0, 0.0, false, 1.0, {0.5, 0}),
         {0, 0},
         {0, 0},
         {3, 0},
         {Part(0.5, 0, 1.5, 0), Part(2.5, 0, 3, 0)}},
        // Whole pieces: not running along the family, of no length along it, a position that is NaN or further than
        // 2^52 periods out, a period of 0, no dash list.
        {"ReversedPieceIsWhole", Dashed({1.0, -1.0}, 0.0), {0, 0}, {3, 0}, {0, 0}, {Part(3, 0, 0, 0)}},
        {"PieceOfNoLengthIsWhole", Dashed({1.0, -1.0}, 0.0), {0, 0}, {1, 0}, {1, 0}, {Part(1, 0, 1, 0)}},
        {"AcrossTheFamilyIsWhole", Dashed({1.0, -1.0}, 0.0), {0, 0}, {1, 0}, {1, 3}, {Part(1, 0, 1, 3)}},
        {"FarBeyondTwoToThe52PeriodsIsWhole",
         Dashed({1.0, -1.0}, 0.0),
         {0, 0},
         {1e16, 0},
         {1e16 + 64, 0},
         {Part(1e16, 0, 1e16 + 64, 0)}},
        {"PeriodOfZeroIsWhole", Dashed({0.0, -0.0}, 0.0), {0, 0}, {0, 0}, {2, 0}, {Part(0, 0, 2, 0)}},
        {"NoDashListIsWhole", Dashed({}, 0.0), {0, 0}, {0, 0}, {2, 0}, {Part(0, 0, 2, 0)}},
        // Scaled lengths that overflowed: no period to start from (0 times infinity is NaN), so no part.
        {"InfinitePeriodGivesNothing", Dashed({1e308, -1e308}, 0.0), {0, 0}, {0, 0}, {2, 0}, {}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Cut cut = CutPiece(c.family, c.base, c.a, c.b);
        EXPECT_EQ(cut.outcome, DashCut::Done);
        EXPECT_EQ(cut.parts, c.expected);
    }
}

TEST(DashedPieces, NaNPositionLeavesThePieceWhole) {
    const Cut cut = CutPiece(Dashed({1.0, -1.0}, 0.0), {0, 0}, {kNaN, 0}, {2, 0});
    ASSERT_EQ(cut.parts.size(), 1U);
    EXPECT_TRUE(std::isnan(cut.parts[0].from.x));
    EXPECT_EQ(cut.parts[0].to, (Point2{2, 0}));
    EXPECT_FALSE(cut.parts[0].dot);
}

// Where a part ends at the piece's end it is that very point, not one worked out along the direction (which at 30
// degrees lands a bit away from it).
TEST(DashedPieces, EndsAtThePieceEndsAreThoseEnds) {
    const DashedFamily family = Dashed({10.0, -1.0}, 30.0);
    const Point2 a{1.25, 2.5};
    const Point2 b{1.25 + 3.3 * std::cos(kPi / 6.0), 2.5 + 3.3 * std::sin(kPi / 6.0)};
    const DashedLine line = DashedLineAt(family, a);
    const double tA = DashPosition(family, line, a);
    const double tB = DashPosition(family, line, b);
    const Point2 along{a.x + (tB - tA) * family.along.x, a.y + (tB - tA) * family.along.y};
    ASSERT_NE(along, b) << "the example must tell the end apart from the point worked out along the line";
    EXPECT_EQ(CutPiece(family, a, a, b).parts, std::vector<DashPart>{Part(a.x, a.y, b.x, b.y)});
}

struct IndexCase {
    const char* name;
    bool reversed;
    Point2 base;
    double expected;
};

// At 0 degrees the left normal is (6.1e-17, 1): the index is the base point's y in spacings, halves rounded away
// from zero.
TEST(DashedPieces, LineIndexCountsSpacingsAlongTheLeftNormal) {
    const IndexCase cases[] = {
        {"OnTheReferenceLine", false, {7, 0}, 0.0},
        {"HalfUp", false, {0, 2.5}, 3.0},
        {"HalfDown", false, {0, -2.5}, -3.0},
        {"JustBelowHalf", false, {0, 2.4999999}, 2.0},
        {"ReversedCountsTheOtherWay", true, {0, 2}, -2.0},
    };
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DashedFamily family = Dashed({1.0, -1.0}, 0.0, 0.25, c.reversed);
        const DashedLine line = DashedLineAt(family, c.base);
        EXPECT_EQ(line.index, c.expected);
        EXPECT_EQ(line.shift, c.expected * 0.25);
    }
}

TEST(DashedPieces, LimitEndsEveryCall) {
    // 500 million dashes along one piece: the call hands over the limit and stops.
    const DashedFamily fine = Dashed({1e-3, -1e-3}, 0.0);
    Cut cut = CutPiece(fine, {0, 0}, {0, 0}, {1e6, 0}, 1000);
    EXPECT_EQ(cut.outcome, DashCut::OverLimit);
    EXPECT_EQ(cut.parts.size(), 1000U);

    // Dashes too short ever to be drawn: a billion periods without a part stop after a few beyond the limit.
    cut = CutPiece(Dashed({1e-11, -1.0}, 0.0), {0, 0}, {0, 0}, {1e9, 0}, 100);
    EXPECT_EQ(cut.outcome, DashCut::OverLimit);
    EXPECT_TRUE(cut.parts.empty());

    // The limit is the number of parts exactly, and a whole piece counts as one.
    const DashedFamily headJoints = Dashed({1.0, -1.0}, 90.0, 1.0);
    EXPECT_EQ(CutPiece(headJoints, {2, 0}, {2, 0}, {2, 5}, 3).outcome, DashCut::Done);
    cut = CutPiece(headJoints, {2, 0}, {2, 0}, {2, 5}, 2);
    EXPECT_EQ(cut.outcome, DashCut::OverLimit);
    EXPECT_EQ(cut.parts.size(), 2U);
    EXPECT_EQ(CutPiece(headJoints, {2, 0}, {2, 5}, {2, 0}, 0).outcome, DashCut::OverLimit);
    EXPECT_EQ(CutPiece(headJoints, {2, 0}, {2, 5}, {2, 0}, -5).outcome, DashCut::OverLimit);
    EXPECT_EQ(CutPiece(headJoints, {2, 0}, {2, 0}, {2, 5}, std::numeric_limits<int64_t>::max()).parts.size(), 3U);
}

// The position of q on the line, in long double: the same definition as the cutting's, with its roundings far
// smaller, to check the cutting against.
long double ExactPosition(const DashedFamily& family, double index, Point2 q) {
    const long double ux = family.along.x;
    const long double uy = family.along.y;
    return ((static_cast<long double>(q.x) - family.reference.x) * ux +
            (static_cast<long double>(q.y) - family.reference.y) * uy) -
           static_cast<long double>(index) * family.shift;
}

// How much of the positions t1 .. t2 the drawn dashes cover, and how many dot positions lie in lo .. hi.
long double Covered(const std::vector<double>& lengths, long double t1, long double t2) {
    long double period = 0.0L;
    for (const double d : lengths) period += std::fabs(static_cast<long double>(d));
    long double covered = 0.0L;
    for (long double q = std::floor(t1 / period) - 1.0L; q * period <= t2 + period; q += 1.0L) {
        long double start = q * period;
        for (const double d : lengths) {
            if (d > 0.0) covered += std::fmax(0.0L, std::fmin(start + d, t2) - std::fmax(start, t1));
            start += std::fabs(static_cast<long double>(d));
        }
    }
    return covered;
}

int64_t DotsWithin(const std::vector<double>& lengths, long double lo, long double hi) {
    long double period = 0.0L;
    for (const double d : lengths) period += std::fabs(static_cast<long double>(d));
    int64_t dots = 0;
    for (long double q = std::floor(lo / period) - 1.0L; q * period <= hi + period; q += 1.0L) {
        long double start = q * period;
        for (const double d : lengths) {
            if (d == 0.0 && lo <= start && start <= hi) ++dots;
            start += std::fabs(static_cast<long double>(d));
        }
    }
    return dots;
}

double RandomAngleDegrees(std::mt19937_64& random) {
    std::uniform_int_distribution<int32_t> kind(0, 2);
    std::uniform_int_distribution<int32_t> quarter(0, 3);
    std::uniform_int_distribution<int32_t> exponent(1, 14);
    std::uniform_real_distribution<double> anywhere(0.0, 360.0);
    std::bernoulli_distribution below(0.5);
    switch (kind(random)) {
        case 0:
            return anywhere(random);
        case 1:
            return 90.0 * quarter(random);
        default:
            return 90.0 * quarter(random) + (below(random) ? -1.0 : 1.0) * std::pow(10.0, -exponent(random));
    }
}

std::vector<double> RandomLengths(std::mt19937_64& random) {
    std::uniform_int_distribution<int32_t> count(1, 6);
    std::uniform_int_distribution<int32_t> kind(0, 4);
    std::uniform_real_distribution<double> length(0.01, 3.0);
    std::vector<double> lengths;
    bool someLength = false;
    const int32_t m = count(random);
    for (int32_t i = 0; i < m; ++i) {
        switch (kind(random)) {
            case 0:
            case 1:
                lengths.push_back(length(random));
                someLength = true;
                break;
            case 2:
            case 3:
                lengths.push_back(-length(random));
                someLength = true;
                break;
            default:
                lengths.push_back(i % 2 == 0 ? 0.0 : -0.0);
                break;
        }
    }
    if (!someLength) lengths.push_back(-length(random));
    return lengths;
}

// Random pieces of random lines of random families (angles near the axes too, far reference points): the line index
// is the line's, the parts lie on the piece in order without overlapping, the dashes' total length is what the dash
// list covers of the piece, and the dots sit at the dot positions within it.
TEST(DashedPieces, RandomPiecesKeepWhatTheirDashesCover) {
    const uint64_t seed = 20250611;
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int32_t> farness(0, 6);
    std::uniform_int_distribution<int32_t> lineNumber(-50, 50);
    std::uniform_real_distribution<double> spacing(0.05, 5.0);
    std::uniform_real_distribution<double> span(0.0, 30.0);
    std::bernoulli_distribution coin(0.5);
    constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
    for (int32_t run = 0; run < 3000; ++run) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed << " run " << run);
        const double far = std::pow(10.0, farness(random));
        const Point2 reference{far * unit(random), far * unit(random)};
        const std::vector<double> lengths = RandomLengths(random);
        const bool reversed = coin(random);
        const double p = spacing(random);
        const DashedFamily family =
            Dashed(lengths, RandomAngleDegrees(random), 3.0 * unit(random), reversed, p, reference);
        const int32_t k = lineNumber(random);
        const Point2 u = family.along;
        const Point2 n = family.left;
        const double s0 = 100.0 * unit(random);
        const Point2 base{reference.x + (k * p) * n.x + s0 * u.x, reference.y + (k * p) * n.y + s0 * u.y};
        const double s1 = 20.0 * unit(random);
        const double s2 = s1 + span(random);
        const Point2 a{base.x + s1 * u.x, base.y + s1 * u.y};
        const Point2 b{base.x + s2 * u.x, base.y + s2 * u.y};

        const DashedLine line = DashedLineAt(family, base);
        ASSERT_EQ(line.index, static_cast<double>(reversed ? -k : k));
        std::vector<DashPart> parts;
        ASSERT_EQ(CutIntoDashes(family, line, a, b, std::numeric_limits<int64_t>::max(), parts), DashCut::Done);

        // Every position and point below is within a few roundings of values up to scale: 32 of them per part
        // end, the slivers of at most kShortestDashPart left out at the piece's two ends, and a part more.
        const long double tA = ExactPosition(family, line.index, a);
        const long double tB = ExactPosition(family, line.index, b);
        const double scale =
            1.0 +
            std::fmax(std::fmax(std::fabs(a.x), std::fabs(a.y)),
                      std::fmax(std::fmax(std::fabs(b.x), std::fabs(b.y)),
                                std::fmax(std::fabs(static_cast<double>(tA)), std::fabs(static_cast<double>(tB)))));
        const long double pointTolerance = 32.0L * kEpsilon * scale;
        const long double lengthTolerance =
            2.0L * kShortestDashPart + static_cast<long double>(parts.size() + 2) * 2.0L * pointTolerance;

        const long double dx = static_cast<long double>(b.x) - a.x;
        const long double dy = static_cast<long double>(b.y) - a.y;
        const long double length = std::sqrt(dx * dx + dy * dy);
        const auto along = [&](Point2 q) {
            return ((static_cast<long double>(q.x) - a.x) * dx + (static_cast<long double>(q.y) - a.y) * dy) / length;
        };
        const auto across = [&](Point2 q) {
            return ((static_cast<long double>(q.y) - a.y) * dx - (static_cast<long double>(q.x) - a.x) * dy) / length;
        };
        long double drawn = 0.0L;
        long double reached = -pointTolerance;
        int64_t dots = 0;
        for (const DashPart& part : parts) {
            EXPECT_LE(std::fabs(across(part.from)), pointTolerance);
            EXPECT_LE(std::fabs(across(part.to)), pointTolerance);
            EXPECT_GE(along(part.from), reached - pointTolerance) << "parts come in order without overlapping";
            EXPECT_LE(along(part.to), length + pointTolerance);
            if (part.dot) {
                EXPECT_EQ(part.from, part.to);
                ++dots;
            } else {
                EXPECT_GT(along(part.to) - along(part.from), -pointTolerance);
                drawn += along(part.to) - along(part.from);
            }
            reached = along(part.to);
        }
        EXPECT_NEAR(static_cast<double>(drawn), static_cast<double>(Covered(lengths, tA, tB)),
                    static_cast<double>(lengthTolerance));
        EXPECT_LE(DotsWithin(lengths, tA + pointTolerance, tB - pointTolerance), dots);
        EXPECT_LE(dots, DotsWithin(lengths, tA - pointTolerance, tB + pointTolerance));
    }
}

// With one drawn dash at least as long as the piece, the piece is cut at most once, where a period starts: it comes
// out whole, its very ends, or as two parts that meet there (less a sliver of at most kShortestDashPart at an end, if
// the cut falls that close to it).
TEST(DashedPieces, OneDashLongerThanThePieceCutsItAtMostOnce) {
    const uint64_t seed = 20250612;
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> span(0.001, 10.0);
    std::uniform_real_distribution<double> longer(1.0, 3.0);
    for (int32_t run = 0; run < 2000; ++run) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed << " run " << run);
        const double pieceSpan = span(random);
        const DashedFamily family = Dashed({pieceSpan * longer(random)}, RandomAngleDegrees(random), unit(random),
                                           false, 1.0, {100.0 * unit(random), 100.0 * unit(random)});
        const double s1 = 50.0 * unit(random);
        const Point2 u = family.along;
        const Point2 base{family.reference.x + s1 * u.x, family.reference.y + s1 * u.y};
        const Point2 a = base;
        const Point2 b{base.x + pieceSpan * u.x, base.y + pieceSpan * u.y};
        std::vector<DashPart> parts;
        ASSERT_EQ(CutIntoDashes(family, DashedLineAt(family, base), a, b, 10, parts), DashCut::Done);
        ASSERT_GE(parts.size(), 1U);
        ASSERT_LE(parts.size(), 2U);
        const auto atOrNear = [](Point2 p, Point2 end) {
            return p == end || std::hypot(p.x - end.x, p.y - end.y) <= kShortestDashPart + 1e-12;
        };
        EXPECT_TRUE(atOrNear(parts.front().from, a));
        EXPECT_TRUE(atOrNear(parts.back().to, b));
        if (parts.size() == 1) {
            EXPECT_EQ(parts[0], (DashPart{a, b, false}));
        }
        if (parts.size() == 2) {
            EXPECT_NEAR(parts[0].to.x, parts[1].from.x, 1e-12);
            EXPECT_NEAR(parts[0].to.y, parts[1].from.y, 1e-12);
        }
    }
}

}  // namespace
}  // namespace hatsol::hatch

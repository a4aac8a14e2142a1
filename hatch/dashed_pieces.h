#pragma once

// Cutting the pieces of a dashed family's hatch lines into their dashes and dots.
//
// Every position along a line is measured from the family's reference point in the family's direction, less the
// shift of that line, and the dash list repeats along it from position 0 with its period. A piece keeps only what
// its dashes cover. The order of floating-point operations below is the result's: each formula is written once.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "hatch/dash_pattern.h"
#include "hatch/plane_geometry.h"

namespace hatsol::hatch {

// A dash part from position t1 to t2 is drawn only when t2 - t1 exceeds this: what is left of a dash that a piece's
// end barely reaches, or a dash that merely touches the piece, is no line.
inline constexpr double kShortestDashPart = 1e-10;
// A piece whose ends lie further than this many periods from position 0 is drawn whole: up to it every period number
// is an exact double and the next one is exactly one more, so the periods can be counted and the loop ends.
inline constexpr double kMostPeriods = 4503599627370496.0;  // 2^52
// Of the periods a piece spans, only the first two (the division may round the first one down by one, and the piece
// may start past the dashes of the next) and the last (the piece may end before its first dash) can give no part, so
// a call may visit this many periods more than the parts it may hand over. More periods pass without a part only
// where every drawn dash is lost in the rounding of huge positions or is at most kShortestDashPart long.
inline constexpr int64_t kPeriodsWithoutParts = 4;

// What the cutting of one dashed family works out once: the dash list with the position where each dash starts in
// its period (the sums of the magnitudes before it, in order) and the period (the sum of all of them, in order), and
// the family's geometry: its direction along the lines, its reference point, the left normal of its sweep and its
// spacing.
struct DashedFamily {
    std::vector<double> lengths;
    std::vector<double> starts;
    double period = 0.0;
    double shift = 0.0;
    bool reversed = false;
    bool drawsAnything = false;  // some dash is drawn or a dot: a list of gaps alone cuts every piece away
    Point2 along;
    Point2 reference;
    Point2 left;
    double spacing = 1.0;
};

// The family at direction angle (radians) with its reference point, its sweep's left normal (the sweep's own unit
// vector at angle + pi/2, so that line indices follow the very lines the sweep steps to) and its spacing. The
// direction is the correctly rounded cosine and sine of angle.
DashedFamily PrepareDashes(const DashPattern& dashes, double angle, Point2 reference, Point2 left, double spacing);

// What one line of the family adds to every position on it: its index across the family and the shift of its
// dashes, index times the family's shift.
struct DashedLine {
    double index = 0.0;
    double shift = 0.0;
};

// The line whose base point the sweep's stepping computed as base: its index is its offset across the family from
// the reference point, in spacings, rounded half away from zero, negated for a reversed family. Kept as a double, so
// a far or non-finite base point gives a huge or non-finite index (and every piece on it is drawn whole) instead of
// an overflow.
DashedLine DashedLineAt(const DashedFamily& family, Point2 base);

// The position of the point q on the line.
inline double DashPosition(const DashedFamily& family, const DashedLine& line, Point2 q) {
    return ((q.x - family.reference.x) * family.along.x + (q.y - family.reference.y) * family.along.y) - line.shift;
}

// One part of a cut piece: a stretch of line from its end at the lower position to its end at the higher one, or a
// dot (both ends the dot's point).
struct DashPart {
    Point2 from;
    Point2 to;
    bool dot = false;
    bool operator==(const DashPart&) const = default;
};

enum class DashCut {
    Done,
    OverLimit,  // the piece has more parts than the call may hand over, or too many periods without any
};

// Hands the parts of the piece from a to b (a the end nearer the line's backward end, as the clipping writes it) to
// receive (called as receive(const DashPart&)), in order of position, and returns Done.
//
// With positions tA of a and tB of b: when tA < tB and both lie within kMostPeriods periods of position 0, for each
// period q from floor(tA / T) on while q T <= tB and for each dash in order, starting at s = q T + its start: a drawn
// dash gives the part from max(s, tA) to min(s + D, tB) when that is longer than kShortestDashPart; a dot gives its
// point when tA <= s <= tB; a gap gives nothing. A part's end at position tA is a itself, at tB b itself, and at any
// other position t the point a + (t - tA) times the family's direction. Any other piece (reversed or of no length
// along the family, a non-finite position, a period of 0 or one far shorter than the positions) is handed over whole,
// as one part from a to b. An infinite period (lengths that overflowed when scaled) has no period to start from, 0
// times infinity being NaN, and gives no part at all.
//
// At most limit parts are handed over, and at most limit + kPeriodsWithoutParts periods visited: past either the
// call stops and returns OverLimit, after the parts it handed over. So the call ends for every input, after at most
// limit + kPeriodsWithoutParts turns of the dash list (a run bounds the records it writes and passes what it may
// still write).
template <typename Receive>
DashCut CutIntoDashes(const DashedFamily& family, const DashedLine& line, Point2 a, Point2 b, int64_t limit,
                      Receive&& receive) {
    const double tA = DashPosition(family, line, a);
    const double tB = DashPosition(family, line, b);
    const double periodsA = tA / family.period;
    const double periodsB = tB / family.period;
    const auto countable = [](double periods) { return std::fabs(periods) <= kMostPeriods; };
    // Written as "not <" and "<=" so that a NaN position or period gives the whole piece.
    if (!(tA < tB) || !countable(periodsA) || !countable(periodsB)) {
        if (limit < 1) return DashCut::OverLimit;
        receive(DashPart{a, b, false});
        return DashCut::Done;
    }
    if (!family.drawsAnything) return DashCut::Done;
    const auto pointAt = [&](double t) {
        if (t == tA) return a;
        if (t == tB) return b;
        return Point2{a.x + (t - tA) * family.along.x, a.y + (t - tA) * family.along.y};
    };
    // Clamped so that the periods allowed cannot overflow.
    const int64_t mostParts = std::clamp(limit, int64_t{0}, std::numeric_limits<int64_t>::max() - kPeriodsWithoutParts);
    const int64_t mostPeriods = mostParts + kPeriodsWithoutParts;
    int64_t parts = 0;
    int64_t periods = 0;
    const std::size_t count = family.lengths.size();
    // The period number stays an exact whole double: it starts within 2^52 of 0 and the loop leaves it once past tB.
    for (double q = std::floor(periodsA);; q += 1.0) {
        const double periodStart = q * family.period;
        if (!(periodStart <= tB)) break;
        if (++periods > mostPeriods) return DashCut::OverLimit;
        for (std::size_t i = 0; i < count; ++i) {
            const double length = family.lengths[i];
            const double s = periodStart + family.starts[i];
            if (length > 0.0) {
                const double t1 = std::max(s, tA);
                const double t2 = std::min(s + length, tB);
                if (!(t2 - t1 > kShortestDashPart)) continue;
                if (parts >= mostParts) return DashCut::OverLimit;
                ++parts;
                receive(DashPart{pointAt(t1), pointAt(t2), false});
            } else if (length == 0.0) {
                if (!(tA <= s && s <= tB)) continue;
                if (parts >= mostParts) return DashCut::OverLimit;
                ++parts;
                const Point2 dot = pointAt(s);
                receive(DashPart{dot, dot, true});
            }
        }
    }
    return DashCut::Done;
}

// The same, appending the parts to parts (which it does not clear, so that a caller can reuse its storage).
DashCut CutIntoDashes(const DashedFamily& family, const DashedLine& line, Point2 a, Point2 b, int64_t limit,
                      std::vector<DashPart>& parts);

}  // namespace hatsol::hatch

/*
 * Works out the geometry of one family's sweep and hands out its lines one at a time. DirectionsOf
 * gives the four unit directions, EndsAt places a line's two ends around its base point, and
 * LinesMeetingBox counts the lines between the box corners' offsets, a total for progress.
 * LineSource keeps the walk's state: it returns the start line, then steps its base point along
 * the left normal until a line misses the box or a limit is hit, then goes back to the start and
 * does the same on the right.
 */
#include "hatch/detail/line_source.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "hatch/detail/solid_box.h"
#include "hatch/detail/sweep_fit.h"
#include "util/crmath.h"

namespace hatsol::hatch::detail {

namespace {

Point2 UnitVector(double angle) {
    const crmath::SinCos sc = crmath::sincos(angle);
    return {sc.cos, sc.sin};
}

}  // namespace

SweepDirections DirectionsOf(double a) {
    constexpr double kPi = std::numbers::pi;
    // Each direction is taken from its own angle rather than by negating or swapping forward, so
    // the rounding of a + pi can leave backward slightly off the exact opposite of forward; SkewOf
    // measures that.
    return {UnitVector(a), UnitVector(a + kPi), UnitVector(a + kPi / 2.0), UnitVector(a - kPi / 2.0)};
}

double SkewOf(const SweepDirections& d, double L) {
    // Each term is zero for exact directions: forward plus backward vanishes and left is at a
    // right angle to forward. Whatever rounding leaves, times four half-lengths, bounds the tilt.
    return 4.0 * L *
           (std::fabs(d.forward.x + d.backward.x) + std::fabs(d.forward.y + d.backward.y) +
            std::fabs(d.left.x * d.forward.x + d.left.y * d.forward.y));
}

LineEnds EndsAt(const SweepDirections& d, double L, double px, double py) {
    return {px + L * d.forward.x, py + L * d.forward.y, px + L * d.backward.x, py + L * d.backward.y};
}

LineRange LinesMeetingBox(const SolidBox& box, const SweepFrame& frame, double spacing) {
    // Low starts at +infinity and high at -infinity so the first corner sets both; count stays 1
    // unless the lines counted below number more than one.
    LineRange range{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1};
    for (double x : {box.MinWx, box.MaxWx}) {
        for (double y : {box.MinWy, box.MaxWy}) {
            const double t = frame.Offset(x, y);
            range.low = std::min(range.low, t);
            range.high = std::max(range.high, t);
        }
    }
    // SweepFits has bounded the number of lines, so the count fits.
    const double count = std::floor(range.high / spacing) - std::ceil(range.low / spacing) + 1.0;
    // Example: spacing 2, low 1.5, high 7.2 give floor(3.6) - ceil(0.75) + 1 = 3 lines, at offsets
    // 2, 4 and 6. With low 0.5 and high 1.5 the count is 0, and count stays 1, so a progress total
    // is never zero.
    if (count > 1.0) range.count = static_cast<int64_t>(count);
    return range;
}

LineSource::LineSource(const SolidBox& box, const SweepStart& start, const SweepDirections& directions, double spacing)
    : box_(box),
      start_(start),
      directions_(directions),
      spacing_(spacing),
      // Rounding can make a step shorter than the spacing far from the origin; twice the geometric count leaves
      // room for that and still ends the loop.
      maxLines_(2.0 * LinesPerSide(start.halfLength, spacing) + 16.0) {}

// The first call gives the start line and sets up the left side. Later calls step the current
// side, and once it ends they start the right side from the start point, so a side that ends at
// once moves straight on.
bool LineSource::Next(LinePlace& place) {
    if (phase_ == Phase::Start) {
        place = {start_.Sx, start_.Sy, true, true};
        BeginSide(Phase::Left);
        return true;
    }
    while (phase_ != Phase::Done) {
        if (StepOn()) {
            place = {px_, py_, phase_ == Phase::Left, false};
            return true;
        }
        BeginSide(phase_ == Phase::Left ? Phase::Right : Phase::Done);
    }
    return false;
}

// Each side starts again from the start point with a zero count, so the right side's first line
// lies one spacing right of the start line.
void LineSource::BeginSide(Phase phase) {
    phase_ = phase;
    px_ = start_.Sx;
    py_ = start_.Sy;
    count_ = 0.0;
}

bool LineSource::StepOn() {
    // Written negated so that a NaN limit also ends the side.
    if (!(count_ < maxLines_)) return false;
    count_ += 1.0;
    const Point2 normal = phase_ == Phase::Left ? directions_.left : directions_.right;
    const double nextX = px_ + spacing_ * normal.x;
    const double nextY = py_ + spacing_ * normal.y;
    // A step lost in rounding would repeat the same line for ever.
    if (nextX == px_ && nextY == py_) return false;
    px_ = nextX;
    py_ = nextY;
    const LineEnds e = EndsAt(directions_, start_.halfLength, px_, py_);
    // The line that misses the box ends this side and is not returned.
    return LineCrossesBox(box_, e.e2x, e.e2y, e.e1x, e.e1y);
}

}  // namespace hatsol::hatch::detail

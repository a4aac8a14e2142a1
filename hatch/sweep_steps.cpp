#include "hatch/sweep_steps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "hatch/clip_circular.h"
#include "hatch/clip_polygon.h"
#include "hatch/hatch.h"
#include "hatch/hatched_solid.h"
#include "hatch/plane_geometry.h"
#include "util/crmath.h"
#include "util/overloaded.h"

namespace hatsol::hatch {

namespace {

bool Finite(double v) { return std::isfinite(v); }

template <typename List>
bool ValidIndex(const List& list, int32_t count, int32_t no) {
    return no >= 0 && no < count && static_cast<std::size_t>(no) < list.size();
}

// The selection positions a line visits: 0 up to EntN, as far as EntNo holds them.
int32_t SelectionSize(const jww::TJGdata& JG) {
    return static_cast<int32_t>(std::clamp<int64_t>(JG.EntN, 0, static_cast<int64_t>(JG.EntNo.size())));
}

template <typename Record>
void AddCircularBox(SolidBox& box, const Record& r) {
    if (!AllFinite({r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da})) return;
    // The square that holds the whole ellipse at any tilt.
    double h = r.cr;
    if (r.cr * r.he > r.cr) h = r.cr * r.he;
    AddBoxPoint(box, r.cx - h, r.cy - h);
    AddBoxPoint(box, r.cx - h, r.cy + h);
    AddBoxPoint(box, r.cx + h, r.cy - h);
    AddBoxPoint(box, r.cx + h, r.cy + h);
}

double HalfLength(const SolidBox& box) {
    return std::fabs(box.MaxWx - box.MinWx) * 2.0 + std::fabs(box.MaxWy - box.MinWy) * 2.0;
}

// Lines of one loop that can still meet the box: every line that meets it lies within half the box diagonal
// (at most L / 4) of the centre, the start line within one spacing, and one more line misses and ends the loop.
double LinesPerSide(double L, double spacing) { return L / (4.0 * spacing) + 3.0; }

// Gives every selection position a place for a prepared shape.
void SizeShapeList(const jww::TJGdata& JG, HatchWork& work) {
    const auto size = static_cast<std::size_t>(SelectionSize(JG));
    if (work.roundShapes.size() < size) work.roundShapes.resize(size);
}

// The shape of the circular solid at selection position entry as the sweep keeps it, made the first time a line
// needs it. Made again after a release, it is the same to the bit: the same numbers give the same shape.
CircleShape& PreparedCircle(HatchWork& work, int32_t entry, const CircularSolid& solid) {
    std::unique_ptr<RoundShape>& shape = work.roundShapes[static_cast<std::size_t>(entry)];
    if (!shape) shape = std::make_unique<RoundShape>(PrepareCircleShape(solid));
    return std::get<CircleShape>(*shape);
}

RingShape& PreparedRing(HatchWork& work, int32_t entry, const RingSolid& solid) {
    std::unique_ptr<RoundShape>& shape = work.roundShapes[static_cast<std::size_t>(entry)];
    if (!shape) shape = std::make_unique<RoundShape>(PrepareRingShape(solid));
    return std::get<RingShape>(*shape);
}

// The margin an interval of the index gets beyond the offsets where a line can meet its solid. A polygon's
// crossings are points that CrossSegments finds on one of its edges: within the edge's box (kSegmentQuantum margin)
// and on the hatch line up to rounding, so a line further than that from the solid's box has none. A circular
// solid's crossings lie on its curves and sides, within the shadow the solid casts on the normal (AcrossReach, its
// tangency slack included), so a line that passes beyond it has none. The margin covers those tolerances and,
// generously, the rounding of offsets and crossings at coordinates of the size of the sweep (scale), and skew; it
// may let a line visit a solid it misses, never skip one it meets.
struct ExtentMargin {
    double absolute = 0.0;  // 1e-6 plus the skew of the lines
    double scale = 0.0;     // size of the sweep's coordinates
    static constexpr double kRelative = 1e-8;
};

// The interval of a polygon solid: the offsets of the corners of its box; nothing when a corner is not finite.
std::optional<IndexedSolid> PolygonExtent(const SweepFrame& frame, const ExtentMargin& margin, int32_t entry,
                                          std::span<const Point2> corners) {
    for (const Point2& corner : corners) {
        if (!Finite(corner.x) || !Finite(corner.y)) return std::nullopt;
    }
    double minX = corners[0].x;
    double maxX = corners[0].x;
    double minY = corners[0].y;
    double maxY = corners[0].y;
    for (const Point2& corner : corners.subspan(1)) {
        if (corner.x < minX) minX = corner.x;
        if (maxX < corner.x) maxX = corner.x;
        if (corner.y < minY) minY = corner.y;
        if (maxY < corner.y) maxY = corner.y;
    }
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (double x : {minX, maxX}) {
        for (double y : {minY, maxY}) {
            const double t = frame.Offset(x, y);
            low = std::min(low, t);
            high = std::max(high, t);
        }
    }
    const double size = std::fabs(minX) + std::fabs(maxX) + std::fabs(minY) + std::fabs(maxY);
    const double m = margin.absolute + ExtentMargin::kRelative * (margin.scale + size);
    return IndexedSolid{entry, low - m, high + m};
}

// The interval of a circular or ring solid: its shadow on the normal about its centre; nothing when the shape is
// left unhatched.
template <typename Shape>
std::optional<IndexedSolid> RoundExtent(const SweepFrame& frame, const ExtentMargin& margin, int32_t entry,
                                        const Shape& shape) {
    if (!shape.hatchable) return std::nullopt;
    const double across = AcrossReach(shape, frame.nx, frame.ny);
    const double t = frame.Offset(shape.cx, shape.cy);
    const double m = margin.absolute + ExtentMargin::kRelative * (margin.scale + std::fabs(shape.cx) +
                                                                  std::fabs(shape.cy) + std::fabs(shape.reach));
    return IndexedSolid{entry, t - across - m, t + across + m};
}

// Offsets across the hatch direction between which a line can meet the hatched solid at selection position entry,
// or nothing when no line can give it a piece (a non-finite corner, an unhatchable shape). A circular shape is
// worked out and let go again: the sweep keeps a shape only while its lines are near the solid.
std::optional<IndexedSolid> SolidExtent(const SweepFrame& frame, const ExtentMargin& margin, int32_t entry,
                                        const HatchedSolid& solid) {
    return std::visit(
        util::Overloaded{
            [&](const TriangleSolid& s) { return PolygonExtent(frame, margin, entry, s.corners); },
            [&](const QuadrilateralSolid& s) { return PolygonExtent(frame, margin, entry, s.corners); },
            [&](const CircularSolid& s) { return RoundExtent(frame, margin, entry, PrepareCircleShape(s)); },
            [&](const RingSolid& s) { return RoundExtent(frame, margin, entry, PrepareRingShape(s)); },
        },
        solid.shape);
}

// The shape of a circular or ring solid with its outline takes kilobytes (RoundShape), and a drawing can hold
// millions of them. Once the sweep has moved past a solid in its current direction, its shape is let go,
// so that memory holds only the shapes of the solids near the current line. Should a later line meet the solid again
// (the other direction starts back at the start line), the shape is made again from the same numbers, point for
// point the same.
class OutlineRelease {
public:
    // round: the circular and ring solids of the index.
    OutlineRelease(HatchWork& work, std::vector<IndexedSolid> round) : work_(work), round_(std::move(round)) {}

    // The line at offset t is done, and the sweep steps on towards larger offsets (forward) or smaller ones: the
    // solids wholly behind t are released.
    void Passed(double t, bool forward) {
        if (!ordered_ || forward != forward_) {
            // Ordered by the end the sweep leaves them at, so each solid is released by one step of next_.
            std::sort(round_.begin(), round_.end(), [forward](const IndexedSolid& a, const IndexedSolid& b) {
                return forward ? a.high < b.high : a.low > b.low;
            });
            ordered_ = true;
            forward_ = forward;
            next_ = 0;
        }
        for (; next_ < round_.size(); ++next_) {
            const IndexedSolid& solid = round_[next_];
            if (forward ? !(solid.high < t) : !(solid.low > t)) break;
            work_.roundShapes[static_cast<std::size_t>(solid.entry)].reset();
        }
    }

private:
    HatchWork& work_;
    std::vector<IndexedSolid> round_;
    bool ordered_ = false;
    bool forward_ = true;
    std::size_t next_ = 0;
};

// The offsets of the box corners across the hatch direction, and how many lines of the family lie between them.
struct LineRange {
    double low = 0.0;
    double high = 0.0;
    int64_t count = 1;
};

LineRange LinesMeetingBox(const SolidBox& box, const SweepFrame& frame, double spacing) {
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
    if (count > 1.0) range.count = static_cast<int64_t>(count);
    return range;
}

// Builds the index of the hatched solids for the lines of the frame and returns its circular and ring solids.
// lineLow .. lineHigh: the offsets of the lines that meet the box; skew: how far a line may stray across the box
// from the offset of its midpoint.
std::vector<IndexedSolid> BuildSweepIndex(const jww::TJGdata& JG, HatchWork& work, const SweepFrame& frame,
                                          double spacing, double L, double skew, double lineLow, double lineHigh) {
    SizeShapeList(JG, work);
    const SolidBox& box = work.box;
    const ExtentMargin margin{1e-6 + skew, std::fabs(frame.sx) + std::fabs(frame.sy) + 8.0 * L + std::fabs(box.MinWx) +
                                               std::fabs(box.MaxWx) + std::fabs(box.MinWy) + std::fabs(box.MaxWy)};
    std::vector<IndexedSolid> solids;
    std::vector<std::size_t> roundAt;  // where the circular and ring solids are in solids
    const int32_t selected = SelectionSize(JG);
    for (int32_t i = 0; i < selected; ++i) {
        const std::optional<HatchedSolid> solid = HatchedSolidAt(JG, i);
        if (!solid) continue;
        const std::optional<IndexedSolid> extent = SolidExtent(frame, margin, i, *solid);
        if (!extent) continue;
        const bool polygon = std::holds_alternative<TriangleSolid>(solid->shape) ||
                             std::holds_alternative<QuadrilateralSolid>(solid->shape);
        if (!polygon) roundAt.push_back(solids.size());
        solids.push_back(*extent);
    }
    work.index.Build(frame, std::move(solids), spacing, lineLow, lineHigh);
    // Taken from the index, which has widened an interval it could not place to every offset.
    std::vector<IndexedSolid> round;
    round.reserve(roundAt.size());
    for (const std::size_t k : roundAt) round.push_back(work.index.Solids()[k]);
    return round;
}

// Hands the line to the selected solid at selection position entry, when it is a hatched one.
void HatchEntry(const jww::TJGdata& JG, HatchWork& work, PieceSink& sink, const HatchSettings& settings,
                const HatchLineFrame& line, int32_t entry) {
    const std::optional<HatchedSolid> solid = HatchedSolidAt(JG, entry);
    if (!solid) return;
    const PieceTarget out{sink, HatchColor(solid->att.Col, settings.HatchCol, settings.RecolorStd, settings.RecolorSxf),
                          entry};
    std::visit(util::Overloaded{
                   [&](const TriangleSolid& s) { HatchTriangle(work, out, line, s); },
                   [&](const QuadrilateralSolid& s) { HatchQuad(work, out, line, s); },
                   [&](const CircularSolid& s) { HatchCircleSolid(work, out, PreparedCircle(work, entry, s), line); },
                   [&](const RingSolid& s) { HatchRingSolid(work, out, PreparedRing(work, entry, s), line); },
               },
               solid->shape);
}

// The unit directions of the lines at one angle: along them forward and backward, and across them to the left
// and to the right.
struct SweepDirections {
    Point2 forward;
    Point2 backward;
    Point2 left;
    Point2 right;
};

Point2 UnitVector(double angle) { return {crmath::cos(angle), crmath::sin(angle)}; }

SweepDirections DirectionsOf(double a) {
    constexpr double kPi = std::numbers::pi;
    return {UnitVector(a), UnitVector(a + kPi), UnitVector(a + kPi / 2.0), UnitVector(a - kPi / 2.0)};
}

// Every line is taken as parallel to the direction a, at the offset of its midpoint. For a huge angle the rounding
// of a + pi and a + pi / 2 lets the two ends and the normal stray from exact opposition and from a right angle; this
// is how far that can tilt a line of half-length L across the box.
double SkewOf(const SweepDirections& d, double L) {
    return 4.0 * L *
           (std::fabs(d.forward.x + d.backward.x) + std::fabs(d.forward.y + d.backward.y) +
            std::fabs(d.left.x * d.forward.x + d.left.y * d.forward.y));
}

// One run of the sweep over prepared work: the index of the solids, the start line, the two loops outward, the
// progress reports after every line and the release of the shapes the lines have passed.
class LineStepper {
public:
    LineStepper(const jww::TJGdata& JG, HatchWork& work, PieceSink& sink, const SweepStart& start,
                const HatchSettings& settings, SweepProgress* progress)
        : JG_(JG),
          work_(work),
          sink_(sink),
          start_(start),
          settings_(settings),
          progress_(progress),
          directions_(DirectionsOf(settings.Angle)),
          frame_{settings.Angle, start.Sx, start.Sy, directions_.left.x, directions_.left.y},
          lines_(LinesMeetingBox(work.box, frame_, settings.Spacing)),
          release_(work, IndexSolids()) {}

    SweepOutcome Run() {
        // The start line is processed whether or not it meets the box.
        HatchLineThrough(start_.Sx, start_.Sy);
        Report();
        StepOutward(directions_.left, true);
        StepOutward(directions_.right, false);
        work_.index.Clear();
        return cancelled_ ? SweepOutcome::Cancelled : SweepOutcome::Done;
    }

private:
    // Builds the index for the lines of the run (one spacing beyond the box on either side) and returns its circular
    // and ring solids.
    std::vector<IndexedSolid> IndexSolids() {
        const double p = settings_.Spacing;
        const double L = start_.halfLength;
        return BuildSweepIndex(JG_, work_, frame_, p, L, SkewOf(directions_, L), lines_.low - p, lines_.high + p);
    }

    // Hatches the line through (px, py); false when it misses the box.
    bool HatchLineThrough(double px, double py) {
        const double L = start_.halfLength;
        const SweepDirections& d = directions_;
        return HatchLine(JG_, work_, sink_, settings_, px + L * d.forward.x, py + L * d.forward.y,
                         px + L * d.backward.x, py + L * d.backward.y);
    }

    // Counts a line handed to the solids and tells progress, which may stop the sweep.
    void Report() {
        ++linesDone_;
        if (progress_ != nullptr && !progress_->Continue(linesDone_, lines_.count)) cancelled_ = true;
    }

    // Steps from the start line by the spacing along the unit normal until a line misses the box; forward when the
    // offsets grow.
    void StepOutward(Point2 normal, bool forward) {
        const double p = settings_.Spacing;
        // Rounding can make a step shorter than the spacing far from the origin; twice the geometric count leaves
        // room for that and still ends the loop.
        const double maxLines = 2.0 * LinesPerSide(start_.halfLength, p) + 16.0;
        double px = start_.Sx;
        double py = start_.Sy;
        for (double count = 0.0; count < maxLines && !cancelled_; count += 1.0) {
            const double nextX = px + p * normal.x;
            const double nextY = py + p * normal.y;
            // A step lost in rounding would repeat the same line for ever.
            if (nextX == px && nextY == py) break;
            px = nextX;
            py = nextY;
            if (!HatchLineThrough(px, py)) break;
            Report();
            release_.Passed(frame_.Offset(px, py), forward);
        }
    }

    const jww::TJGdata& JG_;
    HatchWork& work_;
    PieceSink& sink_;
    const SweepStart& start_;
    const HatchSettings& settings_;
    SweepProgress* progress_;
    const SweepDirections directions_;
    const SweepFrame frame_;
    const LineRange lines_;
    OutlineRelease release_;
    int64_t linesDone_ = 0;
    bool cancelled_ = false;
};

}  // namespace

void AddBoxPoint(SolidBox& box, double x, double y) {
    if (box.empty) {
        box = {false, x, y, x, y};
        return;
    }
    if (box.MinWx > x) box.MinWx = x;
    if (box.MinWy > y) box.MinWy = y;
    if (box.MaxWx < x) box.MaxWx = x;
    if (box.MaxWy < y) box.MaxWy = y;
}

SolidBox CalcSolidBox(const jww::TJGdata& JG) {
    SolidBox box;
    for (int32_t i = 0; ValidIndex(JG.EntSld3, JG.EntSld3N, i); ++i) {
        const jww::TJwwEntSld3& r = JG.EntSld3[i];
        if (!AllFinite({r.x1, r.y1, r.x2, r.y2, r.x3, r.y3})) continue;
        AddBoxPoint(box, r.x1, r.y1);
        AddBoxPoint(box, r.x2, r.y2);
        AddBoxPoint(box, r.x3, r.y3);
    }
    for (int32_t i = 0; ValidIndex(JG.EntSld4, JG.EntSld4N, i); ++i) {
        const jww::TJwwEntSld4& r = JG.EntSld4[i];
        if (!AllFinite({r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4})) continue;
        AddBoxPoint(box, r.x1, r.y1);
        AddBoxPoint(box, r.x2, r.y2);
        AddBoxPoint(box, r.x3, r.y3);
        AddBoxPoint(box, r.x4, r.y4);
    }
    for (int32_t i = 0; ValidIndex(JG.EntSldC, JG.EntSldCN, i); ++i) AddCircularBox(box, JG.EntSldC[i]);
    for (int32_t i = 0; ValidIndex(JG.EntSldO, JG.EntSldON, i); ++i) AddCircularBox(box, JG.EntSldO[i]);
    for (int32_t i = 0; ValidIndex(JG.EntSldG, JG.EntSldGN, i); ++i) AddCircularBox(box, JG.EntSldG[i]);
    return box;
}

bool SweepFits(const SolidBox& box, double Spacing, double Angle, double sweeps) {
    if (!Finite(Spacing) || !(Spacing > 0.0) || !Finite(Angle)) return false;
    if (!Finite(box.MinWx) || !Finite(box.MinWy) || !Finite(box.MaxWx) || !Finite(box.MaxWy)) return false;
    if (!Finite((box.MinWx + box.MaxWx) / 2.0) || !Finite((box.MinWy + box.MaxWy) / 2.0)) return false;
    const double L = HalfLength(box);
    return Finite(L) && sweeps * (2.0 * LinesPerSide(L, Spacing) + 1.0) <= kMaxSweepLines;
}

SweepStart PrepareSweep(const jww::TJGdata& JG, HatchWork& work, double Spacing, double Angle) {
    return PrepareSweep(JG, work, Spacing, Angle, JG.IPoints[1].x, JG.IPoints[1].y);
}

SweepStart PrepareSweep(const jww::TJGdata& JG, HatchWork& work, double Spacing, double Angle, double rx, double ry) {
    const double p = Spacing;
    const double a = Angle;
    work.box = CalcSolidBox(JG);
    const SolidBox& box = work.box;
    SweepStart start;
    start.halfLength = HalfLength(box);
    const double cx = (box.MinWx + box.MaxWx) / 2.0;
    const double cy = (box.MinWy + box.MaxWy) / 2.0;
    // Signed distance of R from the line through the centre with the hatch direction.
    const double d = RotateY(rx, ry, cx, cy, -a) - cy;
    double m = std::fabs(d) - std::trunc(std::fabs(d) / p) * p;
    if (d < 0.0) m = -m;
    // For a point so far off that the quotient has lost its whole-number digits (or one that is not finite) the
    // formula no longer gives a remainder, and the start line would miss the box. Fall back to the exact
    // remainder, or to the line through the centre.
    if (!(std::fabs(m) <= 2.0 * p)) {
        m = Finite(d) ? std::fmod(std::fabs(d), p) : 0.0;
        if (d < 0.0) m = -m;
    }
    const Point2 s = RotatePoint(cx, cy + m, cx, cy, a);
    start.Sx = s.x;
    start.Sy = s.y;
    start.fits = SweepFits(box, Spacing, Angle) && Finite(s.x) && Finite(s.y);
    return start;
}

bool LineCrossesBox(const SolidBox& box, double e2x, double e2y, double e1x, double e1y) {
    const auto crosses = [&](double x1, double y1, double x2, double y2) {
        return CrossSegments(e2x, e2y, e1x, e1y, x1, y1, x2, y2).kind == SegmentCrossing::Within;
    };
    return crosses(box.MinWx, box.MinWy, box.MaxWx, box.MinWy) || crosses(box.MinWx, box.MinWy, box.MinWx, box.MaxWy) ||
           crosses(box.MinWx, box.MaxWy, box.MaxWx, box.MaxWy) || crosses(box.MaxWx, box.MinWy, box.MaxWx, box.MaxWy);
}

int32_t HatchColor(int32_t c, int32_t HatchCol, bool RecolorStd, bool RecolorSxf) {
    if (c == 10) return HatchCol;
    if (c >= 1 && c <= 8) return RecolorStd ? HatchCol : c;
    if (c >= 101) return RecolorSxf ? HatchCol : c;
    return c;
}

bool HatchLine(const jww::TJGdata& JG, HatchWork& work, PieceSink& sink, const HatchSettings& settings, double e2x,
               double e2y, double e1x, double e1y) {
    if (!LineCrossesBox(work.box, e2x, e2y, e1x, e1y)) return false;
    SizeShapeList(JG, work);
    const double a = settings.Angle;
    // Worked out when the line first meets a solid: a line that meets none costs no trigonometry.
    std::optional<HatchLineFrame> line;
    const auto hatch = [&](int32_t i) {
        if (!line) line = FrameOfLine(a, e2x, e2y, e1x, e1y);
        HatchEntry(JG, work, sink, settings, *line, i);
    };
    if (work.index.Serves(a)) {
        // The solids the index lists for this line are the only ones it can touch; the others would write nothing.
        const double t = work.index.Frame().Offset((e2x + e1x) / 2.0, (e2y + e1y) / 2.0);
        work.index.ForEachAt(t, hatch);
        return true;
    }
    const int32_t selected = SelectionSize(JG);
    for (int32_t i = 0; i < selected; ++i) hatch(i);
    return true;
}

SweepOutcome RunSweep(const jww::TJGdata& JG, HatchWork& work, PieceSink& sink, const SweepStart& start,
                      const HatchSettings& settings, SweepProgress* progress) {
    if (!start.fits || !SweepFits(work.box, settings.Spacing, settings.Angle) || !Finite(start.Sx) ||
        !Finite(start.Sy)) {
        return SweepOutcome::DoesNotFit;
    }
    // The shapes of a previous run may belong to other solids.
    work.roundShapes.clear();
    return LineStepper(JG, work, sink, start, settings, progress).Run();
}

}  // namespace hatsol::hatch

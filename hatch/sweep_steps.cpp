#include "hatch/sweep_steps.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <numbers>
#include <optional>
#include <span>
#include <thread>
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

// The shape of the circular or ring solid at selection position entry as the sweep keeps it, made the first time a
// line needs it; beyond the budget of held shapes, made afresh in the spare place each time. Made again, it is the
// same to the bit: the same numbers give the same shape.
template <typename Shape, typename Solid>
Shape& PreparedShape(HatchWork& work, int32_t entry, const Solid& solid, Shape (*prepare)(const Solid&)) {
    std::unique_ptr<RoundShape>& held = work.roundShapes[static_cast<std::size_t>(entry)];
    if (held) return std::get<Shape>(*held);
    RoundShape shape = prepare(solid);
    const std::size_t bytes = HeldShapeBytes(shape);
    if (work.shapeBytes + bytes <= kShapeBudget) {
        held = std::make_unique<RoundShape>(std::move(shape));
        work.shapeBytes += bytes;
        return std::get<Shape>(*held);
    }
    if (!work.spareShape) work.spareShape = std::make_unique<RoundShape>();
    *work.spareShape = std::move(shape);
    return std::get<Shape>(*work.spareShape);
}

CircleShape& PreparedCircle(HatchWork& work, int32_t entry, const CircularSolid& solid) {
    return PreparedShape<CircleShape>(work, entry, solid, &PrepareCircleShape);
}

RingShape& PreparedRing(HatchWork& work, int32_t entry, const RingSolid& solid) {
    return PreparedShape<RingShape>(work, entry, solid, &PrepareRingShape);
}

// Lets go of the shape held for selection position entry, if any.
void ReleaseShape(HatchWork& work, int32_t entry) {
    std::unique_ptr<RoundShape>& held = work.roundShapes[static_cast<std::size_t>(entry)];
    if (!held) return;
    work.shapeBytes -= HeldShapeBytes(*held);
    held.reset();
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
    return IndexedSolid{.entry = entry, .low = low - m, .high = high + m};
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
    return IndexedSolid{.entry = entry, .low = t - across - m, .high = t + across + m};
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
class ShapeRelease {
public:
    // round: the circular and ring solids of the index.
    ShapeRelease(HatchWork& work, std::vector<IndexedSolid> round) : work_(work), round_(std::move(round)) {}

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
            ReleaseShape(work_, solid.entry);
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

// Builds the index of the hatched solids for the lines of the frame, each with the colour of its pieces under the
// settings' colour rules, and returns its circular and ring solids. lineLow .. lineHigh: the offsets of the lines
// that meet the box; skew: how far a line may stray across the box from the offset of its midpoint.
std::vector<IndexedSolid> BuildSweepIndex(const jww::TJGdata& JG, HatchWork& work, const SweepFrame& frame,
                                          const HatchSettings& settings, double L, double skew, double lineLow,
                                          double lineHigh) {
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
        std::optional<IndexedSolid> extent = SolidExtent(frame, margin, i, *solid);
        if (!extent) continue;
        extent->colour = HatchColor(solid->att.Col, settings.HatchCol, settings.RecolorStd, settings.RecolorSxf);
        const bool polygon = std::holds_alternative<TriangleSolid>(solid->shape) ||
                             std::holds_alternative<QuadrilateralSolid>(solid->shape);
        if (!polygon) roundAt.push_back(solids.size());
        solids.push_back(*extent);
    }
    work.index.Build(frame, std::move(solids), settings.Spacing, lineLow, lineHigh);
    // Taken from the index, which has widened an interval it could not place to every offset.
    std::vector<IndexedSolid> round;
    round.reserve(roundAt.size());
    for (const std::size_t k : roundAt) round.push_back(work.index.Solids()[k]);
    return round;
}

// Hands the line to a hatched solid of the given shape, whose pieces go to out.
void HatchShape(HatchWork& work, const PieceTarget& out, const HatchLineFrame& line, const SolidShape& shape) {
    std::visit(
        util::Overloaded{
            [&](const TriangleSolid& s) { HatchTriangle(work, out, line, s); },
            [&](const QuadrilateralSolid& s) { HatchQuad(work, out, line, s); },
            [&](const CircularSolid& s) { HatchCircleSolid(work, out, PreparedCircle(work, out.entry, s), line); },
            [&](const RingSolid& s) { HatchRingSolid(work, out, PreparedRing(work, out.entry, s), line); },
        },
        shape);
}

// Hands the line to the selected solid at selection position entry, when it is a hatched one.
void HatchEntry(const jww::TJGdata& JG, HatchWork& work, PieceSink& sink, const HatchSettings& settings,
                const HatchLineFrame& line, int32_t entry) {
    const std::optional<HatchedSolid> solid = HatchedSolidAt(JG, entry);
    if (!solid) return;
    const int32_t colour = HatchColor(solid->att.Col, settings.HatchCol, settings.RecolorStd, settings.RecolorSxf);
    HatchShape(work, {sink, colour, entry}, line, solid->shape);
}

// Hands the line to a solid of the index. Its colour comes with it, and a circular or ring solid whose shape the
// work state holds needs nothing more: most visits read no record.
void HatchIndexed(const jww::TJGdata& JG, HatchWork& work, PieceSink& sink, const HatchLineFrame& line,
                  const IndexedSolid& solid) {
    const PieceTarget out{sink, solid.colour, solid.entry};
    if (RoundShape* held = work.roundShapes[static_cast<std::size_t>(solid.entry)].get()) {
        std::visit(util::Overloaded{
                       [&](CircleShape& shape) { HatchCircleSolid(work, out, shape, line); },
                       [&](RingShape& shape) { HatchRingSolid(work, out, shape, line); },
                   },
                   *held);
        return;
    }
    const std::optional<SolidShape> shape = HatchedShapeAt(JG, solid.entry);
    if (shape) HatchShape(work, out, line, *shape);
}

// The unit directions of the lines at one angle: along them forward and backward, and across them to the left
// and to the right.
struct SweepDirections {
    Point2 forward;
    Point2 backward;
    Point2 left;
    Point2 right;
};

Point2 UnitVector(double angle) {
    const crmath::SinCos sc = crmath::sincos(angle);
    return {sc.cos, sc.sin};
}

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

// The two ends of a hatch line: E2 forward, E1 backward.
struct LineEnds {
    double e2x = 0.0;
    double e2y = 0.0;
    double e1x = 0.0;
    double e1y = 0.0;
};

// The ends of the line of half-length L through (px, py).
LineEnds EndsAt(const SweepDirections& d, double L, double px, double py) {
    return {px + L * d.forward.x, py + L * d.forward.y, px + L * d.backward.x, py + L * d.backward.y};
}

// Where one hatch line of the sweep lies: its base point, and the way the sweep steps on from it.
struct LinePlace {
    double px = 0.0;
    double py = 0.0;
    bool forward = true;  // the offsets of the following lines grow
    bool start = false;   // the start line, processed whether or not it meets the box
};

// The hatch lines of a sweep in output order: the start line, then outward on the left of the hatch direction
// until a line misses the box, then outward on the right. The base point moves by repeated addition, so the lines
// can only be found one after the other; finding one costs little against hatching it.
class LineSource {
public:
    LineSource(const SolidBox& box, const SweepStart& start, const SweepDirections& directions, double spacing)
        : box_(box),
          start_(start),
          directions_(directions),
          spacing_(spacing),
          // Rounding can make a step shorter than the spacing far from the origin; twice the geometric count leaves
          // room for that and still ends the loop.
          maxLines_(2.0 * LinesPerSide(start.halfLength, spacing) + 16.0) {}

    // The next line; false after the last.
    bool Next(LinePlace& place) {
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

private:
    enum class Phase { Start, Left, Right, Done };

    void BeginSide(Phase phase) {
        phase_ = phase;
        px_ = start_.Sx;
        py_ = start_.Sy;
        count_ = 0.0;
    }

    // One step along the current side's normal; false when the side has ended.
    bool StepOn() {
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
        return LineCrossesBox(box_, e.e2x, e.e2y, e.e1x, e.e1y);
    }

    const SolidBox& box_;
    const SweepStart& start_;
    const SweepDirections& directions_;
    const double spacing_;
    const double maxLines_;
    Phase phase_ = Phase::Start;
    double px_ = 0.0;
    double py_ = 0.0;
    double count_ = 0.0;
};

// Everything a run of the sweep shares between its lines: the directions, the frame, the lines that meet the box
// and the index of the solids (built into the run's work state).
class SweepPlan {
public:
    SweepPlan(const jww::TJGdata& JG, HatchWork& work, const SweepStart& start, const HatchSettings& settings)
        : JG(JG),
          start(start),
          settings(settings),
          directions(DirectionsOf(settings.Angle)),
          frame{settings.Angle, start.Sx, start.Sy, directions.left.x, directions.left.y},
          lines(LinesMeetingBox(work.box, frame, settings.Spacing)),
          round(IndexSolids(work)) {}

    // Hatches the line at place with the given work state.
    void Hatch(HatchWork& work, PieceSink& sink, const LinePlace& place) const {
        const LineEnds e = EndsAt(directions, start.halfLength, place.px, place.py);
        HatchLine(JG, work, sink, settings, e.e2x, e.e2y, e.e1x, e.e1y);
    }

    const jww::TJGdata& JG;
    const SweepStart& start;
    const HatchSettings& settings;
    const SweepDirections directions;
    const SweepFrame frame;
    const LineRange lines;
    const std::vector<IndexedSolid> round;  // the circular and ring solids of the index

private:
    // Builds the index for the lines of the run (one spacing beyond the box on either side).
    std::vector<IndexedSolid> IndexSolids(HatchWork& work) const {
        const double p = settings.Spacing;
        const double L = start.halfLength;
        return BuildSweepIndex(JG, work, frame, settings, L, SkewOf(directions, L), lines.low - p, lines.high + p);
    }
};

// One run of the sweep on the calling thread: the lines in output order, the progress reports after every line and
// the release of the shapes the lines have passed.
class LineStepper {
public:
    LineStepper(const SweepPlan& plan, HatchWork& work, PieceSink& sink, SweepProgress* progress)
        : plan_(plan), work_(work), sink_(sink), progress_(progress), release_(work, plan.round) {}

    SweepOutcome Run() {
        LineSource source(work_.box, plan_.start, plan_.directions, plan_.settings.Spacing);
        LinePlace place;
        while (!cancelled_ && source.Next(place)) {
            plan_.Hatch(work_, sink_, place);
            Report();
            if (!place.start) release_.Passed(plan_.frame.Offset(place.px, place.py), place.forward);
        }
        return cancelled_ ? SweepOutcome::Cancelled : SweepOutcome::Done;
    }

private:
    // Counts a line handed to the solids and tells progress, which may stop the sweep.
    void Report() {
        ++linesDone_;
        if (progress_ != nullptr && !progress_->Continue(linesDone_, plan_.lines.count)) cancelled_ = true;
    }

    const SweepPlan& plan_;
    HatchWork& work_;
    PieceSink& sink_;
    SweepProgress* progress_;
    ShapeRelease release_;
    int64_t linesDone_ = 0;
    bool cancelled_ = false;
};

// One run of the sweep on worker threads. The lines are cut, in output order, into bands of kBandLines lines; each
// worker takes the next band, hatches its lines with a work state of its own and collects the pieces in bands of the
// sink (which may format them there), and the calling thread hands them to the sink in output order. A band is the
// same whoever hatches it (a shape made again is the same to the bit), so the result is the same byte for byte
// whatever the number of threads.
//
// Memory stays bounded however long the sweep and however many pieces a line gives. At most kBandsPerThread bands
// per thread are under way or waiting. A worker hands its pieces over in parts of about partBytes_, and once the
// parts waiting for the sink take more than the budget (the settings' PendingBytes), it waits before it goes on;
// the worker of the band the sink takes next (the head) waits only until the sink has taken its parts, so the head
// always moves on and the sweep never stalls, and a line across a million solids streams to the sink part by part.
// Progress is told on the calling thread as lines complete; a stop reaches each worker before its next line, and
// wakes a waiting one.
class BandStepper {
public:
    // A hand-over takes a lock or two, a line of a large drawing thousands of solids: 16 lines make the hand-overs
    // cheap and still keep every thread busy until the last few lines.
    static constexpr int32_t kBandLines = 16;
    static constexpr int32_t kBandsPerThread = 4;
    // A part is at most this large, and a quarter of a thread's share of the budget at most: large enough that
    // hand-overs stay rare, small enough that the head's text flows on while the others wait.
    static constexpr std::size_t kMaxPartBytes = std::size_t{256} << 10;
    static constexpr int64_t kPartsPerThread = 4;
    // More than the largest piece takes (a formatted piece: a colour line, "z1" and four numbers of 15 digits).
    static constexpr std::size_t kPieceRoom = 256;

    BandStepper(const SweepPlan& plan, const HatchWork& work, PieceSink& sink, SweepProgress* progress, int32_t threads)
        : plan_(plan),
          work_(work),
          sink_(sink),
          progress_(progress),
          threads_(threads),
          budget_(static_cast<std::size_t>(plan.settings.PendingBytes > 0 ? plan.settings.PendingBytes
                                                                          : kPendingBytesPerThread * threads)),
          partBytes_(
              std::clamp<std::size_t>(budget_ / static_cast<std::size_t>(kPartsPerThread * threads), 1, kMaxPartBytes)),
          source_(work.box, plan.start, plan.directions, plan.settings.Spacing) {
        slots_.resize(static_cast<std::size_t>(threads) * kBandsPerThread);
    }

    SweepOutcome Run() {
        {
            std::vector<std::jthread> workers;
            workers.reserve(static_cast<std::size_t>(threads_));
            for (int32_t i = 0; i < threads_; ++i) workers.emplace_back([this] { Work(); });
            Write();
            {
                const std::lock_guard lock(mutex_);
                stop_ = true;
            }
            changed_.notify_all();
        }
        return cancelled_ ? SweepOutcome::Cancelled : SweepOutcome::Done;
    }

private:
    using Part = std::unique_ptr<PieceBand>;

    // A band of lines under way or waiting for the sink: the parts it has handed over, in output order.
    struct Slot {
        std::vector<Part> parts;
        int64_t seq = -1;
        bool finished = false;  // every line hatched: parts holds the rest of the band
    };

    // What one worker works with: its work state, the band it hatches and the part its pieces go to.
    struct Worker {
        HatchWork work;
        int64_t seq = 0;
        Part part;
    };

    // Hands each piece of a worker's lines to its part, and the part to its band once the part is full.
    class WorkerTarget final : public PieceSink {
    public:
        WorkerTarget(BandStepper& stepper, Worker& worker) : stepper_(stepper), worker_(worker) {}
        void Receive(const HatchPiece& piece) override {
            worker_.part->Receive(piece);
            if (worker_.part->Bytes() >= stepper_.partBytes_) stepper_.HandOver(worker_);
        }

    private:
        BandStepper& stepper_;
        Worker& worker_;
    };

    Slot& SlotOf(int64_t seq) { return slots_[static_cast<std::size_t>(seq % static_cast<int64_t>(slots_.size()))]; }

    int64_t Capacity() const { return static_cast<int64_t>(slots_.size()); }

    // An empty part: one the sink has done with, or a new one. Called with the lock held.
    Part SparePart() {
        if (spare_.empty()) {
            Part part = sink_.NewBand();
            // Room for a full part and the piece that fills it.
            part->Reserve(partBytes_ + kPieceRoom);
            return part;
        }
        Part part = std::move(spare_.back());
        spare_.pop_back();
        return part;
    }

    // Puts the worker's part, when it holds pieces, into its band's slot. Called with the lock held.
    void AddPart(Worker& worker, Slot& slot) {
        if (worker.part->Bytes() == 0) return;
        pendingBytes_ += worker.part->Bytes();
        slot.parts.push_back(std::move(worker.part));
        worker.part = SparePart();
    }

    // The worker's part is full: it joins the parts waiting for the sink, and the worker goes on once the budget or
    // its place at the head allows. After a stop the result is not written, and the pieces are dropped instead.
    void HandOver(Worker& worker) {
        std::unique_lock lock(mutex_);
        if (stop_) {
            worker.part->Clear();
            return;
        }
        Slot& slot = SlotOf(worker.seq);
        AddPart(worker, slot);
        changed_.notify_all();
        changed_.wait(
            lock, [&] { return stop_ || pendingBytes_ <= budget_ || (worker.seq == written_ && slot.parts.empty()); });
    }

    // A worker: takes bands until the lines run out or the sweep stops.
    void Work() {
        Worker worker;
        worker.work.box = work_.box;
        worker.work.sharedIndex = &work_.Index();
        SizeShapeList(plan_.JG, worker.work);
        ShapeRelease release(worker.work, plan_.round);
        WorkerTarget target(*this, worker);
        std::vector<LinePlace> places;
        places.reserve(kBandLines);
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return stop_ || sourceDone_ || nextBand_ < written_ + Capacity(); });
                if (stop_ || sourceDone_) return;
                places.clear();
                LinePlace place;
                while (places.size() < kBandLines && source_.Next(place)) places.push_back(place);
                if (places.size() < kBandLines) {
                    sourceDone_ = true;
                    bandCount_ = nextBand_ + (places.empty() ? 0 : 1);
                }
                if (places.empty()) {
                    changed_.notify_all();
                    return;
                }
                worker.seq = nextBand_++;
                Slot& slot = SlotOf(worker.seq);
                slot.seq = worker.seq;
                slot.finished = false;
                if (!worker.part) worker.part = SparePart();
            }
            for (const LinePlace& place : places) {
                if (stop_) break;
                plan_.Hatch(worker.work, target, place);
                if (!place.start) release.Passed(plan_.frame.Offset(place.px, place.py), place.forward);
                // Only progress waits for single lines; without it the count needs no lock.
                if (progress_ == nullptr) {
                    linesDone_.fetch_add(1, std::memory_order_relaxed);
                    continue;
                }
                {
                    const std::lock_guard lock(mutex_);
                    linesDone_.fetch_add(1, std::memory_order_relaxed);
                }
                changed_.notify_all();
            }
            {
                const std::lock_guard lock(mutex_);
                Slot& slot = SlotOf(worker.seq);
                AddPart(worker, slot);
                slot.finished = true;
            }
            changed_.notify_all();
        }
    }

    // The calling thread: hands the parts of the head band to the sink in output order, moves on to the next band
    // once the head is finished and taken, and tells progress every count of lines done, one by one. The last count
    // waits until every band is with the sink, so that progress, told the whole sweep, sees the whole result.
    void Write() {
        std::unique_lock lock(mutex_);
        int64_t linesTold = 0;
        const auto tell = [&](int64_t upTo) {
            while (linesTold < upTo) {
                ++linesTold;
                lock.unlock();
                const bool goOn = progress_->Continue(linesTold, plan_.lines.count);
                lock.lock();
                if (!goOn) {
                    cancelled_ = true;
                    return false;
                }
            }
            return true;
        };
        std::vector<Part> taken;
        for (;;) {
            changed_.wait(lock, [&] {
                const Slot& head = SlotOf(written_);
                return (head.seq == written_ && (!head.parts.empty() || head.finished)) ||
                       (sourceDone_ && written_ >= bandCount_) || (progress_ != nullptr && linesDone_ - 1 > linesTold);
            });
            Slot& head = SlotOf(written_);
            if (head.seq == written_ && !head.parts.empty()) {
                taken.swap(head.parts);
                // The head's worker waits for exactly this, and goes on formatting while the sink takes the parts.
                changed_.notify_all();
                lock.unlock();
                std::size_t bytes = 0;
                for (const Part& part : taken) {
                    bytes += part->Bytes();
                    sink_.TakeBand(*part);
                    part->Clear();
                }
                lock.lock();
                pendingBytes_ -= bytes;
                for (Part& part : taken) {
                    if (static_cast<int64_t>(spare_.size()) < Capacity()) spare_.push_back(std::move(part));
                }
                taken.clear();
                changed_.notify_all();
                continue;
            }
            if (head.seq == written_ && head.finished) {
                head.seq = -1;
                head.finished = false;
                ++written_;
                changed_.notify_all();
                continue;
            }
            const bool finished = sourceDone_ && written_ >= bandCount_;
            const int64_t done = linesDone_.load();
            if (progress_ != nullptr && !tell(finished ? done : done - 1)) return;
            if (finished) return;
        }
    }

    const SweepPlan& plan_;
    const HatchWork& work_;
    PieceSink& sink_;
    SweepProgress* progress_;
    const int32_t threads_;
    const std::size_t budget_;
    const std::size_t partBytes_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_ (stop_ is also read, without it, between a worker's lines).
    LineSource source_;
    std::vector<Part> spare_;
    std::size_t pendingBytes_ = 0;  // bytes of the parts in the slots and with the sink
    int64_t nextBand_ = 0;
    int64_t written_ = 0;
    int64_t bandCount_ = 0;
    std::atomic<int64_t> linesDone_ = 0;
    bool sourceDone_ = false;
    std::atomic<bool> stop_ = false;
    bool cancelled_ = false;
};

// The number of worker threads for a setting of threads: 0 or less is one per core.
int32_t WorkerThreads(int32_t threads) {
    if (threads > 0) return threads;
    return static_cast<int32_t>(std::max(1U, std::thread::hardware_concurrency()));
}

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
    const SweepIndex& index = work.Index();
    if (index.Serves(a)) {
        // The solids the index lists for this line are the only ones it can touch; the others would write nothing.
        const double t = index.Frame().Offset((e2x + e1x) / 2.0, (e2y + e1y) / 2.0);
        index.ForEachAt(t, [&](const IndexedSolid& solid) {
            if (!line) line = FrameOfLine(a, e2x, e2y, e1x, e1y);
            HatchIndexed(JG, work, sink, *line, solid);
        });
        return true;
    }
    const int32_t selected = SelectionSize(JG);
    for (int32_t i = 0; i < selected; ++i) {
        if (!line) line = FrameOfLine(a, e2x, e2y, e1x, e1y);
        HatchEntry(JG, work, sink, settings, *line, i);
    }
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
    work.shapeBytes = 0;
    const SweepPlan plan(JG, work, start, settings);
    const int32_t threads = WorkerThreads(settings.Threads);
    const SweepOutcome outcome = threads == 1 ? LineStepper(plan, work, sink, progress).Run()
                                              : BandStepper(plan, work, sink, progress, threads).Run();
    work.index.Clear();
    return outcome;
}

}  // namespace hatsol::hatch

#include "hatch/sweep.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "hatch/clip_circular.h"
#include "hatch/clip_polygon.h"
#include "hatch/plane_geometry.h"
#include "util/crmath.h"

namespace hatsol::hatch {

namespace {

bool Finite(double v) { return std::isfinite(v); }

template <typename List>
bool ValidIndex(const List& list, int32_t count, int32_t no) {
    return no >= 0 && no < count && static_cast<std::size_t>(no) < list.size();
}

template <typename Record>
void AddCircularBox(HatchWork& work, bool& first, const Record& r) {
    if (!AllFinite({r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da})) return;
    // The square that holds the whole ellipse at any tilt.
    double h = r.cr;
    if (r.cr * r.he > r.cr) h = r.cr * r.he;
    AddBoxPoint(work, first, r.cx - h, r.cy - h);
    AddBoxPoint(work, first, r.cx - h, r.cy + h);
    AddBoxPoint(work, first, r.cx + h, r.cy - h);
    AddBoxPoint(work, first, r.cx + h, r.cy + h);
}

double HalfLength(const HatchWork& work) {
    return std::fabs(work.MaxWx - work.MinWx) * 2.0 + std::fabs(work.MaxWy - work.MinWy) * 2.0;
}

// Lines of one loop that can still meet the box: every line that meets it lies within half the box diagonal
// (at most L / 4) of the centre, the start line within one spacing, and one more line misses and ends the loop.
double LinesPerSide(double L, double spacing) { return L / (4.0 * spacing) + 3.0; }

void SizeShapeLists(const jww::TJGdata& JG, HatchWork& work) {
    if (work.circleShapes.size() < JG.EntSldC.size()) work.circleShapes.resize(JG.EntSldC.size());
    if (work.ringShapesO.size() < JG.EntSldO.size()) work.ringShapesO.resize(JG.EntSldO.size());
    if (work.ringShapesG.size() < JG.EntSldG.size()) work.ringShapesG.resize(JG.EntSldG.size());
}

// The line-independent shape of circular solid no of EntSldC, worked out from its numbers.
CircleShape CircleShapeOf(const jww::TJGdata& JG, int32_t no) {
    const jww::TJwwEntSldC& r = JG.EntSldC[no];
    return PrepareCircleShape(r.fl, r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da);
}

// The same for ring solid no of EntSldO (form 1) or EntSldG (form 2).
RingShape RingShapeOf(const jww::TJGdata& JG, bool formOne, int32_t no) {
    const jww::TJwwEntSldD& r = formOne ? JG.EntSldO[no] : JG.EntSldG[no];
    return PrepareRingShape(formOne ? 1 : 2, r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri);
}

// The shape of circular solid no of EntSldC as the sweep keeps it, made the first time a line needs it. Made again
// after a release, it is the same to the bit: the same numbers give the same shape.
CircleShape& PreparedCircle(const jww::TJGdata& JG, HatchWork& work, int32_t no) {
    std::unique_ptr<CircleShape>& shape = work.circleShapes[no];
    if (!shape) shape = std::make_unique<CircleShape>(CircleShapeOf(JG, no));
    return *shape;
}

RingShape& PreparedRing(const jww::TJGdata& JG, HatchWork& work, bool formOne, int32_t no) {
    std::unique_ptr<RingShape>& shape = formOne ? work.ringShapesO[no] : work.ringShapesG[no];
    if (!shape) shape = std::make_unique<RingShape>(RingShapeOf(JG, formOne, no));
    return *shape;
}

// Offsets across the hatch direction between which a line can meet the solid of selection position i, or nothing
// when no line can give it a piece (a kind that is not hatched, a non-finite corner, an unhatchable shape).
//
// A polygon's crossings are points that CrossSegments finds on one of its edges: within the edge's box (1e-8
// margin) and on the hatch line up to rounding, so a line further than that from the solid's box has none. A
// circular solid's crossings lie on its curves and sides, within the shadow the solid casts on the normal
// (AcrossReach, its tangency slack included), so a line that passes beyond it has none. The margin covers those
// tolerances and, generously, the rounding of offsets and crossings at coordinates of the size of the sweep (scale),
// and skew; it may let a line visit a solid it misses, never skip one it meets.
std::optional<IndexedSolid> SolidExtent(const jww::TJGdata& JG, const SweepFrame& frame, double scale, double skew,
                                        int32_t i) {
    const double absoluteMargin = 1e-6 + skew;
    constexpr double kRelativeMargin = 1e-8;
    const auto boxExtent = [&](std::initializer_list<double> xs,
                               std::initializer_list<double> ys) -> std::optional<IndexedSolid> {
        if (!AllFinite(xs) || !AllFinite(ys)) return std::nullopt;
        const double minX = std::min(xs);
        const double maxX = std::max(xs);
        const double minY = std::min(ys);
        const double maxY = std::max(ys);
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
        const double margin = absoluteMargin + kRelativeMargin * (scale + size);
        return IndexedSolid{i, low - margin, high + margin};
    };
    const auto roundExtent = [&](double cx, double cy, bool hatchable, double reach,
                                 double across) -> std::optional<IndexedSolid> {
        if (!hatchable) return std::nullopt;
        const double t = frame.Offset(cx, cy);
        const double margin =
            absoluteMargin + kRelativeMargin * (scale + std::fabs(cx) + std::fabs(cy) + std::fabs(reach));
        return IndexedSolid{i, t - across - margin, t + across + margin};
    };
    const int32_t no = JG.EntNo[static_cast<std::size_t>(i)].no;
    switch (JG.EntNo[static_cast<std::size_t>(i)].yn) {
        case jww::kKindSld3:
            if (ValidIndex(JG.EntSld3, JG.EntSld3N, no)) {
                const jww::TJwwEntSld3& r = JG.EntSld3[no];
                return boxExtent({r.x1, r.x2, r.x3}, {r.y1, r.y2, r.y3});
            }
            break;
        case jww::kKindSld4:
            if (ValidIndex(JG.EntSld4, JG.EntSld4N, no)) {
                const jww::TJwwEntSld4& r = JG.EntSld4[no];
                return boxExtent({r.x1, r.x2, r.x3, r.x4}, {r.y1, r.y2, r.y3, r.y4});
            }
            break;
        case jww::kKindSldC:
            if (ValidIndex(JG.EntSldC, JG.EntSldCN, no)) {
                // Worked out and let go again: the sweep keeps a shape only while its lines are near the solid.
                const CircleShape shape = CircleShapeOf(JG, no);
                return roundExtent(shape.cx, shape.cy, shape.hatchable, shape.reach,
                                   AcrossReach(shape, frame.nx, frame.ny));
            }
            break;
        case jww::kKindSldO:
        case jww::kKindSldG: {
            const bool formOne = JG.EntNo[static_cast<std::size_t>(i)].yn == jww::kKindSldO;
            if (ValidIndex(formOne ? JG.EntSldO : JG.EntSldG, formOne ? JG.EntSldON : JG.EntSldGN, no)) {
                const RingShape shape = RingShapeOf(JG, formOne, no);
                return roundExtent(shape.cx, shape.cy, shape.hatchable, shape.reach,
                                   AcrossReach(shape, frame.nx, frame.ny));
            }
            break;
        }
        default:
            break;
    }
    return std::nullopt;
}

// The shape of a circular solid with its outline is a few kilobytes, and a drawing can hold millions of them. Once
// the sweep has moved past a solid in its current direction, its shape is let go, so that memory holds only the
// shapes of the solids near the current line. Should a later line meet the solid again (the other direction
// starts back at the start line), the shape is made again from the same numbers, point for point the same.
class OutlineRelease {
public:
    OutlineRelease(const jww::TJGdata& JG, HatchWork& work) : JG_(JG), work_(work) {
        for (const IndexedSolid& solid : work.index.Solids()) {
            const int32_t kind = JG.EntNo[static_cast<std::size_t>(solid.entry)].yn;
            if (kind == jww::kKindSldC || kind == jww::kKindSldO || kind == jww::kKindSldG) round_.push_back(solid);
        }
    }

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
            Release(solid.entry);
        }
    }

private:
    void Release(int32_t entry) {
        const jww::TJwwEntNo& at = JG_.EntNo[static_cast<std::size_t>(entry)];
        const auto no = static_cast<std::size_t>(at.no);
        if (at.yn == jww::kKindSldC) {
            work_.circleShapes[no].reset();
            return;
        }
        (at.yn == jww::kKindSldO ? work_.ringShapesO[no] : work_.ringShapesG[no]).reset();
    }

    const jww::TJGdata& JG_;
    HatchWork& work_;
    std::vector<IndexedSolid> round_;  // the circular solids of the index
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

LineRange LinesMeetingBox(const HatchWork& work, const SweepFrame& frame, double spacing) {
    LineRange range{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1};
    for (double x : {work.MinWx, work.MaxWx}) {
        for (double y : {work.MinWy, work.MaxWy}) {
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

// Builds the index of the solids for the lines of the frame. lineLow .. lineHigh: the offsets of the lines that
// meet the box; skew: how far a line may stray across the box from the offset of its midpoint.
void BuildSweepIndex(const jww::TJGdata& JG, HatchWork& work, const SweepFrame& frame, double spacing, double L,
                     double skew, double lineLow, double lineHigh) {
    SizeShapeLists(JG, work);
    const double scale = std::fabs(frame.sx) + std::fabs(frame.sy) + 8.0 * L + std::fabs(work.MinWx) +
                         std::fabs(work.MaxWx) + std::fabs(work.MinWy) + std::fabs(work.MaxWy);
    std::vector<IndexedSolid> solids;
    for (int32_t i = 0; i < JG.EntN && static_cast<std::size_t>(i) < JG.EntNo.size(); ++i) {
        if (const std::optional<IndexedSolid> solid = SolidExtent(JG, frame, scale, skew, i)) {
            solids.push_back(*solid);
        }
    }
    work.index.Build(frame, std::move(solids), spacing, lineLow, lineHigh);
}

}  // namespace

void CommandBufferWriter::WritePiece(int32_t colour, double x1, double y1, double x2, double y2) {
    JG_.S_Col(colour, 0);
    JG_.S_Attr(1);
    JG_.S_Line(x1, y1, x2, y2);
}

void AddBoxPoint(HatchWork& work, bool& first, double x, double y) {
    if (!first) {
        work.MinWx = x;
        work.MinWy = y;
        work.MaxWx = x;
        work.MaxWy = y;
        first = true;
        return;
    }
    if (work.MinWx > x) work.MinWx = x;
    if (work.MinWy > y) work.MinWy = y;
    if (work.MaxWx < x) work.MaxWx = x;
    if (work.MaxWy < y) work.MaxWy = y;
}

void CalcSolidBox(const jww::TJGdata& JG, HatchWork& work) {
    bool first = false;
    for (int32_t i = 0; ValidIndex(JG.EntSld3, JG.EntSld3N, i); ++i) {
        const jww::TJwwEntSld3& r = JG.EntSld3[i];
        if (!AllFinite({r.x1, r.y1, r.x2, r.y2, r.x3, r.y3})) continue;
        AddBoxPoint(work, first, r.x1, r.y1);
        AddBoxPoint(work, first, r.x2, r.y2);
        AddBoxPoint(work, first, r.x3, r.y3);
    }
    for (int32_t i = 0; ValidIndex(JG.EntSld4, JG.EntSld4N, i); ++i) {
        const jww::TJwwEntSld4& r = JG.EntSld4[i];
        if (!AllFinite({r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4})) continue;
        AddBoxPoint(work, first, r.x1, r.y1);
        AddBoxPoint(work, first, r.x2, r.y2);
        AddBoxPoint(work, first, r.x3, r.y3);
        AddBoxPoint(work, first, r.x4, r.y4);
    }
    for (int32_t i = 0; ValidIndex(JG.EntSldC, JG.EntSldCN, i); ++i) AddCircularBox(work, first, JG.EntSldC[i]);
    for (int32_t i = 0; ValidIndex(JG.EntSldO, JG.EntSldON, i); ++i) AddCircularBox(work, first, JG.EntSldO[i]);
    for (int32_t i = 0; ValidIndex(JG.EntSldG, JG.EntSldGN, i); ++i) AddCircularBox(work, first, JG.EntSldG[i]);
}

bool SweepFits(const HatchWork& work, double Spacing, double Angle) {
    if (!Finite(Spacing) || !(Spacing > 0.0) || !Finite(Angle)) return false;
    if (!Finite(work.MinWx) || !Finite(work.MinWy) || !Finite(work.MaxWx) || !Finite(work.MaxWy)) return false;
    if (!Finite((work.MinWx + work.MaxWx) / 2.0) || !Finite((work.MinWy + work.MaxWy) / 2.0)) return false;
    const double L = HalfLength(work);
    return Finite(L) && 2.0 * LinesPerSide(L, Spacing) + 1.0 <= kMaxSweepLines;
}

SweepStart PrepareSweep(const jww::TJGdata& JG, HatchWork& work, double Spacing, double Angle) {
    const double p = Spacing;
    const double a = Angle;
    CalcSolidBox(JG, work);
    SweepStart start;
    start.L = HalfLength(work);
    const double cx = (work.MinWx + work.MaxWx) / 2.0;
    const double cy = (work.MinWy + work.MaxWy) / 2.0;
    const jww::TJwwIndPoint& r = JG.IPoints[1];
    // Signed distance of R from the line through the centre with the hatch direction.
    const double d = RotateY(r.x, r.y, cx, cy, -a) - cy;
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
    start.fits = SweepFits(work, Spacing, Angle) && Finite(s.x) && Finite(s.y);
    return start;
}

bool LineCrossesBox(const HatchWork& work, double e2x, double e2y, double e1x, double e1y) {
    const auto crosses = [&](double x1, double y1, double x2, double y2) {
        return CrossSegments(e2x, e2y, e1x, e1y, x1, y1, x2, y2).kind == SegmentCrossing::Within;
    };
    return crosses(work.MinWx, work.MinWy, work.MaxWx, work.MinWy) ||
           crosses(work.MinWx, work.MinWy, work.MinWx, work.MaxWy) ||
           crosses(work.MinWx, work.MaxWy, work.MaxWx, work.MaxWy) ||
           crosses(work.MaxWx, work.MinWy, work.MaxWx, work.MaxWy);
}

int32_t HatchColor(int32_t c, int32_t HatchCol, bool RecolorStd, bool RecolorSxf) {
    if (c == 10) return HatchCol;
    if (c >= 1 && c <= 8) return RecolorStd ? HatchCol : c;
    if (c >= 101) return RecolorSxf ? HatchCol : c;
    return c;
}

namespace {

// Hands the line E2-E1 to the selected solid at position i of the selection order, when it is one of the hatched
// kinds.
void HatchEntry(const jww::TJGdata& JG, HatchWork& work, PieceWriter& writer, int32_t HatchCol, bool RecolorStd,
                bool RecolorSxf, const HatchLineFrame& line, int32_t i) {
    const auto colour = [&](const jww::TJwwEntAttr& att) {
        return HatchColor(att.Col, HatchCol, RecolorStd, RecolorSxf);
    };
    const int32_t no = JG.EntNo[static_cast<std::size_t>(i)].no;
    switch (JG.EntNo[static_cast<std::size_t>(i)].yn) {
        case jww::kKindSld3:
            if (ValidIndex(JG.EntSld3, JG.EntSld3N, no)) {
                const jww::TJwwEntSld3& r = JG.EntSld3[no];
                HatchTriangle(work, writer, colour(r.att), line, r.x1, r.y1, r.x2, r.y2, r.x3, r.y3);
            }
            break;
        case jww::kKindSld4:
            if (ValidIndex(JG.EntSld4, JG.EntSld4N, no)) {
                const jww::TJwwEntSld4& r = JG.EntSld4[no];
                HatchQuad(work, writer, colour(r.att), line, r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4);
            }
            break;
        case jww::kKindSldC:
            if (ValidIndex(JG.EntSldC, JG.EntSldCN, no)) {
                const jww::TJwwEntSldC& r = JG.EntSldC[no];
                HatchCircleSolid(work, writer, PreparedCircle(JG, work, no), colour(r.att), line);
            }
            break;
        case jww::kKindSldO:
        case jww::kKindSldG: {
            const bool formOne = JG.EntNo[static_cast<std::size_t>(i)].yn == jww::kKindSldO;
            const auto& list = formOne ? JG.EntSldO : JG.EntSldG;
            if (ValidIndex(list, formOne ? JG.EntSldON : JG.EntSldGN, no)) {
                HatchRingSolid(work, writer, PreparedRing(JG, work, formOne, no), colour(list[no].att), line);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

bool HatchLine(const jww::TJGdata& JG, HatchWork& work, PieceWriter& writer, int32_t HatchCol, bool RecolorStd,
               bool RecolorSxf, double Angle, double e2x, double e2y, double e1x, double e1y) {
    if (!LineCrossesBox(work, e2x, e2y, e1x, e1y)) return false;
    SizeShapeLists(JG, work);
    const double a = Angle;
    // Worked out when the line first meets a solid: a line that meets none costs no trigonometry.
    std::optional<HatchLineFrame> line;
    const auto hatch = [&](int32_t i) {
        if (!line) line = FrameOfLine(a, e2x, e2y, e1x, e1y);
        HatchEntry(JG, work, writer, HatchCol, RecolorStd, RecolorSxf, *line, i);
    };
    if (work.index.Serves(a)) {
        // The solids the index lists for this line are the only ones it can touch; the others would write nothing.
        const double t = work.index.Frame().Offset((e2x + e1x) / 2.0, (e2y + e1y) / 2.0);
        work.index.ForEachAt(t, hatch);
        return true;
    }
    for (int32_t i = 0; i < JG.EntN && static_cast<std::size_t>(i) < JG.EntNo.size(); ++i) hatch(i);
    return true;
}

SweepOutcome RunSweep(const jww::TJGdata& JG, HatchWork& work, PieceWriter& writer, const SweepStart& start,
                      double Spacing, double Angle, int32_t HatchCol, bool RecolorStd, bool RecolorSxf,
                      SweepProgress* progress) {
    const double p = Spacing;
    const double a = Angle;
    if (!start.fits || !SweepFits(work, p, a) || !Finite(start.Sx) || !Finite(start.Sy)) {
        return SweepOutcome::DoesNotFit;
    }
    // The shapes of a previous run may belong to other solids.
    work.circleShapes.clear();
    work.ringShapesO.clear();
    work.ringShapesG.clear();

    constexpr double kPi = std::numbers::pi;
    const double L = start.L;
    const double forwardX = crmath::cos(a);
    const double forwardY = crmath::sin(a);
    const double backwardX = crmath::cos(a + kPi);
    const double backwardY = crmath::sin(a + kPi);
    const double leftX = crmath::cos(a + kPi / 2.0);
    const double leftY = crmath::sin(a + kPi / 2.0);
    const double rightX = crmath::cos(a - kPi / 2.0);
    const double rightY = crmath::sin(a - kPi / 2.0);

    const SweepFrame frame{a, start.Sx, start.Sy, leftX, leftY};
    const LineRange lines = LinesMeetingBox(work, frame, p);
    // Every line is taken as parallel to the direction a, at the offset of its midpoint. For a huge angle the
    // rounding of a + pi and a + pi / 2 lets the two ends and the normal stray from exact opposition and from a
    // right angle; widen every interval by how far that can tilt a line across the box.
    const double skew = 4.0 * L *
                        (std::fabs(forwardX + backwardX) + std::fabs(forwardY + backwardY) +
                         std::fabs(leftX * forwardX + leftY * forwardY));
    BuildSweepIndex(JG, work, frame, p, L, skew, lines.low - p, lines.high + p);

    int64_t linesDone = 0;
    bool cancelled = false;
    const auto hatchLine = [&](double px, double py) {
        return HatchLine(JG, work, writer, HatchCol, RecolorStd, RecolorSxf, a, px + L * forwardX, py + L * forwardY,
                         px + L * backwardX, py + L * backwardY);
    };
    const auto report = [&] {
        ++linesDone;
        if (progress != nullptr && !progress->Continue(linesDone, lines.count)) cancelled = true;
    };
    // Rounding can make a step shorter than the spacing far from the origin; twice the geometric count leaves room
    // for that and still ends the loop.
    const double maxLines = 2.0 * LinesPerSide(L, p) + 16.0;
    OutlineRelease release(JG, work);
    const auto outward = [&](double nx, double ny, bool forward) {
        double px = start.Sx;
        double py = start.Sy;
        for (double count = 0.0; count < maxLines && !cancelled; count += 1.0) {
            const double nextX = px + p * nx;
            const double nextY = py + p * ny;
            // A step lost in rounding would repeat the same line for ever.
            if (nextX == px && nextY == py) break;
            px = nextX;
            py = nextY;
            if (!hatchLine(px, py)) break;
            report();
            release.Passed(frame.Offset(px, py), forward);
        }
    };

    // The start line is processed whether or not it meets the box.
    hatchLine(start.Sx, start.Sy);
    report();
    outward(leftX, leftY, true);
    outward(rightX, rightY, false);
    work.index.Clear();
    return cancelled ? SweepOutcome::Cancelled : SweepOutcome::Done;
}

SweepOutcome RunSweep(jww::TJGdata& JG, HatchWork& work, const SweepStart& start, double Spacing, double Angle,
                      int32_t HatchCol, bool RecolorStd, bool RecolorSxf, SweepProgress* progress) {
    CommandBufferWriter writer(JG);
    return RunSweep(JG, work, writer, start, Spacing, Angle, HatchCol, RecolorStd, RecolorSxf, progress);
}

}  // namespace hatsol::hatch

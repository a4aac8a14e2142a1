/*
 * Builds the box of the selected solids, places a start line from indicated point 1 near the box
 * centre, then steps parallel hatch lines across the box, handing each line to every selected
 * solid. PrepareSweep must come first: it fills the box in the HatchWork and returns the start
 * point and line half-length that RunSweep reads. HatchLine keeps each circular solid's prepared
 * shape in the work object from line to line, and RunSweep empties those caches before it steps.
 * Each stepping loop ends at the first line that misses the box, when the base point stops moving,
 * or after a bounded count.
 */
#include "tests/reference_engine/sweep.h"

#include <cmath>
#include <numbers>

#include "tests/reference_engine/clip_circular.h"
#include "tests/reference_engine/clip_polygon.h"
#include "tests/reference_engine/plane_geometry.h"
#include "util/crmath.h"

namespace reference_engine {

namespace {

bool Finite(double v) { return std::isfinite(v); }

template <typename List>
bool ValidIndex(const List& list, int32_t count, int32_t no) {
    // Checks the index against both the stored count and the real list size, so a count larger
    // than the list, or a negative index, never reads out of range.
    return no >= 0 && no < count && static_cast<std::size_t>(no) < list.size();
}

template <typename Record>
void AddCircularBox(HatchWork& work, bool& first, const Record& r) {
    // A non-finite value in any field leaves the solid out of the box, even in the angle fields
    // that the box itself does not use.
    if (!Finite(r.cx) || !Finite(r.cy) || !Finite(r.cr) || !Finite(r.he) || !Finite(r.ka) || !Finite(r.sa) ||
        !Finite(r.da)) {
        return;
    }
    // The square that holds the whole ellipse at any tilt.
    double h = r.cr;
    // h is the larger of cr and cr * he; for example, cr = 5 with he = 0.4 gives h = 5, and with
    // he = 2 gives h = 10.
    if (r.cr * r.he > r.cr) h = r.cr * r.he;
    AddBoxPoint(work, first, r.cx - h, r.cy - h);
    AddBoxPoint(work, first, r.cx - h, r.cy + h);
    AddBoxPoint(work, first, r.cx + h, r.cy - h);
    AddBoxPoint(work, first, r.cx + h, r.cy + h);
}

double HalfLength(const HatchWork& work) {
    // Twice the width plus twice the height; for a 10 by 4 box L = 28, while half the diagonal is
    // about 5.39, well under L / 4 = 7.
    return std::fabs(work.MaxWx - work.MinWx) * 2.0 + std::fabs(work.MaxWy - work.MinWy) * 2.0;
}

// Lines of one loop that can still meet the box: every line that meets it lies within half the box diagonal
// (at most L / 4) of the centre, the start line within one spacing, and one more line misses and ends the loop.
double LinesPerSide(double L, double spacing) { return L / (4.0 * spacing) + 3.0; }

}  // namespace

void AddBoxPoint(HatchWork& work, bool& first, double x, double y) {
    // With no point yet, the box collapses onto this point; later points only widen it.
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

void CalcSolidBox(const hatsol::jww::TJGdata& JG, HatchWork& work) {
    bool first = false;
    // The loop ends at the first index ValidIndex rejects, so it covers min(EntSld3N, list size)
    // records.
    for (int32_t i = 0; ValidIndex(JG.EntSld3, JG.EntSld3N, i); ++i) {
        const hatsol::jww::TJwwEntSld3& r = JG.EntSld3[i];
        if (!Finite(r.x1) || !Finite(r.y1) || !Finite(r.x2) || !Finite(r.y2) || !Finite(r.x3) || !Finite(r.y3)) {
            continue;
        }
        AddBoxPoint(work, first, r.x1, r.y1);
        AddBoxPoint(work, first, r.x2, r.y2);
        AddBoxPoint(work, first, r.x3, r.y3);
    }
    for (int32_t i = 0; ValidIndex(JG.EntSld4, JG.EntSld4N, i); ++i) {
        const hatsol::jww::TJwwEntSld4& r = JG.EntSld4[i];
        if (!Finite(r.x1) || !Finite(r.y1) || !Finite(r.x2) || !Finite(r.y2) || !Finite(r.x3) || !Finite(r.y3) ||
            !Finite(r.x4) || !Finite(r.y4)) {
            continue;
        }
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
    // Written as !(Spacing > 0.0) so that zero, negative and NaN spacings are all refused.
    if (!Finite(Spacing) || !(Spacing > 0.0) || !Finite(Angle)) return false;
    if (!Finite(work.MinWx) || !Finite(work.MinWy) || !Finite(work.MaxWx) || !Finite(work.MaxWy)) return false;
    // The centre is checked on its own because the sum of two finite extreme coordinates can
    // overflow to infinity.
    if (!Finite((work.MinWx + work.MaxWx) / 2.0) || !Finite((work.MinWy + work.MaxWy) / 2.0)) return false;
    const double L = HalfLength(work);
    // For L = 28 and spacing 1, LinesPerSide gives 7 + 3 = 10, so 2 * 10 + 1 = 21 lines are
    // needed, far below kMaxSweepLines.
    return Finite(L) && 2.0 * LinesPerSide(L, Spacing) + 1.0 <= kMaxSweepLines;
}

SweepStart PrepareSweep(const hatsol::jww::TJGdata& JG, HatchWork& work, double Spacing, double Angle) {
    const double p = Spacing;
    const double a = Angle;
    CalcSolidBox(JG, work);
    SweepStart start;
    start.L = HalfLength(work);
    const double cx = (work.MinWx + work.MaxWx) / 2.0;
    const double cy = (work.MinWy + work.MaxWy) / 2.0;
    const hatsol::jww::TJwwIndPoint& r = JG.IPoints[1];
    // Signed distance of R from the line through the centre with the hatch direction.
    const double d = RotateY(r.x, r.y, cx, cy, -a) - cy;
    // The remainder of |d| by whole spacings, carrying the sign of d; for example, d = -7.3 with p
    // = 2 gives trunc(3.65) = 3, then m = 1.3, then m = -1.3.
    double m = std::fabs(d) - std::trunc(std::fabs(d) / p) * p;
    if (d < 0.0) m = -m;
    // For a point so far off that the quotient has lost its whole-number digits (or one that is not finite) the
    // formula no longer gives a remainder, and the start line would miss the box. Fall back to the exact
    // remainder, or to the line through the centre.
    if (!(std::fabs(m) <= 2.0 * p)) {
        m = Finite(d) ? std::fmod(std::fabs(d), p) : 0.0;
        if (d < 0.0) m = -m;
    }
    // This point is m across from the centre, turned back by a. Since m differs from d by whole
    // spacings, the start line belongs to the family of lines through R.
    const Point2 s = RotatePoint(cx, cy + m, cx, cy, a);
    start.Sx = s.x;
    start.Sy = s.y;
    // A start point that overflowed also marks the start as not fitting, so RunSweep writes
    // nothing.
    start.fits = SweepFits(work, Spacing, Angle) && Finite(s.x) && Finite(s.y);
    return start;
}

bool LineCrossesBox(const HatchWork& work, double e2x, double e2y, double e1x, double e1y) {
    const auto crosses = [&](double x1, double y1, double x2, double y2) {
        // Only a crossing inside both segments counts, with the segment quantum as margin, so a
        // line that merely touches a box edge still counts as meeting it.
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

bool HatchLine(const hatsol::jww::TJGdata& JG, HatchWork& work, PieceWriter& writer, int32_t HatchCol, bool RecolorStd,
               bool RecolorSxf, double Angle, double e2x, double e2y, double e1x, double e1y) {
    if (!LineCrossesBox(work, e2x, e2y, e1x, e1y)) return false;
    // The caches grow to the list sizes, so any index ValidIndex accepts below is also a valid
    // cache index.
    if (work.circleShapes.size() < JG.EntSldC.size()) work.circleShapes.resize(JG.EntSldC.size());
    if (work.ringShapesO.size() < JG.EntSldO.size()) work.ringShapesO.resize(JG.EntSldO.size());
    if (work.ringShapesG.size() < JG.EntSldG.size()) work.ringShapesG.resize(JG.EntSldG.size());
    const auto colour = [&](const hatsol::jww::TJwwEntAttr& att) {
        return HatchColor(att.Col, HatchCol, RecolorStd, RecolorSxf);
    };
    const double a = Angle;
    // EntN is bounded by the size of EntNo, so a larger count cannot read past the selection list.
    for (int32_t i = 0; i < JG.EntN && static_cast<std::size_t>(i) < JG.EntNo.size(); ++i) {
        const int32_t no = JG.EntNo[i].no;
        switch (JG.EntNo[i].yn) {
            case hatsol::jww::kKindSld3:
                if (ValidIndex(JG.EntSld3, JG.EntSld3N, no)) {
                    const hatsol::jww::TJwwEntSld3& r = JG.EntSld3[no];
                    HatchTriangle(work, writer, colour(r.att), a, e2x, e2y, e1x, e1y, r.x1, r.y1, r.x2, r.y2, r.x3,
                                  r.y3);
                }
                break;
            case hatsol::jww::kKindSld4:
                if (ValidIndex(JG.EntSld4, JG.EntSld4N, no)) {
                    const hatsol::jww::TJwwEntSld4& r = JG.EntSld4[no];
                    HatchQuad(work, writer, colour(r.att), a, e2x, e2y, e1x, e1y, r.x1, r.y1, r.x2, r.y2, r.x3, r.y3,
                              r.x4, r.y4);
                }
                break;
            case hatsol::jww::kKindSldC:
                if (ValidIndex(JG.EntSldC, JG.EntSldCN, no)) {
                    const hatsol::jww::TJwwEntSldC& r = JG.EntSldC[no];
                    CircleShape& shape = work.circleShapes[no];
                    // The shape is prepared on the first line that reaches this solid and reused
                    // on every later line of the run.
                    if (!shape.prepared) shape = PrepareCircleShape(r.fl, r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da);
                    HatchCircleSolid(work, writer, shape, colour(r.att), a, e2x, e2y, e1x, e1y);
                }
                break;
            case hatsol::jww::kKindSldO:
            case hatsol::jww::kKindSldG: {
                // Both kinds use TJwwEntSldD records; formOne picks the list, its count, its cache
                // and the form number 1 or 2 passed to PrepareRingShape.
                const bool formOne = JG.EntNo[i].yn == hatsol::jww::kKindSldO;
                const auto& list = formOne ? JG.EntSldO : JG.EntSldG;
                if (ValidIndex(list, formOne ? JG.EntSldON : JG.EntSldGN, no)) {
                    const hatsol::jww::TJwwEntSldD& r = list[no];
                    RingShape& shape = formOne ? work.ringShapesO[no] : work.ringShapesG[no];
                    if (!shape.prepared) {
                        shape = PrepareRingShape(formOne ? 1 : 2, r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri);
                    }
                    HatchRingSolid(work, writer, shape, colour(r.att), a, e2x, e2y, e1x, e1y);
                }
                break;
            }
            default:
                break;
        }
    }
    // True even when no solid wrote a piece: whether stepping continues depends only on the box.
    return true;
}

bool RunSweep(const hatsol::jww::TJGdata& JG, HatchWork& work, PieceWriter& writer, const SweepStart& start,
              double Spacing, double Angle, int32_t HatchCol, bool RecolorStd, bool RecolorSxf) {
    const double p = Spacing;
    const double a = Angle;
    // SweepFits is checked again here because the box in work may have changed since PrepareSweep
    // ran.
    if (!start.fits || !SweepFits(work, p, a) || !Finite(start.Sx) || !Finite(start.Sy)) return false;
    // The shapes of a previous run may belong to other solids.
    work.circleShapes.clear();
    work.ringShapesO.clear();
    work.ringShapesG.clear();

    constexpr double kPi = std::numbers::pi;
    const double L = start.L;
    const double forwardX = hatsol::crmath::cos(a);
    const double forwardY = hatsol::crmath::sin(a);
    // Each hatch line runs from L ahead of its base point (E2) to L behind it (E1).
    const double backwardX = hatsol::crmath::cos(a + kPi);
    const double backwardY = hatsol::crmath::sin(a + kPi);
    const auto line = [&](double px, double py) {
        return HatchLine(JG, work, writer, HatchCol, RecolorStd, RecolorSxf, a, px + L * forwardX, py + L * forwardY,
                         px + L * backwardX, py + L * backwardY);
    };
    // Rounding can make a step shorter than the spacing far from the origin; twice the geometric count leaves room
    // for that and still ends the loop.
    const double maxLines = 2.0 * LinesPerSide(L, p) + 16.0;
    const auto outward = [&](double nx, double ny) {
        double px = start.Sx;
        double py = start.Sy;
        for (double count = 0.0; count < maxLines; count += 1.0) {
            const double nextX = px + p * nx;
            const double nextY = py + p * ny;
            // A step lost in rounding would repeat the same line for ever.
            if (nextX == px && nextY == py) break;
            px = nextX;
            py = nextY;
            if (!line(px, py)) break;
        }
    };

    // The start line's result is ignored, so both outward loops run even when it misses; each loop
    // stops at its own first miss.
    line(start.Sx, start.Sy);
    // Turning a by +pi/2 gives the left side of the hatch direction and turning it by -pi/2 the
    // right.
    outward(hatsol::crmath::cos(a + kPi / 2.0), hatsol::crmath::sin(a + kPi / 2.0));
    outward(hatsol::crmath::cos(a - kPi / 2.0), hatsol::crmath::sin(a - kPi / 2.0));
    return true;
}

}  // namespace reference_engine
